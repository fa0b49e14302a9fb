/*
 * Checks the canvas from path geometry up to finished pixels. The Canvas tests record drawing
 * calls into a Frame through draw_frame, which replays them into a QImage, and then probe pixels
 * chosen just inside and outside an expected edge. The Path test reads the path's elements
 * directly, the cache test counts how often its callback runs, and the Picture tests go through
 * render_picture, which returns an empty optional on failure. Tolerances leave room for rounding
 * and antialiasing.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <thread>

#include "support.h"
#include "ui/canvas/cache.h"
#include "ui/canvas/frame.h"
#include "ui/canvas/picture.h"

namespace {

using test::at;
using namespace ui::canvas;
constexpr float kPi = std::numbers::pi_v<float>;

// Records fn into a frame of w by h units, then replays the geometry at the origin. Turning the
// frame into geometry consumes it, so fn has to finish first, and it runs once whatever the
// painter does later.
QImage draw_frame(int w, int h, const std::function<void(Frame&)>& fn, float scale = 1) {
  Frame frame({float(w), float(h)});
  fn(frame);
  auto geometry = std::move(frame).into_geometry();
  return test::draw(
      w, h,
      [&](ui::Painter& p) {
        p.draw_geometry(geometry, {0, 0});
      },
      scale);
}

TEST(Path, ArcsBecomeCubicsAndMayPassAFullTurn) {
  struct Case {
    float sweep;
    int cubics;
  };
  // One cubic serves each quarter turn begun: 2.8 pi is 5.6 quarters, so it takes 6. That case
  // also shows that a sweep beyond 2 pi is not cut back to one turn.
  for (const Case& c : {Case{kPi / 2, 1}, Case{kPi, 2}, Case{2 * kPi, 4}, Case{2.8f * kPi, 6}}) {
    Path p;
    p.arc({0, 0}, 10, -kPi / 2, -kPi / 2 + c.sweep);
    int cubics = 0;
    for (auto& e : p.elements()) cubics += e.verb == Path::Verb::Cubic;
    EXPECT_EQ(cubics, c.cubics) << c.sweep;
    // The third point of a cubic is its end point, so the last element tells where the whole arc
    // stops.
    const auto end = p.elements().back().p[2];
    EXPECT_NEAR(end.x, 10 * std::cos(-kPi / 2 + c.sweep), 1e-3);
    EXPECT_NEAR(end.y, 10 * std::sin(-kPi / 2 + c.sweep), 1e-3);
  }
  // Clockwise on screen: a quarter from the top ends on the right.
  Path q;
  q.arc({0, 0}, 10, -kPi / 2, 0);
  EXPECT_NEAR(q.elements().front().p[0].y, -10, 1e-4);
  EXPECT_NEAR(q.elements().back().p[2].x, 10, 1e-4);
}

TEST(Canvas, FillRulesDecideHoles) {
  // Two nested squares drawn the same way round: non-zero fills the middle,
  // even-odd leaves a hole.
  for (auto rule : {FillRule::NonZero, FillRule::EvenOdd}) {
    auto img = draw_frame(40, 40, [&](Frame& f) {
      Path p;
      p.rectangle({0, 0}, {40, 40});
      p.rectangle({10, 10}, {20, 20});
      f.fill(p, Fill(ui::Color::black(), rule));
    });
    EXPECT_EQ(at(img, 5, 5).a, 255);
    EXPECT_EQ(at(img, 20, 20).a, rule == FillRule::NonZero ? 255 : 0);
  }
}

TEST(Canvas, PathKindsCoverTheExpectedPixels) {
  auto img = draw_frame(100, 100, [](Frame& f) {
    f.fill(Path::make_circle({25, 25}, 10), ui::Color::rgb(1, 0, 0));
    f.fill(Path::make_rounded_rectangle({50, 10}, {40, 30}, ui::Radius(15, 0, 0, 0)), ui::Color::rgb(0, 0, 1));
    Path tri;
    tri.move_to({10, 90}).line_to({40, 90}).line_to({25, 60}).close();
    f.fill(tri, ui::Color::rgb(0, 1, 0));
    Path curve;
    // At x = 70 the cubic peaks at y = 60 and the quadratic dips to 94.5, so the probe at (70, 80)
    // lies well within the shape.
    curve.move_to({50, 90}).bezier_to({60, 50}, {80, 50}, {90, 90}).quadratic_to({70, 99}, {50, 90}).close();
    f.fill(curve, ui::Color::black());
  });
  EXPECT_EQ(at(img, 25, 25).r, 255);
  EXPECT_EQ(at(img, 25, 12).a, 0);  // outside the circle's radius... (25,12) is 13 away
  // The corner's arc is centred on (65, 25) with radius 15, and (51, 11) is almost 20 away.
  EXPECT_EQ(at(img, 51, 11).a, 0);  // the rounded corner
  EXPECT_EQ(at(img, 89, 11).b, 255);
  EXPECT_EQ(at(img, 25, 85).g, 255);
  // Inside the triangle's bounding box but beyond its slanted side: at y = 62 the shape spans only
  // x = 24 to 26.
  EXPECT_EQ(at(img, 11, 62).a, 0);
  EXPECT_EQ(at(img, 70, 80).a, 255);
}

TEST(Canvas, LinearGradientRunsBetweenItsPoints) {
  auto img = draw_frame(100, 10, [](Frame& f) {
    LinearGradient g{{20, 0}, {80, 0}, {}};
    g.add_stop(0, ui::Color::rgb(1, 0, 0)).add_stop(1, ui::Color::rgb(0, 0, 1));
    f.fill_rectangle({0, 0}, {100, 10}, Fill(g));
  });
  EXPECT_EQ(at(img, 5, 5).r, 255);   // clamped before the start
  EXPECT_EQ(at(img, 95, 5).b, 255);  // and after the end
  // x = 50 is halfway along the line, (50 - 20) / 60 = 0.5, so red has dropped to about half.
  EXPECT_NEAR(at(img, 50, 5).r, 128, 6);
}

TEST(Canvas, StrokesHonourWidthCapsAndDashes) {
  auto img = draw_frame(100, 40, [](Frame& f) {
    f.stroke(Path::line({10, 10}, {90, 10}), Stroke().with_width(4).with_cap(LineCap::Butt));
    f.stroke(Path::line({10, 30}, {90, 30}), Stroke().with_width(2).with_dash({6, 4}, 0));
  });
  // Width 4 is centred on y = 10 and covers 8 to 12: row 9 is full, row 13 empty.
  EXPECT_EQ(at(img, 50, 9).a, 255);
  EXPECT_EQ(at(img, 50, 13).a, 0);
  EXPECT_EQ(at(img, 8, 10).a, 0);  // butt: nothing before the start
  // Dashes 6 on, 4 off from x = 10, in layout units whatever the width.
  EXPECT_GT(at(img, 13, 30).a, 200);
  // The dashes cover 10 to 16 and 20 to 26. If the pattern were multiplied by the width of 2, the
  // first would reach x = 22 and fill this pixel.
  EXPECT_LT(at(img, 18, 30).a, 30);
  EXPECT_GT(at(img, 23, 30).a, 200);
  // Starting 5 into the pattern leaves 1 unit of the first dash, so x = 10 to 11 is drawn, 11 to
  // 15 is gap, and pixel 13 is empty.
  auto moved = draw_frame(100, 40, [](Frame& f) {
    f.stroke(Path::line({10, 30}, {90, 30}), Stroke().with_width(2).with_dash({6, 4}, 5));
  });
  EXPECT_LT(at(moved, 13, 30).a, 30);  // offset 5: the gap comes first
  auto round = draw_frame(100, 40, [](Frame& f) {
    f.stroke(Path::line({10, 10}, {90, 10}), Stroke().with_width(4).with_cap(LineCap::Round));
  });
  EXPECT_GT(at(round, 9, 10).a, 100);
}

TEST(Canvas, ClipsWorkInsideRotatedFrames) {
  auto img = draw_frame(100, 100, [](Frame& f) {
    f.with_save([](Frame& f) {
      f.translate({50, 50});
      f.rotate(kPi / 2);  // x now points down
      // After the turn, local (x, y) lands at (50 - y, 50 + x), so the clip covers x 45 to 55 and
      // y 50 to 80. A clip left unrotated would instead let through (70, 50), which is probed
      // below. The fill is larger than the clip, so the clip alone sets the edges.
      f.with_clip({0, -5, 30, 10}, [](Frame& f) { f.fill_rectangle({-50, -50}, {100, 100}, ui::Color::black()); });
    });
    f.fill_rectangle({0, 0}, {5, 5}, ui::Color::rgb(1, 0, 0));  // the transform was restored
  });
  EXPECT_EQ(at(img, 50, 70).a, 255);  // inside the clip, which runs downwards
  EXPECT_EQ(at(img, 70, 50).a, 0);
  EXPECT_EQ(at(img, 50, 40).a, 0);
  EXPECT_EQ(at(img, 2, 2).r, 255);
}

TEST(Canvas, TextAnchorsAtItsAlignment) {
  // Bottom-centre anchored text ends its line box at y and is centred on x.
  test::app();
  Text t;
  t.content = "WWW";
  t.font.family = "Jost";
  t.size = 20;
  t.line_height = ui::LineHeight::relative(1.2f);
  t.position = {100, 50};
  t.align_x = ui::Horizontal::Center;
  t.align_y = ui::Vertical::Bottom;
  auto img = draw_frame(200, 100, [&](Frame& f) { f.fill_text(t); });
  // Bounds start inverted so that the first inked pixel replaces them all.
  int left = 200, right = -1, bottom = -1, top = 100;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (at(img, x, y).a > 100)
        left = std::min(left, x), right = std::max(right, x), bottom = std::max(bottom, y), top = std::min(top, y);
  // Must come before the other checks: with no ink the starting values give a centre of (200 - 1)
  // / 2 = 99.5 and would pass every one of them.
  ASSERT_GE(right, 0);
  EXPECT_NEAR((left + right) / 2.f, 100, 2);
  EXPECT_LE(bottom, 50);
  // The line box is 20 * 1.2 = 24 high and ends at y = 50, so no ink may rise above 26.
  EXPECT_GE(top, 50 - 24);
}

TEST(Canvas, ImagesRotateWithOpacityAndNoSnapping) {
  std::vector<std::uint8_t> px(20 * 4 * 4, 255);  // a white 20 x 4 bar
  auto bar = ui::ImageHandle::from_rgba(20, 4, std::move(px));
  auto img = draw_frame(40, 40, [&](Frame& f) {
    // The bar turns about its centre (20, 20), so it covers x 18 to 22 and y 10 to 30. White at
    // opacity 0.5 gives alpha 128.
    f.draw_image({10, 18, 20, 4}, Image{bar, 0.5f, kPi / 2, {}, ui::FilterMethod::Linear, false});
  });
  EXPECT_NEAR(at(img, 20, 12).a, 128, 3);  // now vertical
  EXPECT_EQ(at(img, 12, 20).a, 0);
  auto shifted = draw_frame(40, 40, [&](Frame& f) { f.draw_image({10.5f, 10, 20, 4}, Image{bar}); });
  EXPECT_NEAR(at(shifted, 10, 12).a, 128, 10);  // half a pixel covered: not snapped
}

// More distinct pictures than the replay keeps at hand, shrunk (so scaled
// copies are fetched), every other one translucent: each cell shows its own
// picture, and a translucent draw leaves the next one opaque.
TEST(Canvas, ManyPicturesInOneFrameKeepTheirOwnPixelsAndOpacity) {
  constexpr int kCols = 30, kRows = 20, kCell = 4;
  std::vector<ui::ImageHandle> pictures;
  for (int i = 0; i < kCols * kRows; ++i) {
    std::vector<std::uint8_t> px(8 * 8 * 4);
    // Red and green together encode the index and stay within a byte: picture 45 gets red 5 * 12 =
    // 60 and green 2 * 8 = 16, and the highest values are 228 and 232.
    for (std::size_t k = 0; k < px.size(); k += 4)
      px[k] = std::uint8_t(i % 20 * 12), px[k + 1] = std::uint8_t(i / 20 * 8), px[k + 2] = 200, px[k + 3] = 255;
    pictures.push_back(ui::ImageHandle::from_rgba(8, 8, std::move(px)));
  }
  auto img = draw_frame(kCols * kCell, kRows * kCell, [&](Frame& f) {
    for (int i = 0; i < kCols * kRows; ++i) {
      Image image{pictures[std::size_t(i)]};
      image.opacity = i % 2 ? 0.5f : 1.0f;
      f.draw_image({float(i % kCols * kCell), float(i / kCols * kCell), kCell, kCell}, image);
    }
  });
  for (int i = 0; i < kCols * kRows; ++i) {
    // Samples the middle of the 4 pixel cell, away from its neighbours. Colours are compared at
    // full strength even in translucent cells, so the values read must not be premultiplied.
    const auto px = at(img, i % kCols * kCell + 2, i / kCols * kCell + 2);
    EXPECT_NEAR(px.a, i % 2 ? 128 : 255, 2) << i;
    EXPECT_NEAR(px.r, i % 20 * 12, 3) << i;
    EXPECT_NEAR(px.g, i / 20 * 8, 3) << i;
  }
}

TEST(GeometryCache, ReusesStoredGeometryWhileTheSizeHolds) {
  Cache cache;
  int draws = 0;
  auto fn = [&](Frame& f) {
    ++draws;
    f.fill_rectangle({0, 0}, f.size(), ui::Color::black());
  };
  auto a = cache.draw({100, 50}, fn);
  auto b = cache.draw({100, 50}, fn);
  EXPECT_EQ(draws, 1);
  EXPECT_TRUE(a.same_as(b));
  // Changing the height alone is enough to force a redraw; further down, clear() forces one even
  // though the size stays the same.
  auto c = cache.draw({100, 60}, fn);
  EXPECT_EQ(draws, 2);
  EXPECT_FALSE(a.same_as(c));
  cache.clear();
  cache.draw({100, 60}, fn);
  EXPECT_EQ(draws, 3);
}

TEST(Picture, RendersOnAWorkerThreadInEitherAlpha) {
  test::app();
  std::optional<Picture> pre, straight;
  // The worker writes both results and the test reads them only after join(), so they need no
  // lock.
  std::thread worker([&] {
    auto draw = [](Frame& f) {
      f.fill_rectangle({0, 0}, {4, 4}, ui::Color::rgba(1, 0, 0, 0.5f));
      f.fill(Path::make_circle({12, 12}, 3.5f), ui::Color::black());
    };
    pre = render_picture(16, 16, draw, Alpha::Premultiplied);
    straight = render_picture(16, 16, draw, Alpha::Straight);
  });
  worker.join();
  ASSERT_TRUE(pre && straight);
  EXPECT_NEAR(pre->pixel(1, 1)[0], 128, 1);  // premultiplied red
  EXPECT_NEAR(pre->pixel(1, 1)[3], 128, 1);
  EXPECT_EQ(straight->pixel(1, 1)[0], 255);  // straight red
  EXPECT_EQ(straight->pixel(8, 1)[3], 0);
  EXPECT_EQ(straight->pixel(12, 12)[3], 255);
  // The circle ends at 12 + 3.5 = 15.5, so pixel 15 is only partly covered.
  const int edge = straight->pixel(15, 12)[3];  // x = 15 is the circle's rim
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
}

TEST(Picture, FailsWhenEmptyOrTooLarge) {
  // Draws nothing, so failures come from the size alone; the 1 x 1 case shows that an untouched
  // picture is still a valid one.
  auto none = [](Frame&) {};
  EXPECT_FALSE(render_picture(0, 10, none));
  EXPECT_FALSE(render_picture(10, 0, none));
  EXPECT_FALSE(render_picture(kMaxPictureSide + 1, 1, none));
  EXPECT_FALSE(render_picture(16384, 16384, none));  // past the pixel budget
  EXPECT_TRUE(render_picture(1, 1, none));
}

TEST(Picture, CompositesWithOpacityNearestSamplingAndMasks) {
  test::app();
  auto target = *render_picture(8, 8, [](Frame& f) { f.fill_rectangle({0, 0}, {8, 8}, ui::Color::rgb(0, 0, 1)); });
  auto spot = *render_picture(2, 1, [](Frame& f) {
    f.fill_rectangle({0, 0}, {1, 1}, ui::Color::rgb(1, 0, 0));
    f.fill_rectangle({1, 0}, {1, 1}, ui::Color::rgb(0, 1, 0));
  });
  // Stretching 2 x 1 to 4 x 2 makes each source pixel a 2 x 2 block: red at x 0 to 2, green at 2
  // to 4. Smooth sampling would mix some red into x = 2.
  composite(target, spot, {0, 0}, {.opacity = 0.5f, .size = ui::Size{4, 2}});
  EXPECT_NEAR(target.pixel(1, 1)[0], 128, 2);  // red at half opacity over blue
  EXPECT_NEAR(target.pixel(1, 1)[2], 127, 2);
  EXPECT_NEAR(target.pixel(2, 1)[1], 128, 2);  // nearest: a hard step at x = 2
  EXPECT_EQ(target.pixel(2, 1)[0], 0);
  // An antialiased circle as a mask keeps the target only inside it.
  auto mask = *render_picture(8, 8, [](Frame& f) { f.fill(Path::make_circle({4, 4}, 3.5f), ui::Color::white()); });
  // The target is multiplied by the mask's alpha. The circle's top is at y = 0.5, so pixel (4, 0)
  // keeps only part of its alpha.
  composite(target, mask, {0, 0}, {.mode = Composite::DestinationIn});
  EXPECT_EQ(target.pixel(0, 0)[3], 0);
  EXPECT_EQ(target.pixel(4, 4)[3], 255);
  const int rim = target.pixel(4, 0)[3];
  EXPECT_GT(rim, 0);
  EXPECT_LT(rim, 255);
  // Gives up the target, so its pixels have to be read before this.
  auto handle = std::move(target).into_handle();
  EXPECT_TRUE(handle.valid());
}

}  // namespace
