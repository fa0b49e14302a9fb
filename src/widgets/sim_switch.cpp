/*
 * Turns a switch position into the thumb's width and left edge, narrowing it on the way while its
 * middle moves evenly.
 */
#include "widgets/sim_switch.h"

#include <cmath>
#include <numbers>

namespace widgets {

ThumbPlace thumb_place(float t) {
  const float p = std::clamp(t, 0.f, 1.f);
  const float f = std::floor(p);
  float s = 0;
  if (f + 1 != f) {
    const float u = std::clamp((p - f) / ((f + 1) - f), 0.f, 1.f);
    s = 0.5f * std::sin(std::numbers::pi_v<float> * u);
  }
  const float w = 74 * (1 - s);
  // At p = 0.5 the sine is 1, so w is 37 and left is 38.5 + 18.5 = 57, which puts the thumb's
  // middle at 75.5, half of the 151 wide switch.
  return {w, 77 * p + (74 - w) / 2};
}

}  // namespace widgets
