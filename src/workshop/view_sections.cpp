// The lower half of the details page: description and key features, the side
// cards (release notes, details, requirements), and more apps to look at.
#include "catalog/helpers.h"
#include "dates/dates.h"
#include "library/showcase/showcase.h"
#include "ui/ui.h"
#include "widgets/chips.h"
#include "widgets/icons.h"
#include "widgets/link.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"
#include "workshop/update.h"
#include "workshop/views.h"

namespace workshop {

using ui::Length;

namespace {

constexpr std::string_view warning_icon = R"(<path d="M12 3.5L2.5 20h19z"/><path d="M12 10v4.5M12 17.2v.2"/>)";
constexpr std::string_view check_icon = R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)";

// One block of the description, drawn as the product page draws its own.
El block(const rich::RichBlock& b, const Palette& palette) {
  // The block is built for the product page and emits that page's messages; map passes each one
  // through from_description so that it fits this page's message type.
  return product::description_block(b, palette).map(from_description);
}

ui::Text courier(std::string text, ui::Color color) {
  return widgets::kit_text(std::move(text), widgets::courier_bold(), 12, color);
}

// Each part brings its own heading and is left out entirely when it has no content, so an app
// without a description or features yields an empty column that still takes its share of the
// width.
El details_column(const apps::WorkshopApp& app, const Palette& palette) {
  auto column = ui::column({}).spacing(12).width(Length::fill());
  if (!app.description.empty()) {
    column.push(section_heading("ABOUT", std::nullopt, palette));
    for (const auto& b : app.description) column.push(block(b, palette));
  }
  if (!app.features.empty()) {
    column.push(ui::space().height(10));
    column.push(section_heading("KEY FEATURES", app.features.size(), palette));
    // Rounds up so that the left column takes the extra feature: 5 features give 3 on the left and
    // 2 on the right. The list reads down the left column first, then down the right.
    const std::size_t half = (app.features.size() + 1) / 2;
    const ui::Color bullet = Palette::accent(palette, app.color);
    auto left = ui::column({}).spacing(8).width(Length::fill_portion(1));
    auto right = ui::column({}).spacing(8).width(Length::fill_portion(1));
    for (std::size_t i = 0; i < app.features.size(); ++i)
      (i < half ? left : right).push(widgets::release_line(app.features[i], bullet, palette, false));
    column.push(ui::row({left, right}).spacing(28));
  }
  return column;
}

// Stacks up to three cards in a fixed width of 300: release notes, details and requirements. The
// details card is always there, while the other two depend on the app having notes or
// requirements.
El side_column(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette) {
  auto side = ui::column({}).spacing(12).width(300);
  // Decides two things below: whether the notes get the highlighted box or a plain card, and
  // whether the installed version is shown in the update colour.
  const bool update = w.update_available(app);
  if (!app.notes.empty()) {
    auto notes = widgets::plain_text(app.notes, 12.5f, palette[4]).line_height(1.6f);
    if (update) {
      ui::ContainerStyle box;
      // Tints the card lightly and its border more strongly: 8 percent of the way from palette[1]
      // to palette[8] for the fill, 55 percent from palette[6] for the border.
      box.background = mix(palette[1], palette[8], 0.08f);
      box.border = {mix(palette[6], palette[8], 0.55f), 1, 10};
      side.push(
          ui::container(ui::column({accent_label("New in " + version_text(app.version), palette[8]), notes}).spacing(6))
              .width(Length::fill())
              .padding({12, 14})
              .style(box));
    } else {
      side.push(titled_card("What's new in " + version_text(app.version), notes, palette));
    }
  }
  // The version and the price are always listed. The rows between them appear just when their
  // value is known, so no row is left with an empty right side.
  auto facts = ui::column({fact_row("Version", courier(version_text(app.version), palette[4]), palette)}).spacing(6);
  if (const auto found = w.installed.find(app.key); found != w.installed.end())
    facts.push(fact_row("On this PC", courier(version_text(found->second.version), update ? palette[8] : palette[4]),
                        palette));
  if (app.released)
    facts.push(fact_row(
        "Released", widgets::plain_text(short_date_text(std::string_view(*app.released)), 12, palette[4]), palette));
  if (app.installer.size)
    facts.push(fact_row("Installer", courier(catalog::format_size(*app.installer.size), palette[4]), palette));
  facts.push(fact_row("Price", widgets::plain_text("Free", 12, palette[11]), palette));
  side.push(titled_card("Details", facts, palette));

  if (!app.requirements.empty()) {
    auto list = ui::column({}).spacing(8);
    for (const auto& requirement : app.requirements) {
      // The requirement is free text, so the runtime is recognised by this substring; rewording it
      // in the catalogue would drop the status line. Other requirements are not tested here and
      // get the neutral check icon with no status beneath.
      const bool dotnet = (requirement.find(".NET 9") != std::string::npos);
      const bool missing = dotnet && !w.dotnet_present;
      auto icon = missing ? widgets::icon(warning_icon, 13, palette[14]) : widgets::icon(check_icon, 13, palette[5]);
      auto text = ui::column({widgets::plain_text(requirement, 12, palette[4]).line_height(1.5f)}).spacing(2);
      // A runtime requirement gets exactly one of two lines, found or missing with a download
      // link; the first test and missing cannot both hold.
      if (dotnet && w.dotnet_present) {
        text.push(widgets::plain_text("Found on this PC", 11, palette[11]));
      } else if (missing) {
        text.push(ui::row({widgets::plain_text("Missing on this PC \u00B7", 11, palette[14]),
                           widgets::link<Message>("Get it from Microsoft", 11, palette[14],
                                                  msg::OpenLink{runtime_download_url})})
                      .spacing(4));
      }
      list.push(ui::row({ui::container(icon).padding({2, 0, 0, 0}), text}).spacing(8));
    }
    side.push(titled_card("Requirements", list, palette));
  }
  return side;
}

// The whole card acts as one button that opens the app's page. Entering and leaving send Hover and
// Unhover with the app's key, and the state they lead to comes back through hover_amount as the
// strength of the lift.
El more_card(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette, Instant now) {
  const float ta = palette[4].a;
  auto names = ui::column({widgets::kit_text(app.name, widgets::jost(), 14, palette[4])}).spacing(2);
  if (app.headline) names.push(widgets::plain_text(*app.headline, 11, palette[5]));
  const float h = w.hover_amount(app.key, now);
  auto card = ui::container(ui::row({app_icon(app, 38, ta), names}).spacing(12).align_y(ui::Vertical::Center))
                  .width(Length::fill())
                  .padding(12)
                  .style(style::lift_card(Palette::accent(palette, app.color), h, palette, 10));
  return ui::mouse_area(card)
      .on_press(Message(msg::OpenApp{app.key}))
      .on_enter(Message(msg::Hover{app.key}))
      .on_exit(Message(msg::Unhover{app.key}))
      .interaction(ui::MouseInteraction::Pointer);
}

}  // namespace

// Library messages can be nested, so the innermost one is what gets examined. A link is turned
// into this page's own OpenLink with the same address; anything else becomes RichIgnored, as a
// message has to be returned for every input.
Message from_description(const library::Message& m) {
  if (const auto* link = std::get_if<library::msg::OpenLink>(&library::innermost(m)))
    return msg::OpenLink{link->address};
  return msg::RichIgnored{};
}

// The side column has a fixed width of 300 and the details column fills the rest, with both
// aligned at the top so that the shorter one does not drift to the middle.
El lower_row(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette) {
  return ui::row({details_column(app, palette), side_column(w, app, palette)}).spacing(24).align_y(ui::Vertical::Top);
}

// Gives no element when there are no other apps, which lets view() leave out the heading and the
// gap above it as well.
std::optional<El> more_section(const Workshop& w, const apps::WorkshopApp& app, const Palette& palette, Instant now) {
  const auto others = apps::other_apps(w.apps, app, w.installed);
  if (others.empty()) return std::nullopt;
  auto row = ui::row({}).spacing(12);
  // The row always has four slots of equal width. With 2 other apps, two cards are followed by two
  // filling spaces, so the cards keep a quarter of the row each instead of stretching; from the
  // fifth app on, the list is not shown.
  for (std::size_t i = 0; i < 4; ++i) {
    if (i < others.size())
      row.push(ui::container(more_card(w, *others[i], palette, now)).width(Length::fill()));
    else
      row.push(ui::space(Length::fill(), Length::shrink()));
  }
  return El(ui::column({section_heading("MORE FROM THE WORKSHOP", std::nullopt, palette), row}).spacing(12));
}

}  // namespace workshop
