/*
 * Checks the geometry behind the painted decorations: polygon clipping, rounded outlines, progress
 * hatching, edge stripes, pulse rings and card stripes. The shapes are computed for a given size,
 * and where needed a given time, without a window, so the tests compare points and numbers or look
 * into the recorded draw commands. Where exact coordinates would tie a test to the drawing
 * details, it counts the fills instead.
 */
#include "widgets/decorations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using widgets::Hatch;
using P = ui::Point;

// Counts the filled paths over all layers; each matching command adds 1, and strokes or other
// commands add 0.
std::size_t fills(const widgets::Layers& layers) {
  std::size_t n = 0;
  for (const auto& g : layers)
    for (const auto& c : g.commands()) n += std::holds_alternative<ui::canvas::op::FillPath>(c);
  return n;
}

TEST(ClipPolygon, ClipsByAConvexPolygonOfEitherOrientation) {
  // The quad spans -5 to 5 and the square 0 to 10, so their overlap is the square from 0 to 5,
  // again with four corners.
  const std::vector<P> quad{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
  const std::vector<P> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // The same square with its winding flipped. A clipper that took one side of an edge as inside
  // for good would lose the whole quad in one of the two runs.
  std::vector<P> reversed(square.rbegin(), square.rend());
  for (const auto& clip : {square, reversed}) {
    const auto out = widgets::clip_polygon(quad, clip);
    ASSERT_EQ(out.size(), 4u);
    float minx = 1e9, maxx = -1e9;
    for (auto p : out) minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
    EXPECT_FLOAT_EQ(minx, 0);
    EXPECT_FLOAT_EQ(maxx, 5);
  }
  // An empty clip polygon means no clipping, whereas a clip that misses the shape leaves no
  // points.
  EXPECT_EQ(widgets::clip_polygon(quad, {}).size(), 4u);
  EXPECT_TRUE(widgets::clip_polygon({{20, 20}, {30, 20}, {30, 30}, {20, 30}}, square).empty());
}

TEST(RoundedRectPoints, FourArcsOfElevenPointsClockwise) {
  const auto pts = widgets::rounded_rect_points(100, 40, 10);
  // Arc i takes the indices 11i to 11i + 10. Index 0 is where the top-right arc starts, 10 where
  // it ends, 22 where the bottom-left arc starts and 43 the end of the last arc; the first point
  // is not repeated.
  ASSERT_EQ(pts.size(), 44u);
  EXPECT_NEAR(pts[0].x, 90, 1e-4);
  EXPECT_NEAR(pts[0].y, 0, 1e-4);
  EXPECT_NEAR(pts[10].x, 100, 1e-4);
  EXPECT_NEAR(pts[10].y, 10, 1e-4);
  EXPECT_NEAR(pts[22].x, 10, 1e-4);
  EXPECT_NEAR(pts[22].y, 40, 1e-4);
  EXPECT_NEAR(pts[43].x, 10, 1e-4);
  EXPECT_NEAR(pts[43].y, 0, 1e-4);
}

// The stripes get darker on an opaque light track only, and keep the bar's alpha.
TEST(Hatch, StripeContrastFollowsTheTrack) {
  struct Case {
    ui::Color track;
    float k;
  };
  const ui::Color bar{0.5f, 0.4f, 1, 0.7f};
  // The factor k applies to the bar's red, green and blue: red 0.5 becomes 0.4 on white and 0.31
  // on the half-transparent or dark tracks. The two greys put the switch between 0.5 and 0.6.
  const Case cases[] = {{ui::Color::white(), 0.8f},
                        {ui::Color::rgba(1, 1, 1, 0.5f), 0.62f},
                        {ui::Color::rgb(0.1f, 0.1f, 0.12f), 0.62f},
                        {ui::Color::rgb(0.5f, 0.5f, 0.5f), 0.62f},
                        {ui::Color::rgb(0.6f, 0.6f, 0.6f), 0.8f}};
  for (const auto& c : cases) {
    const auto s = Hatch(bar, c.track, 0.5f, 0).stripe_color();
    EXPECT_FLOAT_EQ(s.r, bar.r * c.k);
    EXPECT_FLOAT_EQ(s.b, bar.b * c.k);
    EXPECT_FLOAT_EQ(s.a, bar.a);
  }
}

TEST(Hatch, ProgressPhaseAndFill) {
  const ui::Color bar = ui::Color::rgb(0, 0.5f, 1), track = ui::Color::white();
  // No progress leaves a single fill, so neither bar nor stripes are added.
  EXPECT_EQ(fills(Hatch(bar, track, 0, 0).draw_at({300, 8})), 1u);
  // The phase is wrapped into 0 to 16 for negative offsets too: -5 + 16 = 11, where a plain
  // remainder would stay at -5.
  EXPECT_FLOAT_EQ(Hatch::phase(-5, 16), 11);
  EXPECT_FLOAT_EQ(Hatch::phase(21, 16), 5);
  // Offsets 3 and 19 are one period of 16 apart.
  EXPECT_EQ(fills(Hatch(bar, track, 0.5f, 3).draw_at({300, 8})), fills(Hatch(bar, track, 0.5f, 19).draw_at({300, 8})));
  // A tiny progress is an 8 x 8 circle with the track beneath.
  const auto tiny = Hatch(bar, track, 0.01f, 0).draw_at({300, 8});
  // 0.01 of 300 is 3, less than the height of 8, hence the widening to a circle.
  EXPECT_GE(fills(tiny), 2u);
  EXPECT_GT(fills(Hatch(bar, track, 2, 0).draw_at({300, 8})), fills(Hatch(bar, track, 0.5f, 0).draw_at({300, 8})));
}

TEST(EdgeStripe, FollowsTheCornersAndClampsToTheWidth) {
  const widgets::EdgeStripe stripe(ui::Color::rgb(1, 0, 0), 10);
  const auto pts = stripe.outline({4, 100});
  ASSERT_EQ(pts.size(), 27u);
  EXPECT_FLOAT_EQ(pts[0].x, 4);   // the very top lies beyond the strip
  EXPECT_FLOAT_EQ(pts[12].x, 0);  // the straight middle
  EXPECT_FLOAT_EQ(pts[24].x, 4);
  // A height of 12 has room for a radius of 12 / 2 = 6, not the 10 asked for.
  const auto low = stripe.outline({4, 12});
  EXPECT_NEAR(low[0].x, 4, 1e-6);   // e = 6 > 4: clamped
  EXPECT_NEAR(low[12].x, 0, 1e-6);  // y = 6 = e
  EXPECT_NEAR(low[26].y, 0, 1e-6);
}

TEST(Pulse, EasesOutAndFades) {
  // 1.1 is half of the 2.2 period. The eased progress is 1 - 0.5^3 = 0.875, which drives the scale
  // s, and the alpha is the rest, 0.125.
  const auto r = widgets::Pulse::ring({100, 60}, 1.1f, 1);
  const float s = 0.85f + 0.5f * 0.875f;
  EXPECT_NEAR(r.alpha, 0.125f, 1e-5);
  EXPECT_NEAR(r.width, 2 * s / 1.7f, 1e-5);
  // A stroke is centred on its radius, so radius plus half the width is the ring's outer edge.
  EXPECT_NEAR(r.radius + r.width / 2, (30 + 6) * s / 1.7f, 1e-4);
  EXPECT_NEAR(widgets::Pulse::ring({100, 60}, 2.2f + 1.1f, 1).alpha, 0.125f, 1e-3);
}

// Move to the first point, a line to each next one, then close; one point
// makes a degenerate closed path and none an empty one.
TEST(PolygonPath, MovesLinesAndCloses) {
  using V = ui::canvas::Path::Verb;
  struct Case {
    std::vector<P> points;
    std::vector<V> verbs;
  };
  const Case cases[] = {
      {{}, {}},
      {{{3, 4}}, {V::Move, V::Close}},
      {{{0, 0}, {10, 0}, {10, 5}}, {V::Move, V::Line, V::Line, V::Close}},
  };
  for (const Case& c : cases) {
    const auto path = widgets::polygon_path(c.points);
    std::vector<V> verbs;
    for (const auto& e : path.elements()) verbs.push_back(e.verb);
    EXPECT_EQ(verbs, c.verbs) << c.points.size() << " points";
    // Walks the points, not the elements, so the closing element, which has no point to compare,
    // is left out.
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_FLOAT_EQ(path.elements()[i].p[0].x, c.points[i].x);
      EXPECT_FLOAT_EQ(path.elements()[i].p[0].y, c.points[i].y);
    }
  }
}

// Stripes 10.4 wide every 26, leaning 60 degrees, cut to the area whose top
// corners are rounded: no point lies outside the area or its two arcs.
TEST(CardStripes, StripesStayInsideTheRoundedTop) {
  struct Case {
    ui::Size size;
    float radius;
  };
  const Case cases[] = {{{300, 214}, 10}, {{120, 40}, 16}, {{52, 30}, 0}};
  const ui::Color colour = ui::Color::rgba(1, 1, 1, 0.3f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height << " r " << c.radius);
    // A stripe at 60 degrees shifts sideways by h / tan 60 over the full height; that is t.
    const float w = c.size.width, h = c.size.height, r = c.radius, t = h / 1.7320509f;
    std::size_t expected = 0;
    // Counts the stripes whose span from g to g + 10.4 + t reaches into the width. For 52 x 30, t
    // is 17.32 and g runs -43.32, -17.32, 8.68, 34.68, 60.68; the middle three count.
    for (float g = -26 - t; g < 26 + w; g += 26)
      if (g + 10.400001f + t > 0 && g < w) ++expected;
    const auto layers = widgets::CardStripes(colour, r).draw_at(c.size);
    ASSERT_EQ(layers.size(), 1u);
    std::size_t stripes = 0;
    for (const auto& command : layers[0].commands()) {
      const auto* fill = std::get_if<ui::canvas::op::FillPath>(&command);
      if (!fill) continue;
      ++stripes;
      for (const auto& e : fill->path.elements()) {
        if (e.verb == ui::canvas::Path::Verb::Close) continue;
        const P q = e.p[0];
        EXPECT_GE(q.x, -1e-3f);
        EXPECT_LE(q.x, w + 1e-3f);
        EXPECT_GE(q.y, -1e-3f);
        EXPECT_LE(q.y, h + 1e-3f);
        // Near a top corner a point must lie within the radius of the arc's centre at (r, r) or (w
        // - r, r). The comparison with r is exact because cx is a copy of it.
        for (const float cx : {r, w - r}) {
          const bool in_corner = q.y < r && (cx == r ? q.x < r : q.x > w - r);
          if (in_corner) {
            EXPECT_LE(std::hypot(q.x - cx, q.y - r), r + 0.05f) << q.x << ", " << q.y;
          }
        }
      }
    }
    EXPECT_EQ(stripes, expected);
  }
}

}  // namespace
