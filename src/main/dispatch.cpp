/*
 * Takes messages through the App and decides when the window draws. `dispatch` drops what the
 * update offer blocks, runs `update`, and only then recomputes what is derived from the App, so
 * those steps see the new state. `subscription` reads the same state and asks for ticks only while
 * `frame_interval` gives a value. The input maps turn window, key and mouse events into messages
 * without looking at the App.
 */
#include "main/dispatch.h"

#include "articles/state.h"
#include "checklists/screen.h"
#include "jigsaw/state.h"
#include "library/state.h"
#include "main/dates.h"
#include "main/results_library.h"
#include "main/tower_steps.h"
#include "news/state.h"
#include "workshop/state.h"

namespace {
// While the update offer covers the window, nothing underneath may move.
bool blocked_by_update_overlay(const Message& m) {
  // Other messages, ticks and `Back` among them, still reach `update` while the offer is open.
  return std::holds_alternative<msg::Navigate>(m) || std::holds_alternative<msg::OpenAbout>(m) ||
         std::holds_alternative<msg::Escape>(m) || std::holds_alternative<msg::Scroll>(m) ||
         std::holds_alternative<msg::ArrowKey>(m);
}
}  // namespace

Task App::dispatch(Message message) {
  if (update_overlay_open && blocked_by_update_overlay(message)) return Task::none();
  Task task = update(std::move(message));
  // The jigsaw and the tower look at the App as `update` left it. Their tasks are batched with the
  // update's own, so none of the three replaces another.
  task = ui::batch<Message>({std::move(task), jigsaw_after_dispatch(*this)});
  task = ui::batch<Message>({std::move(task), tower_map_jobs(*this)});
  library->since_last_visit = since_last_visit(*this, today_day_number());
  auto key = compute_overlay_key(*this);
  // The time is stamped only when the key changes. Frames are wanted for 180 ms after it, and each
  // tick comes through here too, so stamping on every message would keep an open overlay drawing
  // without end.
  if (key != overlay_key) {
    overlay_key = std::move(key);
    overlay_key_at = now_instant();
  }
  return task;
}

namespace {
// Every animation but the games menu's demos.
bool wants_frames_besides_demos(const App& app, Instant now) {
  using std::chrono::milliseconds;
  // Animations kept as an optional count as running for as long as the mark is set. Whatever ends
  // one must reset its mark, or frames go on being asked for.
  if (app.page_switched_at || app.rail_slide_at) return true;
  // The rail's Catalog icon cross-fades by itself (it repaints only itself).
  if (app.sim_switch_anim || app.mode_switch_anim) return true;
  if (app.gallery && now - app.gallery->switched_at < milliseconds(1200)) return true;
  if (!app.backdrop_fades.empty()) {
    // Looking at the last entry is enough: `select_featured` freezes the earlier fades before it
    // appends a new one. The 1600 ms match the 1.6 s over which `fade_opacity` runs.
    const FadeEntry& last = app.backdrop_fades.back();
    if (!last.frozen && now - last.started < milliseconds(1600)) return true;
  }
  if (app.overlay_key && now - app.overlay_key_at < milliseconds(180)) return true;
  if (app.wipe || notices_animating(app) || app.resize_due || app.save_deadline) return true;
  if (app.checklists->is_animating(now)) return true;
  if (app.workshop->is_animating(now)) return true;
  if (app.page == Page::Games && app.jigsaw->is_animating(now)) return true;
  if (app.library->is_animating(now)) return true;
  if (app.page == Page::News && now - app.news->backdrop.changed_at < milliseconds(1600)) return true;
  if (app.page == Page::Articles && app.articles->is_animating(now)) return true;
  if (app.about_opened_at) return true;
  if (tower_wants_frames(app, now)) return true;
  if (app.pending_overlay || app.detail_snapshot_due || app.detail_snapshot != SnapshotState::Idle) return true;
  return app.page_fade_mark.has_value();
}
}  // namespace

bool wants_frames(const App& app, Instant now) { return frame_interval(app, now).has_value(); }

std::optional<std::chrono::nanoseconds> frame_interval(const App& app, Instant now) {
  // Zero means no least time between frames, so any other animation outranks the demos' 50 ms,
  // which is about 20 frames a second.
  if (wants_frames_besides_demos(app, now)) return std::chrono::nanoseconds(0);
  if (games_list_shown(app)) return games_demo_frame_interval;
  return std::nullopt;
}

ui::Subscription<Message> subscription(const App& app) {
  std::vector<ui::Subscription<Message>> subs{
      ui::subscription::window_resized([](ui::Size s) -> Message { return msg::WindowResized{s}; }),
      ui::subscription::window_events(window_event_map), ui::subscription::key_presses(scroll_key_map),
      ui::subscription::events(key_filter)};
  // With nothing moving there is no frame subscription at all, and the ticks stop. The interval is
  // handed over in nanoseconds: the demos' 50 ms become 50,000,000.
  if (const auto interval = frame_interval(app, now_instant()))
    subs.push_back(ui::subscription::frames_every(std::uint64_t(interval->count()), [](std::uint64_t ns) -> Message {
      // The count is taken as an Instant unchanged, so it must run from the same origin as
      // `now_instant()`, whose stamps are subtracted from such times.
      return msg::Tick{Instant(std::chrono::nanoseconds(ns))};
    }));
  return ui::Subscription<Message>::batch(std::move(subs));
}

std::optional<Message> scroll_key_map(ui::keyboard::Named key, ui::Modifiers) {
  using ui::keyboard::Named;
  using K = msg::ScrollKind;
  // Down and right are positive, up and left negative. Start and End carry 0 because the kind
  // alone names the target. The modifiers are not looked at, so Shift with an arrow acts like the
  // arrow alone.
  switch (key) {
    case Named::ArrowDown:
      return msg::Scroll{K::Lines, 1};
    case Named::ArrowUp:
      return msg::Scroll{K::Lines, -1};
    case Named::PageDown:
      return msg::Scroll{K::Page, 1};
    case Named::PageUp:
      return msg::Scroll{K::Page, -1};
    case Named::Home:
      return msg::Scroll{K::Start, 0};
    case Named::End:
      return msg::Scroll{K::End, 0};
    case Named::ArrowLeft:
      return msg::ArrowKey{-1};
    case Named::ArrowRight:
      return msg::ArrowKey{1};
    case Named::Escape:
      return msg::Escape{};
    default:
      return std::nullopt;
  }
}

std::optional<Message> window_event_map(const ui::window::Event& event) {
  namespace w = ui::window;
  if (std::holds_alternative<w::Moved>(event)) return msg::WindowMoved{};
  if (const auto* r = std::get_if<w::Rescaled>(&event)) return msg::ScaleFactorChanged{r->scale_factor};
  if (std::holds_alternative<w::Focused>(event)) return msg::WindowFocused{};
  if (std::holds_alternative<w::Unfocused>(event)) return msg::WindowUnfocused{};
  return std::nullopt;
}

namespace {
// The keys 1, 2 and 3 of the main row or the keypad, without Ctrl or Alt. The
// key's place counts, not its character: Shift or a layout whose top row
// types "&é\"" picks the same slot.
std::optional<std::size_t> upgrade_slot_key(const ui::keyboard::KeyPressed& press, bool captured) {
  // A captured key belongs to the widget that took it, so a digit typed into a text field picks no
  // upgrade.
  if (captured || press.modifiers.control || press.modifiers.alt) return std::nullopt;
  using P = ui::keyboard::Physical;
  // Slots count from zero: Digit2 and Numpad2 both give 1.
  switch (press.physical) {
    case P::Digit1:
    case P::Numpad1:
      return 0;
    case P::Digit2:
    case P::Numpad2:
      return 1;
    case P::Digit3:
    case P::Numpad3:
      return 2;
    default:
      return std::nullopt;
  }
}
}  // namespace

std::optional<Message> key_filter(const ui::Event& event, ui::EventStatus status) {
  namespace k = ui::keyboard;
  const bool captured = status == ui::EventStatus::Captured;
  if (const auto* m = std::get_if<ui::mouse::Event>(&event)) {
    // The mouse's back button works even when a widget captured the press, since `captured` is not
    // asked here. Every other mouse event ends at the return below.
    if (const auto* press = std::get_if<ui::mouse::ButtonPressed>(m); press && press->button == ui::MouseButton::Back)
      return msg::Back{};
    return std::nullopt;
  }
  const auto* kb = std::get_if<k::Event>(&event);
  if (!kb) return std::nullopt;
  const auto* press = std::get_if<k::KeyPressed>(kb);
  if (!press) return std::nullopt;
  if (press->key == k::Named::Space && !captured) return msg::SpacePressed{};
  // The App is not visible here, so the choice is sent whatever page is open. The receiver has to
  // tell whether an upgrade is waiting to be chosen.
  if (auto digit = upgrade_slot_key(*press, captured)) return msg::Tower{tower::msg::ChooseUpgrade{*digit}};
  // Alt+Left goes back even from inside a widget that captured it. Backspace does so only when
  // uncaptured, because in a text field it deletes a character.
  if (press->key == k::Named::ArrowLeft && press->modifiers.alt) return msg::Back{};
  if (press->key == k::Named::Backspace && !captured) return msg::Back{};
  const bool plain = !captured && !press->modifiers.control && !press->modifiers.alt;
  // The typed text is compared, not the key's place, so the shortcut follows the keyboard layout.
  // Both cases are accepted, which covers Shift and Caps Lock.
  if (plain && (press->text == "n" || press->text == "N")) return msg::Checklists{checklists::msg::NextPhase{}};
  return std::nullopt;
}
