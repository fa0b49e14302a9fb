// The run's announcements in the scene: the red strike flash and the pills at
// the top of the playfield, each shown only inside its own time window.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "tower/scene/draw_kit.h"
#include "tower/scene/scene.h"

namespace {

using namespace tower::sim;
namespace scene = tower::scene;
namespace op = ui::canvas::op;

// The view and the frame both use this size, and the edge cases of the callout test are measured
// against it: a chip centred at 1250 + 64 = 1314 lies past the right edge at 1280.
constexpr float kW = 1280, kH = 760;

// Every cell of the height grid is 0, so terrain adds nothing to what is drawn. The run is not
// stepped: each test sets the clock and the notices itself, and drawing reads them as they stand.
Sim flat_sim() {
  auto airport = std::make_shared<tower::airport::Airport>();
  airport->data = fixture::data();
  // The cast comes before the product, so the cell count is computed in size_t and not in the
  // narrower type of the grid's sides.
  airport->heights.assign(static_cast<std::size_t>(airport->data.dem.w) * airport->data.dem.h, 0);
  return Sim::create(airport, 7);
}

// All the helpers below read this command list instead of pixels. The view is built from the sim
// first and its palette replaced afterwards, so one sim can be drawn in either theme.
std::vector<ui::canvas::Command> labels_layer(const Sim& s, bool dark = false) {
  scene::View v = scene::make_view(s, kW, kH, false);
  v.palette = &scene::ScenePalette::of(dark);
  ui::canvas::Frame frame({kW, kH});
  scene::draw(v, frame, scene::Layer::Labels);
  // into_geometry() consumes the frame, hence the move; the commands are handed back by value and
  // outlive it.
  return std::move(frame).into_geometry().commands();
}

// Alpha is left out, so a colour still matches while it is faded in or out.
bool same_rgb(ui::Color a, ui::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The red strokes of the flash: nested rectangles around the playfield.
int flash_bands(const Sim& s) {
  // Strokes count whatever their opacity, so the result says whether the flash is drawn and not
  // how bright it is at that moment.
  int bands = 0;
  for (const auto& c : labels_layer(s))
    if (const auto* st = std::get_if<op::StrokePath>(&c))
      if (const auto* colour = std::get_if<ui::Color>(&st->stroke.style); colour && same_rgb(*colour, scene::RED))
        ++bands;
  return bands;
}

// The pills filled in one colour, as their bounds.
std::vector<ui::Rect> pills(const Sim& s, ui::Color colour) {
  // Fully transparent fills are dropped. The tests expect exactly one pill of a colour, so another
  // fill in the same RGB on this layer would make them fail.
  std::vector<ui::Rect> out;
  for (const auto& c : labels_layer(s))
    if (const auto* f = std::get_if<op::FillPath>(&c))
      if (const auto* fill = std::get_if<ui::Color>(&f->fill.style); fill && same_rgb(*fill, colour) && fill->a > 0)
        out.push_back(f->path.bounds());
  return out;
}

std::vector<std::string> texts(const Sim& s) {
  std::vector<std::string> out;
  for (const auto& c : labels_layer(s))
    if (const auto* t = std::get_if<op::FillText>(&c)) out.push_back(t->text.content);
  return out;
}

// The whole string has to match, so "STRIKE 1/3" is not found inside a longer text. Each call
// draws the layer again and sees the sim as it is then.
bool shows(const Sim& s, const std::string& text) {
  for (const auto& t : texts(s))
    if (t == text) return true;
  return false;
}

TEST(SceneStrikeFlash, PulsesForOnePointTwoSecondsOfARunningClockOnly) {
  struct Case {
    const char* what;
    float age;
    bool over;
    int bands;
  };
  // The window includes its start and excludes its end: 1.19 s still has all 14 bands, 1.2 s has
  // none. An age below 0 counts as outside the window too.
  const Case cases[] = {
      {"at the strike", 0, false, 14},
      {"half-way", 0.6f, false, 14},
      {"just before it ends", 1.19f, false, 14},
      {"at 1.2 s", 1.2f, false, 0},
      {"recorded in the future", -0.1f, false, 0},
      // The last strike ends the run and stops its clock: the flash would
      // otherwise stay lit under the end card.
      {"the strike that ended the run", 0.3f, true, 0},
  };
  for (const auto& c : cases) {
    Sim s = flat_sim();
    s.clock = c.age;  // ages measured from 0 stay exact
    s.strike_notice = StrikeNotice{0, "HOLDS FULL"};
    // The end state is set by hand with the clock at 0.3 s, well inside the window, so the missing
    // bands can come only from the run being over.
    if (c.over) s.run_state = Over{true};
    EXPECT_EQ(flash_bands(s), c.bands) << c.what;
  }
}

TEST(SceneBanners, TheStrikePillDropsBelowAFreshEventAndOutlivesTheFlash) {
  struct Case {
    const char* what;
    float strike_age;
    std::optional<float> event_age;
    std::optional<float> top;  // none: no strike pill
  };
  // The top slot is at y 70 and the next at 124, one pill height of 54 further down. An event 2.5
  // s old still holds the top slot and pushes the strike pill to 124; at 3.5 s it has gone and the
  // pill is back at 70.
  const Case cases[] = {
      {"alone", 0.5f, std::nullopt, 70},
      {"under an event posted 2 s before", 0.5f, 2.5f, 124},
      {"after the event's 3 s", 0.5f, 3.5f, 70},
      {"after the flash, before 2.4 s", 2.0f, std::nullopt, 70},
      {"at 2.4 s", 2.4f, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    Sim s = flat_sim();
    s.clock = c.strike_age;
    // Supplies the 1 in "STRIKE 1/3"; the reason on the second line comes from the notice.
    s.strikes = 1;
    s.strike_notice = StrikeNotice{0, "HOLDS FULL"};
    // The event's time is worked back from its age: 0.5 - 2.5 = -2, which is 2 s before the strike
    // at 0.
    if (c.event_age) s.banner = Banner{"FOG", c.strike_age - *c.event_age};
    const auto red = pills(s, scene::RED);
    if (!c.top) {
      EXPECT_TRUE(red.empty()) << c.what;
      EXPECT_FALSE(shows(s, "STRIKE 1/3")) << c.what;
      continue;
    }
    // Stops the test here unless there is exactly one pill, since the lines below index the first
    // one.
    ASSERT_EQ(red.size(), 1u) << c.what;
    EXPECT_FLOAT_EQ(red[0].y, *c.top) << c.what;
    EXPECT_FLOAT_EQ(red[0].height, 54) << c.what;
    EXPECT_TRUE(shows(s, "STRIKE 1/3")) << c.what;
    EXPECT_TRUE(shows(s, "HOLDS FULL")) << c.what;
  }
}

TEST(SceneBanners, ATakenUpgradeNamesItsRunwayAndWaitsForTheCardsToGo) {
  struct Case {
    const char* what;
    TakenUpgrade taken;
    float age;
    bool cards_on_offer;
    std::vector<std::string> shown;  // empty: no green pill
  };
  // The last field of each record is the time it was taken, 0, so the clock set below is the age.
  // Kind 4 with runway 0 gives the runway's name in the title; the face-down flag changes the
  // second line instead.
  const Case cases[] = {
      {"an ILS fitted to 09/27", {0, false, 4, 0}, 1, false, {"ILS \u00B7 09/27", "upgrade taken"}},
      {"the face-down card", {std::nullopt, true, 5, 0}, 1, false, {"EXTRA LIFE", "the face-down card"}},
      {"while cards are on offer", {std::nullopt, false, 1, 0}, 1, true, {}},
      {"at 2.6 s", {std::nullopt, false, 1, 0}, 2.6f, false, {}},
  };
  for (const auto& c : cases) {
    Sim s = flat_sim();
    s.clock = c.age;
    s.taken_upgrade = c.taken;
    // One filled slot is enough to put cards on offer, and that hides the pill although its age of
    // 1 s is inside the window of 2.6 s.
    s.cards.kinds[0] = c.cards_on_offer ? 1 : kNoCard;
    const auto green = pills(s, scene::GREEN);
    if (c.shown.empty()) {
      EXPECT_TRUE(green.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(green.size(), 1u) << c.what;
    // The pill takes the second slot even with no event posted in the first.
    EXPECT_FLOAT_EQ(green[0].y, 124) << c.what;
    for (const auto& text : c.shown) EXPECT_TRUE(shows(s, text)) << c.what << ": " << text;
  }
}

TEST(SceneBanners, TheWindShiftCountsDownItsLastFiveSeconds) {
  struct Case {
    float left;
    std::optional<std::string> text;
  };
  // Seconds are rounded up and held at 0: 4.2 reads 5, 0.4 reads 1, and a shift overdue by 0.5 s
  // still reads 0. At 5.1 s nothing is shown yet. The bearing 89.6 is rounded and padded to 090,
  // the 12.4 kt to 12.
  const Case cases[] = {
      {5.1f, std::nullopt},
      {4.2f, "WIND SHIFT IN 5s \u00B7 090\u00B0 12 kt"},
      {0.4f, "WIND SHIFT IN 1s \u00B7 090\u00B0 12 kt"},
      {-0.5f, "WIND SHIFT IN 0s \u00B7 090\u00B0 12 kt"},
  };
  for (const auto& c : cases) {
    Sim s = flat_sim();
    s.clock = 40;
    // The shift is stored as a point in time, so the remaining seconds are added to the clock of
    // 40.
    s.wind_shift = WindShift{40 + c.left, 89.6f, 12.4f, 0};
    const auto amber = pills(s, scene::AMBER);
    if (!c.text) {
      EXPECT_TRUE(amber.empty()) << c.left;
      continue;
    }
    ASSERT_EQ(amber.size(), 1u) << c.left;
    EXPECT_FLOAT_EQ(amber[0].y, 124) << c.left;
    EXPECT_TRUE(shows(s, *c.text)) << c.left;
  }
}

TEST(SceneBanners, AnEventShowsForThreeSecondsAndIsOutlinedInTheDarkTheme) {
  for (bool dark : {false, true}) {
    Sim s = flat_sim();
    s.clock = 40;
    // Posted at 39 with the clock at 40, the event is 1 s old for the first drawing.
    s.banner = Banner{"FOG", 39};
    int outlines = 0;
    bool text = false;
    for (const auto& c : labels_layer(s, dark)) {
      // An outline is recognised by its path starting at y 70, the top slot, so strokes elsewhere
      // on the layer are not counted.
      if (const auto* st = std::get_if<op::StrokePath>(&c); st && st->path.bounds().y == 70) ++outlines;
      if (const auto* t = std::get_if<op::FillText>(&c); t && t->text.content == "FOG") text = true;
    }
    EXPECT_TRUE(text) << dark;
    EXPECT_EQ(outlines, dark ? 1 : 0) << dark;
    // Now 3.01 s after the post, just past the window of 3 s.
    s.clock = 42.01f;
    EXPECT_FALSE(shows(s, "FOG")) << dark;
  }
}

}  // namespace

namespace {

// The chip of one callout at `at` with offset (dx, dy), as drawn.
ui::Rect callout_chip(ui::Point at, float dx, float dy) {
  // The callout is drawn straight into an empty frame and not through scene::draw, so the first
  // filled path is the chip itself.
  const Sim s = flat_sim();
  scene::View v = scene::make_view(s, kW, kH, false);
  v.palette = &scene::ScenePalette::of(false);
  ui::canvas::Frame frame({kW, kH});
  scene::draw_callout(v, frame, at, 10, dx, dy, "VIP BIZJET \u00B7 45 S", std::nullopt, scene::AMBER, 1);
  // Kept in a local for the length of the loop: before C++23 a range-for does not keep the
  // temporary geometry alive when commands() is called on it in the loop header.
  const auto geometry = std::move(frame).into_geometry();
  for (const auto& c : geometry.commands())
    if (const auto* f = std::get_if<op::FillPath>(&c)) return f->path.bounds();
  // With no fill the centre comes out as (0, 0), which no case expects, so a missing chip fails
  // the test.
  return {};
}

TEST(SceneCallouts, AChipOverAnEdgeFlipsToTheOtherSideOfItsPoint) {
  struct Case {
    const char* what;
    ui::Point at;
    float dx, dy;
    float centre_x, centre_y;
  };
  // The chip's centre is the point plus the offset, and each axis flips its sign by itself. In the
  // open that is 600 + 64 = 664 and 400 - 48 = 352. At x 1250 only the x offset flips, giving 1250
  // - 64 = 1186; at y 90 only the y offset does, giving 90 + 48 = 138.
  const Case cases[] = {
      {"in the open", {600, 400}, 64, -48, 664, 352},
      {"near the right edge: to the left", {1250, 400}, 64, -48, 1186, 352},
      {"near the top: below", {600, 90}, 64, -48, 664, 138},
      {"near the bottom with the chip below: above", {600, 750}, 0, 28, 600, 722},
      {"near the left edge with the chip on the left: to the right", {30, 400}, -64, -48, 94, 352},
      // Fits neither way: drawn where the flip puts it, partly outside.
      {"at the left edge with the chip on the right: flipped out", {0, 400}, 64, -48, -64, 352},
      {"at a corner", {0, 72}, 0, -30, 0, 102},
  };
  for (const auto& c : cases) {
    const ui::Rect chip = callout_chip(c.at, c.dx, c.dy);
    // The centre is compared and not the corner, so the expected numbers do not depend on the
    // width of the text.
    EXPECT_FLOAT_EQ(chip.x + chip.width / 2, c.centre_x) << c.what;
    EXPECT_FLOAT_EQ(chip.y + chip.height / 2, c.centre_y) << c.what;
  }
}

}  // namespace
