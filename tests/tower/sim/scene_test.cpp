// Scene picking, the stack outline, the HUD rows, the sprite scans and the rotor record.
#include <gtest/gtest.h>

#include "fixture.h"
#include "tower/scene/hud.h"
#include "tower/scene/picking.h"
#include "tower/sprites/mask.h"
#include "tower/sprites/rotor_meta.h"
#include "ui/widget/container.h"

namespace {

using namespace tower::sim;
using tower::scene::SceneView;

// World (0, 0) is at pixel (500, 400) and a metre is 0.1 px. The world's y points up and the
// screen's down, so (0, 50) lands at (500, 395).
const SceneView kView{500, 400, 0.1f, 1};

// The same radius for each kind, so that distance and list order alone decide the picks.
float fixed_radius(AircraftKind) { return 20; }

TEST(ScenePicking, NearestPickableAircraft) {
  Sim s = fixture::sim();
  const auto a = s.spawn_arrival(AircraftKind::MERROW, 1).second;
  const auto b = s.spawn_arrival(AircraftKind::MERROW, 1).second;
  const auto c = s.spawn_departure(AircraftKind::MERROW, 0);
  s.find(a)->pos = {100, 0};  // 10 px right of the origin on screen
  s.find(b)->pos = {-100, 0};
  s.find(c)->pos = {0, 50};
  const ui::Point pointer{500, 400};
  // c is fading in and cannot be picked; a and b are equally far: a, the earlier.
  auto pick = tower::scene::nearest_aircraft(s.aircraft, kView, pointer, fixed_radius);
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->id, a);
  EXPECT_FLOAT_EQ(pick->distance, 10);
  // The pick carries the radius that was tested, here the 20 from fixed_radius widened by 6.
  EXPECT_FLOAT_EQ(pick->radius, 26);
  s.find(c)->alpha = 1;  // a ready departure can be picked
  // Both calls see the same three aircraft. The nearest is c, 5 px away; the first hit is a, 10 px
  // away but earlier in the list and within its 26 px.
  EXPECT_EQ(tower::scene::nearest_aircraft(s.aircraft, kView, pointer, fixed_radius)->id, c);
  EXPECT_EQ(tower::scene::first_aircraft_hit(s.aircraft, kView, pointer, fixed_radius)->id, a);
  EXPECT_FALSE(tower::scene::nearest_aircraft(s.aircraft, kView, {900, 900}, fixed_radius));
  ASSERT_TRUE(s.clear_to_land(a, 0));
  auto& f = std::get<Flying>(s.find(a)->state);
  // Only the final stretch is left to fly, and from there on the aircraft can no longer be picked.
  f.flown = f.cum.back() - f.final_len;  // on short final
  EXPECT_FALSE(tower::scene::is_pickable(*s.find(a)));
  const auto r = tower::scene::aircraft_hit_radius(AircraftKind::TALLOW, {0, 0, 1, 2}, 1.5f, std::nullopt);
  // The visible radius is 42 x 2 x 0.6 = 50.4, and the hit radius 1.5 x 50.4 + 5 = 80.6. With 2.0
  // passed in place of nullopt below, the visible radius is 84, without the factor 0.6.
  EXPECT_FLOAT_EQ(r.second, 42 * 2 * 0.6f);
  EXPECT_FLOAT_EQ(r.first, 1.5f * r.second + 5);
  EXPECT_FLOAT_EQ(tower::scene::aircraft_hit_radius(AircraftKind::TALLOW, {0, 0, 1, 2}, 1, 2.0f).second, 84);
}

TEST(ScenePicking, Helipads) {
  // In the view below these are at (0, 0), (10, 0) and (0, -15) px, so the pointer at (6, 0) is 6
  // px from the first and 4 px from the second.
  const std::vector<Point> pads = {{0, 0}, {100, 0}, {0, 150}};
  const SceneView small{0, 0, 0.1f, 0.5f};  // unit below 10/13: the radius stays at 22 px
  auto first = tower::scene::first_helipad_hit(pads, small, {6, 0});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->pad, 0u);
  // The search goes on after the first hit and takes that hit as the best so far, so no pad is
  // measured twice and a later one has to be strictly nearer to win.
  const auto best = tower::scene::nearest_helipad(pads, first->pad + 1, small, {6, 0}, *first);
  EXPECT_EQ(best.pad, 1u);  // 4 px against 6 px
  EXPECT_EQ(
      tower::scene::nearest_helipad(pads, 1, small, {5, 0}, *tower::scene::first_helipad_hit(pads, small, {5, 0})).pad,
      0u);  // a tie keeps the lower index
  // The limit itself still counts as a hit.
  EXPECT_TRUE(tower::scene::helipad_qualifies(small, 22));
  EXPECT_FALSE(tower::scene::helipad_qualifies(small, 22.5f));
  EXPECT_FALSE(tower::scene::first_helipad_hit(pads, small, {300, 300}));
}

TEST(ScenePicking, StackOutlineCloses) {
  const Sim s = fixture::sim();
  const auto points = tower::scene::stack_outline_points(s.stack(0), kView);
  // 96 segments need 97 points, as the first point is repeated at the end to close the outline.
  ASSERT_EQ(points.size(), 97u);
  EXPECT_NEAR(points.front().x, points.back().x, 1e-3);
  EXPECT_NEAR(points.front().y, points.back().y, 1e-3);
  // Phase 0 of the hold is where the outline starts, so the drawn ring and the aircraft flying it
  // use the same curve.
  const auto p0 = hold_position(s.stack(0), 0).first;
  EXPECT_NEAR(points[0].x, 500 + p0.x * 0.1f, 1e-3);
  // Subtracted, because the world's y points up.
  EXPECT_NEAR(points[0].y, 400 - p0.y * 0.1f, 1e-3);
}

// An element that is no container fails the expectation and yields a default style, so the test
// goes on instead of dereferencing null.
const ui::ContainerStyle style_of(const ui::AnyElement& e) {
  auto* c = dynamic_cast<const ui::ContainerWidget*>(e.widget().get());
  EXPECT_TRUE(c);
  return c ? c->style(ui::Theme{}) : ui::ContainerStyle{};
}

float height_of(const ui::AnyElement& e) {
  return dynamic_cast<const ui::ContainerWidget*>(e.widget().get())->height.value;
}

TEST(SceneHud, PipsMarksAndBadges) {
  const ui::Color fill = ui::Color::rgb8(10, 20, 30), empty = ui::Color::rgb8(200, 200, 200);
  // Three pips with one filled: the first has the full colour, the others the empty one at an
  // opacity of 0.35.
  const auto pip_row = tower::hud_pip_row(0, 3, 1, fill, empty, ui::row()).widget();
  const auto pips = pip_row->children();
  ASSERT_EQ(pips.size(), 3u);
  EXPECT_EQ(std::get<ui::Color>(style_of(pips[0]).background), fill);
  EXPECT_FLOAT_EQ(std::get<ui::Color>(style_of(pips[1]).background).a, 0.35f);

  // Five marks of which two are used: the used ones have fixed colours, each its own, and the
  // third is the first to show the fill colour passed in.
  const auto mark_row = tower::hud_strike_pips(0, 5, 2, true, true, fill, ui::row()).widget();
  const auto marks = mark_row->children();
  ASSERT_EQ(marks.size(), 5u);
  // The heights differ by position, so each index is compared with its own value.
  const float heights[] = {17, 21, 15, 19, 16};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(height_of(marks[i]), heights[i]) << i;
  EXPECT_EQ(std::get<ui::Color>(style_of(marks[0]).background), ui::Color::rgb8(74, 74, 80));
  EXPECT_EQ(std::get<ui::Color>(style_of(marks[1]).background), ui::Color::rgb8(217, 83, 79));
  EXPECT_EQ(std::get<ui::Color>(style_of(marks[2]).background), fill);

  // 9 is beyond the statuses 0 to 4 used before it, and its badge is still drawn, in green.
  const std::uint8_t status[] = {0, 1, 2, 3, 4, 9};
  const auto badge_row = tower::hud_wave_pips(status, fill, empty, ui::row()).widget();
  const auto badges = badge_row->children();
  ASSERT_EQ(badges.size(), 6u);
  EXPECT_EQ(std::get<ui::Color>(style_of(badges[1]).background), empty);
  EXPECT_EQ(std::get<ui::Color>(style_of(badges[3]).background), ui::Color::rgb8(224, 165, 38));
  EXPECT_EQ(std::get<ui::Color>(style_of(badges[4]).background), ui::Color::rgb8(217, 83, 79));
  EXPECT_EQ(std::get<ui::Color>(style_of(badges[5]).background), ui::Color::rgb8(47, 174, 111));
  EXPECT_TRUE(tower::hud_wave_pips({}, fill, empty, ui::row()).widget()->children().empty());

  const std::pair<std::string, std::string> rows[] = {{"WAVE 3", "5 arrivals"}, {"FOG", "ILS only"}};
  EXPECT_EQ(tower::next_wave_rows(rows, fill, ui::column()).widget()->children().size(), 2u);
}

TEST(SceneSprites, AlphaScansStayInsideTheMask) {
  // Three rows of three: column 1 has its 9 in the top row, and column 2 its 7 in the bottom one.
  const std::uint8_t alpha[] = {0, 9, 0,  //
                                3, 0, 0,  //
                                0, 0, 7};
  const tower::sprites::SpriteMask mask{3, 3, alpha};
  EXPECT_EQ(tower::sprites::column_alpha_max(mask, 1, 0, 0, 2, 0), 9);
  EXPECT_EQ(tower::sprites::column_alpha_max(mask, 2, -5, 0, 20, 0), 7);  // rows outside are skipped
  // The last argument is the value the scan starts from. The largest alpha in column 0 is 3, so
  // the 50 comes back.
  EXPECT_EQ(tower::sprites::column_alpha_max(mask, 0, 0, 0, 2, 50), 50);
  EXPECT_EQ(tower::sprites::row_alpha_max(mask, 1, 0, -3, 1, 0), 3);
  // A row or column outside the mask reads nothing and returns the starting value.
  EXPECT_EQ(tower::sprites::row_alpha_max(mask, 5, 0, 0, 2, 0), 0);
  EXPECT_EQ(tower::sprites::column_alpha_max(mask, -1, 0, 0, 2, 0), 0);
}

TEST(SceneSprites, RotorRecord) {
  using tower::sprites::RotorMeta;
  // There are two levels of optional: the outer one says whether the text could be read, the inner
  // one whether it holds a record. A null with spaces around it is readable and holds none.
  auto none = RotorMeta::deserialize("  null \n");
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  // Keys other than the axis, such as the radius here, are accepted and passed over.
  auto axis = RotorMeta::deserialize(R"({"radius": 0.4, "axis": [0.5, 0.45]})");
  ASSERT_TRUE(axis);
  ASSERT_TRUE(*axis);
  EXPECT_FLOAT_EQ((**axis).axis.y, 0.45f);
  // Refused are a misspelt null, a record without an axis, an axis given twice, and an axis that
  // is not exactly two numbers.
  for (const char* bad : {"nul", "nulx", R"({"radius": 1})", R"({"axis": [1, 2], "axis": [1, 2]})", R"({"axis": [1]})",
                          R"({"axis": [1, 2, 3]})", R"({"axis": "x"})"})
    EXPECT_FALSE(RotorMeta::deserialize(bad)) << bad;
}

}  // namespace
