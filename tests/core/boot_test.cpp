/*
 * Checks how the program starts: the arguments are read into boot options, the options decide the
 * window, and App::create turns them into a running state. Screenshot mode is the thread through
 * most tests, since it changes where settings come from, how the window opens and whether the
 * start leaves traces. Several tests set or clear environment variables, which the whole process
 * shares, so tests that set APPDATA clear it at their end.
 */
#include "main/boot.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "main/app.h"
#include "main/dates.h"
#include "main/sfx.h"
#include "test_folder.h"

namespace fs = std::filesystem;

// The folder is the argument right after the first "--shots", and the scenario is whatever follows
// the folder, even if it looks like a switch. Without a folder there is no screenshot mode at all.
TEST(Boot, ScreenshotArguments) {
  using Args = std::vector<std::string>;
  EXPECT_FALSE(parse_shots(Args{"tarnwick"}));
  EXPECT_FALSE(parse_shots(Args{"tarnwick", "--shots"}));
  auto a = parse_shots(Args{"tarnwick", "--shots", "out"});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->folder, fs::path("out"));
  EXPECT_FALSE(a->scenario);
  auto b = parse_shots(Args{"tarnwick", "--shots", "out", "--real-prefs"});
  ASSERT_TRUE(b);
  EXPECT_EQ(b->scenario, "--real-prefs");
  auto c = parse_shots(Args{"--shots", "first", "tour", "--shots", "second"});
  EXPECT_EQ(c->folder, fs::path("first"));
  EXPECT_EQ(c->scenario, "tour");
}

// A screenshot run takes the default settings, "system" here, so pictures don't depend on the
// machine. "--real-prefs" brings the stored file back, and a normal start reads it with or without
// that switch.
TEST(Boot, SettingsSourceFollowsTheMode) {
  TestFolder dir("boot");
  setenv("APPDATA", dir.path.c_str(), 1);
  spit(dir.path / "Quillmoor" / "Tarnwick" / "prefs.json", R"({"theme":"dark"})");
  EXPECT_EQ(boot_options({"tarnwick"}).prefs.theme, "dark");
  EXPECT_EQ(boot_options({"tarnwick", "--shots", "out"}).prefs.theme, "system");
  EXPECT_EQ(boot_options({"tarnwick", "--shots", "out", "tour", "--real-prefs"}).prefs.theme, "dark");
  EXPECT_EQ(boot_options({"tarnwick", "--real-prefs"}).prefs.theme, "dark");
  unsetenv("APPDATA");
}

// Exactly two numbers parted by one comma are accepted. Blanks around them are ignored, and
// anything else gives no position rather than half of one.
TEST(Boot, ShotsPosition) {
  struct Case {
    const char* text;
    std::optional<ui::Point> want;
  } cases[] = {
      {" 100 , 200 ", ui::Point{100, 200}},
      {"100,200", ui::Point{100, 200}},
      {"-5.5,7", ui::Point{-5.5f, 7}},
      {"100;200", std::nullopt},
      {"100,", std::nullopt},
      {"x,200", std::nullopt},
      {"1,2,3", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = parse_shots_at(c.text);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(got->x, c.want->x) << c.text;
      EXPECT_EQ(got->y, c.want->y) << c.text;
    }
  }
}

TEST(Boot, WindowDescription) {
  // Cleared so that the zoom can only come from the settings below.
  unsetenv("TARNWICK_ZOOM");
  BootOptions normal;
  normal.prefs.width = 1440;
  // The saved size is divided by the zoom: 1440 / 1.25 = 1152.
  normal.prefs.zoom = 1.25f;
  normal.prefs.maximized = true;
  auto w = window_settings(normal, "10,20");
  EXPECT_EQ(w.title, "Tarnwick");
  EXPECT_EQ(w.size.width, 1152);
  EXPECT_EQ(w.size.height, 736);
  EXPECT_FALSE(w.visible);
  EXPECT_FALSE(w.maximized);  // restored later from the saved placement
  EXPECT_FALSE(w.decorations);
  EXPECT_FALSE(w.position);  // the variable only counts in screenshot mode
  ASSERT_TRUE(w.icon);
  ASSERT_TRUE(w.min_size);
  EXPECT_EQ(w.min_size->width, 900);

  // 1000 / 2 = 500 and 700 / 2 = 350 would be too small, so both sides are raised to the minimum
  // of 900 by 600.
  BootOptions small;
  small.prefs.width = 1000;
  small.prefs.height = 700;
  small.prefs.zoom = 2;
  w = window_settings(small, std::nullopt);
  EXPECT_EQ(w.size.width, 900);
  EXPECT_EQ(w.size.height, 600);

  BootOptions shots = normal;
  shots.shots = ShotsArgs{"out", std::nullopt};
  w = window_settings(shots, " 10 , 20 ");
  EXPECT_TRUE(w.visible);
  EXPECT_TRUE(w.maximized);
  ASSERT_TRUE(w.position);
  EXPECT_EQ(w.position->x, 10);
  w = window_settings(shots, "10;20");
  EXPECT_FALSE(w.position);
}

TEST(Boot, AppStartRecordsTheVisitAndVersion) {
  TestFolder dir("app");
  setenv("APPDATA", dir.path.c_str(), 1);
  BootOptions boot;
  boot.prefs.last_visit = 20000;
  boot.prefs.last_version = "1.1.0";
  boot.prefs.sfx_volume = 0.4f;
  App app = App::create(boot).first;
  // The old visit is kept apart before last_visit moves to today, otherwise the app couldn't tell
  // what is new since then.
  EXPECT_EQ(app.previous_visit, 20000);
  EXPECT_EQ(app.prefs.last_visit, today_day_number());
  EXPECT_EQ(app.prefs.last_version, "1.2.0");
  EXPECT_FLOAT_EQ(sfx::volume(), 0.4f);
  EXPECT_FALSE(Prefs::load().last_version == "1.2.0") << "the write is a job of the start, not done on the spot";

  BootOptions first;
  App fresh = App::create(first).first;
  EXPECT_EQ(fresh.previous_visit, today_day_number());

  BootOptions shots;
  shots.shots = ShotsArgs{"out", std::nullopt};
  shots.prefs.last_visit = 5;
  // Removed before the start, so finding no folder afterwards proves that a screenshot run wrote
  // nothing.
  fs::remove_all(dir.path / "Quillmoor");
  App capture = App::create(shots).first;
  EXPECT_EQ(capture.previous_visit, 20741);
  EXPECT_EQ(capture.prefs.last_visit, 5);
  EXPECT_EQ(sfx::volume(), 0.0f);
  EXPECT_FALSE(fs::exists(dir.path / "Quillmoor"));
  unsetenv("APPDATA");
}

TEST(Boot, WindowIconIsA256PixelRgbaPng) {
  auto w = window_settings(BootOptions{}, std::nullopt);
  ASSERT_TRUE(w.icon);
  const auto* bytes = std::get_if<ui::ImageHandle::Bytes>(w.icon->source());
  ASSERT_NE(bytes, nullptr);
  auto b = bytes->data;
  ASSERT_GT(b.size(), 33u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 8), "\x89PNG\r\n\x1a\n");
  // PNG stores numbers with the highest byte first. The 8-byte signature and the first chunk's
  // length and type fill bytes 0 to 15, so the width starts at 16.
  auto u32 = [&](std::size_t at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
  EXPECT_EQ(u32(16), 256);  // width
  EXPECT_EQ(u32(20), 256);  // height
  EXPECT_EQ(b[24], 8);      // bits per channel
  EXPECT_EQ(b[25], 6);      // RGBA
}
