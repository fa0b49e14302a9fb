/*
 * Draws card edges, hatched progress bars, diagonal stripes and a pulsing ring as canvas geometry.
 * Each draw passes the size of its bounds to draw_at, which records into a new frame and returns
 * it as a single layer, so nothing is cached between draws. Stripes are slanted quads laid at a
 * regular period and cut by clip_polygon to an outline whose round corners are sampled as points.
 * Only Pulse reads a clock; the hatch moves through its offset field.
 */
#include "widgets/decorations.h"

#include <cmath>

#include "widgets/running_light.h"

namespace widgets {
namespace {

constexpr float kDegree = 0.017453292f;

// The frame is moved from, so this has to be the last use of it.
ui::canvas::Geometry finish(ui::canvas::Frame& f) { return std::move(f).into_geometry(); }

// Eleven points 9 degrees apart cover a quarter circle with both ends included. With y pointing
// down, growing angles run clockwise and -90 is the top.
void add_arc(std::vector<ui::Point>& out, float cx, float cy, float r, float start_degrees) {
  for (int k = 0; k <= 10; ++k) {
    const float theta = (start_degrees + float(k) * 9) * kDegree;
    out.push_back({cx + r * std::cos(theta), cy + r * std::sin(theta)});
  }
}

// Fills each slanted quad clipped by `outline` where three or more points remain.
void fill_clipped(ui::canvas::Frame& f, const std::vector<ui::Point>& quad, const std::vector<ui::Point>& outline,
                  ui::Color color) {
  auto clipped = clip_polygon(quad, outline);
  if (clipped.size() >= 3) f.fill(polygon_path(clipped), color);
}

}  // namespace

ui::canvas::Path polygon_path(const std::vector<ui::Point>& points) {
  ui::canvas::Path p;
  if (points.empty()) return p;
  p.move_to(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) p.line_to(points[i]);
  p.close();
  return p;
}

// Cuts the shape by one polygon edge after another, each pass working on the result of the last.
// The polygon must be convex but may wind either way; the result is empty when nothing overlaps.
std::vector<ui::Point> clip_polygon(const std::vector<ui::Point>& quad, const std::vector<ui::Point>& polygon) {
  std::vector<ui::Point> out = quad;
  if (polygon.empty()) return out;
  float area = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const auto& a = polygon[i];
    const auto& b = polygon[(i + 1) % polygon.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The sign of the doubled area tells the winding and flips the inside test to match. The unit
  // square (0,0), (1,0), (1,1), (0,1) sums to 2, so s is 1. A NaN area stays NaN, which fails
  // every inside test and empties the result.
  const float s = std::isnan(area) ? area : (area >= 0 ? 1.f : -1.f);
  for (std::size_t k = 0; k < polygon.size() && !out.empty(); ++k) {
    const ui::Point a = polygon[k];
    const ui::Point b = polygon[(k + 1) % polygon.size()];
    const float dx = b.x - a.x, dy = b.y - a.y;
    // Points exactly on the edge count as inside, so a shape that touches the outline keeps its
    // corners.
    auto inside = [&](ui::Point p) { return s * ((p.y - a.y) * dx - (p.x - a.x) * dy) >= 0; };
    std::vector<ui::Point> next;
    next.reserve(out.size() + 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const ui::Point c = out[i];
      const ui::Point n = out[(i + 1) % out.size()];
      const bool ci = inside(c), ni = inside(n);
      if (ci) next.push_back(c);
      if (ci != ni) {
        const float den = dy * (n.x - c.x) - dx * (n.y - c.y);
        // A side almost parallel to the edge would divide by nearly zero, so its crossing point is
        // left out; c itself has already been kept if it was inside.
        if (std::abs(den) <= 1.1920929e-7f) continue;
        const float t = ((a.x - c.x) * dy - (a.y - c.y) * dx) / den;
        next.push_back({c.x + t * (n.x - c.x), c.y + t * (n.y - c.y)});
      }
    }
    out = std::move(next);
  }
  return out;
}

std::vector<ui::Point> rounded_rect_points(float w, float h, float r) {
  std::vector<ui::Point> pts;
  pts.reserve(44);
  add_arc(pts, w - r, r, r, -90);
  add_arc(pts, w - r, h - r, r, 0);
  add_arc(pts, r, h - r, r, 90);
  add_arc(pts, r, r, r, 180);
  return pts;
}

// Walks 25 points down the curved left side, then closes along the right. The radius is capped at
// half the height so the two arcs cannot overlap. For a 4 by 100 stripe with radius 10, x is 10
// cut to 4 at the top, about 1.88 at the next point, and 0 along the straight part.
std::vector<ui::Point> EdgeStripe::outline(ui::Size size) const {
  const float w = size.width, h = size.height;
  const float e = std::isnan(h / 2) ? radius : std::min(radius, h / 2);
  std::vector<ui::Point> pts;
  pts.reserve(27);
  for (int i = 0; i <= 24; ++i) {
    const float y = float(i) * h / 24;
    const float d = y < e ? e - y : (y > h - e ? y - (h - e) : 0);
    float x = e - std::sqrt(std::max(e * e - d * d, 0.f));
    if (!std::isnan(w)) x = std::min(x, w);
    pts.push_back({x, y});
  }
  pts.push_back({w, h});
  pts.push_back({w, 0});
  return pts;
}

Layers EdgeStripe::draw_at(ui::Size size) const {
  ui::canvas::Frame f(size);
  f.fill(polygon_path(outline(size)), color);
  return {finish(f)};
}

Layers EdgeStripe::draw(const State&, const ui::Theme&, const ui::Rect& bounds, const ui::Cursor&) const {
  return draw_at(bounds.size());
}

ui::Color Hatch::stripe_color() const {
  // The weighted sum is the track's luminance. A track at alpha 0.5 or less counts as not light
  // whatever its colour, because what lies behind it shows through.
  const bool light_track = track.a > 0.5f && 0.2126f * track.r + 0.7152f * track.g + 0.0722f * track.b > 0.5f;
  const float k = light_track ? 0.8f : 0.62f;
  return {bar.r * k, bar.g * k, bar.b * k, bar.a};
}

// fmod keeps the sign of the offset, so a negative remainder is moved up by one period: an offset
// of -3 with period 10 gives 7.
float Hatch::phase(float offset, float period) {
  float q = std::fmod(offset, period);
  if (q < 0) q += period;
  return q;
}

Layers Hatch::draw_at(ui::Size size) const {
  const float w = size.width, h = size.height;
  ui::canvas::Frame f(size);
  f.fill(ui::canvas::Path::make_rounded_rectangle({0, 0}, size, ui::Radius(h / 2)), track);
  if (progress <= 0) return {finish(f)};
  // The bar is never shorter than its height, so both round ends fit: 1% of a 200 by 8 track draws
  // 8 wide, not 2.
  const float length = std::max(w * std::min(progress, 1.f), h);
  const auto fill = rounded_rect_points(length, h, h / 2);
  f.fill(polygon_path(fill), bar);
  const ui::Color stripe = stripe_color();
  const float m = 2 * std::max(h, 5.f);
  // Dividing the height by the square root of 3 leans the stripes at 60 degrees to the base.
  const float t = h / 1.7320509f;
  const float q = phase(offset, m);
  // Starting a full period plus the lean before the left edge leaves no gap there for any phase q.
  for (float u = -m - t + q; u < length + m; u += m)
    fill_clipped(f, {{u, h}, {u + m / 2, h}, {u + m / 2 + t, 0}, {u + t, 0}}, fill, stripe);
  return {finish(f)};
}

Layers Hatch::draw(const State&, const ui::Theme&, const ui::Rect& bounds, const ui::Cursor&) const {
  return draw_at(bounds.size());
}

Layers CardStripes::draw_at(ui::Size size) const {
  const float w = size.width, h = size.height, r = radius;
  std::vector<ui::Point> outline;
  outline.reserve(24);
  // Only the top corners are arcs; the two points between them keep the bottom square.
  add_arc(outline, w - r, r, r, -90);
  outline.push_back({w, h});
  outline.push_back({0, h});
  add_arc(outline, r, r, r, 180);
  ui::canvas::Frame f(size);
  const float t = h / 1.7320509f;
  const float band = 10.400001f;
  // Each 26-wide period holds a band of 10.4, so stripes cover 40% of the area.
  for (float g = -26 - t; g < 26 + w; g += 26)
    fill_clipped(f, {{g, h}, {g + band, h}, {g + band + t, 0}, {g + t, 0}}, outline, color);
  return {finish(f)};
}

Layers CardStripes::draw(const State&, const ui::Theme&, const ui::Rect& bounds, const ui::Cursor&) const {
  return draw_at(bounds.size());
}

// The fraction of the 2.2 s cycle is eased out cubically: growth is fast at first, and alpha
// reaches 0 as the ring is largest, which hides the jump back. At 1.1 s, e is 0.875 and s is
// 1.2875, so a 40 by 40 element gets a radius of about 18.9 at one eighth of the alpha.
Pulse::Ring Pulse::ring(ui::Size size, float seconds, float alpha) {
  const float u = seconds / 2.2f;
  const float f = u - std::trunc(u);
  const float e = 1 - (1 - f) * (1 - f) * (1 - f);
  const float s = 0.85f + 0.5f * e;
  const float smaller = std::isnan(size.height) ? size.width : std::min(size.width, size.height);
  const float outer = (smaller / 2 + 6) * s / 1.7f;
  const float width = 2 * s / 1.7f;
  // A stroke is centred on its path, so half the width comes off to put its outer edge at outer.
  return {outer - width / 2, width, alpha * (1 - e)};
}

Layers Pulse::draw_at(ui::Size size, float seconds) const {
  const Ring r = ring(size, seconds, color.a);
  ui::canvas::Frame f(size);
  f.stroke(ui::canvas::Path::make_circle({size.width / 2, size.height / 2}, r.radius),
           ui::canvas::Stroke()
               .with_color(color.with_alpha(r.alpha))
               .with_width(r.width)
               .with_cap(ui::canvas::LineCap::Butt)
               .with_join(ui::canvas::LineJoin::Miter));
  return {finish(f)};
}

Layers Pulse::draw(const State&, const ui::Theme&, const ui::Rect& bounds, const ui::Cursor&) const {
  // The static start is set on the first draw and shared by all instances, which keeps them in
  // phase.
  static const Clock::time_point start = Clock::now();
  return draw_at(bounds.size(), seconds_between(start, Clock::now()));
}

}  // namespace widgets
