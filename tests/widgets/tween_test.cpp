#include "widgets/tween.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(Tween, EasingAtItsKeyPoints) {
  struct Case {
    float t, ease;
  };
  const Case cases[] = {
      {0.f, 0.f}, {0.25f, 0.0625f}, {0.5f, 0.5f}, {0.75f, 0.9375f}, {1.f, 1.f}, {0.1f, 0.004f}, {0.9f, 0.996f},
  };
  for (const auto& c : cases) EXPECT_NEAR(widgets::ease_in_out_cubic(c.t), c.ease, 1e-6f) << "t " << c.t;
  // The curve is symmetric about its midpoint and never goes back.
  float previous = 0;
  for (int i = 0; i <= 100; ++i) {
    const float t = i / 100.f;
    const float e = widgets::ease_in_out_cubic(t);
    EXPECT_GE(e, previous);
    EXPECT_NEAR(e + widgets::ease_in_out_cubic(1 - t), 1.f, 1e-6f);
    previous = e;
  }
}

TEST(Tween, ValueOverTime) {
  const auto start = Clock::now();
  struct Case {
    Clock::duration since;
    float from, to, value;
  };
  const Case cases[] = {
      {0ms, 0, 1, 0},             // exactly `from` at the start
      {75ms, 0, 1, 0.0625f},      // t = 0.25
      {150ms, 0, 1, 0.5f},        // halfway
      {150ms, 2, 6, 4},           // halfway between other ends
      {300ms, 0, 1, 1},           // exactly `to` at the end
      {10s, 0, 1, 1},             // and ever after
      {-50ms, 0.3f, 0.9f, 0.3f},  // before the start: `from`
      {75ms, 1, 0, 0.9375f},      // downwards on the same curve
      {225ms, 1, 0, 0.0625f},
      {std::chrono::hours(30 * 24), -4, 8, 8},  // a month later, still `to`
  };
  for (const auto& c : cases) {
    const widgets::Tween tween{start, c.from, c.to};
    EXPECT_NEAR(tween.value(start + c.since), c.value, 1e-5f)
        << std::chrono::duration_cast<std::chrono::milliseconds>(c.since).count() << " ms";
  }
  // The end points are exact, not merely near.
  const widgets::Tween tween{start, 0.2f, 0.7f};
  EXPECT_EQ(tween.value(start), 0.2f);
  EXPECT_EQ(tween.value(start + 300ms), 0.7f);
  EXPECT_EQ(tween.value(start - 1s), 0.2f);
}

}  // namespace
