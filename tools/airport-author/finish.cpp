/*
 * Brings a drawn site into its final shape and then reports what is still wrong with it. finish
 * works in place: it rounds and clamps the points, then cuts taxiway lines until their number
 * reaches the target. check changes nothing; it compares counts, shapes, game features and terrain
 * heights with what the site asks for and returns a sentence for each mismatch. Rounding has to
 * come before splitting, because the search for the bush strip compares points exactly.
 */
#include "finish.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tower/airport/water.h"

namespace author {

namespace {

// The limits are floored so that clamping cannot bring a fraction back: with half_w 100.5, an x of
// 100.7 rounds to 101 and is clamped to 100.
Point whole(Point p, const tower::airport::Half& extent) {
  return {std::clamp(std::round(p.x), -std::floor(extent.half_w), std::floor(extent.half_w)),
          std::clamp(std::round(p.y), -std::floor(extent.half_h), std::floor(extent.half_h))};
}

void whole_layer(MultiPolygon& m, const tower::airport::Half& e) {
  for (Polygon& p : m)
    for (Ring& r : p)
      for (Point& q : r) q = whole(q, e);
}

float line_length(const std::vector<Point>& pts) {
  float sum = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) sum += length(pts[i] - pts[i - 1]);
  return sum;
}

// Order and exact equality count: the two must be neighbours with p first, so a line running from
// q to p does not match.
bool holds_pair(const std::vector<Point>& pts, Point p, Point q) {
  for (std::size_t i = 1; i < pts.size(); ++i) {
    if (pts[i - 1] == p && pts[i] == q) return true;
  }
  return false;
}

// Splits line `i` in two at its middle point (adding one on a straight line).
void split(std::vector<Taxiway>& lines, std::size_t i) {
  Taxiway& t = lines[i];
  // A two-point line has no inner point to cut at, so it gets a rounded midpoint: {0, 0} to {101,
  // 0} gains {51, 0}.
  if (t.pts.size() == 2) {
    const Point m = (t.pts[0] + t.pts[1]) * 0.5f;
    t.pts.insert(t.pts.begin() + 1, Point{std::round(m.x), std::round(m.y)});
  }
  // Both halves keep the point at mid, so the line stays joined. With 29 points mid is 14, and
  // each half gets 15.
  const std::size_t mid = t.pts.size() / 2;
  Taxiway second{t.ref, std::vector<Point>(t.pts.begin() + static_cast<std::ptrdiff_t>(mid), t.pts.end())};
  t.pts.resize(mid + 1);
  // Inserting can move the vector's elements and leave t dangling, so second is built and t
  // shortened before it.
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(second));
}

struct Box {
  float x0, y0, x1, y1;
};

Box bounds(const Polygon& p) {
  // The box starts inside out, so a polygon without points yields one that overlap rejects at
  // once.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Ring& r : p)
    for (Point q : r) b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
  return b;
}

// Whether two polygons of one layer cover a common spot: the layer is
// filled even-odd, so an overlap would show as a hole.
bool overlap(const Polygon& a, const Polygon& b) {
  const Box ba = bounds(a), bb = bounds(b);
  const float x0 = std::max(ba.x0, bb.x0), x1 = std::min(ba.x1, bb.x1);
  const float y0 = std::max(ba.y0, bb.y0), y1 = std::min(ba.y1, bb.y1);
  if (x0 >= x1 || y0 >= y1) return false;
  const MultiPolygon ma{a}, mb{b};
  // About 60 samples a side at most, and never closer than 2: a common box of 600 by 90 gives a
  // step of 10.
  const float step = std::max({(x1 - x0) / 60, (y1 - y0) / 60, 2.0f});
  for (float y = y0 + step / 2; y < y1; y += step) {
    for (float x = x0 + step / 2; x < x1; x += step) {
      if (tower::airport::in_water(ma, x, y) && tower::airport::in_water(mb, x, y)) return true;
    }
  }
  return false;
}

}  // namespace

void finish(Site& site) {
  Data& d = site.d;
  const auto& e = d.extent;
  for (MultiPolygon* m : {&d.water, &d.aerodrome, &d.aprons, &d.terminals, &d.hangars}) whole_layer(*m, e);
  for (Taxiway& t : d.taxiways) {
    for (Point& p : t.pts) p = whole(p, e);
    // Rounding and clamping can make neighbouring points equal; unique drops such repeats but
    // keeps a later return to the same spot.
    t.pts.erase(std::unique(t.pts.begin(), t.pts.end()), t.pts.end());
  }
  for (Point& p : d.towers) p = whole(p, e);
  for (Point& p : d.helipads) p = whole(p, e);
  for (Runway& r : d.runways) {
    r.a = whole(r.a, e);
    r.b = whole(r.b, e);
  }
  // Long polylines first become pieces of at most 28 points.
  for (std::size_t i = 0; i < d.taxiways.size(); ++i) {
    while (d.taxiways[i].pts.size() > 28) split(d.taxiways, i);
  }
  const auto bush = d.game.taxi_opt;
  while (d.taxiways.size() < site.taxiway_target) {
    std::size_t longest = d.taxiways.size();
    float best = 0;
    for (std::size_t i = 0; i < d.taxiways.size(); ++i) {
      const auto& pts = d.taxiways[i].pts;
      // A two-point strip is not halved, as its pair would then be gone. Longer lines need no such
      // guard: the cut point belongs to both halves, so a neighbouring pair survives in one of
      // them.
      if (pts.size() == 2 && bush && holds_pair(pts, bush->p, bush->q)) continue;
      const float len = line_length(pts);
      if (len > best) best = len, longest = i;
    }
    // longest still holds the size when no line of positive length may be cut. Stopping here
    // leaves the count short, which check reports.
    if (longest == d.taxiways.size()) break;
    split(d.taxiways, longest);
  }
}

std::vector<std::string> check(const Site& site, const std::vector<std::uint16_t>& heights) {
  std::vector<std::string> problems;
  const Data& d = site.d;
  auto say = [&](std::string s) { problems.push_back(d.icao + ": " + s); };
  if (d.taxiways.size() != site.taxiway_target)
    say(std::to_string(d.taxiways.size()) + " taxiways instead of " + std::to_string(site.taxiway_target));
  if (d.helipads.size() != site.helipad_target)
    say(std::to_string(d.helipads.size()) + " helipads instead of " + std::to_string(site.helipad_target));
  if (d.towers.size() != site.tower_target)
    say(std::to_string(d.towers.size()) + " towers instead of " + std::to_string(site.tower_target));
  const std::pair<const char*, const MultiPolygon*> layers[] = {{"water", &d.water},
                                                                {"aerodrome", &d.aerodrome},
                                                                {"aprons", &d.aprons},
                                                                {"terminals", &d.terminals},
                                                                {"hangars", &d.hangars}};
  for (const auto& [name, layer] : layers) {
    for (std::size_t i = 0; i < layer->size(); ++i) {
      for (std::size_t j = i + 1; j < layer->size(); ++j) {
        if (overlap((*layer)[i], (*layer)[j])) {
          say(std::string(name) + " " + std::to_string(i) + " and " + std::to_string(j) + " overlap");
        }
      }
    }
  }
  for (const Taxiway& t : d.taxiways) {
    if (t.pts.size() < 2 || t.pts.size() > 28) say("a taxiway of " + std::to_string(t.pts.size()) + " points");
  }
  for (const Runway& r : d.runways) {
    const float ratio = length(r.b - r.a) / (r.len_ft * kFeet);
    if (ratio < 0.937f || ratio > 1.057f) say("runway " + r.le + " is " + std::to_string(ratio) + " of its length");
  }
  if (const auto& bush = d.game.taxi_opt) {
    bool found = false;
    for (const Taxiway& t : d.taxiways) found = found || holds_pair(t.pts, bush->p, bush->q);
    if (!found) say("no taxiway holds the bush strip");
  }
  if (const auto& lane = d.game.lane) {
    // u runs along the lane and v across it, so the loops test the four corners and the middles of
    // the two sides along the heading. Each dry spot adds its own message.
    const Point u = heading(lane->hdg), v = heading(lane->hdg + 90);
    for (float s : {-0.5f, 0.0f, 0.5f}) {
      for (float t : {-0.5f, 0.5f}) {
        const Point p = lane->c + u * (s * lane->len) + v * (t * lane->wid);
        if (!tower::airport::in_water(d.water, p.x, p.y)) say("the lane leaves the water");
      }
    }
  }
  for (const auto& stack : d.game.stacks) {
    if (std::abs(stack.c.x) > d.frame.half_w || std::abs(stack.c.y) > d.frame.half_h) say("a stack outside the frame");
  }
  if (!heights.empty()) {
    const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    // Heights are unsigned, so a highest value of 0 proves a flat site flat throughout. Otherwise
    // both extremes must be met exactly; Ajaccio, for instance, needs 0 and 7207.
    if (site.terrain.flat ? (*hi != 0) : (*lo != site.terrain.lowest_dm || *hi != site.terrain.highest_dm)) {
      say("terrain from " + std::to_string(*lo) + " to " + std::to_string(*hi));
    }
  }
  return problems;
}

}  // namespace author
