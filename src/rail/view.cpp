#include "rail/view.h"

#include <algorithm>

#include "main/view_parts.h"
#include "rail/entries.h"
#include "ui/ui.h"
#include "widgets/button_styles.h"
#include "widgets/decorations.h"
#include "widgets/icons.h"
#include "widgets/text.h"

namespace rail {
namespace {

using ui::Length;

constexpr std::string_view kChevronLeft = R"(<path d="M15 6l-6 6 6 6"/>)";
constexpr std::string_view kChevronRight = R"(<path d="M9 6l6 6-6 6"/>)";

ui::ContainerStyle filled(ui::Color c, float radius) {
  ui::ContainerStyle s;
  s.background = c;
  s.border.radius = radius;
  return s;
}

ui::Element<Message> dot(ui::Color c, float size) {
  return ui::container(ui::space(Length::fixed(size), Length::fixed(size))).style(filled(c, 9));
}

bool highlighted(const App& app, Page page) {
  if (page == Page::Settings) return app.settings_open;
  if (page == Page::About) return app.about_opened_at.has_value();
  return page == app.page;
}

// Account, Settings and About have no sliding highlight; they show their own.
bool own_background(const App& app, Page page) {
  const bool listed = page != Page::Account && page != Page::Settings && page != Page::About;
  return highlighted(app, page) && !listed;
}

ui::ButtonStyleFn entry_style(ui::Color hover, bool own, bool lit) {
  return [=](const ui::Theme&, ui::ButtonStatus status) {
    ui::ButtonStyle s;
    s.border.radius = 8;
    if (own || (status == ui::ButtonStatus::Hovered && !lit)) s.background = hover;
    return s;
  };
}

ui::AnyElement entry_icon(const App& app, Page page, ui::Color colour) {
  if (page == Page::Catalog) {
    const float fade = app.cycle_at ? std::min(seconds_between(*app.cycle_at, app.last_tick) / 0.4f, 1.f) : 1.f;
    return widgets::icon_cached(app.cycle_step, fade, 20, colour);
  }
  return widgets::icon(icon_body(page), 20, colour);
}

ui::Element<Message> entry(const App& app, Page page, bool compact) {
  const Palette& p = app.palette;
  const bool lit = highlighted(app, page);
  const ui::Color colour = lit ? p[4] : p[5];
  const bool signed_in = std::holds_alternative<account::SignedIn>(app.account.sign_in);
  const ui::Color icon_colour = page == Page::Account && signed_in ? p[8] : colour;
  const std::size_t badge = badge_count(app, page);

  auto line = ui::row({entry_icon(app, page, icon_colour)}).spacing(12).align_y(ui::Vertical::Center);
  ui::AnyElement content = line;
  if (!compact) {
    line.push(widgets::kit_text(page_title(page), widgets::jost(ui::Weight::Medium), 15, colour));
    line.push(ui::horizontal_space());
    if (badge > 0)
      line.push(ui::container(widgets::plain_text(std::to_string(badge), 10, ui::Color::white()))
                    .padding({1, 7})
                    .style(filled(p[9], 9)));
  } else if (badge > 0) {
    content = ui::stack({line, ui::container(dot(p[9], 8)).width(Length::fill()).align_x(ui::Horizontal::Right)});
  }
  return ui::button(ui::container(content).height(Length::fill()).center_y())
      .height(entry_height)
      .width(compact ? Length::shrink() : Length::fill())
      .padding({0, 12})
      .style(entry_style(p[7], own_background(app, page), lit))
      .on_press(Message(msg::Navigate{page}));
}

ui::Element<Message> selection_layer(const App& app, std::size_t count) {
  const float height = entry_height * count + entry_spacing * (count - 1);
  auto layer = ui::container(ui::space()).width(Length::fill()).height(height);
  const auto at = highlight_position(app);
  if (!at) return layer;
  const Palette& p = app.palette;
  auto bar = ui::container(ui::space(Length::fixed(3), Length::fixed(28))).style(filled(p[8], 9));
  auto ground = ui::container(ui::space()).width(Length::fill()).height(entry_height).style(filled(p[7], 8));
  auto marker = ui::row({bar, ui::space().width(7), ground, ui::space().width(10)}).align_y(ui::Vertical::Center);
  return ui::container(ui::column({ui::space().height((entry_height + entry_spacing) * *at), marker}))
      .width(Length::fill())
      .height(height);
}

ui::Element<Message> navigation_area(const App& app, bool compact) {
  const std::vector<Page> pages = navigation(app.games_unlocked);
  auto entries = ui::column().spacing(entry_spacing).width(Length::fill());
  for (Page page : pages) entries.push(entry(app, page, compact));
  return ui::stack({selection_layer(app, pages.size()), ui::container(entries).width(Length::fill()).padding({0, 10})})
      .width(Length::fill());
}

ui::ContainerStyle panel_style(const Palette& p) {
  ui::ContainerStyle s;
  s.background = p[1];
  s.border = {p[6], 1, 10};
  return s;
}

ui::Element<Message> hatch(const DownloadRow& row, const Palette& p, float height) {
  return ui::canvas_widget(widgets::Hatch(Palette::accent(p, row.color), p[2], row.progress, 400 * row.progress))
      .width(Length::fill())
      .height(height);
}

std::string_view sim_year(Simulator sim) { return catalog::sim_short(sim).substr(2); }

ui::Element<Message> wide_downloads(const App& app, const std::vector<DownloadRow>& rows) {
  const Palette& p = app.palette;
  const DownloadRow& first = rows.front();
  const std::size_t n = rows.size();
  auto header = ui::row({widgets::kit_text("Downloads", widgets::jost(), 11, p[5]), ui::horizontal_space(),
                         widgets::plain_text("1 of " + std::to_string(n), 10, p[5])})
                    .padding({2, 6});
  auto name_line = ui::row({widgets::plain_text(first.name, 12, p[4]), ui::horizontal_space(),
                            widgets::plain_text(percent_text(first.progress), 11, p[4])});
  auto status = widgets::plain_text(std::string(catalog::sim_short(first.sim)) + " \u00B7 " + first.status, 10, p[5]);
  auto lead = ui::button(ui::column({name_line, hatch(first, p, 8), status}).spacing(5).width(Length::fill()))
                  .width(Length::fill())
                  .padding({4, 6})
                  .style(style::ghost_button(p[7], 6))
                  .on_press(open_downloads(first.sim));
  auto panel = ui::column({header, lead}).spacing(4).width(Length::fill());
  if (n > 1) {
    panel.push(ui::container(ui::space()).width(Length::fill()).height(1).style(filled(p[6], 0)));
    const bool mixed = std::any_of(rows.begin(), rows.end(), [&](const DownloadRow& r) { return r.sim != first.sim; });
    for (std::size_t i = 1; i < std::min<std::size_t>(n, 4); ++i) {
      const DownloadRow& row = rows[i];
      const std::string label = mixed ? row.name + " \u00B7 " + std::string(sim_year(row.sim)) : row.name;
      auto line = ui::row({widgets::plain_text(std::to_string(i + 1), 10, p[5]).width(12),
                           dot(Palette::accent(p, row.color).scale_alpha(0.75f), 6),
                           widgets::plain_text(label, 11, p[5]).width(Length::fill())})
                      .spacing(6)
                      .align_y(ui::Vertical::Center);
      if (i == 1)
        line.push(widgets::plain_text("next", 10, p[8]));
      else
        line.push(ui::space());
      panel.push(ui::button(line)
                     .width(Length::fill())
                     .padding({3, 6})
                     .style(style::ghost_button(p[7], 6))
                     .on_press(open_downloads(row.sim)));
    }
  }
  if (n > 4)
    panel.push(ui::container(widgets::plain_text("+ " + std::to_string(n - 4) + " more", 10, p[5])).padding({0, 6}));
  return ui::container(panel).width(Length::fill()).padding(6).style(panel_style(p));
}

ui::Element<Message> compact_downloads(const App& app, const std::vector<DownloadRow>& rows) {
  const Palette& p = app.palette;
  auto dots = ui::row().spacing(4);
  for (std::size_t i = 1; i < std::min<std::size_t>(rows.size(), 6); ++i)
    dots.push(dot(Palette::accent(p, rows[i].color).scale_alpha(0.75f), 6));
  auto panel = ui::container(ui::column({hatch(rows.front(), p, 6), dots}).spacing(6).width(Length::fill()))
                   .width(Length::fill())
                   .padding(8)
                   .style(panel_style(p));
  return ui::button(panel)
      .width(Length::fill())
      .padding(0)
      .style(style::text_button())
      .on_press(open_downloads(rows.front().sim));
}

ui::Element<Message> chevron(const App& app) {
  const bool compact = app.rail_compact;
  auto icon = widgets::icon(compact ? kChevronRight : kChevronLeft, 18, app.palette[5]);
  auto b = ui::button(icon).padding(6).style(style::text_button()).on_press(Message(msg::ToggleRailCompact{}));
  return ui::container(b).width(Length::fill()).align_x(ui::Horizontal::Right);
}

ui::Element<Message> bottom_section(const App& app, const std::vector<DownloadRow>& rows, bool compact) {
  auto column = ui::column().spacing(2).width(Length::fill());
  if (!rows.empty()) column.push(compact ? compact_downloads(app, rows) : wide_downloads(app, rows));
  for (Page page : {Page::Account, Page::Settings, Page::About}) column.push(entry(app, page, compact));
  if (app.window_size.width >= 1000) column.push(chevron(app));
  return ui::container(column).width(Length::fill()).padding({0, 10});
}

}  // namespace

Message open_downloads(Simulator sim) {
  // Until the library's own message for it joins: the simulator, without a save.
  return msg::SelectSimulator{sim};
}

ui::Element<Message> view(const App& app) {
  // The library's download queue joins the App with the library screen.
  return view(app, {});
}

ui::Element<Message> view(const App& app, const std::vector<DownloadRow>& rows) {
  const bool compact = is_compact(app);
  auto body = ui::column({navigation_area(app, compact), ui::vertical_space(), bottom_section(app, rows, compact)})
                  .width(Length::fill())
                  .height(Length::fill());
  return ui::container(body)
      .width(compact ? compact_width : wide_width)
      .height(Length::fill())
      .padding({12, 0})
      .style(ui::ContainerStyle{.background = app.palette[3]});
}

}  // namespace rail
