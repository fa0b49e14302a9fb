// What the scene draws for the moments a player reads at a glance: the
// approach funnel after a landing clearance, the go-around arrow and the
// burst of a good landing; and the callouts' text width estimate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixture.h"
#include "tower/scene/draw_kit.h"
#include "tower/scene/scene.h"

namespace {

using namespace tower::sim;
namespace scene = tower::scene;
namespace op = ui::canvas::op;

// The fixture airport on flat ground, as a built airport always has a height
// for every cell of its grid.
Sim flat_sim() {
  auto airport = std::make_shared<tower::airport::Airport>();
  airport->data = fixture::data();
  airport->heights.assign(static_cast<std::size_t>(airport->data.dem.w) * airport->data.dem.h, 0);
  return Sim::create(airport, 7);
}

std::vector<ui::canvas::Command> drawn(const Sim& s, scene::Layer layer, bool dark = false) {
  scene::View v = scene::make_view(s, 1280, 760, false);
  v.palette = &scene::ScenePalette::of(dark);
  ui::canvas::Frame frame({1280, 760});
  scene::draw(v, frame, layer);
  return std::move(frame).into_geometry().commands();
}

std::optional<ui::Color> fill_colour(const op::FillPath& f) {
  if (const auto* c = std::get_if<ui::Color>(&f.fill.style)) return *c;
  return std::nullopt;
}

bool same_rgb(ui::Color a, ui::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The opacities of the discs filled in the flash colour, in drawing order.
std::vector<float> flash_discs(const Sim& s) {
  const ui::Color flash = scene::ScenePalette::of(false).flash;
  std::vector<float> alphas;
  for (const auto& c : drawn(s, scene::Layer::Board))
    if (const auto* f = std::get_if<op::FillPath>(&c))
      if (const auto colour = fill_colour(*f); colour && same_rgb(*colour, flash)) alphas.push_back(colour->a);
  return alphas;
}

void run_for(Sim& s, float seconds) {
  for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) s.step(1.f / 60);
}

TEST(SceneApproachFlash, AClearanceLightsAFunnelThatFadesAndIsDropped) {
  Sim s = flat_sim();
  fixture::calm(s);
  const auto id = s.spawn_arrival(AircraftKind::AIRLINER, 1).second;
  EXPECT_TRUE(flash_discs(s).empty());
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
  EXPECT_NEAR(static_cast<float>(fresh.size()), std::ceil(2000 / step_m), 1);
  EXPECT_FLOAT_EQ(fresh.front(), full);
  EXPECT_LT(fresh.back(), 0.02f * full);

  run_for(s, kApproachFlashSeconds / 2);
  const auto half_way = flash_discs(s);
  ASSERT_FALSE(half_way.empty());
  EXPECT_NEAR(half_way.front(), full / 2, 0.02f * full);

  run_for(s, kApproachFlashSeconds / 2 + 0.05f);
  EXPECT_TRUE(s.flashes.empty());
  EXPECT_TRUE(flash_discs(s).empty());
}

// The filled triangles of the go-around arrow head, with where their frame was moved to.
std::vector<ui::Vector> arrow_heads(const std::vector<ui::canvas::Command>& commands) {
  std::vector<ui::Vector> at;
  ui::Vector moved{};
  for (const auto& c : commands) {
    if (const auto* t = std::get_if<op::Translate>(&c)) moved = t->by;
    const auto* f = std::get_if<op::FillPath>(&c);
    if (!f) continue;
    const auto& e = f->path.elements();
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
  a.state = GoAround{{1, 0}, 3};
  const scene::View v = scene::make_view(s, 1280, 760, false);
  const ui::Point p = scene::project(v, a.pos);
  const float r = scene::ring_radius(v, a, 1);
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
  const Case cases[] = {
      {"just landed", true, kStyleGood, 0, 8, 1},
      {"half way", true, kStyleGood, 0.45f, 8, 0.5f},
      {"over", true, kStyleGood, 0.9f, 0, 0},
      {"a hard landing", true, kStyleBad, 0.1f, 0, 0},
      {"still in the air", false, kStyleGood, 0.1f, 0, 0},
  };
  for (const Case& c : cases) {
    Sim s = flat_sim();
    run_for(s, 2);
    const auto id = s.spawn_arrival(AircraftKind::AIRLINER, 1).second;
    Aircraft& a = *s.find(id);
    if (c.on_runway) a.state = Rollout{0, 300, 30, 900};
    a.label = AircraftLabel{"BUTTER", "+100", c.style, s.clock - c.age};
    const auto rays = burst_rays(s);
    ASSERT_EQ(rays.size(), c.rays) << c.what;
    for (float alpha : rays) EXPECT_NEAR(alpha, c.alpha, 1e-4) << c.what;
  }
}

TEST(SceneText, CapitalsBeyondAsciiAreWideAndOtherLettersAreNot) {
  const std::pair<const char*, float> cases[] = {
      {"FOG", 2.1f},           {"F\u00D6HN", 2.8f},           {"caf\u00E9", 2.4f},    {"\u00C9T\u00C9", 2.1f},
      {"2 \u00D7 VIP", 4.12f}, {"\u0141\u00F3d\u017A", 2.5f}, {"\u0394\u03B4", 1.3f}, {"", 0},
  };
  for (const auto& [text, width] : cases) EXPECT_NEAR(scene::text_width_estimate(text), width, 1e-4) << text;
}

}  // namespace
