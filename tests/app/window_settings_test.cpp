// The window's size, zoom and monitor, and when settings reach prefs.json;
// the Settings panel and its detection cards as built and pressed.
#include <fstream>

#include "app_fixture.h"
#include "library/state.h"
#include "main/dispatch.h"
#include "main/pages_view.h"
#include "main/view_parts.h"
#include "main/view_rail.h"
#include "view_reading.h"
#include "widget_walk.h"

namespace {

// Reads the saved settings as raw bytes, so the tests can look at the file itself instead of the
// App's memory. A file that doesn't exist gives a stream that can't be read and so an empty
// string; comparing two results therefore also works before the first save.
std::string prefs_text(const std::filesystem::path& folder) {
  std::ifstream in(folder / "roaming" / "Quillmoor" / "Tarnwick" / "prefs.json", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A save goes through two steps: the tick at the deadline asks for the window's placement, and the
// answer, sent by hand as PlacementRead, writes the file. The test drives the clock through the
// ticks' own times, so it never sleeps.
TEST_F(AppTest, FrequentChangesAreSavedOnce400msAfterTheLast) {
  App app = make();
  const std::string before = prefs_text(folder);
  app.update(msg::ToggleRailCompact{});
  // Copied out because the next toggles may set a new deadline. The three toggles are an odd
  // number, so the rail ends up compact in the saved file.
  const Instant first = *app.save_deadline;
  app.update(msg::ToggleRailCompact{});
  app.update(msg::ToggleRailCompact{});
  ASSERT_TRUE(app.save_deadline);
  EXPECT_GE(*app.save_deadline, first);
  EXPECT_EQ(prefs_text(folder), before) << "nothing is written before the deadline";

  // One millisecond early must give no task at all. At the exact deadline a task comes back and
  // the deadline is cleared, so later ticks don't start the same save again.
  EXPECT_TRUE(is_none(app.update(msg::Tick{*app.save_deadline - std::chrono::milliseconds(1)})));
  EXPECT_FALSE(is_none(app.update(msg::Tick{*app.save_deadline})));  // reads the placement first
  EXPECT_FALSE(app.save_deadline);

  // Size and zoom change after the deadline has passed but before the placement arrives. The file
  // must hold these late values, which shows that the state is read at the moment of writing and
  // not when the save was scheduled.
  app.window_size = {1000, 700};
  app.zoom = 1.25f;
  app.update(msg::PlacementRead{placement::Rect{10, 20, 1260, 895}});
  const auto saved = Prefs::read_map(prefs_text(folder));
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->rail_compact);
  // The saved size is the layout size times the zoom: 1000 x 1.25 = 1250 and 700 x 1.25 = 875.
  // Storing layout units would make the saved window depend on the zoom.
  EXPECT_EQ(saved->width, 1250);
  EXPECT_EQ(saved->height, 875);
  EXPECT_EQ(saved->placement, (placement::Rect{10, 20, 1260, 895}));
}

// Closing can't wait for a tick or a placement, so the file is expected to be written inside the
// update itself; the returned task is dropped here and nothing else runs before the read. The
// cleared deadline shows that no second save is left pending.
TEST_F(AppTest, ClosingWritesAChangeStillWaitingForItsSave) {
  App app = make();
  app.update(msg::SetTheme{ThemeChoice::Dark});
  ASSERT_TRUE(app.save_deadline);
  app.update(msg::CloseWindow{});
  const auto saved = Prefs::read_map(prefs_text(folder));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->theme, "dark");
  EXPECT_FALSE(app.save_deadline);
}

TEST_F(AppTest, AMaximizedOrCompactWindowKeepsTheSavedSize) {
  App app = make();
  app.maximized = true;
  // A size unlike the default, so the check below can tell whether it leaked into the file. While
  // maximized, the flag is saved but the width keeps the value of a default Prefs.
  app.window_size = {500, 400};
  save_now(app);
  auto saved = Prefs::read_map(prefs_text(folder));
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->maximized);
  EXPECT_EQ(saved->width, Prefs{}.width);

  // In the compact window the same PlacementRead goes to mini_place, and placement stays empty. If
  // both shared one field, the full window would come back at the small window's place.
  app.window_mode = WindowMode::CompactPinned;
  app.update(msg::PlacementRead{placement::Rect{1, 2, 3, 4}});
  saved = Prefs::read_map(prefs_text(folder));
  EXPECT_EQ(saved->mini_place, (placement::Rect{1, 2, 3, 4}));
  EXPECT_EQ(saved->placement, std::nullopt);
}

TEST_F(AppTest, ScreenshotRunsScheduleNoSave) {
  App app = make(true);
  app.update(msg::ToggleRailCompact{});
  app.update(msg::SetTheme{ThemeChoice::Dark});
  EXPECT_FALSE(app.save_deadline);
  // Unlocking the games still works in memory. The check that follows looks for the outer
  // Quillmoor folder, so even an empty directory left behind by a save would fail it.
  app.update(msg::UnlockGames{});
  EXPECT_TRUE(app.games_unlocked);
  EXPECT_FALSE(std::filesystem::exists(folder / "roaming" / "Quillmoor"));
}

// Goes through the separate ways a write can start: settings messages, folder picks, the answer to
// a placement request, a tick and a direct save_now. A new message that saves by a path of its own
// belongs in this list.
TEST_F(AppTest, AScreenshotRunNeverWritesTheSettingsFile) {
  App app = make(true);
  app.update(msg::SetZoom{1.25f});
  app.update(msg::SetSoundVolume{0.3f});
  app.update(msg::SetSimulatorShown{Simulator::fs2020, false});
  app.update(msg::CommunityFolderPicked{folder / "community", Simulator::fs2024});
  app.update(msg::ClearCommunityFolder{Simulator::fs2024});
  app.update(msg::ProductFolderPicked{"747-tallow", folder / "big-birds", Simulator::fs2024});
  app.update(msg::PlacementRead{placement::Rect{10, 20, 1260, 895}});
  app.update(msg::ToggleMaximize{});
  // One second ahead is past the 400 ms wait, so a save scheduled by one of the messages above
  // would come due here.
  app.update(msg::Tick{now_instant() + std::chrono::seconds(1)});
  save_now(app);
  EXPECT_EQ(app.zoom, 1.25f) << "the change itself still happens, in memory";
  EXPECT_TRUE(app.prefs.aircraft_fs2024.contains("747-tallow"));
  EXPECT_FALSE(std::filesystem::exists(folder / "roaming" / "Quillmoor" / "Tarnwick" / "prefs.json"));
}

TEST_F(AppTest, LargeIsRefusedOnASmallScreen) {
  struct Case {
    placement::AreaSize monitor;
    float scale;
    bool refused;
  };
  // The height decides in these cases. At scale 1.0 Large needs about 797.9 pixels, more than 768
  // but less than 1040 or 1400; at scale 1.5 the need grows to about 1197, so the 1040 that was
  // enough before is refused.
  const Case cases[] = {
      {{1366, 768}, 1.0f, true},    // 600 x 1.25 / 0.94 = 797.9 > 768
      {{1920, 1040}, 1.0f, false},  //
      {{1920, 1040}, 1.5f, true},   // 900 x 1.5 x 1.33 = 1795 < 1920, but 1197 > 1040
      {{2560, 1400}, 1.0f, false},
  };
  for (const Case& c : cases) {
    App app = make();
    // Scale and monitor have to be known before the zoom is requested, because the refusal is
    // worked out from both. A refused request leaves the zoom at 1.0.
    app.scale_factor = c.scale;
    app.update(msg::MonitorMeasured{c.monitor});
    app.update(msg::SetZoom{1.25f});
    EXPECT_EQ(app.zoom, c.refused ? 1.0f : 1.25f) << c.monitor.width << "x" << c.monitor.height << " @" << c.scale;
  }
}

TEST_F(AppTest, ZoomKeepsThePhysicalSizeAndFallsBackOnASmallMonitor) {
  App app = make();
  app.window_size = {1440, 920};
  app.update(msg::SetZoom{1.25f});
  // The window keeps its pixels, so its size in layout units shrinks by the zoom: 1440 / 1.25 =
  // 1152 and 920 / 1.25 = 736. The file holds the new zoom right after the update, with no tick in
  // between.
  EXPECT_FLOAT_EQ(app.window_size.width, 1152);
  EXPECT_FLOAT_EQ(app.window_size.height, 736);
  EXPECT_FLOAT_EQ(Prefs::read_map(prefs_text(folder))->zoom, 1.25f);
  EXPECT_TRUE(is_none(app.update(msg::SetZoom{1.25f})));

  // A monitor of 1366 x 768 is too low for Large, so measuring it undoes the zoom already in use.
  // The layout width grows back by the same factor, 1152 x 1.25 = 1440.
  app.update(msg::MonitorMeasured{placement::AreaSize{1366, 768}});
  EXPECT_EQ(app.zoom, 1.0f);
  EXPECT_FLOAT_EQ(app.window_size.width, 1440);
}

TEST_F(AppTest, AFailedMonitorMeasurementLeavesNoSize) {
  App app = make();
  app.update(msg::MonitorMeasured{placement::AreaSize{1920, 1040}});
  // An empty result must clear the earlier 1920 x 1040; a stale size could refuse or allow Large
  // for the wrong screen. With no size known, the Settings panel goes on offering Large.
  app.update(msg::MonitorMeasured{std::nullopt});
  EXPECT_FALSE(app.monitor_size);
}

TEST_F(AppTest, ThePinAndTheMaximizedStateBelongToTheirWindow) {
  App app = make();
  EXPECT_TRUE(is_none(app.update(msg::TogglePin{})));
  EXPECT_EQ(app.window_mode, WindowMode::Full);
  app.window_mode = WindowMode::Compact;
  app.update(msg::TogglePin{});
  EXPECT_EQ(app.window_mode, WindowMode::CompactPinned);
  // The maximized flag describes the full window, so a change reported while the compact one is up
  // is ignored. Taking it over would change what the full window is restored to.
  app.update(msg::MaximizedChanged{true});
  EXPECT_FALSE(app.maximized);
  // The first call has a window to change and returns a task. The second finds the mode already
  // Full and returns none, so calling it again is harmless.
  EXPECT_TRUE(is_none(leave_compact_window(app)) == false);
  EXPECT_EQ(app.window_mode, WindowMode::Full);
  EXPECT_TRUE(is_none(leave_compact_window(app)));
}

TEST(Switch, ARestartHalfwayStartsFromWhereTheKnobIs) {
  // A fixed time point instead of the real clock makes the results exact: the knob is halfway at
  // 150 ms and stays at its end value at 600 ms, well after the movement. Without an animation the
  // value comes from the flag alone, here 0 for off.
  const Instant t0{};
  const std::optional<SwitchAnim> anim = SwitchAnim{t0, 0, 1};
  EXPECT_FLOAT_EQ(switch_value(anim, true, t0 + std::chrono::milliseconds(150)), 0.5f);
  EXPECT_FLOAT_EQ(switch_value(anim, true, t0 + std::chrono::milliseconds(600)), 1.0f);
  EXPECT_FLOAT_EQ(switch_value(std::nullopt, false, t0), 0.0f);
}

TEST_F(AppTest, HidingTheSelectedSimulatorMovesToTheOtherWithAFolder) {
  App app = make();
  // Index 0 is FS2020 and index 1 is FS2024, here and in the other per-simulator arrays. With a
  // folder only at 0, hiding FS2024 has one place to move the selection to; hiding FS2020 as well
  // leaves no candidate, so the selection stays.
  app.library->folders[0].addons = folder / "a2020";
  app.library->folders[1].addons.reset();
  app.simulator = Simulator::fs2024;
  app.update(msg::SetSimulatorShown{Simulator::fs2024, false});
  EXPECT_EQ(app.simulator, Simulator::fs2020);
  app.update(msg::SetSimulatorShown{Simulator::fs2020, false});
  EXPECT_EQ(app.simulator, Simulator::fs2020) << "both hidden keeps the current one";
}

}  // namespace

namespace {

// The icon's clock counts in unsigned nanoseconds from the epoch of Instant's clock. Converting in
// one place lets the tests compare origin_ns with a time point exactly.
std::uint64_t ns(Instant at) {
  return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count());
}

// The rail's cycle turns on the icon's own clock: a step asks for no frames
// of the window and arms no timer, and the clock keeps turning while the
// window is in the background.
TEST_F(AppTest, TheRailCycleTurnsOnTheIconsClockAlsoInTheBackground) {
  App app = make();
  // A page switch or a rail slide in progress could ask for window frames by itself. Clearing both
  // leaves the cycle step as the thing wants_frames is tested on.
  app.page_switched_at.reset();
  app.rail_slide_at.reset();
  EXPECT_TRUE(is_none(app.update(msg::CycleStep{}))) << "no chain of steps";
  EXPECT_EQ(app.cycle_step, 1u);
  EXPECT_FALSE(wants_frames(app, now_instant())) << "the cross-fade draws no frames of the window";
  const ui::ImageCycle running = catalog_cycle(app);
  EXPECT_EQ(running.first, 1u);
  EXPECT_EQ(running.origin_ns, ns(*app.cycle_at));
  EXPECT_FALSE(running.frozen_ns);

  // Kept as a copy because cycle_at is compared again after the window has lost and regained the
  // focus; a restarted clock would make the icon jump.
  const Instant stepped = *app.cycle_at;
  app.update(msg::WindowUnfocused{});
  const ui::ImageCycle background = catalog_cycle(app);
  EXPECT_FALSE(background.frozen_ns);
  EXPECT_EQ(background.origin_ns, ns(stepped));
  // Looks 60 seconds ahead in nanoseconds. A next change that is still set there means the cycle
  // has not run out while unfocused.
  EXPECT_TRUE(ui::cycle_frame(background, ns(now_instant()) + 60'000'000'000ull).next_change_ns)
      << "the icon goes on turning in the background";
  app.update(msg::WindowFocused{});
  ASSERT_TRUE(app.cycle_at);
  EXPECT_EQ(*app.cycle_at, stepped) << "the focus coming back moves the clock nowhere";
}

}  // namespace

namespace {

// True in the state between closing the panel and showing it again: it is not open, it waits as
// the pending overlay, and a capture is armed with its wait at 2. The panel must be away during
// the capture, or it would appear in its own backdrop.
bool settings_shown_again(const App& app) {
  return !app.settings_open && app.pending_overlay && std::holds_alternative<overlay::Settings>(*app.pending_overlay) &&
         app.overlay_capture_armed && app.overlay_capture_wait == 2;
}

// A zoom change made from the Settings panel resizes the window in layout
// units only: the panel stays, over a backdrop captured at the new zoom. A
// real resize still closes it.
TEST_F(AppTest, AZoomChangeFromSettingsKeepsThePanel) {
  struct Case {
    const char* what;
    Message change;
    bool panel_stays;
  };
  const Case cases[] = {
      {"Large", msg::SetZoom{1.25f}, true},
      {"too small for Large", msg::MonitorMeasured{placement::AreaSize{1366, 768}}, true},
      {"a real resize", msg::WindowResized{ui::Size{1300, 820}}, false},
  };
  for (const Case& c : cases) {
    App app = make();
    app.window_size = {1440, 920};
    // The small monitor changes the zoom only if Large is in use, so this case starts from Large.
    // The panel is opened afterwards, so this preparing change can't queue it by itself.
    if (std::holds_alternative<msg::MonitorMeasured>(c.change)) app.update(msg::SetZoom{1.25f});
    app.settings_open = true;
    app.update(Message(c.change));
    // The window's own resize event follows with the size it now has.
    app.update(msg::WindowResized{app.window_size});
    // After Large the event carries 1152 x 736, the size the App already holds, so it must not
    // count as a real resize and drop the waiting panel. The 1300 x 820 case differs from the held
    // size and closes it.
    EXPECT_EQ(settings_shown_again(app), c.panel_stays) << c.what;
    if (!c.panel_stays) {
      EXPECT_FALSE(app.settings_open || app.pending_overlay) << c.what;
    }
  }
}

// A theme change drops the captured backdrop (it shows the old colours) and
// shows an open Settings panel again over a fresh one.
TEST_F(AppTest, AThemeChangeRecapturesTheSettingsBackdrop) {
  // With the panel closed the old backdrop must go as well, but nothing may be queued, or a theme
  // change would open Settings unasked.
  for (bool open : {true, false}) {
    App app = make();
    app.settings_open = open;
    app.overlay_backdrop = Backdrop{};
    app.update(msg::SetTheme{ThemeChoice::Light});
    EXPECT_FALSE(app.overlay_backdrop) << open;
    EXPECT_EQ(settings_shown_again(app), open);
  }
}

}  // namespace

namespace {

using Sent = std::pair<std::string, std::string>;  // a control's label, what it sends

std::string unbroken(std::string text) {
  // U+200B, the zero-width space, takes three bytes in UTF-8, hence the 3. It is invisible in the
  // drawn text but would make a path differ from the plain string it is compared with.
  for (std::size_t at; (at = text.find("\u200B")) != std::string::npos;) text.erase(at, 3);
  return text;
}

std::vector<Sent> sent_by_controls(const ui::AnyElement& view) {
  std::vector<Sent> out;
  // A switch carries its message in toggle, the other controls in press. The order of the walk is
  // kept, so comparing two lists also checks the order on screen.
  for (const auto& c : walk::controls<Message>(view))
    out.push_back({c.label, reading::describe(c.kind == walk::Control<Message>::Switch ? c.toggle : c.press)});
  return out;
}

// Expected messages go through the same describe as the found ones, so both sides compare as text.
// An empty optional stands for a control that is drawn but sends nothing, such as a refused choice
// or a locked switch.
Sent sends(std::string label, std::optional<Message> m) { return {std::move(label), reading::describe(m)}; }

// The choice buttons drawn selected: their label is white.
std::vector<std::string> selected_choices(const ui::AnyElement& view) {
  std::vector<std::string> out;
  // Searches inside buttons only, so white text elsewhere in the panel doesn't count as a
  // selection.
  for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(view))
    for (const ui::TextWidget* t : walk::all<ui::TextWidget>(b->content))
      if (t->color && t->color->r == 1 && t->color->g == 1 && t->color->b == 1) out.push_back(walk::text_of(*t));
  return out;
}

// The Settings panel by state: every control in its order with what it
// sends, which choices show selected (a zoom of 1.1 or a volume of 0.5
// selects none), Large refused with its sentence on a small screen, the
// CUSTOM FOLDERS columns of the shown simulators only, the DEV section only
// with the service variable set, and the FS2024 card above the FS2020 one.
TEST_F(AppTest, TheSettingsPanelsChoicesShowTheirStateAndSendTheirMessages) {
  // Designated initializers must follow the order of these fields, and a field left out keeps its
  // default. The first case thus tests Light, zoom 1 and volume 0.7, which select "Light",
  // "Normal" and "Normal".
  struct Case {
    const char* what;
    ThemeChoice theme = ThemeChoice::Light;
    float zoom = 1, volume = 0.7f;
    std::optional<placement::AreaSize> monitor;
    bool dev = false, custom_folders = false, hide_2020 = false;
    bool unspellable = false;  // the add-ons' own folders hold bytes that are not UTF-8
    std::vector<std::string> selected;
    std::vector<std::string> columns;  // none: no CUSTOM FOLDERS
  };
  const Case cases[] = {
      {.what = "light, normal size and volume", .selected = {"Light", "Normal", "Normal"}},
      {.what = "dark, a zoom and a volume of no button, a small screen",
       .theme = ThemeChoice::Dark,
       .zoom = 1.1f,
       .volume = 0.5f,
       .monitor = placement::AreaSize{1280, 720},
       .selected = {"Dark"}},
      {.what = "following Windows, Large, silent, DEV",
       .theme = ThemeChoice::System,
       .zoom = 1.25f,
       .volume = 0,
       .dev = true,
       .selected = {"Same as Windows", "Large", "Off", "Snow"}},
      {.what = "custom folders in both simulators",
       .volume = 1,
       .custom_folders = true,
       .selected = {"Light", "Normal", "Loud"},
       .columns = {"FS2020", "FS2024"}},
      {.what = "custom folders whose names are no text",
       .custom_folders = true,
       .unspellable = true,
       .selected = {"Light", "Normal", "Normal"},
       .columns = {"FS2020", "FS2024"}},
      {.what = "custom folders with FS2020 hidden",
       .volume = 0.35f,
       .custom_folders = true,
       .hide_2020 = true,
       .selected = {"Light", "Normal", "Soft"},
       .columns = {"FS2024"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App app = make();
    app.theme_mode = c.theme;
    app.zoom = c.zoom;
    app.prefs.sfx_volume = c.volume;
    app.scale_factor = 1;
    app.monitor_size = c.monitor;
    app.about_event = msg::AboutEvent::Snow;
    // The panel looks at this variable while it is built, so it is set or removed before that and
    // removed again right after, which keeps one case from showing DEV in the next.
    if (c.dev)
      setenv("TARNWICK_API", "", 1);
    else
      unsetenv("TARNWICK_API");
    std::vector<std::string> rows, tips;  // tips: each folder button's path, as its tooltip reads it
    library::LibraryState& lib = *app.library;
    ASSERT_GE(lib.products.size(), 2u);
    const product::Product &both = lib.products[0], &only_2020 = lib.products[1];
    if (c.custom_folders) {
      lib.folders[0].addons = folder / "Community2020";
      lib.folders[1].addons = folder / "Community2024";
      const std::string raw = c.unspellable ? "\xFF" : "", read = c.unspellable ? "\uFFFD" : "";
      lib.product_folders[{0, both.slug}] = folder / ("Own" + raw + "2020");
      lib.product_folders[{1, both.slug}] = folder / ("Own" + raw + "2024");
      lib.product_folders[{0, only_2020.slug}] = folder / ("Big" + raw);
      // The library and the preferences each hold a hidden flag, and both are set here so that the
      // panel sees one consistent state.
      lib.hidden[0] = app.prefs.hide_fs2020 = c.hide_2020;
      rows.push_back(both.name);
      // The second product has a folder in FS2020 alone, so hiding FS2020 removes its whole row,
      // while the first product keeps its FS2024 path. The three expected tips shrink to one.
      if (!c.hide_2020) rows.push_back(only_2020.name);
      if (!c.hide_2020) tips.push_back((folder / ("Own" + read + "2020")).string());
      tips.push_back((folder / ("Own" + read + "2024")).string());
      if (!c.hide_2020) tips.push_back((folder / ("Big" + read)).string());
    }
    const ui::AnyElement panel = settings::panel(app, overlay_palette(app.palette), 1);
    unsetenv("TARNWICK_API");

    std::vector<Sent> want{sends("", msg::CloseSettings{}),
                           sends("Light", msg::SetTheme{ThemeChoice::Light}),
                           sends("Dark", msg::SetTheme{ThemeChoice::Dark}),
                           sends("Same as Windows", msg::SetTheme{ThemeChoice::System}),
                           sends("Normal", msg::SetZoom{1.0f}),
                           sends("Large", c.monitor ? std::nullopt : std::optional<Message>(msg::SetZoom{1.25f}))};
    for (Simulator sim : {Simulator::fs2024, Simulator::fs2020}) {
      if (c.custom_folders) {
        const bool hidden = sim == Simulator::fs2020 && c.hide_2020;
        // With FS2020 hidden, FS2024 is the last one shown and stays so.
        const bool locked = sim == Simulator::fs2024 && c.hide_2020;
        // The message carries the state wanted next: a hidden simulator sends true, a shown one
        // false. Without custom folders neither simulator has an add-ons folder, and its card then
        // has no switch.
        want.push_back(sends("", locked ? std::nullopt : std::optional<Message>(msg::SetSimulatorShown{sim, hidden})));
      }
      want.push_back(sends("Change\u2026", msg::PickCommunityFolder{sim}));
    }
    if (c.custom_folders) {
      if (!c.hide_2020)
        want.push_back(
            sends("", msg::Library{library::msg::App{library::request::ManageInstalls{both.slug, Simulator::fs2020}}}));
      want.push_back(
          sends("", msg::Library{library::msg::App{library::request::ManageInstalls{both.slug, Simulator::fs2024}}}));
      if (!c.hide_2020)
        want.push_back(sends(
            "", msg::Library{library::msg::App{library::request::ManageInstalls{only_2020.slug, Simulator::fs2020}}}));
    }
    for (const auto& [label, volume] : {std::pair{"Off", 0.0f}, {"Soft", 0.35f}, {"Normal", 0.7f}, {"Loud", 1.0f}})
      want.push_back(sends(label, msg::SetSoundVolume{volume}));
    if (c.dev) {
      want.push_back(sends("", msg::SetNewcomerView{true}));
      want.push_back(sends("Auto", msg::SetAboutEvent{msg::AboutEvent::Auto}));
      want.push_back(sends("Snow", msg::SetAboutEvent{msg::AboutEvent::Snow}));
      want.push_back(sends("Fireworks", msg::SetAboutEvent{msg::AboutEvent::Fireworks}));
    }
    EXPECT_EQ(sent_by_controls(panel), want);
    EXPECT_EQ(selected_choices(panel), c.selected);
    EXPECT_EQ(walk::shows(panel, "This screen is too small for Large."), c.monitor.has_value());
    EXPECT_EQ(walk::shows(panel, "DEV"), c.dev);

    const std::vector<std::string> texts = walk::texts(panel);
    // Gives the position of the first match, or the size of the list if the text is absent. A
    // missing FS2024 card therefore fails the comparison below instead of passing it.
    const auto at = [&](std::string_view t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
    EXPECT_LT(at("FS2024"), at("FS2020")) << "the FS2024 card comes first";
    EXPECT_EQ(walk::shows(panel, "CUSTOM FOLDERS"), !c.columns.empty());
    if (c.columns.empty()) continue;
    // The table's header, then its rows' names, after the section's title.
    std::vector<std::string> table(texts.begin() + at("CUSTOM FOLDERS") + 1, texts.begin() + at("SOUND EFFECTS"));
    std::vector<std::string> header, names, paths;
    for (const std::string& t : table) {
      if (t == "FS2020" || t == "FS2024") header.push_back(t);
      if (std::find(rows.begin(), rows.end(), t) != rows.end()) names.push_back(t);
      // Paths carry break marks, so they are cleaned before the prefix test as well as before
      // being stored.
      if (unbroken(t).starts_with(folder.string())) paths.push_back(unbroken(t));
    }
    EXPECT_EQ(header, c.columns);
    EXPECT_EQ(names, rows);
    EXPECT_EQ(paths, tips);
  }
}

// A detection card by what was found: its texts in order (the title row,
// the body, the origin line, then the actions), its switch and whether it is locked, "Change…"
// for its simulator and "Use suggestion" only for a chosen folder.
TEST_F(AppTest, ADetectionCardTellsWhatWasFoundAndSendsItsSimulatorsMessages) {
  // One folder is created on disk and the other never is, which is what separates "Chosen by you"
  // from "This folder no longer exists".
  const std::filesystem::path real = folder / "Community2024", gone = folder / "Gone";
  std::filesystem::create_directories(real);
  const std::string cfg = "C:\\Users\\pilot\\UserCfg.opt";
  // Names the system allows that are no text (bytes that are not UTF-8): the
  // card reads them with U+FFFD, never the raw bytes.
  const std::filesystem::path odd = folder /
                                    "Community\xFF"
                                    "2024",
                              odd_cfg = folder / "Pil\xFEot" / "UserCfg.opt";
  // In the names above, the literal stops after \xFF because a hex escape takes every hex digit
  // that follows and would swallow 2024. \xFEot needs no split, since o is not a hex digit.
  const std::string odd_shown = (folder / "Community").string() +
                                "\uFFFD"
                                "2024";
  const std::string odd_cfg_shown = (folder / "Pil").string() +
                                    "\uFFFD"
                                    "ot/UserCfg.opt";
  const Simulator fs2024 = Simulator::fs2024, fs2020 = Simulator::fs2020;
  struct Case {
    const char* what;
    Simulator sim = Simulator::fs2024;
    std::optional<std::filesystem::path> addons, community, chosen;
    Detection problem;
    bool hidden = false, other_folder = true, other_hidden = false;
    std::vector<std::string> texts;
    std::vector<Sent> controls;
  };
  const auto pick = [](Simulator s) { return sends("Change\u2026", msg::PickCommunityFolder{s}); };
  const auto shown = [](Simulator s, bool now) { return sends("", msg::SetSimulatorShown{s, now}); };
  const Sent locked{"", "nothing"};
  const Sent suggestion = sends("Use suggestion", msg::ClearCommunityFolder{fs2024});
  // The origin line depends on how the folders relate. Equal addons and community name the folder
  // itself, even Community2024 on the FS2020 card; different ones mean that links lead there. The
  // missing folder is reported as gone only when it was chosen.
  const Case cases[] = {
      {.what = "not detected",
       .texts = {"FS2024", "Not detected. Choose its folder if you have it."},
       .controls = {pick(fs2024)}},
      {.what = "settings file unreadable",
       .problem = sims::Unreadable{cfg},
       .texts = {"FS2024", "Not detected: Tarnwick can't read its UserCfg.opt.", cfg,
                 "Choose its folder if you have it."},
       .controls = {pick(fs2024)}},
      {.what = "settings file without its packages",
       .sim = fs2020,
       .problem = sims::NoPath{cfg},
       .texts = {"FS2020", "Not detected: its UserCfg.opt doesn't say where its packages are.", cfg,
                 "Choose its folder if you have it."},
       .controls = {pick(fs2020)}},
      {.what = "suggested Community folder",
       .addons = real,
       .community = real,
       .texts = {"FS2024", "Shown", real.string(), "Suggested: your Community2024 folder"},
       .controls = {shown(fs2024, false), pick(fs2024)}},
      {.what = "a settings file whose path is no text",
       .problem = sims::Unreadable{odd_cfg},
       .texts = {"FS2024", "Not detected: Tarnwick can't read its UserCfg.opt.", odd_cfg_shown,
                 "Choose its folder if you have it."},
       .controls = {pick(fs2024)}},
      {.what = "a suggested Community folder whose name is no text",
       .addons = odd,
       .community = odd,
       .texts = {"FS2024", "Shown", odd_shown,
                 "Suggested: your Community\uFFFD"
                 "2024 folder"},
       .controls = {shown(fs2024, false), pick(fs2024)}},
      {.what = "suggested where the links lead",
       .addons = gone,
       .community = real,
       .texts = {"FS2024", "Shown", gone.string(), "Suggested: where your Community links lead"},
       .controls = {shown(fs2024, false), pick(fs2024)}},
      {.what = "chosen",
       .addons = real,
       .community = real,
       .chosen = real,
       .texts = {"FS2024", "Shown", real.string(), "Chosen by you"},
       .controls = {shown(fs2024, false), pick(fs2024), suggestion}},
      {.what = "chosen and since deleted",
       .addons = gone,
       .community = real,
       .chosen = gone,
       .texts = {"FS2024", "Shown", gone.string(), "This folder no longer exists"},
       .controls = {shown(fs2024, false), pick(fs2024), suggestion}},
      {.what = "hidden",
       .addons = real,
       .community = real,
       .hidden = true,
       .texts = {"FS2024", "Hidden in Tarnwick", real.string(), "Suggested: your Community2024 folder"},
       .controls = {shown(fs2024, true), pick(fs2024)}},
      {.what = "the last shown, the other undetected",
       .addons = real,
       .community = real,
       .other_folder = false,
       .texts = {"FS2024", "Shown", real.string(), "Suggested: your Community2024 folder"},
       .controls = {locked, pick(fs2024)}},
      {.what = "the last shown, the other hidden",
       .sim = fs2020,
       .addons = real,
       .community = real,
       .other_hidden = true,
       .texts = {"FS2020", "Shown", real.string(), "Suggested: your Community2024 folder"},
       .controls = {locked, pick(fs2020)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App app = make();
    const std::size_t s = c.sim == fs2024 ? 1 : 0, o = 1 - s;
    library::LibraryState& lib = *app.library;
    lib.folders[s].addons = c.addons;
    lib.folders[s].community = c.community;
    // Whether the other simulator has a folder decides the lock, together with its hidden flag.
    // This path isn't created on disk, as having one set is enough.
    lib.folders[o].addons = c.other_folder ? std::optional(folder / "Other") : std::nullopt;
    lib.hidden = {};
    lib.hidden[s] = c.hidden;
    lib.hidden[o] = c.other_hidden;
    (c.sim == fs2024 ? app.prefs.hide_fs2024 : app.prefs.hide_fs2020) = c.hidden;
    (c.sim == fs2024 ? app.prefs.hide_fs2020 : app.prefs.hide_fs2024) = c.other_hidden;
    auto& dir = c.sim == fs2024 ? app.prefs.dir_fs2024 : app.prefs.dir_fs2020;
    dir = c.chosen ? std::optional<std::string>(c.chosen->string()) : std::nullopt;
    app.sim_detect_failures = {};
    app.sim_detect_failures[s] = c.problem;
    const Palette palette = app.palette;
    const ui::AnyElement card = settings::detection_card(app, palette, c.sim);
    std::vector<std::string> texts;
    for (const std::string& t : walk::texts(card)) texts.push_back(unbroken(t));
    std::vector<std::string> want = c.texts;
    want.push_back("Change\u2026");
    if (c.chosen) want.push_back("Use suggestion");
    EXPECT_EQ(texts, want);
    EXPECT_EQ(sent_by_controls(card), c.controls);
    const ui::TextWidget* title = walk::text_starting(card, c.sim == fs2024 ? "FS2024" : "FS2020");
    EXPECT_TRUE(title && title->color);
    if (!title || !title->color) continue;
    // A hidden simulator's title takes palette entry 5 instead of 4. A locked switch doesn't alter
    // the title, as the last two cases show.
    EXPECT_EQ(*title->color, c.hidden ? palette[5] : palette[4]);
  }
}

}  // namespace
