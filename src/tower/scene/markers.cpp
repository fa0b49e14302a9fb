/*
 * Builds small marker paths in local pixels, leaving translation and rotation to the caller.
 */
#include "tower/scene/markers.h"

namespace tower::scene {

ui::canvas::Path arrow_head_path() {
  ui::canvas::Path p;
  p.move_to({4.5f, 0}).line_to({-2.5f, -4}).line_to({-2.5f, 4}).close();
  return p;
}

ui::canvas::Path chevron_path(float a) {
  ui::canvas::Path p;
  p.move_to({11 * a, 0}).line_to({-7 * a, -9 * a}).line_to({-3 * a, 0}).line_to({-7 * a, 9 * a}).close();
  return p;
}

ui::canvas::Path windsock_path(float length, float strength) {
  // Droop widens the tip: strength 1 gives a half-height of 1.5, strength 0.25 gives 1.5 + 2.5 *
  // 0.75 = 3.375.
  const float droop = 2.5f * (1 - strength);
  ui::canvas::Path p;
  p.move_to({0, -4}).line_to({length, -1.5f - droop}).line_to({length, 1.5f + droop}).line_to({0, 4}).close();
  return p;
}

ui::canvas::Path hump_path(ui::Point left, float width) {
  ui::canvas::Path p;
  // A quadratic reaches half its control point's height, so a control 2 px up gives the 1 px rise.
  p.move_to(left).quadratic_to({left.x + width / 2, left.y - 2}, {left.x + width, left.y});
  return p;
}

ui::canvas::Path points_path(const std::vector<ui::Point>& points) {
  ui::canvas::Path p;
  if (points.empty()) return p;
  p.move_to(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) p.line_to(points[i]);
  return p;
}

}  // namespace tower::scene
