/*
 * Turns a site's recipe into a grid of heights. Water and aerodrome become masks, the masks become
 * blurred distances, and these distances blend the summed features down to the water level at the
 * shore and to the reference height at the aerodrome. A last stretch fits the result to the stated
 * extremes. Masks, distances and heights are matched by index, so rasterize and render_terrain
 * must map rows and columns to coordinates in the same way.
 */
#include "terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace author {

namespace {

// Distance in metres from every sample to the nearest sample set in `mask`
// (two-pass chamfer), or a large value when none is set.
std::vector<float> distance_to(const std::vector<std::uint8_t>& mask, std::size_t w, std::size_t h, float res) {
  const float far = std::numeric_limits<float>::max() / 4;
  std::vector<float> d(mask.size());
  for (std::size_t i = 0; i < mask.size(); ++i) d[i] = mask[i] ? 0 : far;
  const float a = res, b = res * 1.41421356f;
  // This pass carries distances from the left and from the row above, the second one from the
  // right and from below. Each builds on values already updated, so the scan order matters. Two
  // columns and one row away at 10 m gives 24.1 m, against a true 22.4 m.
  for (std::size_t r = 0; r < h; ++r) {
    for (std::size_t c = 0; c < w; ++c) {
      float& v = d[r * w + c];
      if (c > 0) v = std::min(v, d[r * w + c - 1] + a);
      if (r > 0) {
        v = std::min(v, d[(r - 1) * w + c] + a);
        if (c > 0) v = std::min(v, d[(r - 1) * w + c - 1] + b);
        if (c + 1 < w) v = std::min(v, d[(r - 1) * w + c + 1] + b);
      }
    }
  }
  for (std::size_t r = h; r-- > 0;) {
    for (std::size_t c = w; c-- > 0;) {
      float& v = d[r * w + c];
      if (c + 1 < w) v = std::min(v, d[r * w + c + 1] + a);
      if (r + 1 < h) {
        v = std::min(v, d[(r + 1) * w + c] + a);
        if (c + 1 < w) v = std::min(v, d[(r + 1) * w + c + 1] + b);
        if (c > 0) v = std::min(v, d[(r + 1) * w + c - 1] + b);
      }
    }
  }
  return d;
}

// A few passes of a box blur, so that ramps built on a chamfer distance
// carry no stair steps from the grid.
void soften(std::vector<float>& v, std::size_t w, std::size_t h, int radius, int passes) {
  std::vector<float> tmp(v.size());
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t r = 0; r < h; ++r) {
      for (std::size_t c = 0; c < w; ++c) {
        float sum = 0;
        int n = 0;
        for (int k = -radius; k <= radius; ++k) {
          const auto cc = static_cast<std::ptrdiff_t>(c) + k;
          // Neighbours beyond the edge are left out of the count too, so borders are not pulled
          // towards zero: with radius 3, column 0 is the mean of four samples.
          if (cc < 0 || cc >= static_cast<std::ptrdiff_t>(w)) continue;
          sum += v[r * w + static_cast<std::size_t>(cc)];
          ++n;
        }
        tmp[r * w + c] = sum / static_cast<float>(n);
      }
    }
    for (std::size_t r = 0; r < h; ++r) {
      for (std::size_t c = 0; c < w; ++c) {
        float sum = 0;
        int n = 0;
        for (int k = -radius; k <= radius; ++k) {
          const auto rr = static_cast<std::ptrdiff_t>(r) + k;
          if (rr < 0 || rr >= static_cast<std::ptrdiff_t>(h)) continue;
          sum += tmp[static_cast<std::size_t>(rr) * w + c];
          ++n;
        }
        v[r * w + c] = sum / static_cast<float>(n);
      }
    }
  }
}

}  // namespace

std::vector<std::uint8_t> rasterize(const MultiPolygon& layer, const Data& d) {
  const std::size_t w = d.dem.w, h = d.dem.h;
  std::vector<std::uint8_t> mask(w * h, 0);
  std::vector<float> crossings;
  for (std::size_t r = 0; r < h; ++r) {
    const float y = d.extent.half_h - static_cast<float>(r) * d.dem.res;
    crossings.clear();
    for (const Polygon& polygon : layer) {
      for (const Ring& ring : polygon) {
        if (ring.size() < 3) continue;
        for (std::size_t j = 0, i = ring.size() - 1; j < ring.size(); i = j++) {
          const Point pj = ring[j], pi = ring[i];
          // The half-open test counts a corner shared by two edges correctly and skips level
          // edges, so the division never meets a zero.
          if ((y < pj.y) != (y < pi.y)) crossings.push_back((y - pj.y) * (pi.x - pj.x) / (pi.y - pj.y) + pj.x);
        }
      }
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const float c0 = (crossings[k] + d.extent.half_w) / d.dem.res;
      const float c1 = (crossings[k + 1] + d.extent.half_w) / d.dem.res;
      // Samples with x < crossing count once more than those beyond it.
      const auto first = static_cast<std::ptrdiff_t>(std::ceil(std::max(c0, -1.0f)));
      // With crossings at columns 2.5 and 5, samples 3 and 4 are set; one exactly on the right
      // crossing is left out. Limiting the values before the cast keeps far-off outlines within
      // the integer's range.
      const auto last = static_cast<std::ptrdiff_t>(std::ceil(std::min(c1, static_cast<float>(w)))) - 1;
      for (std::ptrdiff_t c = std::max<std::ptrdiff_t>(first, 0); c <= last && c < static_cast<std::ptrdiff_t>(w);
           ++c) {
        mask[r * w + static_cast<std::size_t>(c)] = 1;
      }
    }
  }
  return mask;
}

std::vector<std::uint16_t> render_terrain(const Site& site) {
  const Data& d = site.d;
  const Terrain& t = site.terrain;
  const std::size_t w = d.dem.w, h = d.dem.h;
  std::vector<std::uint16_t> out(w * h, 0);
  if (t.flat) return out;

  const auto water = rasterize(d.water, d);
  const auto aerodrome = rasterize(d.aerodrome, d);
  auto to_water = distance_to(water, w, h, d.dem.res);
  auto to_aerodrome = distance_to(aerodrome, w, h, d.dem.res);
  for (auto* field : {&to_water, &to_aerodrome}) {
    // The cap must come before the blur: an empty layer leaves a quarter of the float maximum
    // everywhere, and adding seven of those would overflow.
    for (float& v : *field) v = std::min(v, 5000.0f);
    soften(*field, w, h, 3, 2);
  }
  const float ref = d.dem.ref_m;

  std::vector<float> raw(w * h);
  for (std::size_t r = 0; r < h; ++r) {
    const float y = d.extent.half_h - static_cast<float>(r) * d.dem.res;
    for (std::size_t c = 0; c < w; ++c) {
      const std::size_t i = r * w + c;
      const float x = -d.extent.half_w + static_cast<float>(c) * d.dem.res;
      float v = ref;
      for (const Feature& f : t.features) v += f(x, y);
      // With water at 308, ground at 408 and a ramp of 450, a distance of 225 gives 358. The
      // aerodrome blend comes afterwards so that it wins near a shore.
      if (!d.water.empty()) v = t.water_level_m + (v - t.water_level_m) * smoothstep(0, t.coast_ramp_m, to_water[i]);
      v = ref + (v - ref) * smoothstep(0, t.flat_ramp_m, to_aerodrome[i]);
      // Comes last because the blur leaves distances above zero just inside the water's edge.
      if (water[i]) v = t.water_level_m;
      raw[i] = v;
    }
  }

  // Stretch below and above the reference so the extremes come out exact
  // while the aerodrome keeps its elevation.
  const auto [lo_it, hi_it] = std::minmax_element(raw.begin(), raw.end());
  const double rmin = *lo_it, rmax = *hi_it;
  const double ref_dm = static_cast<double>(ref) * 10;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    double v = raw[i];
    double dm;
    if (v <= ref) {
      // With a lowest raw value of 308, a reference of 355 and lowest_dm 3080, 331.5 becomes 3315.
      // The check avoids dividing by zero when nothing lies below the reference; the other branch
      // needs none, since v above ref means rmax is too.
      dm = rmin < ref ? t.lowest_dm + (v - rmin) / (ref - rmin) * (ref_dm - t.lowest_dm) : ref_dm;
    } else {
      dm = ref_dm + (v - ref) / (rmax - ref) * (t.highest_dm - ref_dm);
    }
    out[i] = static_cast<std::uint16_t>(std::clamp(std::lround(dm), 0l, 65535l));
  }
  return out;
}

}  // namespace author
