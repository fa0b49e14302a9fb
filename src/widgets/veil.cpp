/*
 * Finds how much extra opacity a card needs over the picture beneath it and paints that as a
 * vertical gradient. band_opacities places the card with its anchor, samples the snapshot's
 * brightness per band and turns it into an opacity through veil_coverage and veil_alpha. draw_at
 * then joins the bands' values smoothly and applies strength, which band_opacities leaves out.
 */
#include "widgets/veil.h"

#include <algorithm>
#include <cmath>

namespace widgets {
namespace {

// The larger of two quotients, ignoring one that is not a number.
float cover_scale(float a, float b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return std::max(a, b);
}

// v kept within 0..count and truncated; NaN gives 0.
std::size_t index_in(float v, std::size_t count) {
  // Written as a negation so that NaN is caught along with zero and negatives; converting such
  // values to an unsigned index would be undefined or meaningless.
  if (!(v > 0)) return 0;
  return static_cast<std::size_t>(std::min(v, float(count)));
}

}  // namespace

// Offsets from a corner point inward: with BottomRight, an area 800 wide, a canvas 200 wide and
// offset.x = 20, the left edge is 580. Center ignores the offset.
ui::Point VeilAnchor::place(ui::Size area, ui::Size canvas) const {
  const float W = area.width, H = area.height, w = canvas.width, h = canvas.height;
  switch (kind) {
    case Kind::Center:
      return {(W - w) / 2, (H - h) / 2};
    case Kind::CenterOffset:
      return {(W - w) / 2 + offset.x, (H - h) / 2 + offset.y};
    case Kind::TopLeft:
      return {offset.x, offset.y};
    case Kind::TopRight:
      return {W - offset.x - w, offset.y};
    case Kind::BottomLeft:
      return {offset.x, H - offset.y - h};
    case Kind::BottomRight:
      return {W - offset.x - w, H - offset.y - h};
  }
  return {};
}

float veil_coverage(float b, bool dark) {
  float c = 0;
  if (dark)
    c = b > 0.27f ? (b - 0.27f) / (b - 0.11f) : 0;
  else
    c = b < 0.78f ? (0.78f - b) / (1 - b) : 0;
  return std::min(c, 0.9f);
}

// Stacked layers multiply what they let through. A coverage of 0.75 over a base of 0.5 leaves 1 -
// 0.25 / 0.5 = 0.5 for the veil. The comparison also keeps a base of 1 from reaching the division.
float veil_alpha(float coverage, float base_alpha) {
  return base_alpha < coverage ? 1 - (1 - coverage) / (1 - base_alpha) : 0;
}

std::vector<float> ContrastVeil::band_opacities(ui::Size size) const {
  const float w = size.width, h = size.height;
  // Bands are at most 40 high: a height of 100 gives three of 33.3. At least one band is kept, so
  // the division below and o[0] in draw_at stay valid.
  const std::size_t n = std::max<std::size_t>(1, std::size_t(std::ceil(std::max(h, 0.f) / 40)));
  const float bh = h / float(n);
  std::vector<float> need(n, 0);
  if (snapshot) {
    const auto& snap = *snapshot;
    const std::vector<std::uint8_t> empty;
    const auto& luma = snap.luma ? *snap.luma : empty;
    const std::size_t columns = snap.columns;
    const std::size_t rows = luma.size() / std::max<std::size_t>(columns, 1);
    const float W = snap.logical_size.width, H = snap.logical_size.height;
    const float pw = snap.pixel_size.width, ph = snap.pixel_size.height;
    const ui::Point at = anchor.place(snap.logical_size, size);
    // The picture is scaled to cover the area and centred, so its overhang is cut off. An 800 by
    // 600 picture in a 1600 by 900 area gets s = 2 and oy = -150; sample positions must take that
    // shift into account.
    const float s = cover_scale(W / pw, H / ph);
    const float ox = (W - pw * s) / 2, oy = (H - ph * s) / 2;
    const std::size_t col_start = index_in(float(columns) * (at.x - ox) / (pw * s), columns);
    const std::size_t col_end = index_in(float(columns) * (at.x + w - ox) / (pw * s), columns);
    std::vector<std::uint8_t> samples;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t row_start = index_in(float(rows) * (at.y + bh * float(i) - oy) / (ph * s), rows);
      const std::size_t row_end = index_in(float(rows) * (at.y + bh * float(i + 1) - oy) / (ph * s), rows);
      samples.clear();
      // Taking every second row and column reads about a quarter of the samples.
      for (std::size_t row = row_start; row < row_end; row += 2)
        for (std::size_t col = col_start; col < col_end; col += 2) {
          const std::size_t idx = row * columns + col;
          if (idx < luma.size()) samples.push_back(luma[idx]);
        }
      // A band outside the picture, or a snapshot without brightness data, keeps a need of 0.
      if (samples.empty()) continue;
      // Dark cards are judged by their bright pixels and light cards by their dark ones, leaving
      // out the extreme tenth. With 50 samples k is 45 or 5, and k stays below the count for any
      // non-empty band.
      const std::size_t k = dark ? samples.size() * 9 / 10 : samples.size() / 10;
      std::nth_element(samples.begin(), samples.begin() + std::ptrdiff_t(k), samples.end());
      need[i] = veil_alpha(veil_coverage(float(samples[k]) / 255.f, dark), base_alpha);
    }
  }
  // Each band takes the highest need among itself and its neighbours, so the gradient between two
  // band centres doesn't fall below what either band needs. A separate vector stops a raised value
  // from spreading further: 0, 0.4, 0, 0 becomes 0.4, 0.4, 0.4, 0.
  std::vector<float> widened(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    float o = std::max(0.f, need[i]);
    if (i > 0) o = std::max(o, need[i - 1]);
    if (i + 1 < n) o = std::max(o, need[i + 1]);
    widened[i] = o;
  }
  return widened;
}

std::vector<ui::canvas::Geometry> ContrastVeil::draw_at(ui::Size size) const {
  const auto o = band_opacities(size);
  if (std::none_of(o.begin(), o.end(), [](float v) { return v > 0; })) return {};
  const std::size_t n = o.size();
  const float w = size.width, h = size.height, bh = h / float(n);
  auto tone = [&](float alpha) { return color.with_alpha(alpha * strength); };
  ui::canvas::Frame f(size);
  // The gradients run from band centre to band centre, which leaves half a band at the top and
  // bottom. Those are filled evenly and carry the rounded corners. With one band the loop doesn't
  // run and the two halves cover the canvas.
  f.fill(ui::canvas::Path::make_rounded_rectangle({0, 0}, {w, bh / 2}, ui::Radius(radius, radius, 0, 0)), tone(o[0]));
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const float y0 = (float(i) + 0.5f) * bh, y1 = (float(i) + 1.5f) * bh;
    ui::canvas::LinearGradient g{{0, y0}, {0, y1}, {}};
    g.add_stop(0, tone(o[i])).add_stop(1, tone(o[i + 1]));
    f.fill_rectangle({0, y0}, {w, y1 - y0}, g);
  }
  const float bottom = (float(n) - 0.5f) * bh;
  f.fill(ui::canvas::Path::make_rounded_rectangle({0, bottom}, {w, h - bottom}, ui::Radius(0, 0, radius, radius)),
         tone(o[n - 1]));
  return {std::move(f).into_geometry()};
}

std::vector<ui::canvas::Geometry> ContrastVeil::draw(const State&, const ui::Theme&, const ui::Rect& bounds,
                                                     const ui::Cursor&) const {
  return draw_at(bounds.size());
}

}  // namespace widgets
