/*
 * Builds a path as a flat list of verbs, with curves and corners reduced to lines and cubics. The
 * open flag, the current point and the sub-path's start are shared by the builders: each sub-path
 * begins with a Move, and closing it clears the flag. The arc builders read the current point to
 * join on, so the order of calls shapes the result. Whole shapes clear the flag first and close
 * themselves, which keeps them apart from what came before.
 */
#include "ui/canvas/path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ui::canvas {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Control distance of a cubic that follows a quarter circle closely.
float kappa(float sweep) { return 4.f / 3.f * std::tan(sweep / 4); }
}  // namespace

void Path::ensure_started(Point p) {
  if (!open_) move_to(p);
}

Path& Path::move_to(Point p) {
  elements_.push_back({Verb::Move, {p, {}, {}}});
  current_ = start_ = p;
  open_ = true;
  return *this;
}

Path& Path::line_to(Point p) {
  // With no open sub-path there is nothing to draw from, so the point becomes a start. After
  // close(), a line therefore begins at its own target, not at the closed shape's start.
  if (!open_) return move_to(p);
  elements_.push_back({Verb::Line, {p, {}, {}}});
  current_ = p;
  return *this;
}

Path& Path::quadratic_to(Point c, Point to) {
  // Without an open sub-path the curve starts at its first control point.
  ensure_started(c);
  elements_.push_back({Verb::Quad, {c, to, {}}});
  current_ = to;
  return *this;
}

Path& Path::bezier_to(Point a, Point b, Point to) {
  ensure_started(a);
  elements_.push_back({Verb::Cubic, {a, b, to}});
  current_ = to;
  return *this;
}

Path& Path::arc(Point c, float r, float start, float end) {
  auto at = [&](float a) { return Point{c.x + r * std::cos(a), c.y + r * std::sin(a)}; };
  const Point first = at(start);
  if (open_) {
    // The tolerance avoids a tiny extra line when the pen already stands at the arc's start, give
    // or take rounding.
    if (std::abs(current_.x - first.x) > 1e-4f || std::abs(current_.y - first.y) > 1e-4f) line_to(first);
  } else
    move_to(first);
  const float sweep = end - start;
  // The move or joining line above stays even when there is no arc to add.
  if (sweep == 0 || r <= 0) return *this;
  // Quarter turns at most per cubic; a sweep beyond a full turn keeps going round.
  const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-4f)));
  // A full turn gives 4 pieces of a quarter turn each; the 1e-4 taken off before rounding up stops
  // float error from making a fifth. A negative sweep gives a negative step, and with it a
  // negative k, so the same loop runs backwards.
  const float step = sweep / static_cast<float>(pieces);
  const float k = kappa(step);
  float a0 = start;
  for (int i = 0; i < pieces; ++i) {
    const float a1 = a0 + step;
    const Point p0 = at(a0), p1 = at(a1);
    // Control points lie on the tangents at both ends, k * r away; for a quarter turn k is about
    // 0.552.
    const Point c0{p0.x - k * r * std::sin(a0), p0.y + k * r * std::cos(a0)};
    const Point c1{p1.x + k * r * std::sin(a1), p1.y - k * r * std::cos(a1)};
    bezier_to(c0, c1, p1);
    a0 = a1;
  }
  return *this;
}

Path& Path::arc_to(Point a, Point b, float radius) {
  if (!open_) move_to(a);
  const Point p0 = current_;
  const Vector v0 = p0 - a, v1 = b - a;
  const float l0 = std::hypot(v0.x, v0.y), l1 = std::hypot(v1.x, v1.y);
  const float cross = v0.x * v1.y - v0.y * v1.x;
  // Legs that are empty or in line have no corner to round, and the divisions below would fail on
  // them.
  if (radius <= 0 || l0 == 0 || l1 == 0 || std::abs(cross) < 1e-6f) return line_to(a);
  const float cos_t = std::clamp((v0.x * v1.x + v0.y * v1.y) / (l0 * l1), -1.f, 1.f);
  const float theta = std::acos(cos_t);  // angle between the two legs
  const float dist = radius / std::tan(theta / 2);
  // Tangent points sit at equal distance from the corner. From (0,0) with a = (10,0), b = (10,10)
  // and radius 5, theta is a quarter turn and dist is 5, giving t0 = (5,0), t1 = (10,5) and centre
  // (5,5).
  const Point t0 = a + v0 * (dist / l0);
  const Point t1 = a + v1 * (dist / l1);
  // Centre lies along the bisector.
  Vector bis = v0 * (1 / l0) + v1 * (1 / l1);
  const float bl = std::hypot(bis.x, bis.y);
  const float cd = radius / std::sin(theta / 2);
  const Point c = a + bis * (cd / bl);
  float s = std::atan2(t0.y - c.y, t0.x - c.x);
  float e = std::atan2(t1.y - c.y, t1.x - c.x);
  const bool clockwise = cross < 0;  // screen coordinates: y down
  // atan2 wraps at half a turn, so the end angle is shifted by full turns until the sweep runs the
  // right way round.
  if (clockwise) {
    while (e < s) e += 2 * kPi;
  } else {
    while (e > s) e -= 2 * kPi;
  }
  line_to(t0);
  return arc(c, radius, s, e);
}

Path& Path::close() {
  if (open_) {
    elements_.push_back({Verb::Close, {}});
    current_ = start_;
    open_ = false;
  }
  return *this;
}

Path& Path::circle(Point c, float r) {
  // Clearing the flag makes arc() move to its start instead of drawing a line from the previous
  // sub-path.
  open_ = false;
  arc(c, r, 0, 2 * kPi);
  return close();
}

Path& Path::rectangle(Point p, Size s) {
  open_ = false;
  move_to(p);
  line_to({p.x + s.width, p.y});
  line_to({p.x + s.width, p.y + s.height});
  line_to({p.x, p.y + s.height});
  return close();
}

Path& Path::rounded_rectangle(Point p, Size s, Radius radius) {
  const Radius r = radius.clamped(s);
  const float x0 = p.x, y0 = p.y, x1 = p.x + s.width, y1 = p.y + s.height;
  open_ = false;
  move_to({x0 + r.top_left, y0});
  line_to({x1 - r.top_right, y0});
  // The line before each arc ends where that arc begins; a zero radius skips the arc and leaves a
  // square corner.
  if (r.top_right > 0) arc({x1 - r.top_right, y0 + r.top_right}, r.top_right, -kPi / 2, 0);
  line_to({x1, y1 - r.bottom_right});
  if (r.bottom_right > 0) arc({x1 - r.bottom_right, y1 - r.bottom_right}, r.bottom_right, 0, kPi / 2);
  line_to({x0 + r.bottom_left, y1});
  if (r.bottom_left > 0) arc({x0 + r.bottom_left, y1 - r.bottom_left}, r.bottom_left, kPi / 2, kPi);
  line_to({x0, y0 + r.top_left});
  if (r.top_left > 0) arc({x0 + r.top_left, y0 + r.top_left}, r.top_left, kPi, 3 * kPi / 2);
  return close();
}

Rect Path::bounds() const {
  float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
  for (const auto& e : elements_) {
    // Counts the points each verb uses; the unused slots hold zeros and would pull the box towards
    // the origin.
    const int n = e.verb == Verb::Close ? 0 : e.verb == Verb::Quad ? 2 : e.verb == Verb::Cubic ? 3 : 1;
    for (int i = 0; i < n; ++i) {
      l = std::min(l, e.p[i].x), t = std::min(t, e.p[i].y);
      r = std::max(r, e.p[i].x), b = std::max(b, e.p[i].y);
    }
  }
  if (l > r) return {};
  return {l, t, r - l, b - t};
}

}  // namespace ui::canvas
