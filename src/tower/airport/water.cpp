/*
 * Finds water points by rejection: draw_water_points throws candidates over the whole extent and
 * keeps those in_water accepts. The seed and the order of draws fix the result, so changing either
 * moves the points.
 */
#include "tower/airport/water.h"

#include "atc/random.h"

namespace tower::airport {

namespace {

// A draw in [0, 1): the top 63 bits of a draw as a float, drawn again when
// rounding lands on 1.
float unit_draw(atc::Wyrand& random) {
  for (;;) {
    const float u = static_cast<float>(random.next() >> 1) * 0x1p-63f;
    if (u < 1.0f) return u;
  }
}

}  // namespace

bool in_water(const MultiPolygon& water, float x, float y) {
  bool inside = false;
  for (const Polygon& polygon : water) {
    for (const Ring& ring : polygon) {
      if (ring.size() < 3) continue;
      for (std::size_t j = 0, i = ring.size() - 1; j < ring.size(); i = j++) {
        const Point pj = ring[j], pi = ring[i];
        // Half-open comparisons count a vertex at exactly y for one of its two edges and skip
        // level edges, so the division has no zero denominator.
        if ((y < pj.y) != (y < pi.y) && x < (y - pj.y) * (pi.x - pj.x) / (pi.y - pj.y) + pj.x) inside = !inside;
      }
    }
  }
  return inside;
}

std::vector<Point> draw_water_points(const MultiPolygon& water, const Half& extent, int* tries) {
  atc::Wyrand random(3);
  std::vector<Point> points;
  int t = 0;
  // Stops at whichever limit comes first, so a map with little water yields fewer points, or none.
  for (; t < kWaterTries && points.size() < kMaxWaterPoints; ++t) {
    const float u1 = unit_draw(random);
    const float u2 = unit_draw(random);
    const float x = (2 * u1 - 1) * extent.half_w;
    const float y = (2 * u2 - 1) * extent.half_h;
    if (in_water(water, x, y)) points.push_back({x, y});
  }
  if (tries) *tries = t;
  return points;
}

}  // namespace tower::airport
