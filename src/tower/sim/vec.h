#pragma once
// Plane geometry on the airport's points, all in 32-bit floats so that a run
// gives the same numbers on every build.
#include <bit>
#include <cmath>
#include <cstdint>

#include "tower/airport/data.h"

namespace tower::sim {

using Point = airport::Point;

inline constexpr float kDegToRad = 0.017453292f;
inline constexpr float kRadToDeg = 57.29578f;
inline constexpr float kPi = 3.14159265f;
inline constexpr float kUnbounded = 3.4028235e38f;

// Float-only min and max (a NaN loses), so a literal never widens the sum to double.
inline float maxf(float a, float b) { return std::fmax(a, b); }
inline float minf(float a, float b) { return std::fmin(a, b); }

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator-(Point a) { return {-a.x, -a.y}; }
inline Point operator*(Point a, float k) { return {a.x * k, a.y * k}; }
inline Point operator*(float k, Point a) { return {k * a.x, k * a.y}; }
inline Point operator/(Point a, float k) { return {a.x / k, a.y / k}; }

inline float dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
inline float cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
inline float length(Point a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline float distance(Point a, Point b) { return length(b - a); }
inline float angle_of(Point a) { return std::atan2(a.y, a.x); }
inline Point from_angle(float a) { return {std::cos(a), std::sin(a)}; }
inline Point left_normal(Point d) { return {-d.y, d.x}; }
inline Point right_normal(Point d) { return {d.y, -d.x}; }
// Divided by its length, floored at 0.000001 so a zero vector stays finite.
inline Point normalized(Point a) { return a / maxf(length(a), 0.000001f); }

// Clamps with the bounds tried in order, so an inverted range gives `hi`
// instead of undefined behaviour; a NaN `x` gives `lo`.
inline float clampf(float x, float lo, float hi) { return minf(maxf(x, lo), hi); }

// Floats compared as a total order (negative NaN < -inf < ... < +inf < NaN).
inline bool total_less(float a, float b) {
  auto key = [](float f) {
    std::int32_t bits = std::bit_cast<std::int32_t>(f);
    return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
  };
  return key(a) < key(b);
}

// An angle brought into [-pi, pi).
inline float wrap_pi(float a) {
  float r = std::fmod(a + kPi, 2 * kPi);
  if (r < 0) r += 2 * kPi;
  return r - kPi;
}

// Compass heading of a direction, degrees clockwise from north in [0, 360).
inline float compass_heading(Point dir) { return std::fmod(std::atan2(dir.x, dir.y) * kRadToDeg + 360, 360.0f); }

// Distance from `p` to the segment a-b (projection clamped to the segment).
inline float segment_distance(Point p, Point a, Point b) {
  const Point ab = b - a;
  const float t = clampf(dot(p - a, ab) / maxf(dot(ab, ab), 0.000001f), 0, 1);
  return distance(p, a + ab * t);
}

// Distance from `p` to the segment a-b extended by `extra` beyond both ends.
inline float extended_segment_distance(Point p, Point a, Point b, float extra) {
  const Point u = normalized(b - a);
  return segment_distance(p, a - u * extra, b + u * extra);
}

// Distance from `from` along the direction `u` to the edge of the box
// |x| <= ex, |y| <= ey; an axis whose component is within 0.000001 of 0 does
// not limit; floored at 0.
inline float distance_to_box_edge(Point from, Point u, float ex, float ey) {
  auto axis = [](float c, float comp, float e) {
    if (comp > 0.000001f) return (e - c) / comp;
    if (comp < -0.000001f) return (-e - c) / comp;
    return kUnbounded;
  };
  return maxf(minf(axis(from.x, u.x, ex), axis(from.y, u.y, ey)), 0);
}

inline bool inside_box(Point p, float ex, float ey) { return std::fabs(p.x) <= ex && std::fabs(p.y) <= ey; }

// The floating remainder brought into [0, 1).
inline float wrap_unit(float x) {
  float r = std::fmod(x, 1.0f);
  if (r < 0) r += 1;
  return r;
}

}  // namespace tower::sim
