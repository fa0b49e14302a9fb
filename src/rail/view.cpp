/*
 * Turns a Model into the rail's element tree: the page entries at the top, a flexible gap, then
 * the downloads, the three fixed entries and the chevron. The view reads the compact flag once and
 * passes it down, and each part picks its layout from it. Nothing is stored here; a press only
 * yields a Navigate, OpenDownloads or ToggleCompact event for the caller to act on. The sliding
 * highlight is a layer of its own beside the entries, so the two agree only while both use the
 * same entry height and spacing.
 */
#include "rail/view.h"

#include <algorithm>

#include "rail/entries.h"
#include "ui/ui.h"
#include "widgets/button_styles.h"
#include "widgets/container_styles.h"
#include "widgets/decorations.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/screen_buttons.h"
#include "widgets/text.h"

namespace rail {
namespace {

using ui::Length;

constexpr std::string_view kChevronLeft = R"(<path d="M15 6l-6 6 6 6"/>)";
constexpr std::string_view kChevronRight = R"(<path d="M9 6l6 6-6 6"/>)";

ui::Element<Event> dot(ui::Color c, float size) {
  return ui::container(ui::space(Length::fixed(size), Length::fixed(size))).style(style::fill(c, 9));
}

// Settings and About can be open over any page, so their own flags decide and the current page
// does not. Two entries can therefore be lit at once: with Library current and settings_open set,
// both Library and Settings are.
bool highlighted(const Model& m, Page page) {
  if (page == Page::Settings) return m.settings_open;
  if (page == Page::About) return m.about_open;
  return page == m.page;
}

// Account, Settings and About have no sliding highlight; they show their own.
bool own_background(const Model& m, Page page) {
  // The pages counted as listed get false even when lit, because the marker in selection_layer
  // stands for them.
  const bool listed = page != Page::Account && page != Page::Settings && page != Page::About;
  return highlighted(m, page) && !listed;
}

// The Catalog icon comes from the cycle kept in the model, so icon_body is not asked for that
// page.
ui::AnyElement entry_icon(const Model& m, Page page, ui::Color colour) {
  if (page == Page::Catalog) return widgets::icon_cached(m.catalog_cycle, 20, colour);
  return widgets::icon(icon_body(page), 20, colour);
}

ui::Element<Event> entry(const Model& m, Page page, bool compact) {
  const Palette& p = m.palette;
  const bool lit = highlighted(m, page);
  const ui::Color colour = lit ? p[4] : p[5];
  // A signed-in Account keeps this colour whether its entry is lit or not.
  const ui::Color icon_colour = page == Page::Account && m.signed_in ? p[8] : colour;
  const std::size_t badge = m.badge(page);

  auto line = ui::row({entry_icon(m, page, icon_colour)}).spacing(12).align_y(ui::Vertical::Center);
  ui::AnyElement content = line;
  if (!compact) {
    line.push(widgets::kit_text(page_title(page), widgets::jost(ui::Weight::Medium), 15, colour));
    line.push(ui::horizontal_space());
    if (badge > 0)
      line.push(ui::container(widgets::plain_text(std::to_string(badge), 10, ui::Color::white()))
                    .padding({1, 7})
                    .style(style::fill(p[9], 9)));
  } else if (badge > 0) {
    // The compact rail has no room for the number, so a dot at the right edge only tells that
    // there is one: counts of 3 and 30 look the same.
    content = ui::stack({line, ui::container(dot(p[9], 8)).width(Length::fill()).align_x(ui::Horizontal::Right)});
  }
  return ui::button(ui::container(content).height(Length::fill()).center_y())
      .height(entry_height)
      .width(compact ? Length::shrink() : Length::fill())
      .padding({0, 12})
      .style(style::rail_entry(p[7], lit, own_background(m, page)))
      .on_press(Event(Navigate{page}));
}

ui::Element<Event> selection_layer(const Model& m, std::size_t count) {
  // The entries plus the gaps between them: seven pages give 44 * 7 + 2 * 6 = 320. The count must
  // be at least 1, as count - 1 is unsigned; navigation returns seven pages or more.
  const float height = entry_height * count + entry_spacing * (count - 1);
  auto layer = ui::container(ui::space()).width(Length::fill()).height(height);
  const auto at = m.highlight;
  // The layer keeps its full height without a marker, so the area measures the same either way.
  if (!at) return layer;
  const Palette& p = m.palette;
  auto bar = ui::container(ui::space(Length::fixed(3), Length::fixed(28))).style(style::fill(p[8], 9));
  auto ground = ui::container(ui::space()).width(Length::fill()).height(entry_height).style(style::fill(p[7], 8));
  // The bar and the gap after it take 3 + 7 = 10, and the last space takes 10, which matches the
  // side padding of the entries in navigation_area. The ground thus lies exactly behind an entry;
  // change these widths together.
  auto marker = ui::row({bar, ui::space().width(7), ground, ui::space().width(10)}).align_y(ui::Vertical::Center);
  // The position may be fractional while the marker slides. One step is 44 + 2 = 46, so 2 puts it
  // at 92, the top of the third entry, and 2.5 at 115, halfway to the fourth.
  return ui::container(ui::column({ui::space().height((entry_height + entry_spacing) * *at), marker}))
      .width(Length::fill())
      .height(height);
}

ui::Element<Event> navigation_area(const Model& m, bool compact) {
  const std::vector<Page> pages = navigation(m.games_unlocked);
  auto entries = ui::column().spacing(entry_spacing).width(Length::fill());
  for (Page page : pages) entries.push(entry(m, page, compact));
  return ui::stack({selection_layer(m, pages.size()), ui::container(entries).width(Length::fill()).padding({0, 10})})
      .width(Length::fill());
}

ui::Element<Event> hatch(const DownloadRow& row, const Palette& p, float height) {
  return ui::canvas_widget(widgets::Hatch(Palette::accent(p, row.color), p[2], row.progress, 400 * row.progress))
      .width(Length::fill())
      .height(height);
}

// Drops the first two characters of the short name. The name must have at least two, since substr
// throws when it starts past the end.
std::string_view sim_year(Simulator sim) { return catalog::sim_short(sim).substr(2); }

Event open_downloads(Simulator sim) { return OpenDownloads{sim}; }

// Needs at least one row, which bottom_section checks. The first row gets its name, percentage,
// bar and status, up to three more get a line each, and the rest are only counted: six rows show
// the lead, rows 2 to 4 and "+ 2 more".
ui::Element<Event> wide_downloads(const Model& m, const std::vector<DownloadRow>& rows) {
  const Palette& p = m.palette;
  const DownloadRow& first = rows.front();
  const std::size_t n = rows.size();
  // The first text fills the row, so the count and the percentage stand at
  // its right end instead of running into "Downloads" and the name.
  auto header = ui::row({widgets::kit_text("Downloads", widgets::jost(), 11, p[5]).width(Length::fill()),
                         widgets::plain_text("1 of " + std::to_string(n), 10, p[5])})
                    .padding({2, 6});
  auto name_line = ui::row({widgets::plain_text(first.name, 12, p[4]).width(Length::fill()),
                            widgets::plain_text(percent_text(first.progress), 11, p[4])});
  auto status = widgets::plain_text(std::string(catalog::sim_short(first.sim)) + " \u00B7 " + first.status, 10, p[5]);
  auto lead = ui::button(ui::column({name_line, hatch(first, p, 8), status}).spacing(5).width(Length::fill()))
                  .width(Length::fill())
                  .padding({4, 6})
                  .style(style::ghost_button(p[7], 6))
                  .on_press(open_downloads(first.sim));
  auto panel = ui::column({header, lead}).spacing(4).width(Length::fill());
  if (n > 1) {
    panel.push(ui::container(ui::space()).width(Length::fill()).height(1).style(style::fill(p[6], 0)));
    // All rows are compared, also those past the fourth that get no line, so the visible lines can
    // carry the year even when they share one simulator.
    const bool mixed = std::any_of(rows.begin(), rows.end(), [&](const DownloadRow& r) { return r.sim != first.sim; });
    // The limit of 4 includes the lead row and must stay equal to the one in the "more" line
    // below, or rows would be skipped or counted twice.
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
  return ui::container(panel).width(Length::fill()).padding(6).style(style::card(p));
}

// Needs at least one row too. The first becomes the bar and the next five at most become dots;
// later ones leave no trace. The whole panel is one button, so a press opens the simulator of the
// first row whichever dot it hits.
ui::Element<Event> compact_downloads(const Model& m, const std::vector<DownloadRow>& rows) {
  const Palette& p = m.palette;
  auto dots = ui::row().spacing(4);
  for (std::size_t i = 1; i < std::min<std::size_t>(rows.size(), 6); ++i)
    dots.push(dot(Palette::accent(p, rows[i].color).scale_alpha(0.75f), 6));
  auto panel = ui::container(ui::column({hatch(rows.front(), p, 6), dots}).spacing(6).width(Length::fill()))
                   .width(Length::fill())
                   .padding(8)
                   .style(style::card(p));
  return ui::button(panel)
      .width(Length::fill())
      .padding(0)
      .style(style::text_button())
      .on_press(open_downloads(rows.front().sim));
}

// The arrow follows the user's choice and not the layout in use, as the model keeps the two apart.
ui::Element<Event> chevron(const Model& m) {
  auto icon = widgets::icon(m.compact_chosen ? kChevronRight : kChevronLeft, 18, m.palette[5]);
  auto b = ui::button(icon).padding(6).style(style::text_button()).on_press(Event(ToggleCompact{}));
  return ui::container(b).width(Length::fill()).align_x(ui::Horizontal::Right);
}

ui::Element<Event> bottom_section(const Model& m, bool compact) {
  const std::vector<DownloadRow>& rows = m.downloads;
  auto column = ui::column().spacing(2).width(Length::fill());
  if (!rows.empty()) column.push(compact ? compact_downloads(m, rows) : wide_downloads(m, rows));
  for (Page page : {Page::Account, Page::Settings, Page::About}) column.push(entry(m, page, compact));
  if (m.chevron_shown) column.push(chevron(m));
  return ui::container(column).width(Length::fill()).padding({0, 10}).style(style::plain());
}

}  // namespace

// The vertical space between the two parts takes the free height and so holds the bottom section
// at the lower edge.
ui::Element<Event> view(const Model& m) {
  const bool compact = m.compact;
  auto body = ui::column({navigation_area(m, compact), ui::vertical_space(), bottom_section(m, compact)})
                  .width(Length::fill())
                  .height(Length::fill());
  return ui::container(body)
      .width(compact ? compact_width : wide_width)
      .height(Length::fill())
      .padding({12, 0})
      .style(style::fill(m.palette[3], 0));
}

}  // namespace rail
