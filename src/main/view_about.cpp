// The About card: the animated logo with its hint, the title and version,
// the update check, the maker's links and the release notes card.
#include <algorithm>
#include <chrono>

#include "about/art.h"
#include "about/release_notes.h"
#include "apps/update.h"
#include "capture/fixtures.h"
#include "contact/settings.h"
#include "dates/dates.h"
#include "main/pages_view.h"
#include "main/view_parts.h"
#include "ui/widget/button.h"
#include "ui/widget/canvas.h"
#include "ui/widget/container.h"
#include "ui/widget/element.h"
#include "ui/widget/linear.h"
#include "ui/widget/scrollable.h"
#include "ui/widget/space.h"
#include "ui/widget/stack.h"
#include "ui/widget/text.h"
#include "widgets/buttons.h"
#include "widgets/chips.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/layout_helpers.h"
#include "widgets/modal.h"
#include "widgets/scroll_styles.h"
#include "widgets/seasonal.h"
#include "widgets/text.h"
#include "workshop/state.h"

namespace about {
namespace {

using ui::Length;

// Addresses of the maker's channels; settings of the product.
constexpr const char* video_url = "https://video.quillmoor.example/@quillmoor";
// The link target. The label below is what the user reads for it, in the link row and in the
// failed-check message, so the two must be changed together.
constexpr const char* site_url = "https://www.quillmoor.example";
constexpr const char* site_label = "quillmoor.example";

// The icon constants hold bare SVG path elements. Size and colour are given with each
// widgets::icon call.
constexpr std::string_view check_icon = R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)";
constexpr std::string_view warning_icon = R"(<path d="M12 3.5L2.5 20h19z"/><path d="M12 10v4.5M12 17.2v.2"/>)";
constexpr std::string_view out_icon =
    R"(<path d="M14 4h6v6M20 4l-9 9M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5"/>)";

// This helper and the next fix the same line height, so the two fonts keep an even rhythm when
// mixed in one row.
ui::Text text(std::string content, float size, ui::Color colour) {
  return widgets::plain_text(std::move(content), size, colour).line_height(widgets::kLineHeight);
}
ui::Text jost(std::string content, float size, ui::Color colour) {
  return widgets::kit_text(std::move(content), widgets::jost(), size, colour).line_height(widgets::kLineHeight);
}

ui::ButtonStyleFn outline(ui::Color border, ui::Color hover) {
  // The colours are captured by value because the style function is called later, after the
  // parameters are gone.
  return [=](const ui::Theme&, ui::ButtonStatus s) {
    ui::ButtonStyle b;
    b.border = {border, 1, 8};
    // Only hovering fills the background. Every other status, pressed included, shows the bare
    // border.
    if (s == ui::ButtonStatus::Hovered) b.background = hover;
    return b;
  };
}

ui::Element<Message> external_link_row(std::string label, const Palette& p, Message message) {
  auto row = ui::row({text(std::move(label), 13, p[4]), widgets::icon(out_icon, 13, p[5])})
                 .spacing(6)
                 .align_y(ui::Vertical::Center);
  return ui::button(row).padding({6, 12}).style(outline(p[6], p[7])).on_press(std::move(message));
}

// Shared by both cards, which pass their own size and gap: 30 and 8 on the About card, 26 and 7
// above the release notes.
ui::Element<Message> title(float size, float spacing, const Palette& p) {
  return ui::row({jost("QM", size, p[8]), jost("TARNWICK", size, p[4])}).spacing(spacing);
}

ui::Element<Message> status_box(const App& app, const Palette& p) {
  ui::Element<Message> content = ui::space();
  switch (status(app)) {
    case Status::Offer:
      // The pointer can be used unchecked here, because status returns Offer only when
      // offered_update found something, and nothing changes the state in between.
      content = ui::row({text("Tarnwick " + offered_update(app)->version.to_string() + " is available", 13, p[4]),
                         widgets::primary_button<Message>("See the update", p, msg::ShowAppPage{"tarnwick"})})
                    .spacing(12)
                    .align_y(ui::Vertical::Center);
      break;
    case Status::NotChecked:
      // The only state with a button to start a check. The message it sends is handled by the
      // update, and the box changes with the next build of the view.
      content = ui::button(jost("Check for updates", 12, p[4]))
                    .padding({7, 14})
                    .style(outline(p[6], p[7]))
                    .on_press(Message(msg::CheckForUpdates{}));
      break;
    case Status::Checking:
      content = text("Checking\u2026", 13, p[5]);
      break;
    case Status::UpToDate:
      content = ui::row({widgets::icon(check_icon, 15, p[11]), text("Tarnwick is up to date", 13, p[11])})
                    .spacing(6)
                    .align_y(ui::Vertical::Center);
      break;
    case Status::Failed:
      content = ui::row({widgets::icon(warning_icon, 15, p[14]),
                         text(std::string("Couldn't reach ") + site_label + ". Try again later.", 13, p[4])})
                    .spacing(6)
                    .align_y(ui::Vertical::Center);
      break;
  }
  // The height is fixed for all states, so the links below do not jump when a check starts or
  // ends.
  return ui::container(content).height(36).padding({6, 0, 0, 0}).center_y();
}

// Needs both the opening time and the picture to be set. The caller tests the picture, and
// page_overlay builds the card only while About is open.
ui::Element<Message> picture(const App& app, const Palette& p) {
  AsciiCanvas<Message> art;
  art.grid = app.about_art;
  const Instant since = *app.about_opened_at;
  art.clock.since_open = seconds_between(since, app.last_tick);
  // Only an unlock made during this opening gives the picture a second clock. One from before, say
  // at 5 s with the card opened at 20 s, leaves it unset.
  if (app.games_unlocked_at && *app.games_unlocked_at >= since)
    art.clock.since_unlock = seconds_between(*app.games_unlocked_at, app.last_tick);
  art.colours = {p[4], p[8], p.dark};
  // The canvas reports the pressed cell, and the update decides with the ray test whether it
  // unlocks anything.
  art.on_press = [](Cell cell) -> Message { return msg::AboutArtClicked{cell.column, cell.row}; };
  // The height follows the number of rows in the picture, while the width is a constant.
  return ui::canvas_widget(std::move(art)).width(art_width).height(row_height * app.about_art->rows);
}

ui::Element<Message> about_card(const App& app, const Palette& p, float progress) {
  auto column = ui::column().spacing(6).align_x(ui::Horizontal::Center);
  // The picture may be missing. The card then simply starts with the caption.
  if (app.about_art) column.push(picture(app, p));
  column.push(ui::text(caption(app))
                  .font(ui::Font{"Verdana", ui::Weight::Regular, ui::FontStyle::Italic})
                  .size(11)
                  .line_height(1.3f)
                  .color(app.games_unlocked ? p[4] : p[5]));
  column.push(ui::space().height(14));
  column.push(title(30, 8, p));
  column.push(ui::row({text(std::string("Version ") + app_version, 13, p[5]),
                       widgets::text_button<Message>("What's new  \u203A", p, msg::ShowReleaseNotes{true})})
                  .spacing(14)
                  .align_y(ui::Vertical::Center));
  column.push(status_box(app, p));
  column.push(ui::space().height(8));
  column.push(ui::column({external_link_row("YouTube", p, msg::OpenUrl{video_url}),
                          external_link_row("Discord", p, msg::OpenUrl{contact::settings().chat_invite_url}),
                          external_link_row(site_label, p, msg::OpenUrl{site_url})})
                  .spacing(8)
                  .align_x(ui::Horizontal::Center));
  auto body = widgets::scroll(ui::container(column).width(Length::fill()).padding({34, 40, 28, 40}).center_x(), p);
  // The close button lies in a stack over the scrolling body, so it keeps its corner while the
  // content moves under it.
  ui::Stack stack({body, ui::container(widgets::close_button<Message>(15, p, msg::CloseAbout{}))
                             .width(Length::fill())
                             .padding(10)
                             .align_x(ui::Horizontal::Right)});
  // The effects count from the opening of the card, up to the last frame tick, so they move only
  // as ticks arrive.
  const float t = seconds_between(*app.about_opened_at, app.last_tick);
  const std::time_t clock = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  const LocalTime local = seasonal_clock(app, clock);
  const widgets::Seasonal seasonal{t, progress, p.dark};
  // The effect is pushed after the body and the close button, so it is drawn over the whole card.
  switch (seasonal_layer(app.about_event, static_cast<int>(local.month), static_cast<int>(local.day),
                         static_cast<int>(local.hour))) {
    case Layer::Snow:
      stack.push(ui::canvas_widget(widgets::Snowfall<Message>(seasonal)).width(Length::fill()).height(Length::fill()));
      break;
    case Layer::Fireworks:
      stack.push(ui::canvas_widget(widgets::Fireworks<Message>(seasonal)).width(Length::fill()).height(Length::fill()));
      break;
    case Layer::None:
      break;
  }
  return stack;
}

ui::Element<Message> release(const catalog::Release& r, const Palette& p) {
  const catalog::Version version = catalog::Version::parse(r.version);
  auto head =
      ui::row({widgets::version_chip(version, p), text(r.date ? short_date_text(*r.date) : std::string(), 11, p[5])})
          .spacing(10)
          .align_y(ui::Vertical::Center);
  // Versions are compared parsed, not as text, so a difference in spelling alone does not lose the
  // mark.
  if (version == apps::running_version()) head.push(jost("YOUR VERSION", 11, p[8]));
  auto lines = ui::column().spacing(4);
  for (const catalog::Line& line : r.lines) lines.push(widgets::release_line(line.text, p[8], p, line.sub));
  return ui::container(ui::column({head, lines}).spacing(8)).padding({14, 0});
}

ui::Element<Message> notes_card(const App& app, const Palette& p, float progress) {
  // The header is built apart from the list and stays in place while the releases scroll. Its back
  // button only switches the card, whereas the close button ends About.
  auto header = ui::column({ui::row({widgets::text_button<Message>("\u2039  About", p, msg::ShowReleaseNotes{false}),
                                     ui::horizontal_space(), widgets::close_button<Message>(15, p, msg::CloseAbout{})})
                                .align_y(ui::Vertical::Center)
                                .width(Length::fill()),
                            ui::column({jost("WHAT'S NEW IN", 11, p[5]), title(26, 7, p)}).spacing(2)})
                    .spacing(10);
  auto releases = ui::column();
  bool first = true;
  for (const catalog::Release& r : release_notes()) {
    // The line is drawn before each release but the first, so three releases get two lines and
    // none hangs at the top or bottom.
    if (!first) releases.push(ui::container(ui::space()).width(Length::fill()).height(1).style(style::fill(p[6], 0)));
    first = false;
    releases.push(release(r, p));
  }
  auto scroll = ui::scrollable(ui::container(releases).width(Length::fill()).padding({6, 22}))
                    .width(Length::fill())
                    .height(Length::fill())
                    .vertical_scrollbar({10, 0, 10, std::nullopt})
                    .style([progress](const ui::Theme& t, ui::ScrollableStatus s) {
                      // The scrollbar takes its colours from the theme and not from the faded
                      // palette, so the progress is handed over to fade it with the card.
                      return style::faded_scrollbar(t, s, progress);
                    });
  return ui::column({ui::container(header).width(Length::fill()).padding({12, 10, 6, 22}),
                     ui::container(ui::space()).width(Length::fill()).height(1).style(style::fill(p[6], 0)), scroll})
      .height(notes_height(app.window_size.height));
}

}  // namespace

std::string caption(const App& app) {
  // The narrower case is tested first. Opened at 10 s and unlocked at 14 s, the card shows this
  // line; opened again at 30 s, it falls to the next test.
  if (app.games_unlocked_at && app.about_opened_at && *app.games_unlocked_at >= *app.about_opened_at)
    return "Somewhere, something unlocked!";
  if (app.games_unlocked) return "The seventh quill remembers you";
  return "When the ray of light hits the seventh quill";
}

// Returns null when the program's own entry is unknown or has no update. Otherwise the pointer
// comes from the workshop's own lookup and is meant for immediate use.
const apps::WorkshopApp* offered_update(const App& app) {
  const apps::WorkshopApp* own = app.workshop->app(apps::own_key);
  return own && app.workshop->update_available(*own) ? own : nullptr;
}

Status status(const App& app) {
  // The same test as the Workshop's, so the two never disagree.
  if (offered_update(app)) return Status::Offer;
  // This test must precede the next one, which reads the time of the check without asking whether
  // there is one.
  if (!app.update_check_at) return Status::NotChecked;
  // Checking stays up for at least 1.2 s, so an answer after 0.3 s does not flash by. The time
  // runs to last_tick, so the result appears with the first tick past that mark.
  if (app.update_check == UpdateCheck::Checking || seconds_between(*app.update_check_at, app.last_tick) < 1.2f)
    return Status::Checking;
  // Once the check is over, any state other than Reachable counts as a failure.
  return app.update_check == UpdateCheck::Reachable ? Status::UpToDate : Status::Failed;
}

Layer seasonal_layer(msg::AboutEvent event, int month, int day, int hour) {
  // A chosen event wins over the calendar. Only Auto leaves the switch and looks at the date.
  switch (event) {
    case msg::AboutEvent::Snow:
      return Layer::Snow;
    case msg::AboutEvent::Fireworks:
      return Layer::Fireworks;
    case msg::AboutEvent::Auto:
      break;
  }
  // On 24 December snow starts at 18:00, so 17:59 still gives none. It then lasts through the
  // 31st, and at midnight the next line takes over with fireworks for 1 January only.
  if (month == 12 && ((day == 24 && hour >= 18) || (day >= 25 && day <= 31))) return Layer::Snow;
  if (month == 1 && day == 1) return Layer::Fireworks;
  return Layer::None;
}

// The fixed day is turned into seconds and set to noon UTC by adding 43200: day 1 gives 86400 +
// 43200 = 129600. If the date cannot be parsed, the given time is used as in a normal run.
LocalTime seasonal_clock(const App& app, std::int64_t now) {
  // A screenshot run lives on its fixed day, so its About shots are the same
  // whatever the calendar says.
  if (app.capturing())
    if (const auto day = parse_date(capture::demo_today)) return local_time_from_unix(*day * 86400 + 12 * 3600);
  // A negative time, as a failed clock reading would give, is raised to 0 before the conversion.
  return local_time_from_unix(std::max<std::int64_t>(now, 0));
}

// Leaves 158 of the window's height free, within limits: a height of 700 gives 542, 400 gives the
// minimum of 300, and 900 the maximum of 640.
float notes_height(float window_height) { return std::clamp(window_height - 158, 300.0f, 640.0f); }

ui::Element<Message> view(const App& app, const Palette& base, float progress) {
  // Faded once here, so both cards and the frame around them share one palette and appear at the
  // same pace.
  const Palette p = faded_palette(base, progress);
  ui::AnyElement card = app.about_notes ? notes_card(app, p, progress) : about_card(app, p, progress);
  return widgets::modal_card(card, p, 640, overlay_snapshot(app), progress);
}

}  // namespace about
