/*
 * Checks window placement and zoom through tables of plain inputs and expected results. The
 * functions under placement are called directly, and the last test goes through Prefs and the
 * process environment. An empty optional is an answer of its own: no move needed from clamp_rect,
 * no usable size from area_size.
 */
#include "placement/placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "main/prefs.h"
#include "placement/clamp.h"
#include "placement/zoom.h"

using placement::Rect;

// Each axis is limited to 94 % of the area, cut to whole pixels: 1920 gives 1804, 1040 gives 977.
// A window too large on one axis is centred on both, at (1920 - 1804) / 2 = 58 and (1040 - 977) /
// 2 = 31. One within the limits is only shifted.
TEST(Clamp, KeepsTheWindowInsideTheWorkArea) {
  const Rect work{0, 0, 1920, 1040};
  struct Case {
    const char* name;
    Rect window, work;
    std::optional<Rect> want;
  } cases[] = {
      {"too large: 94 % and centred", {100, 100, 2100, 1300}, work, Rect{58, 31, 58 + 1804, 31 + 977}},
      {"only too tall: both axes centred", {500, 0, 1500, 1200}, work, Rect{460, 31, 1460, 31 + 977}},
      {"hangs 100 off the right edge", {920, 100, 2020, 700}, work, Rect{820, 100, 1920, 700}},
      {"above and left of the area", {-300, -50, 500, 550}, work, Rect{0, 0, 800, 600}},
      {"fits entirely", {100, 100, 900, 700}, work, std::nullopt},
      {"exactly the largest size at the corner", {0, 0, 1804, 977}, work, std::nullopt},
      {"on a monitor that is gone, moved to this one", {4000, 200, 5000, 900}, work, Rect{920, 200, 1920, 900}},
      {"work area with an offset", {0, 0, 800, 600}, Rect{1920, 40, 3840, 1080}, Rect{1920, 40, 2720, 640}},
      {"too large on an offset area", {0, 0, 3000, 600}, Rect{-1280, 0, 0, 1024}, Rect{-1242, 212, -39, 812}},
  };
  for (const auto& c : cases) EXPECT_EQ(placement::clamp_rect(c.window, c.work), c.want) << c.name;
}

TEST(WorkArea, AFailedOrEmptyMeasurementGivesNoSize) {
  using placement::AreaSize;
  // Sizes are edge differences, so 0 - (-1280) = 1280; an empty or inverted rectangle has none.
  struct Case {
    std::optional<platform::ScreenRect> area;
    std::optional<AreaSize> want;
  } cases[] = {
      {platform::ScreenRect{0, 0, 1920, 1040}, AreaSize{1920, 1040}},
      {platform::ScreenRect{-1280, 40, 0, 1064}, AreaSize{1280, 1024}},
      {std::nullopt, std::nullopt},
      {platform::ScreenRect{0, 0, 0, 0}, std::nullopt},
      {platform::ScreenRect{100, 100, 100, 900}, std::nullopt},
      {platform::ScreenRect{0, 50, 800, 10}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(placement::area_size(c.area), c.want);
  EXPECT_EQ(placement::work_area(0), std::nullopt);  // no window
}

// Readable text wins over the setting and is held to 0.75 to 2. Infinite or NaN input gives 1, and
// 1e400 overflows into that case; unreadable text falls back to the setting, held to the same
// range.
TEST(Zoom, OverrideTextAndSetting) {
  struct Case {
    std::optional<std::string_view> text;
    float setting, want;
  } cases[] = {
      {"1.5", 1.0f, 1.5f},          {"3", 1.0f, 2.0f},          {"0.5", 1.0f, 0.75f},        {"inf", 1.2f, 1.0f},
      {"-inf", 1.2f, 1.0f},         {"NaN", 1.2f, 1.0f},        {"infinity", 1.2f, 1.0f},    {" 1.5", 1.25f, 1.25f},
      {"1.5 ", 1.25f, 1.25f},       {"abc", 1.25f, 1.25f},      {"", 1.25f, 1.25f},          {"+1.5", 1.0f, 1.5f},
      {"1e400", 1.25f, 1.0f},       {"1e-400", 1.25f, 0.75f},   {"nan(1)", 1.25f, 1.25f},    {"0x1p0", 1.25f, 1.25f},
      {std::nullopt, 1.25f, 1.25f}, {std::nullopt, 9.0f, 2.0f}, {std::nullopt, 0.1f, 0.75f}, {std::nullopt, NAN, 1.0f},
      {"1.", 1.25f, 1.0f},          {".5", 1.25f, 0.75f},
  };
  for (const auto& c : cases)
    EXPECT_EQ(placement::effective_zoom(c.text, c.setting), c.want) << c.text.value_or("<unset>") << " " << c.setting;
}

TEST(Zoom, PrefsReadTheEnvironment) {
  Prefs p;
  p.zoom = 1.25f;
  // The variable is read at each call, so a change shows without a new Prefs.
  setenv("TARNWICK_ZOOM", "1.5", 1);
  EXPECT_EQ(p.effective_zoom(), 1.5f);
  setenv("TARNWICK_ZOOM", "x", 1);
  EXPECT_EQ(p.effective_zoom(), 1.25f);
  unsetenv("TARNWICK_ZOOM");
  EXPECT_EQ(p.effective_zoom(), 1.25f);
}
