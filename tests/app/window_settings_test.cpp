// The window's size, zoom and monitor, and when settings reach prefs.json.
#include <fstream>

#include "app_fixture.h"
#include "library/state.h"
#include "main/dispatch.h"
#include "main/view_rail.h"

namespace {

std::string prefs_text(const std::filesystem::path& folder) {
  std::ifstream in(folder / "roaming" / "Quillmoor" / "Tarnwick" / "prefs.json", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(AppTest, FrequentChangesAreSavedOnce400msAfterTheLast) {
  App app = make();
  const std::string before = prefs_text(folder);
  app.update(msg::ToggleRailCompact{});
  const Instant first = *app.save_deadline;
  app.update(msg::ToggleRailCompact{});
  app.update(msg::ToggleRailCompact{});
  ASSERT_TRUE(app.save_deadline);
  EXPECT_GE(*app.save_deadline, first);
  EXPECT_EQ(prefs_text(folder), before) << "nothing is written before the deadline";

  EXPECT_TRUE(is_none(app.update(msg::Tick{*app.save_deadline - std::chrono::milliseconds(1)})));
  EXPECT_FALSE(is_none(app.update(msg::Tick{*app.save_deadline})));  // reads the placement first
  EXPECT_FALSE(app.save_deadline);

  app.window_size = {1000, 700};
  app.zoom = 1.25f;
  app.update(msg::PlacementRead{placement::Rect{10, 20, 1260, 895}});
  const auto saved = Prefs::read_map(prefs_text(folder));
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->rail_compact);
  EXPECT_EQ(saved->width, 1250);
  EXPECT_EQ(saved->height, 875);
  EXPECT_EQ(saved->placement, (placement::Rect{10, 20, 1260, 895}));
}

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
  app.window_size = {500, 400};
  save_now(app);
  auto saved = Prefs::read_map(prefs_text(folder));
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->maximized);
  EXPECT_EQ(saved->width, Prefs{}.width);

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
  app.update(msg::UnlockGames{});
  EXPECT_TRUE(app.games_unlocked);
  EXPECT_FALSE(std::filesystem::exists(folder / "roaming" / "Quillmoor"));
}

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
  const Case cases[] = {
      {{1366, 768}, 1.0f, true},    // 600 x 1.25 / 0.94 = 797.9 > 768
      {{1920, 1040}, 1.0f, false},  //
      {{1920, 1040}, 1.5f, true},   // 900 x 1.5 x 1.33 = 1795 < 1920, but 1197 > 1040
      {{2560, 1400}, 1.0f, false},
  };
  for (const Case& c : cases) {
    App app = make();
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
  EXPECT_FLOAT_EQ(app.window_size.width, 1152);
  EXPECT_FLOAT_EQ(app.window_size.height, 736);
  EXPECT_FLOAT_EQ(Prefs::read_map(prefs_text(folder))->zoom, 1.25f);
  EXPECT_TRUE(is_none(app.update(msg::SetZoom{1.25f})));

  app.update(msg::MonitorMeasured{placement::AreaSize{1366, 768}});
  EXPECT_EQ(app.zoom, 1.0f);
  EXPECT_FLOAT_EQ(app.window_size.width, 1440);
}

TEST_F(AppTest, AFailedMonitorMeasurementLeavesNoSize) {
  App app = make();
  app.update(msg::MonitorMeasured{placement::AreaSize{1920, 1040}});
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
  app.update(msg::MaximizedChanged{true});
  EXPECT_FALSE(app.maximized);
  EXPECT_TRUE(is_none(leave_compact_window(app)) == false);
  EXPECT_EQ(app.window_mode, WindowMode::Full);
  EXPECT_TRUE(is_none(leave_compact_window(app)));
}

TEST(Switch, ARestartHalfwayStartsFromWhereTheKnobIs) {
  const Instant t0{};
  const std::optional<SwitchAnim> anim = SwitchAnim{t0, 0, 1};
  EXPECT_FLOAT_EQ(switch_value(anim, true, t0 + std::chrono::milliseconds(150)), 0.5f);
  EXPECT_FLOAT_EQ(switch_value(anim, true, t0 + std::chrono::milliseconds(600)), 1.0f);
  EXPECT_FLOAT_EQ(switch_value(std::nullopt, false, t0), 0.0f);
}

TEST_F(AppTest, HidingTheSelectedSimulatorMovesToTheOtherWithAFolder) {
  App app = make();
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

std::uint64_t ns(Instant at) {
  return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count());
}

// The rail's cycle turns on the icon's own clock: a step asks for no frames
// of the window and arms no timer, and the clock keeps turning while the
// window is in the background.
TEST_F(AppTest, TheRailCycleTurnsOnTheIconsClockAlsoInTheBackground) {
  App app = make();
  app.page_switched_at.reset();
  app.rail_slide_at.reset();
  EXPECT_TRUE(is_none(app.update(msg::CycleStep{}))) << "no chain of steps";
  EXPECT_EQ(app.cycle_step, 1u);
  EXPECT_FALSE(wants_frames(app, now_instant())) << "the cross-fade draws no frames of the window";
  const ui::ImageCycle running = catalog_cycle(app);
  EXPECT_EQ(running.first, 1u);
  EXPECT_EQ(running.origin_ns, ns(*app.cycle_at));
  EXPECT_FALSE(running.frozen_ns);

  const Instant stepped = *app.cycle_at;
  app.update(msg::WindowUnfocused{});
  const ui::ImageCycle background = catalog_cycle(app);
  EXPECT_FALSE(background.frozen_ns);
  EXPECT_EQ(background.origin_ns, ns(stepped));
  EXPECT_TRUE(ui::cycle_frame(background, ns(now_instant()) + 60'000'000'000ull).next_change_ns)
      << "the icon goes on turning in the background";
  app.update(msg::WindowFocused{});
  ASSERT_TRUE(app.cycle_at);
  EXPECT_EQ(*app.cycle_at, stepped) << "the focus coming back moves the clock nowhere";
}

}  // namespace

namespace {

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
    if (std::holds_alternative<msg::MonitorMeasured>(c.change)) app.update(msg::SetZoom{1.25f});
    app.settings_open = true;
    app.update(Message(c.change));
    // The window's own resize event follows with the size it now has.
    app.update(msg::WindowResized{app.window_size});
    EXPECT_EQ(settings_shown_again(app), c.panel_stays) << c.what;
    if (!c.panel_stays) EXPECT_FALSE(app.settings_open || app.pending_overlay) << c.what;
  }
}

// A theme change drops the captured backdrop (it shows the old colours) and
// shows an open Settings panel again over a fresh one.
TEST_F(AppTest, AThemeChangeRecapturesTheSettingsBackdrop) {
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
