/*
 * Small value types for positions, sizes, boxes and corner radii, which layout and canvas code
 * pass around by copy. Operations return new values and leave their operands alone. Points and
 * vectors are kept distinct: subtracting two points gives a vector, and a vector moves a point,
 * but two points cannot be added. Equality compares floats exactly, so values reached by different
 * arithmetic may differ.
 */
#pragma once
// Geometry in logical pixels ("layout units"): y grows downwards.
#include <algorithm>
#include <array>
#include <cmath>

namespace ui {

struct Vector {
  float x = 0, y = 0;
  friend Vector operator+(Vector a, Vector b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector operator-(Vector a, Vector b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector operator*(Vector a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vector, Vector) = default;
};

struct Point {
  float x = 0, y = 0;
  friend Point operator+(Point p, Vector v) { return {p.x + v.x, p.y + v.y}; }
  friend Point operator-(Point p, Vector v) { return {p.x - v.x, p.y - v.y}; }
  friend Vector operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
  friend bool operator==(Point, Point) = default;
  float distance(Point o) const { return std::hypot(x - o.x, y - o.y); }
};

struct Size {
  float width = 0, height = 0;
  friend bool operator==(Size, Size) = default;
  // Adds to the totals, not to each side as Rect::expand does.
  Size expand(float w, float h) const { return {width + w, height + h}; }
  // Works on each axis alone: {10, 2} and {4, 8} give {4, 2}, which is neither input.
  Size min(Size o) const { return {std::min(width, o.width), std::min(height, o.height)}; }
  Size max(Size o) const { return {std::max(width, o.width), std::max(height, o.height)}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static Rect from(Point p, Size s) { return {p.x, p.y, s.width, s.height}; }
  friend bool operator==(Rect, Rect) = default;

  Point position() const { return {x, y}; }
  Size size() const { return {width, height}; }
  Point center() const { return {x + width / 2, y + height / 2}; }
  float right() const { return x + width; }
  float bottom() const { return y + height; }
  // The left and top edges belong to the rectangle, the right and bottom do not, so a point on the
  // edge shared by two neighbours hits just one of them.
  bool contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // Strict comparisons: rectangles that merely touch along an edge do not intersect.
  bool intersects(const Rect& o) const { return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom(); }
  // The overlap of two rectangles; empty (zero size) when they do not meet.
  Rect intersection(const Rect& o) const {
    float l = std::max(x, o.x), t = std::max(y, o.y);
    float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // For {0, 0, 10, 10} and {6, 4, 10, 10} the edges are 6, 4, 10, 10 and the overlap is {6, 4,
    // 4, 6}. Without this test, separate rectangles would give a negative size.
    if (r <= l || b <= t) return {l, t, 0, 0};
    return {l, t, r - l, b - t};
  }
  Rect translate(Vector v) const { return {x + v.x, y + v.y, width, height}; }
  // The size stops at zero but the corner still moves by the full d: {0, 0, 10, 4} shrunk by 3 is
  // {3, 3, 4, 0}.
  Rect shrink(float d) const { return {x + d, y + d, std::max(0.f, width - 2 * d), std::max(0.f, height - 2 * d)}; }
  // The smallest rectangle holding both.
  Rect union_with(const Rect& o) const {
    const float l = std::min(x, o.x), t = std::min(y, o.y);
    // An empty rectangle still counts by its position, so starting a running union from a default
    // Rect pulls in the origin.
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  // Not clamped: a negative d can make the size negative, where shrink stops at zero.
  Rect expand(float d) const { return {x - d, y - d, width + 2 * d, height + 2 * d}; }
};

struct Padding {
  float top = 0, right = 0, bottom = 0, left = 0;
  Padding() = default;
  Padding(float all) : top(all), right(all), bottom(all), left(all) {}
  // Vertical comes first; the four-value form below goes clockwise from the top.
  Padding(float vertical, float horizontal) : top(vertical), right(horizontal), bottom(vertical), left(horizontal) {}
  Padding(float t, float r, float b, float l) : top(t), right(r), bottom(b), left(l) {}
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  friend bool operator==(const Padding&, const Padding&) = default;
};

// Corner radii in the order top-left, top-right, bottom-right, bottom-left.
struct Radius {
  float top_left = 0, top_right = 0, bottom_right = 0, bottom_left = 0;
  Radius() = default;
  Radius(float all) : top_left(all), top_right(all), bottom_right(all), bottom_left(all) {}
  Radius(float tl, float tr, float br, float bl) : top_left(tl), top_right(tr), bottom_right(br), bottom_left(bl) {}
  std::array<float, 4> corners() const { return {top_left, top_right, bottom_right, bottom_left}; }
  bool is_zero() const { return top_left == 0 && top_right == 0 && bottom_right == 0 && bottom_left == 0; }
  // A radius larger than half the shorter side is drawn as half the shorter side.
  Radius clamped(Size s) const {
    // A 100 x 20 box limits each corner to 10, so two corners on one side never overlap. The outer
    // max keeps the limit from going below zero for a negative size, which std::clamp does not
    // allow.
    float m = std::max(0.f, std::min(s.width, s.height) / 2);
    return {std::clamp(top_left, 0.f, m), std::clamp(top_right, 0.f, m), std::clamp(bottom_right, 0.f, m),
            std::clamp(bottom_left, 0.f, m)};
  }
  friend bool operator==(const Radius&, const Radius&) = default;
};

}  // namespace ui
