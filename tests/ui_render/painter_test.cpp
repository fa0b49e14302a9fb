/*
 * Draws small scenes through the Painter into transparent offscreen images and judges them by
 * reading back single pixels with test::at, which gives straight-alpha values. Scenes are
 * described in layout units but read in device pixels, so a test that draws at scale 2 has to
 * double its coordinates. Draws share one static render context inside test::draw unless a test
 * passes its own, which matters wherever cache counters are checked. Exact comparisons are kept
 * for fully covered or untouched pixels, while antialiased, blurred or interpolated ones get a
 * range.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "support.h"
#include "ui/render/qt_util.h"
#include "ui/render/shadow_cache.h"

namespace {

using test::at;
constexpr float kPi = std::numbers::pi_v<float>;
const ui::Color kRed = ui::Color::rgb(1, 0, 0);
const ui::Color kBlue = ui::Color::rgb(0, 0, 1);

TEST(FillQuad, RoundedCornersAreTransparentAndPerCorner) {
  // Only the top-left and bottom-right corners are rounded.
  for (float scale : {1.f, 2.f}) {
    auto img = test::draw(
        100, 60,
        [](ui::Painter& p) {
          p.fill_quad({0, 0, 100, 60}, kRed, ui::Border{ui::Color::transparent(), 0, ui::Radius(20, 0, 20, 0)}, {});
        },
        scale);
    // Layout positions become device pixels here: at scale 2 the picture is 200x120, so the far
    // corner sample (99, 59) is read at (198, 118).
    const int s = int(scale);
    EXPECT_EQ(at(img, 1 * s, 1 * s).a, 0) << scale;              // top-left: rounded away
    EXPECT_EQ(at(img, 99 * s, 59 * s).a, 0) << scale;            // bottom-right: rounded away
    EXPECT_EQ(at(img, 99 * s, 0).a, 255) << scale;               // top-right: square
    EXPECT_EQ(at(img, 0, 59 * s).a, 255) << scale;               // bottom-left: square
    EXPECT_EQ(at(img, 50 * s, 30 * s).r, 255) << scale;          // inside
    // The arc crosses the corner's diagonal at 20 - 20/√2 ≈ 5.86 units, so pixel 5 at scale 1 and
    // pixel 11 at scale 2 are both cut by it and must be partly covered.
    const int edge = at(img, int(5.86f * s), int(5.86f * s)).a;  // on the arc: antialiased
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
  }
}

TEST(FillQuad, RadiusLargerThanHalfTheSideMakesACircle) {
  auto img = test::draw(8, 8, [](ui::Painter& p) {
    // A radius of 9 can't fit a side of 8, so it has to be cut down to 4, which leaves a circle
    // touching all four sides.
    p.fill_quad({0, 0, 8, 8}, kBlue, ui::Border{ui::Color::transparent(), 0, ui::Radius(9)}, {});
  });
  EXPECT_EQ(at(img, 0, 0).a, 0);
  EXPECT_EQ(at(img, 4, 4).a, 255);
  EXPECT_GT(at(img, 4, 0).a, 100);  // the circle reaches the middle of each side
}

TEST(FillQuad, BorderLiesInsideTheBounds) {
  auto img = test::draw(40, 40, [](ui::Painter& p) {
    // The quad spans 10 to 30, so a 2 px border drawn inside takes columns 10 and 11 and the fill
    // starts at 12. A border centred on the edge would ink column 9.
    p.fill_quad({10, 10, 20, 20}, ui::Color::white(), ui::Border{kRed, 2, ui::Radius(0)}, {});
  });
  EXPECT_EQ(at(img, 9, 20).a, 0);
  auto edge = at(img, 10, 20), inner = at(img, 12, 20);
  EXPECT_EQ(edge.r, 255);
  // Red and white both have full red, so green is what tells border from fill.
  EXPECT_EQ(edge.g, 0);
  EXPECT_EQ(inner.g, 255);  // white fill inside the 2 px border
}

TEST(FillQuad, GradientFollowsTheAngle) {
  struct Case {
    float angle;
    QPoint first, last;  // where the first and last stop show
  };
  // Angles are in radians, with 0 pointing up and growing clockwise. Swapped axes or a reversed
  // direction would fail at least one case.
  const Case cases[] = {
      {kPi / 2, {1, 50}, {198, 50}},    // left to right
      {kPi, {100, 1}, {100, 98}},       // top to bottom
      {0, {100, 98}, {100, 1}},         // bottom to top
      {3 * kPi / 4, {1, 1}, {198, 98}}  // top-left to bottom-right
  };
  for (const auto& c : cases) {
    ui::Gradient g(c.angle);
    g.add_stop(0, kRed).add_stop(1, kBlue);
    auto img = test::draw(200, 100, [&](ui::Painter& p) { p.fill_quad({0, 0, 200, 100}, g, {}, {}); });
    const auto a = at(img, c.first.x(), c.first.y()), b = at(img, c.last.x(), c.last.y());
    // Samples sit one pixel in from the edge, so a little of the other stop is mixed in: at x = 1
    // of 200 that is 1.5/200 of 255, about 2, well within the margin of 15.
    EXPECT_GT(a.r, 240) << c.angle;
    EXPECT_LT(a.b, 15) << c.angle;
    EXPECT_GT(b.b, 240) << c.angle;
    EXPECT_LT(b.r, 15) << c.angle;
  }
  // The middle of a left-to-right gradient is halfway between its stops.
  ui::Gradient g(kPi / 2);
  g.add_stop(0, ui::Color::black()).add_stop(1, ui::Color::white());
  auto img = test::draw(200, 10, [&](ui::Painter& p) { p.fill_quad({0, 0, 200, 10}, g, {}, {}); });
  // Pixel 100 has its centre at 100.5/200, which gives 128 when the stored channel values are
  // blended directly. Blending in linear light would give about 188 and fail.
  EXPECT_NEAR(at(img, 100, 5).r, 128, 4);
  EXPECT_LT(at(img, 50, 5).r, at(img, 150, 5).r);
}

TEST(FillQuad, GradientIsClippedToTheRoundedCorners) {
  ui::Gradient g(kPi);
  g.add_stop(0, kRed).add_stop(1, kBlue);
  auto img = test::draw(50, 50, [&](ui::Painter& p) {
    // Only the top two corners are rounded, so the bottom-left pixel shows that the clip doesn't
    // cut square corners as well.
    p.fill_quad({0, 0, 50, 50}, g, ui::Border{ui::Color::transparent(), 0, ui::Radius(14, 14, 0, 0)}, {});
  });
  EXPECT_EQ(at(img, 0, 0).a, 0);
  EXPECT_EQ(at(img, 49, 0).a, 0);
  EXPECT_EQ(at(img, 0, 49).a, 255);
}

TEST(Shadow, DarkensOutsideTheQuadAndFadesWithDistance) {
  const ui::Shadow shadow{ui::Color::rgba(0, 0, 0, 0.8f), {0, 6}, 20};
  for (bool background : {true, false}) {
    auto img = test::draw(200, 200, [&](ui::Painter& p) {
      p.fill_quad({50, 50, 100, 100}, background ? ui::Background(ui::Color::white()) : ui::Background{},
                  ui::Border{ui::Color::transparent(), 0, ui::Radius(10)}, shadow);
    });
    // The quad ends at y = 150 and its shadow, moved down by 6, at 156. The samples below lie 4
    // and 29 units past that edge, and the one above lies 11 units outside the shadow's top edge
    // at 56.
    const int near_below = at(img, 100, 160).a, far_below = at(img, 100, 185).a, above = at(img, 100, 45).a;
    EXPECT_GT(near_below, 40) << background;
    EXPECT_LT(far_below, near_below) << background;
    EXPECT_LT(above, near_below) << background;       // offset downwards
    EXPECT_EQ(at(img, 100, 199).a, 0) << background;  // beyond the blur
    if (!background) {
      EXPECT_GT(at(img, 100, 100).a, 150);
    }  // shows under a transparent quad
  }
}

TEST(Shadow, NineSliceMatchesAWholeRendering) {
  // A large shadow drawn from nine slices of a small rendering must look like
  // a direct rendering of the whole shape.
  const ui::Shadow shadow{ui::Color::rgba(0.1f, 0.2f, 0.3f, 0.7f), {3, 5}, 24};
  // Four different radii make a swapped or mirrored corner slice show up as a difference.
  const ui::Radius radius(12, 4, 20, 0);
  auto big = test::draw(400, 300, [&](ui::Painter& p) {
    p.fill_quad({60, 50, 280, 200}, {}, ui::Border{ui::Color::transparent(), 0, radius}, shadow);
  });
  QImage whole(400, 300, QImage::Format_ARGB32_Premultiplied);
  {
    // Reference: the shape blurred as one picture.
    const float sigma = 12;
    // The margin on each side leaves room for the blur to spread, so the reference isn't cut off
    // at the mask's border.
    const int m = ui::render::blur_reach(sigma);
    QImage mask(280 + 2 * m, 200 + 2 * m, QImage::Format_Alpha8);
    // A new QImage has uninitialised pixels, so it must be cleared before anything is drawn over
    // it.
    mask.fill(0);
    QPainter mp(&mask);
    mp.setRenderHint(QPainter::Antialiasing);
    mp.setPen(Qt::NoPen);
    mp.setBrush(Qt::black);
    mp.drawPath(ui::render::rounded_rect_path(QRectF(m, m, 280, 200), radius));
    // Painting has to end before the blur rewrites the mask's pixels directly.
    mp.end();
    ui::render::blur_alpha(mask, sigma);
    whole.fill(Qt::transparent);
    for (int y = 0; y < mask.height(); ++y)
      for (int x = 0; x < mask.width(); ++x) {
        // Mask pixel (m, m) is the shape's corner and lands on the quad's origin plus the shadow
        // offset, (63, 55).
        const int tx = 60 + 3 - m + x, ty = 50 + 5 - m + y;
        if (tx < 0 || ty < 0 || tx >= 400 || ty >= 300) continue;
        whole.setPixelColor(tx, ty, QColor(0, 0, 0, mask.constScanLine(y)[x]));
      }
  }
  int worst = 0;
  // Every third pixel in each direction is compared. The reference holds plain coverage, so it is
  // multiplied by the shadow colour's alpha of 0.7 first.
  for (int y = 0; y < 300; y += 3)
    for (int x = 0; x < 400; x += 3) worst = std::max(worst, std::abs(at(big, x, y).a - int(at(whole, x, y).a * 0.7f)));
  EXPECT_LE(worst, 6);
}

TEST(Shadow, CacheIsSharedAcrossSizesAndBounded) {
  // A context of its own starts the hit and miss counters at zero, unaffected by shadows other
  // tests have drawn.
  ui::render::RenderContext context;
  context.shadows = ui::render::ShadowCache(1 << 20);
  test::draw(
      800, 800,
      [](ui::Painter& p) {
        // Sizes run from 300x200 to 643x347 while radius and blur stay the same, so the size must
        // not be part of what the cache looks up.
        for (int i = 0; i < 50; ++i)
          p.fill_quad({10.f + i, 10, 300.f + 7 * i, 200.f + 3 * i}, ui::Color::white(),
                      ui::Border{ui::Color::transparent(), 0, ui::Radius(10)},
                      ui::Shadow{ui::Color::rgba(0, 0, 0, 0.5f), {0, 4}, 10});
      },
      1, &context);
  EXPECT_EQ(context.shadows.misses(), 1u);  // every size uses one sliced rendering
  EXPECT_EQ(context.shadows.hits(), 49u);
  test::draw(
      400, 400,
      [](ui::Painter& p) {
        for (int i = 0; i < 200; ++i)  // an easing blur: many distinct renderings
          p.fill_quad({20, 20, 300, 300}, {}, {}, ui::Shadow{ui::Color::black(), {0, 0}, 10.f + i * 0.5f});
      },
      1, &context);
  // The cache may exceed its 1 MiB budget, but by no more than one 400x400 picture at 4 bytes a
  // pixel, 640,000 bytes. The blurs here run from 10 to 109.5.
  EXPECT_LE(context.shadows.bytes(), std::size_t(1 << 20) + 400 * 400 * 4);
}

TEST(Painter, ClipAndTransformAffectWhatIsDrawn) {
  auto img = test::draw(100, 100, [](ui::Painter& p) {
    {
      // The inner braces end the clip before the blue square is drawn; otherwise it would be cut
      // at x = 50.
      ui::Painter::ClipScope clip(p, {0, 0, 50, 100});
      p.fill_quad({0, 0, 100, 20}, kRed, {}, {});
    }
    ui::Painter::TransformScope t(p, {10, 0}, 2, {50, 50});  // scale 2 about the centre, then move right
    // The left edge maps to 50 + (45 - 50) * 2 + 10 = 50 and the right edge to 70. If the move
    // were scaled too, the square would start at 60 and the sample at 51 would be empty.
    p.fill_quad({45, 45, 10, 10}, kBlue, {}, {});
  });
  EXPECT_EQ(at(img, 40, 10).r, 255);
  EXPECT_EQ(at(img, 60, 10).a, 0);  // clipped away
  // The 10x10 square becomes 20x20 around (50,50), moved to (60,50).
  EXPECT_EQ(at(img, 51, 41).b, 255);
  EXPECT_EQ(at(img, 69, 59).b, 255);
  EXPECT_EQ(at(img, 48, 50).a, 0);
  EXPECT_EQ(at(img, 71, 50).a, 0);
}

}  // namespace
