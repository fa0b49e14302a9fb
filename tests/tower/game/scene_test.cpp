// The scene's number texts, the digit grouping of the screens, the fit of
// the airport into the playfield and the pointer's targets.
#include "tower/scene/scene.h"

#include <gtest/gtest.h>

#include "tower/game/tower.h"
#include "tower/game/views.h"

namespace tower {
namespace {

// Checks number formatting and the scene's geometry. Each scene case starts a run in a scripted
// Tower, has make_view build a View from the game and a frame size, and then measures it, aims
// through it or draws with it. project and hit_test work on the same View, so a projected world
// position must be found again under the pointer.
TEST(TowerText, NumbersAreGroupedByThrees) {
  const std::pair<std::uint32_t, const char*> grouped[] = {
      {0, "0"}, {100, "100"}, {999, "999"}, {1000, "1 000"}, {1234567, "1 234 567"}, {4294967295u, "4 294 967 295"}};
  for (const auto& [n, text] : grouped) EXPECT_EQ(group_digits(n), text);
  // Rounding comes first, so 999.6 becomes 1000 and gets its space. A single space goes before the
  // last three digits, so 1234567 reads "1234 567" here but "1 234 567" from group_digits.
  // Negative numbers and NaN read "0".
  const std::pair<float, const char*> scene_numbers[] = {
      {5, "5"}, {999.6f, "1 000"}, {1500, "1 500"}, {12000, "12 000"}, {1234567, "1234 567"}, {-3, "0"}, {NAN, "0"}};
  for (const auto& [v, text] : scene_numbers) EXPECT_EQ(scene::thousands(v), text) << v;
}

TEST(TowerScene, ViewFitsTheFrameAndBoundsTheSymbolSize) {
  Tower t = Tower::create(true);
  t.start_run("KJFK");
  ASSERT_TRUE(t.game);
  const scene::View v = scene::make_view(*t.game, 1660, 1042, false);
  const auto& frame = t.game->data().frame;
  // The frame is stored as half extents, hence the doubling. The scaled airport leaves at least 72
  // of 1660 across and 112 of 1042 down; 0.01 absorbs float rounding.
  EXPECT_LE(2 * frame.half_w * v.scale, 1660 - 72 + 0.01f);
  EXPECT_LE(2 * frame.half_h * v.scale, 1042 - 112 + 0.01f);
  EXPECT_GE(v.ui, 0.65f);
  EXPECT_LE(v.ui, 1.7f);
  // A 1 by 1 view is smaller than those margins, so the scale needs a positive floor, and ui lands
  // exactly on its lower bound.
  const scene::View tiny = scene::make_view(*t.game, 1, 1, false);
  EXPECT_GE(tiny.scale, 0.0001f);
  EXPECT_EQ(tiny.ui, 0.65f);
}

TEST(TowerScene, PointerPicksTheAircraftThenTheHalfOfTheClickedSide) {
  Tower t = Tower::create(true);
  t.start_run("KBOS");
  t.update(msg::SpawnArrival{"airliner"});
  t.update(msg::Advance{1});
  const sim::Sim& s = *t.game;
  const sim::Aircraft& a = s.aircraft.back();
  scene::View v = scene::make_view(s, 1400, 900, false);
  EXPECT_EQ(scene::hit_test(v, scene::project(v, a.pos)), Hit::aircraft(a.id));
  EXPECT_EQ(scene::hit_test(v, {-500, -500}), Hit::nothing());

  v.selected = a.id;
  // A quarter of the way in is nearer to 33L's threshold than to the opposite one, so the hit must
  // name this half and not its twin.
  const auto half = s.half_named("33L");
  ASSERT_TRUE(half);
  const auto& h = s.halves[*half];
  // A point on the runway a quarter of the way in from this half's threshold.
  const sim::Point in{h.threshold.x + h.dir.x * h.length_m * 0.25f, h.threshold.y + h.dir.y * h.length_m * 0.25f};
  EXPECT_EQ(scene::hit_test(v, scene::project(v, in)), Hit::half(*half));
}

TEST(TowerScene, DrawingEveryLayerOfABusyRunDoesNotFail) {
  Tower t = Tower::create(true);
  t.start_run("KJFK");
  t.update(msg::AutoPlay{60});
  for (const char* kind : {"brakka", "sea", "bush", "tallow", "vantor", "military"}) t.update(msg::SpawnArrival{kind});
  t.update(msg::SelectArrival{});
  for (bool dark : {false, true}) {
    scene::View v = scene::make_view(*t.game, 1280, 760, false);
    v.palette = &scene::ScenePalette::of(dark);
    v.selected = t.selected;
    v.hover = Hit::half(0);
    ui::canvas::Frame frame({1280, 760});
    scene::draw_all(v, frame);
    EXPECT_FALSE(std::move(frame).into_geometry().empty());
  }
}

}  // namespace
}  // namespace tower
