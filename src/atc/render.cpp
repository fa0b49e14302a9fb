/*
 * Draws a radar scene into one picture at physical pixel size. The weather's dots are written
 * straight into the pixels of one layer, while rings, airways, fixes and traffic are stroked and
 * filled through a frame into a second. Both layers use the same transform, so they line up. They
 * are then blended at low opacity into an empty premultiplied picture, which is converted to
 * straight alpha as the last step.
 */
#include "atc/render.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/canvas/picture.h"

namespace atc {

namespace {

using ui::canvas::Frame;
using ui::canvas::Path;

// Pixels for a length in logical pixels, rounded half away from zero and
// saturated to u32.
std::uint32_t pixels(float logical, float scale) {
  const float v = std::round(logical * scale);
  // Written as a negation so that a NaN also gives 0 instead of reaching the integer cast.
  if (!(v > 0)) return 0;
  // The limit is 2^32, since the largest u32 has no exact float; casting a value this big would be
  // undefined.
  if (v >= 4294967296.f) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(v);
}

// A palette colour is drawn only when it is a real colour; anything else
// paints opaque black.
ui::Color paint(ui::Color c) {
  // A NaN component fails both comparisons and so counts as not real.
  auto ok = [](float v) { return v >= 0.f && v <= 1.f; };
  return ok(c.r) && ok(c.g) && ok(c.b) && ok(c.a) ? c : ui::Color::black();
}

// Butt caps keep dashes at their stated length; other caps would extend each dash into the gaps.
ui::canvas::Stroke line_stroke(ui::Color colour, float width) {
  ui::canvas::Stroke s;
  s.style = colour;
  s.width = width;
  s.cap = ui::canvas::LineCap::Butt;
  s.join = ui::canvas::LineJoin::Miter;
  s.miter_limit = 4;
  return s;
}

// The weather's dots: squares of side `s` pixels, each filled with exact area
// coverage and blended source-over into the premultiplied picture. They are
// tens of thousands, which a general path rasteriser takes far longer to fill
// one by one.
void fill_square(ui::canvas::Picture& layer, float x0, float y0, float s, const float premultiplied[4]) {
  const float x1 = x0 + s, y1 = y0 + s;
  // The pixel range is cut to the layer, so a square wholly outside gives empty loops and no write
  // out of bounds.
  const int px0 = std::max(0, static_cast<int>(std::floor(x0)));
  const int py0 = std::max(0, static_cast<int>(std::floor(y0)));
  const int px1 = std::min(static_cast<int>(layer.width), static_cast<int>(std::ceil(x1)));
  const int py1 = std::min(static_cast<int>(layer.height), static_cast<int>(std::ceil(y1)));
  for (int py = py0; py < py1; ++py) {
    // The share of this row that the square covers: from 2.25 to 3.5 it is 0.75 of row 2 and 0.5
    // of row 3.
    const float cover_y = std::min(float(py + 1), y1) - std::max(float(py), y0);
    if (cover_y <= 0) continue;
    for (int px = px0; px < px1; ++px) {
      const float cover = cover_y * (std::min(float(px + 1), x1) - std::max(float(px), x0));
      if (cover <= 0) continue;
      std::uint8_t* d = layer.pixel(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py));
      const float keep = 1 - premultiplied[3] * cover;
      for (int c = 0; c < 4; ++c) {
        const float v = premultiplied[c] * cover * 255 + d[c] * keep;
        // The cast truncates, so adding 0.5 rounds to the nearest value; the cap keeps the sum
        // within a byte.
        d[c] = static_cast<std::uint8_t>(std::min(v + 0.5f, 255.f));
      }
    }
  }
}

void draw_weather(const Scene& scene, const Transform& tr, ui::Color ink, ui::canvas::Picture& layer) {
  const ui::Color colour = paint(ink);
  const float premultiplied[4] = {colour.r * colour.a, colour.g * colour.a, colour.b * colour.a, colour.a};
  // A dot is 0.886 scene units wide but at least 0.9 pixels, so dots don't fade away in small
  // pictures. At k = 2 the side is 1.772 pixels.
  const float s = std::max(0.886f * tr.k, 0.9f);
  for (const Storm& storm : scene.storms) {
    for (const Blob& blob : storm.blobs) {
      if (blob.points.empty()) continue;
      // Later blobs are smaller, and their dots lie closer together.
      const float t = blob.level == 0 ? 3.5f : blob.level == 1 ? 2.0f : 1.25f;
      float min_x = blob.points[0].x, max_x = min_x, min_y = blob.points[0].y, max_y = min_y;
      for (const ui::Point& p : blob.points) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
      }
      // The grid is tied to multiples of t, not to the blob, so overlapping blobs of the same
      // level put their dots in the same places. With min_y = 10 and t = 3.5 the first row is at
      // 8.75; points outside the outline are dropped by the test below.
      for (float y = std::floor(min_y / t) * t + t / 2; y <= max_y; y += t) {
        for (float x = std::floor(min_x / t) * t + t / 2; x <= max_x; x += t) {
          if (!inside(blob.points, {x, y})) continue;
          fill_square(layer, x * tr.k + tr.ox - s / 2, y * tr.k + tr.oy - s / 2, s, premultiplied);
        }
      }
    }
  }
}

void draw_lines(const Scene& scene, const Transform& tr, ui::Color ink, Frame& frame) {
  const ui::Color colour = paint(ink);
  const float k = tr.k;
  ui::canvas::Fill solid;
  solid.style = colour;
  solid.rule = ui::canvas::FillRule::NonZero;
  // Range rings.
  for (int i = 1; i <= 6; ++i) {
    const float radius = static_cast<float>(i) * scene.ring_spacing * k;
    // Skips a spacing of 0, the scene's default, as well as NaN and infinite radii.
    if (!(radius > 0) || !std::isfinite(radius)) continue;
    auto stroke = line_stroke(colour, k);
    stroke.with_dash({3 * k, 5 * k}, 0);
    frame.stroke(Path::make_circle(tr(scene.centre), radius), stroke);
  }
  // Centre cross.
  const ui::Point c = scene.centre;
  stroke_segment(tr, ink, frame, {c.x - 6, c.y}, {c.x + 6, c.y}, 1, std::nullopt, 1);
  stroke_segment(tr, ink, frame, {c.x, c.y - 6}, {c.x, c.y + 6}, 1, std::nullopt, 1);
  // Airways.
  for (const auto& [a, b] : scene.airways) {
    // A scene is a plain struct that can be filled by hand, so indices are checked before use.
    if (a >= scene.fixes.size() || b >= scene.fixes.size()) continue;
    const Fix& fa = scene.fixes[a];
    const Fix& fb = scene.fixes[b];
    stroke_segment(tr, ink, frame, {fa.x, fa.y}, {fb.x, fb.y}, 1, std::pair{6.f, 4.f}, 0.7f);
  }
  // Fixes: triangles pointing up, 10 units wide and 9 high.
  for (const Fix& f : scene.fixes) {
    Path triangle;
    // With y pointing down, y - 6 is the tip. The corner offsets add up to 0, so the fix lies at
    // the triangle's centroid.
    triangle.move_to(tr({f.x, f.y - 6})).line_to(tr({f.x - 5, f.y + 3})).line_to(tr({f.x + 5, f.y + 3})).close();
    frame.fill(triangle, solid);
  }
  // Traffic: a square with a heading line 20 units long.
  for (const Traffic& t : scene.traffic) {
    frame.fill_rectangle(tr({t.x - 3, t.y - 3}), {6 * k, 6 * k}, solid);
    // Headings count from up but cosine and sine from the right, hence the 90° turn: heading 90
    // gives theta 0 and a line to the right.
    const float theta = (t.heading - 90) * 0.017453292f;
    stroke_segment(tr, ink, frame, {t.x, t.y}, {t.x + 20 * std::cos(theta), t.y + 20 * std::sin(theta)}, 1.2f,
                   std::nullopt, 1);
  }
}

// Premultiplied pixels to straight alpha.
std::vector<std::uint8_t> to_straight(std::vector<std::uint8_t> px) {
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    const std::uint8_t a = px[i + 3];
    // Opaque pixels are the same in both forms.
    if (a == 255) continue;
    for (std::size_t c = 0; c < 3; ++c) {
      // Without this case a fully transparent pixel would divide by 0.
      if (a == 0) {
        px[i + c] = 0;
        continue;
      }
      // Alpha 51 is 0.2, so a stored 20 becomes 100. The clamp catches a colour that rounding left
      // above its alpha.
      const double v = px[i + c] / (a / 255.0) + 0.5;
      px[i + c] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
    }
  }
  return px;
}

}  // namespace

// The larger ratio wins, so no side is left bare: 1600 by 900 at scale 1 gives k = 1.6, ox = 0 and
// oy = -350, cutting 350 pixels off the square at top and bottom.
Transform cover_transform(float width, float height, float scale) {
  const float pw = width * scale, ph = height * scale;
  // fmax ignores a quotient that is not a number.
  const float k = std::fmax(pw / 1000, ph / 1000);
  return {k, (pw - 1000 * k) / 2, (ph - 1000 * k) / 2};
}

// Flips the answer for each edge crossed by a ray going right from p. Comparing both ends with the
// same strict test counts a shared corner once and skips level edges, so the division never meets
// 0. An empty polygon contains nothing.
bool inside(const std::vector<ui::Point>& polygon, ui::Point p) {
  bool in = false;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const ui::Point a = polygon[i], b = polygon[j];
    if ((p.y < a.y) != (p.y < b.y) && p.x < (p.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

void stroke_segment(const Transform& transform, ui::Color line_ink, ui::canvas::Frame& layer, ui::Point p0,
                    ui::Point p1, float width_factor, std::optional<std::pair<float, float>> dash, float alpha_factor) {
  const float k = transform.k;
  const ui::Point a = transform(p0), b = transform(p1);
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
  // The alpha factor is applied before the colour check, so a factor that lifts alpha above 1
  // turns the line opaque black.
  auto stroke = line_stroke(paint(line_ink.scale_alpha(alpha_factor)), width_factor * k);
  if (dash) stroke.with_dash({dash->first * k, dash->second * k}, 0);
  layer.stroke(Path::line(a, b), stroke);
}

std::optional<ui::ImageHandle> render(const Scene& scene, float width, float height, float scale, const Inks& inks) {
  const std::uint32_t w = pixels(width, scale), h = pixels(height, scale);
  if (w == 0 || h == 0) return std::nullopt;
  const Transform tr = cover_transform(width, height, scale);
  // Nothing is drawn here; the call only supplies a layer of the right size for the dots.
  auto weather = ui::canvas::render_picture(w, h, [](Frame&) {});
  if (!weather) return std::nullopt;
  draw_weather(scene, tr, inks.weather, *weather);
  auto lines = ui::canvas::render_picture(w, h, [&](Frame& f) { draw_lines(scene, tr, inks.lines, f); });
  if (!lines) return std::nullopt;
  ui::canvas::Picture result;
  result.width = w;
  result.height = h;
  result.alpha = ui::canvas::Alpha::Premultiplied;
  result.rgba.assign(std::size_t(w) * h * 4, 0);
  ui::canvas::CompositeOptions options;
  // Both layers already have the result's size, so no smoothing between pixels is needed.
  options.filter = ui::FilterMethod::Nearest;
  // Opacity applies to the finished layer, so dots that overlap don't add up past 32 %. The
  // weather goes in first and the lines lie over it.
  options.opacity = 0.32f;
  ui::canvas::composite(result, *weather, {0, 0}, options);
  options.opacity = 0.18f;
  ui::canvas::composite(result, *lines, {0, 0}, options);
  return ui::ImageHandle::from_rgba(w, h, to_straight(std::move(result.rgba)));
}

}  // namespace atc
