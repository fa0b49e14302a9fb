/*
 * Checks value types of the UI core without drawing anything: where a gradient's angle puts its
 * line in a rectangle, how its stop list stays ordered and limited, and when two image handles
 * count as the same picture.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "ui/core/image.h"
#include "ui/style/background.h"

namespace {

TEST(Gradient, LineFollowsTheAngleConvention) {
  const ui::Rect r{0, 0, 200, 100};
  struct Case {
    float angle;
    ui::Point from, to;
  };
  const Case cases[] = {
      {std::numbers::pi_v<float> / 2, {0, 50}, {200, 50}},  // left to right
      {std::numbers::pi_v<float>, {100, 0}, {100, 100}},    // top to bottom
      {0, {100, 100}, {100, 0}},                            // bottom to top
  };
  for (const auto& c : cases) {
    auto [a, b] = ui::Gradient(c.angle).line(r);
    EXPECT_NEAR(a.x, c.from.x, 1e-3) << c.angle;
    EXPECT_NEAR(a.y, c.from.y, 1e-3) << c.angle;
    EXPECT_NEAR(b.x, c.to.x, 1e-3) << c.angle;
    EXPECT_NEAR(b.y, c.to.y, 1e-3) << c.angle;
  }
}

TEST(Gradient, StopsAreSortedReplacedAndBounded) {
  ui::Gradient g(0);
  g.add_stop(1, ui::Color::white()).add_stop(0, ui::Color::black()).add_stop(1.5f, ui::Color::white());
  g.add_stop(1, ui::Color::rgb(1, 0, 0));
  ASSERT_EQ(g.stops.size(), 2u);
  EXPECT_EQ(g.stops[0].offset, 0);
  EXPECT_EQ(g.stops[1].color, ui::Color::rgb(1, 0, 0));
  // Offers twenty new distinct offsets, 0.01 to 0.96, on top of the two stops held; the list must
  // stop growing at eight.
  for (int i = 0; i < 20; ++i) g.add_stop(i / 20.f + 0.01f, ui::Color::black());
  EXPECT_EQ(g.stops.size(), 8u);
}

TEST(ImageHandle, PathHandlesOfOneFileShareIdentity) {
  auto a = ui::ImageHandle::from_path("/tmp/a.png");
  auto b = ui::ImageHandle::from_path("/tmp/a.png");
  // Equal pixels are not enough for equality: each from_rgba call makes a picture of its own.
  auto c = ui::ImageHandle::from_rgba(1, 1, {0, 0, 0, 0});
  auto d = ui::ImageHandle::from_rgba(1, 1, {0, 0, 0, 0});
  EXPECT_EQ(a, b);
  EXPECT_NE(c, d);
  EXPECT_NE(a, c);
}

}  // namespace
