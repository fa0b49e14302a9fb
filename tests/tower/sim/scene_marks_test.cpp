// What the scene draws for the moments a player reads at a glance: the
// approach funnel after a landing clearance, the go-around arrow and the
// burst of a good landing; and the callouts' text width estimate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixture.h"
#include "tower/scene/draw_kit.h"
#include "tower/scene/markers.h"
#include "tower/scene/outlines.h"
#include "tower/scene/scene.h"

namespace {

using namespace tower::sim;
namespace scene = tower::scene;
namespace op = ui::canvas::op;

// The fixture airport on flat ground, as a built airport always has a height
// for every cell of its grid.
Sim flat_sim() {
  // The airport is filled completely before Sim::create receives it; the heights need one entry
  // for each of the w times h cells.
  auto airport = std::make_shared<tower::airport::Airport>();
  airport->data = fixture::data();
  airport->heights.assign(static_cast<std::size_t>(airport->data.dem.w) * airport->data.dem.h, 0);
  return Sim::create(airport, 7);
}

// Returns the recorded commands of a single layer. The funnel is looked for on the Board layer and
// the aircraft marks on the Overlay, so a mark that moves to another layer is no longer found.
std::vector<ui::canvas::Command> drawn(const Sim& s, scene::Layer layer, bool dark = false) {
  scene::View v = scene::make_view(s, 1280, 760, false);
  v.palette = &scene::ScenePalette::of(dark);
  ui::canvas::Frame frame({1280, 760});
  scene::draw(v, frame, layer);
  return std::move(frame).into_geometry().commands();
}

// A fill style is a variant; any style other than a plain colour gives nullopt and is skipped by
// the caller.
std::optional<ui::Color> fill_colour(const op::FillPath& f) {
  if (const auto* c = std::get_if<ui::Color>(&f.fill.style)) return *c;
  return std::nullopt;
}

// Compares without alpha, because the fades tested here change the alpha and keep the RGB.
bool same_rgb(ui::Color a, ui::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The opacities of the discs filled in the flash colour, in drawing order.
std::vector<float> flash_discs(const Sim& s) {
  // This has to be the same theme that drawn() uses by default, the light one, or no disc would
  // match.
  const ui::Color flash = scene::ScenePalette::of(false).flash;
  std::vector<float> alphas;
  for (const auto& c : drawn(s, scene::Layer::Board))
    if (const auto* f = std::get_if<op::FillPath>(&c))
      if (const auto colour = fill_colour(*f); colour && same_rgb(*colour, flash)) alphas.push_back(colour->a);
  return alphas;
}

// The number of steps is fixed up front, 120 for 2 s, so rounding in a summed float time cannot
// add or drop a step.
void run_for(Sim& s, float seconds) {
  for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) s.step(1.f / 60);
}

TEST(SceneApproachFlash, AClearanceLightsAFunnelThatFadesAndIsDropped) {
  Sim s = flat_sim();
  fixture::calm(s);
  const auto id = s.spawn_arrival(AircraftKind::AIRLINER, 1).second;
  // Taken before the clearance, this shows that nothing else on the layer uses the flash colour
  // and could be counted as a disc.
  EXPECT_TRUE(flash_discs(s).empty());
  // Read before the clearance, with no step in between, so the flash's start can be compared
  // exactly.
  const float cleared_at = s.clock;
  ASSERT_TRUE(s.clear_to_land(id, 0));
  ASSERT_EQ(s.flashes.size(), 1u);
  EXPECT_EQ(s.flashes[0].half, 0u);
  EXPECT_EQ(s.flashes[0].start, cleared_at);
  EXPECT_FLOAT_EQ(s.flashes[0].end, cleared_at + kApproachFlashSeconds);

  const float full = scene::ScenePalette::of(false).flash.a;
  const auto fresh = flash_discs(s);
  // One disc every 5.4 px along 2000 m before the threshold, the nearest the brightest.
  const float step_m = 30 / std::max(scene::make_view(s, 1280, 760, false).scale, 0.05f) * 0.18f;
  // The spacing is 30 x 0.18 = 5.4 px turned into metres by the view's scale, which is held at
  // 0.05 or more. One disc of tolerance allows for rounding at the far end of the funnel.
  EXPECT_NEAR(static_cast<float>(fresh.size()), std::ceil(2000 / step_m), 1);
  // Discs are drawn from the threshold outwards, so the first has the palette's full alpha and the
  // last has faded to under 2 % of it.
  EXPECT_FLOAT_EQ(fresh.front(), full);
  EXPECT_LT(fresh.back(), 0.02f * full);

  // The whole funnel also fades evenly with time: after half its life the nearest disc has half
  // its full alpha.
  run_for(s, kApproachFlashSeconds / 2);
  const auto half_way = flash_discs(s);
  ASSERT_FALSE(half_way.empty());
  EXPECT_NEAR(half_way.front(), full / 2, 0.02f * full);

  // The extra 0.05 s is three steps, which carries the clock safely past the end despite rounding.
  // The step then drops the flash from the list, so it is gone from the sim as well as from the
  // drawing.
  run_for(s, kApproachFlashSeconds / 2 + 0.05f);
  EXPECT_TRUE(s.flashes.empty());
  EXPECT_TRUE(flash_discs(s).empty());
}

// The filled triangles of the go-around arrow head, with where their frame was moved to.
std::vector<ui::Vector> arrow_heads(const std::vector<ui::canvas::Command>& commands) {
  // The head is a fixed triangle in its own coordinates, so its points say nothing about where it
  // is on screen. The position comes from the last Translate seen before the fill.
  std::vector<ui::Vector> at;
  ui::Vector moved{};
  for (const auto& c : commands) {
    // The latest move replaces the earlier one and is not added to it, so the position is right as
    // long as the arrow is placed by a single Translate.
    if (const auto* t = std::get_if<op::Translate>(&c)) moved = t->by;
    const auto* f = std::get_if<op::FillPath>(&c);
    if (!f) continue;
    const auto& e = f->path.elements();
    // The size is tested first, which keeps the indexing below in range. The exact float
    // comparisons work because the triangle is built from constants and no transform is applied to
    // its points.
    if (e.size() == 4 && e[0].verb == ui::canvas::Path::Verb::Move && e[0].p[0].x == 4.5f && e[0].p[0].y == 0 &&
        e[1].p[0].x == -2.5f && e[1].p[0].y == -4 && e[2].p[0].x == -2.5f && e[2].p[0].y == 4 &&
        e[3].verb == ui::canvas::Path::Verb::Close)
      at.push_back(moved);
  }
  return at;
}

TEST(SceneAircraftMarks, AGoAroundShowsItsArrowHeadAtTheEndOfTheArc) {
  Sim s = flat_sim();
  const auto id = s.spawn_arrival(AircraftKind::AIRLINER, 1).second;
  Aircraft& a = *s.find(id);
  a.pos = {0, 0};
  EXPECT_TRUE(arrow_heads(drawn(s, scene::Layer::Overlay)).empty());
  // The state is set by hand and no step follows, so the aircraft is still at the origin when its
  // screen position is computed below.
  a.state = GoAround{{1, 0}, 3};
  const scene::View v = scene::make_view(s, 1280, 760, false);
  // The expected place is built from the same projection and ring radius that the scene offers, so
  // it follows a change of the view's scale; the offsets from them are fixed pixels.
  const ui::Point p = scene::project(v, a.pos);
  const float r = scene::ring_radius(v, a, 1);
  // The head has to appear once and at the same place in both themes.
  for (bool dark : {false, true}) {
    const auto heads = arrow_heads(drawn(s, scene::Layer::Overlay, dark));
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_NEAR(heads[0].x, p.x + r + 20 - 4.0859118f, 1e-3);
    EXPECT_NEAR(heads[0].y, p.y - 2 - 8.01906f, 1e-3);
  }
}

// Opacities of the burst's rays: white two-point strokes.
std::vector<float> burst_rays(const Sim& s) {
  std::vector<float> alphas;
  for (const auto& c : drawn(s, scene::Layer::Overlay)) {
    const auto* st = std::get_if<op::StrokePath>(&c);
    // A ray is one Move and one Line. The length test keeps other white strokes, which have more
    // elements, out of the count.
    if (!st || st->path.elements().size() != 2) continue;
    const auto* colour = std::get_if<ui::Color>(&st->stroke.style);
    if (colour && same_rgb(*colour, scene::WHITE)) alphas.push_back(colour->a);
  }
  return alphas;
}

TEST(SceneAircraftMarks, AGoodLandingBurstsForNineTenthsOfASecond) {
  struct Case {
    const char* what;
    bool on_runway;
    std::uint8_t style;
    float age;
    std::size_t rays;
    float alpha;
  };
  // The opacity falls evenly over 0.9 s: at 0.45 s it is 1 - 0.45 / 0.9 = 0.5, and at 0.9 s there
  // are no rays left. The last two cases are well inside the window and show that a good style and
  // an aircraft on the runway are both needed.
  const Case cases[] = {
      {"just landed", true, kStyleGood, 0, 8, 1},
      {"half way", true, kStyleGood, 0.45f, 8, 0.5f},
      {"over", true, kStyleGood, 0.9f, 0, 0},
      {"a hard landing", true, kStyleBad, 0.1f, 0, 0},
      {"still in the air", false, kStyleGood, 0.1f, 0, 0},
  };
  for (const Case& c : cases) {
    Sim s = flat_sim();
    // Moves the clock away from 0 first, so that a label dated back by its age still has a
    // positive time.
    run_for(s, 2);
    const auto id = s.spawn_arrival(AircraftKind::AIRLINER, 1).second;
    Aircraft& a = *s.find(id);
    // Without this the aircraft keeps the airborne state it was spawned with.
    if (c.on_runway) a.state = Rollout{0, 300, 30, 900};
    a.label = AircraftLabel{"BUTTER", "+100", c.style, s.clock - c.age};
    const auto rays = burst_rays(s);
    ASSERT_EQ(rays.size(), c.rays) << c.what;
    for (float alpha : rays) EXPECT_NEAR(alpha, c.alpha, 1e-4) << c.what;
  }
}

using Verb = ui::canvas::Path::Verb;

// Sub-paths of a path, and whether every one of them is closed.
std::pair<int, bool> sub_paths(const ui::canvas::Path& p) {
  // A Move while a sub-path is still open marks the whole path as not closed. Two closed triangles
  // give {2, true}, and an empty path gives {0, true}.
  int n = 0;
  bool closed = true, open = false;
  for (const auto& e : p.elements()) {
    if (e.verb == Verb::Move) {
      if (open) closed = false;
      ++n, open = true;
    }
    if (e.verb == Verb::Close) open = false;
  }
  // The last sub-path has no Move after it, so whether it was left open is checked here.
  return {n, closed && !open};
}

TEST(SceneShapes, SilhouettesAreClosedShapesOfTheirOutline) {
  // The number is how many separate closed shapes make up each silhouette; a part added to or
  // merged in an outline changes it.
  const std::pair<scene::Outline, int> cases[] = {{scene::Outline::Light, 1},  {scene::Outline::Twin, 3},
                                                  {scene::Outline::Swept, 1},  {scene::Outline::Airliner, 3},
                                                  {scene::Outline::Bizjet, 3}, {scene::Outline::Fighter, 1}};
  for (const auto& [outline, shapes] : cases) {
    const auto [n, closed] = sub_paths(scene::silhouette_path(outline, {}));
    EXPECT_EQ(n, shapes) << static_cast<int>(outline);
    EXPECT_TRUE(closed) << static_cast<int>(outline);
  }
  // Through a placement of scale 1 at the origin the path is in outline units.
  const ui::Rect fighter = scene::silhouette_path(scene::Outline::Fighter, {}).bounds();
  EXPECT_FLOAT_EQ(fighter.x, -0.53f);
  const ui::Rect light = scene::silhouette_path(scene::Outline::Light, {}).bounds();
  EXPECT_FLOAT_EQ(light.y, -0.6f);
  EXPECT_FLOAT_EQ(light.height, 1.2f);
  // Turned a quarter and scaled by 10 about (100, 50), the nose points down the screen.
  const scene::Placement down{100, 50, 0, 1, 10};
  // The first point of the Swept outline is its nose, half a unit ahead of the centre: 0.5 x 10 =
  // 5 px along the direction (0, 1), so (100, 50) becomes (100, 55).
  EXPECT_EQ(scene::silhouette_path(scene::Outline::Swept, down).elements().front().p[0], (ui::Point{100, 55}));
  EXPECT_TRUE(sub_paths(scene::plane_glyph_path(down)).second);
  EXPECT_TRUE(sub_paths(scene::marker_path(down, 0.1f)).second);
  EXPECT_EQ(scene::outline_of(AircraftKind::CORVANE), scene::Outline::Twin);
  EXPECT_EQ(scene::outline_of(AircraftKind::MILITARY_JET), scene::Outline::Fighter);
}

TEST(SceneShapes, MarkersHaveTheirFixedGeometry) {
  // Measures the sock's width at its tip as the distance between its second and third points, so
  // it relies on the order in which the path is built.
  const auto tip = [](float s) {
    const auto sock = scene::windsock_path(15, s);
    const auto& e = sock.elements();
    return e[2].p[0].y - e[1].p[0].y;
  };
  // The tip narrows as the second argument grows, from 6.75 at 0.25 to 3 at 1.
  EXPECT_FLOAT_EQ(tip(0.25f), 2 * 3.375f);
  EXPECT_FLOAT_EQ(tip(1), 3);
  EXPECT_EQ(sub_paths(scene::arrow_head_path()), (std::pair{1, true}));
  EXPECT_EQ(sub_paths(scene::chevron_path(1)), (std::pair{1, true}));
  const auto hump = scene::hump_path({10, 20}, 8);
  ASSERT_EQ(hump.elements().size(), 2u);
  EXPECT_EQ(hump.elements()[1].verb, Verb::Quad);
  // From (10, 20) with a width of 8, the control point is half-way along and 2 px higher, and the
  // curve ends at (18, 20) on the starting height.
  EXPECT_EQ(hump.elements()[1].p[0], (ui::Point{14, 18}));
  EXPECT_EQ(hump.elements()[1].p[1], (ui::Point{18, 20}));
  // One Move and two Lines: the path is left open, as a Close would be a fourth element.
  EXPECT_EQ(scene::points_path({{0, 0}, {1, 1}, {2, 0}}).elements().size(), 3u);
}

TEST(SceneHints, TheTakeoffVerdictNamesWhatHoldsADepartureBack) {
  Sim s = flat_sim();
  fixture::calm(s);
  const auto id = s.spawn_departure(AircraftKind::MERROW, 0);
  // A new departure is still fading in; it has to be fully visible before it is ready for takeoff.
  s.find(id)->alpha = 1;
  const auto clear = scene::takeoff_verdict(s, id);
  EXPECT_EQ(clear.tone, scene::TakeoffVerdict::Tone::Clear);
  EXPECT_EQ(clear.text, "CLEAR FOR TAKEOFF");

  // An arrival cleared for the same runway, just short of its final stretch.
  const auto arrival = s.spawn_arrival(AircraftKind::AIRLINER, 1).second;
  ASSERT_TRUE(s.clear_to_land(arrival, 0));
  auto& path = std::get<Flying>(s.find(arrival)->state);
  // Puts the arrival 10 m before its final stretch by setting the distance flown; cum.back() is
  // the length of the whole path.
  path.flown = path.cum.back() - (path.final_len + 10);
  const auto [conflict, gap] = s.takeoff_gap(id);
  ASSERT_TRUE(conflict);
  const auto warn = scene::takeoff_verdict(s, id);
  EXPECT_EQ(warn.tone, scene::TakeoffVerdict::Tone::Warn);
  // rfind from position 0 compared with 0 is a test for a prefix, so the seconds the takeoff needs
  // are left open. The gap is rounded down: 12.9 s would read 12.
  EXPECT_EQ(warn.text.rfind(
                "ARRIVAL IN " + std::to_string(static_cast<unsigned>(std::floor(gap))) + " s \u00B7 TAKEOFF NEEDS ", 0),
            0u)
      << warn.text;

  // The arrival is still on its way, so this also shows that a closed runway goes before the
  // warning about the gap.
  s.runways[s.halves[0].runway].closed_until = s.clock + 5;
  const auto blocked = scene::takeoff_verdict(s, id);
  EXPECT_EQ(blocked.tone, scene::TakeoffVerdict::Tone::Blocked);
  EXPECT_EQ(blocked.text, "RUNWAY CLOSED");
  // An aircraft that is no waiting departure gets this answer, even with the runway closed.
  EXPECT_EQ(scene::takeoff_verdict(s, arrival).text, "NOT READY");
}

TEST(SceneText, CapitalsBeyondAsciiAreWideAndOtherLettersAreNot) {
  const std::pair<const char*, float> cases[] = {
      {"FOG", 2.1f},           {"F\u00D6HN", 2.8f},           {"caf\u00E9", 2.4f},    {"\u00C9T\u00C9", 2.1f},
      {"2 \u00D7 VIP", 4.12f}, {"\u0141\u00F3d\u017A", 2.5f}, {"\u0394\u03B4", 1.3f}, {"", 0},
  };
  for (const auto& [text, width] : cases) EXPECT_NEAR(scene::text_width_estimate(text), width, 1e-4) << text;
}

}  // namespace
