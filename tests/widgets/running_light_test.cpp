/*
 * Checks the light that runs around a border: the walk along a rounded rectangle, the comet border
 * shown on hover, and the glow around a modal. The walk turns a distance into a point and the
 * drawing code strokes short segments, so the tests compare points, stroke widths and alphas. The
 * animations keep going by asking for another frame on each redraw; the comet does so only while
 * its state holds a hover start, and the tests feed it events in sequence to follow that state.
 */
#include "widgets/running_light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "redraw_cases.h"

namespace {

using widgets::perimeter_point;
constexpr float kPi = std::numbers::pi_v<float>;

// A distance along the outline with the corner radius, and the point expected there.
struct WalkCase {
  float distance;
  float radius;
  float x, y;
};

// A 100 x 60 rectangle at (10, 20): straights 100 - 2r and 60 - 2r.
TEST(PerimeterPoint, WalksTheEightPiecesClockwise) {
  const float r = 8;
  // With r = 8 the straights are 84 and 44 and each quarter arc is 12.57 long, so a lap p is about
  // 306.27.
  const float sw = 100 - 2 * r, sh = 60 - 2 * r, q = kPi / 2 * r;
  const float p = 4 * q + 2 * (sw + sh);
  // The offset from an arc's centre to its middle along either axis, about 5.66.
  const float c45 = r * std::cos(kPi / 4);
  const WalkCase cases[] = {
      {0, r, 18, 20},                        // start of the top straight
      {p, r, 18, 20},                        // one lap later
      {-p, r, 18, 20},                       // one lap back
      {sw, r, 102, 20},                      // start of the top-right arc
      {sw + q / 2, r, 102 + c45, 28 - c45},  // middle of the top-right arc
      {sw + q, r, 110, 28},                  // right edge begins
      {sw + q + sh, r, 110, 72},             // bottom-right arc begins
      {sw + 2 * q + sh, r, 102, 80},         // bottom edge begins
      {2 * sw + 2 * q + sh, r, 18, 80},      // bottom-left arc begins
      {2 * sw + 3 * q + sh, r, 10, 72},      // left edge begins
      {2 * sw + 3 * q + 2 * sh, r, 10, 28},  // top-left arc begins
      {-q / 2, r, 18 - c45, 28 - c45},       // half an arc backwards
  };
  for (const auto& c : cases) {
    const auto pt = perimeter_point(c.distance, 10, 20, 100, 60, c.radius);
    EXPECT_NEAR(pt.x, c.x, 2e-3) << c.distance;
    EXPECT_NEAR(pt.y, c.y, 2e-3) << c.distance;
  }
}

TEST(PerimeterPoint, OneUnitBackLiesOnTheTopLeftArc) {
  const auto pt = perimeter_point(-1, 0, 0, 100, 60, 8);
  // Stepping back from the start enters the top-left arc from its end. That arc runs from angle pi
  // over a length of 12.57, so the point is 11.57 along it, divided by the radius to get the
  // angle.
  const float angle = kPi + (kPi / 2 * 8 - 1) / 8;
  EXPECT_NEAR(pt.x, 8 + 8 * std::cos(angle), 1e-3);
  EXPECT_NEAR(pt.y, 8 + 8 * std::sin(angle), 1e-3);
  EXPECT_LT(pt.x, 8);
  EXPECT_LT(pt.y, 8);
}

TEST(PerimeterPoint, SquareCornersWithoutARadius) {
  // Without a radius the arcs have no length and a lap is 320. Distance 250 is 90 into the bottom
  // edge, which runs from right to left, hence x = 10; -10 lies on the left edge, ten below the
  // corner.
  const WalkCase cases[] = {{0, 0, 0, 0},     {100, 0, 100, 0}, {130, 0, 100, 30}, {160, 0, 100, 60},
                            {250, 0, 10, 60}, {320, 0, 0, 0},   {-10, 0, 0, 10}};
  for (const auto& c : cases) {
    const auto pt = perimeter_point(c.distance, 0, 0, 100, 60, c.radius);
    EXPECT_NEAR(pt.x, c.x, 1e-3) << c.distance;
    EXPECT_NEAR(pt.y, c.y, 1e-3) << c.distance;
    // Guards against a division by the zero radius, which would give NaN or infinity.
    EXPECT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y));
  }
}

// The event carries a position, but the tests also pass the cursor separately, since its position
// and whether it is covered are what differ between entering and leaving.
ui::Event moved(ui::Point p) { return ui::mouse::Event{ui::mouse::CursorMoved{p}}; }
ui::Event redraw() { return ui::window::Event{ui::window::RedrawRequested{}}; }

TEST(CometBorder, RunsOnlyWhileThePointerIsOverItAndRestartsOnEntry) {
  widgets::CometBorder comet(8);
  widgets::CometBorderState state;
  const ui::Rect bounds{0, 0, 120, 36};
  const auto now = widgets::Clock::now();
  EXPECT_TRUE(comet.draw_at(state, bounds.size(), now).empty());
  // A redraw without a pointer asks for no further frame, so an idle border does not keep the
  // window drawing.
  EXPECT_FALSE(comet.update(state, redraw(), bounds, {}).redraw);

  auto a = comet.update(state, moved({10, 10}), bounds, {ui::Point{10, 10}});
  EXPECT_TRUE(a.redraw);
  // The border watches the pointer without claiming the event or sending a message.
  EXPECT_EQ(a.status, ui::EventStatus::Ignored);
  EXPECT_FALSE(a.message);
  ASSERT_TRUE(state.hover_since);
  const auto first = *state.hover_since;
  EXPECT_EQ(comet.draw_at(state, bounds.size(), now).size(), 1u);
  // While hovered, each redraw asks for the next; this is what keeps the comet moving after the
  // single request made on entry.
  EXPECT_TRUE(comet.update(state, redraw(), bounds, {ui::Point{10, 10}}).redraw);
  // Moving inside keeps the clock.
  EXPECT_FALSE(comet.update(state, moved({20, 10}), bounds, {ui::Point{20, 10}}).redraw);
  EXPECT_EQ(*state.hover_since, first);

  // The right edge is outside; a covered cursor is not over it.
  EXPECT_TRUE(comet.update(state, moved({120, 10}), bounds, {ui::Point{120, 10}}).redraw);
  EXPECT_FALSE(state.hover_since);
  comet.update(state, moved({10, 10}), bounds, {ui::Point{10, 10}});
  ASSERT_TRUE(state.hover_since);
  // Not strictly greater, because two readings of the clock may be equal.
  EXPECT_GE(*state.hover_since, first);
  comet.update(state, moved({10, 10}), bounds, {ui::Point{10, 10}, false});
  EXPECT_FALSE(state.hover_since);
}

TEST(CometBorder, TooSmallACanvasDrawsNothing) {
  widgets::CometBorder comet(8);
  // The state starts out hovered, so an empty result can come only from the size.
  widgets::CometBorderState state{widgets::Clock::now()};
  EXPECT_TRUE(comet.draw_at(state, {1.5f, 30}, widgets::Clock::now()).empty());
  EXPECT_EQ(comet.draw_at(state, {2, 2}, widgets::Clock::now()).size(), 1u);
}

TEST(ModalGlow, RingOnlyWithShadowAndNothingOnTinyCanvases) {
  const widgets::ModalGlow lit(14, 1, true), plain(14, 1, false);
  const auto with_ring = lit.draw_at({300, 200}, 0.5f);
  const auto without = plain.draw_at({300, 200}, 0.5f);
  ASSERT_EQ(with_ring.size(), 1u);
  ASSERT_EQ(without.size(), 1u);
  EXPECT_EQ(without[0].commands().size(), 160u);
  // The light itself takes 160 strokes, and the ring adds 14.
  EXPECT_EQ(with_ring[0].commands().size(), 174u);
  EXPECT_TRUE(lit.draw_at({2, 200}, 0).empty());
  // The start time is the same on each call, so a glow that is built anew continues its run
  // instead of jumping back to the beginning.
  EXPECT_EQ(widgets::ModalGlow::start(), widgets::ModalGlow::start());
}

// The light runs for as long as the modal is shown, so every redraw asks the
// next one; nothing else asks a frame, and the glow takes no event.
TEST(ModalGlow, AsksTheNextFrameOnRedrawsOnly) {
  widgets::ModalGlow glow(14, 1, true);
  // The glow keeps no state between events.
  std::monostate state;
  for (const auto& c : kit_test::redraw_only_cases()) {
    const auto action = glow.update(state, c.event, {0, 0, 520, 300}, ui::Cursor{ui::Point{20, 20}});
    EXPECT_EQ(action.redraw, c.redraw) << c.what;
    EXPECT_EQ(action.status, ui::EventStatus::Ignored) << c.what;
    EXPECT_FALSE(action.message) << c.what;
  }
}

TEST(ModalGlow, ZeroIntensityStrokesAreTransparent) {
  const widgets::ModalGlow glow(14, 0, true);
  const auto g = glow.draw_at({300, 200}, 1);
  ASSERT_EQ(g.size(), 1u);
  // Zero intensity does not skip the drawing: the strokes are still recorded, each with alpha 0,
  // the ring's included.
  for (const auto& c : g[0].commands()) {
    auto* s = std::get_if<ui::canvas::op::StrokePath>(&c);
    ASSERT_TRUE(s);
    EXPECT_EQ(std::get<ui::Color>(s->stroke.style).a, 0);
  }
}

TEST(RunningLight, CoreIsBrightestInTheMiddleAndFadesToTheEnds) {
  ui::canvas::Frame f({200, 50});
  widgets::draw_running_light(f, 8, {100, 56, 40, 1});
  const auto g = std::move(f).into_geometry();
  // Four passes of 40 segments, from the widest to the core, so pass k starts at index 40k and its
  // widths can be read at 0, 40, 80 and 120.
  ASSERT_EQ(g.commands().size(), 160u);
  auto alpha = [&](std::size_t i) {
    return std::get<ui::Color>(std::get<ui::canvas::op::StrokePath>(g.commands()[i]).stroke.style).a;
  };
  auto width = [&](std::size_t i) { return std::get<ui::canvas::op::StrokePath>(g.commands()[i]).stroke.width; };
  EXPECT_FLOAT_EQ(width(0), 12);
  EXPECT_FLOAT_EQ(width(40), 7);
  EXPECT_FLOAT_EQ(width(80), 3.5f);
  EXPECT_FLOAT_EQ(width(120), 1.4f);
  // Core segment 19: m = 0.4875, v = 0.025.
  EXPECT_NEAR(alpha(120 + 19), 0.9f - 0.7f * 0.025f / 0.4f, 1e-5);
  // Segment 0 has m = 0.5 / 40 = 0.0125 and v = 0.975, its distance from the middle. Up to v = 0.4
  // the core falls from 0.9 to 0.2, and beyond that to 0 at the ends; here about 0.0083.
  EXPECT_NEAR(alpha(120), 0.2f * (1 - 0.975f) / 0.6f, 1e-5);
  // The widest pass follows a single smooth curve instead, at most 0.05; next to the middle it is
  // about 0.048.
  EXPECT_NEAR(alpha(19), 0.05f * std::pow(0.975f, 1.5f), 1e-5);
}

}  // namespace
