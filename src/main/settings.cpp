/*
 * Keeps the saved preferences, the running App state and the library's folders in step. Changes
 * made in quick succession go through schedule_save, which only sets a deadline, while save_now
 * copies the App's state into Prefs and writes it. Folder changes are stored in Prefs first, and
 * the library's map is then rebuilt from there, so Prefs remains the source. Theme changes also
 * discard pictures taken in the old colours. During a screenshot run nothing is written to disk.
 */
#include <algorithm>
#include <cmath>

#include "library/state.h"
#include "main/helpers.h"
#include "main/sfx.h"
#include "platform/paths.h"
#include "transfer/scan.h"
#include "transfer/sims.h"
#include "transfer/text.h"

namespace {
// Each further change moves the deadline: changes at 0 ms and 300 ms lead to one save due at 700
// ms.
constexpr auto save_debounce = std::chrono::milliseconds(400);

const char* theme_text(ThemeChoice t) {
  switch (t) {
    case ThemeChoice::Light:
      return "light";
    case ThemeChoice::Dark:
      return "dark";
    default:
      return "system";
  }
}
// The code below relies on the two simulators having the values 0 and 1: they index arrays, and `1
// - index` gives the other one.
std::size_t index(Simulator s) { return static_cast<std::size_t>(s); }
}  // namespace

void schedule_save(App& app) {
  if (!app.capturing()) app.save_deadline = now_instant() + save_debounce;
}

void save_prefs(App& app) {
  // A screenshot run plays with the settings in memory only.
  if (!app.capturing()) app.prefs.save();
}

// Clears the deadline first, so a pending save is not carried out a second time.
void save_now(App& app) {
  app.save_deadline.reset();
  Prefs& p = app.prefs;
  p.theme = theme_text(app.theme_mode);
  p.rail_compact = app.rail_compact;
  p.fs2024 = app.simulator == Simulator::fs2024;
  // The compact window's size must not replace the full window's. A maximized window stores only
  // the flag, which keeps the last normal size for when it is restored.
  if (app.window_mode == WindowMode::Full) {
    p.maximized = app.maximized;
    if (!app.maximized) {
      // The size is held in zoomed units, so it is multiplied back: 1000 wide at zoom 1.25 is
      // stored as 1250.
      p.width = app.window_size.width * app.zoom;
      p.height = app.zoom * app.window_size.height;
    }
  }
  save_prefs(app);
}

// The time is set on every call, but the preference is written only the first time.
void unlock_games(App& app) {
  app.games_unlocked = true;
  app.games_unlocked_at = app.last_tick;
  if (!app.capturing() && !app.prefs.games_unlocked) {
    app.prefs.games_unlocked = true;
    save_prefs(app);
  }
}

// Does nothing unless the settings are open. The panel is closed and made the pending overlay,
// with a capture armed, so that the new backdrop does not contain the panel itself.
void recapture_settings(App& app) {
  if (!app.settings_open) return;
  app.settings_open = false;
  app.pending_overlay = overlay::Settings{};
  app.overlay_capture_armed = true;
  app.overlay_capture_wait = 2;
}

// The palette is replaced first, so that the steps below work with the new colours.
void apply_theme(App& app) {
  app.palette = Palette::resolve(app.theme_mode);
  // The blurred picture shows the old colours; panels go opaque until the next capture.
  app.overlay_backdrop.reset();
  if (has_open_detail(app)) arm_detail_snapshot(app, now_instant(), std::chrono::milliseconds(0));
  recapture_settings(app);
  render_atc(app);
}

// A running animation decides the value; without one the switch rests at 1 or 0.
float switch_value(const std::optional<SwitchAnim>& anim, bool on, Instant now) {
  if (!anim) return on ? 1.0f : 0.0f;
  return anim->value(now);
}
float sim_switch_value(const App& app, Instant now) {
  return switch_value(app.sim_switch_anim, app.simulator == Simulator::fs2024, now);
}
float mode_switch_value(const App& app, Instant now) {
  return switch_value(app.mode_switch_anim, app.product_view_mode == 1, now);
}

// Moves to the other simulator when the current one is hidden or lacks a folder the other has.
// With only an fs2024 folder, nothing hidden and fs2020 selected, it selects fs2024. If the other
// is hidden too, the choice stays.
void keep_visible_simulator(App& app) {
  const auto& hidden = app.library->hidden;
  const bool folder[2] = {app.library->has_folder(Simulator::fs2020), app.library->has_folder(Simulator::fs2024)};
  const std::size_t c = index(app.simulator), o = 1 - c;
  const bool neither = !folder[0] && !folder[1];
  if (!hidden[c] && (folder[c] || neither)) return;
  if (hidden[o]) return;
  if (folder[o] || neither) app.simulator = static_cast<Simulator>(o);
}

// An absent and an empty value both remove the entry, so no empty folder is stored.
void set_sim_entry(Prefs& prefs, Simulator sim, const std::string& key, const std::optional<std::string>& value) {
  auto& map = sim == Simulator::fs2024 ? prefs.aircraft_fs2024 : prefs.aircraft_fs2020;
  if (!value || value->empty())
    map.erase(key);
  else
    map.insert_or_assign(key, *value);
}

void rebuild_product_folders(App& app) {
  auto& map = app.library->product_folders;
  // Emptied first, or folders removed from the preferences would survive here.
  map.clear();
  // The settings hold folders as UTF-8; a plain `path(string)` would read
  // them in the code page on Windows.
  for (const auto& [key, folder] : app.prefs.aircraft_fs2020) map[{0, key}] = transfer::text::to_path(folder);
  for (const auto& [key, folder] : app.prefs.aircraft_fs2024) map[{1, key}] = transfer::text::to_path(folder);
}

void set_product_folder(App& app, Simulator sim, const std::string& product,
                        const std::optional<std::filesystem::path>& folder) {
  std::optional<std::string> text;
  if (folder) text = sims::display_text(*folder);
  set_sim_entry(app.prefs, sim, product, text);
  save_prefs(app);
  rebuild_product_folders(app);
}

void community_folders(App& app) {
  std::optional<std::filesystem::path> c[2] = {sims::community_folder(Simulator::fs2020),
                                               sims::community_folder(Simulator::fs2024)};
  std::optional<std::filesystem::path> second = sims::second_folder(Simulator::fs2024);
  // A reason for failure is kept only where no community folder was found; if the packages path
  // was found all the same, there is no failure to report.
  for (std::size_t s = 0; s < 2; ++s) {
    app.sim_detect_failures[s].reset();
    if (c[s]) continue;
    auto lookup = sims::packages_path(static_cast<Simulator>(s));
    if (!std::holds_alternative<sims::Found>(lookup)) app.sim_detect_failures[s] = std::move(lookup);
  }
  std::optional<std::filesystem::path> a[2];
  // A folder chosen by the user wins over one suggested from the community folder. With neither,
  // the entry stays empty.
  if (app.prefs.dir_fs2020)
    a[0] = transfer::text::to_path(*app.prefs.dir_fs2020);
  else if (c[0])
    a[0] = sims::suggest_folder(*c[0], std::nullopt);
  if (app.prefs.dir_fs2024)
    a[1] = transfer::text::to_path(*app.prefs.dir_fs2024);
  else if (c[1])
    a[1] = sims::suggest_folder(*c[1], second);

  // Replaces all detected folders, and clears the failures, so that screenshots do not depend on
  // the simulators installed on the machine.
  if (app.capturing()) {
    if (auto base = platform::env("TARNWICK_TEST_DIR")) {
      const std::filesystem::path b(*base);
      a[0] = b / "fs2020";
      a[1] = b / "fs2024";
      c[0] = b / "community-fs2020";
      c[1] = b / "community-fs2024";
      second.reset();
      app.sim_detect_failures = {};
    }
  }
  app.library->second_folder = second;
  rebuild_product_folders(app);
  app.library->hidden = {app.prefs.hide_fs2020, app.prefs.hide_fs2024};
  app.library->set_folders({library::SimFolders{a[0], c[0]}, library::SimFolders{a[1], c[1]}});
  // Must come last, as it reads the hidden flags and folders set just above.
  keep_visible_simulator(app);
}
