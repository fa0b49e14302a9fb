/*
 * Turns a gradient's angle into its two end points: 100 by 40 bounds at pi/2 give a half-length of
 * 50, so the line spans the width.
 */
#include "ui/style/background.h"

#include <cmath>

namespace ui {

std::array<Point, 2> Gradient::line(const Rect& b) const {
  const float s = std::sin(angle), c = std::cos(angle);
  const float half = std::max(std::abs(s) * b.width / 2, std::abs(c) * b.height / 2);
  const Point mid = b.center();
  const Vector u{s * half, -c * half};
  return {mid - u, mid + u};
}

}  // namespace ui
