// Building a run: runways with their halves and crossings, the strip and the
// water lane, helipads, the exit side of every half, the random streams and
// the starting wind.
#include <algorithm>
#include <cmath>

#include "tower/sim/model.h"
#include "tower/sim/random.h"

namespace tower::sim {

namespace {

// Mixed into the seed in create to give each stream its own start. A changed tag changes what a
// given seed produces.
constexpr std::uint64_t kHeliTag = 0x48454c49;   // HELI
constexpr std::uint64_t kDeptTag = 0x44455054;   // DEPT
constexpr std::uint64_t kEventTag = 0x45564e54;  // EVNT
constexpr std::uint64_t kPlusTag = 0x4e472b2b;   // NG++

// Adds exactly two halves per runway, so runway r owns halves 2r and 2r + 1; pair_exit_sides
// depends on this. The floor under the length avoids a division by zero when both ends coincide.
void add_runway(Sim& sim, Point a, Point b, std::uint8_t surface, const std::string& le, const std::string& he,
                std::optional<float> len_ft) {
  const std::uint64_t index = sim.runways.size();
  sim.runways.push_back(RunwayState{{}, a, b, 0, surface});
  const float len = distance(a, b);
  const float ft = len_ft ? *len_ft : len / 0.3048f;
  sim.halves.push_back(RunwayHalf{le, index, a, (b - a) / maxf(len, 0.000001f), len, ft});
  sim.halves.push_back(RunwayHalf{he, index, b, (a - b) / maxf(len, 0.000001f), len, ft});
}

// Runway i lists runway j when each one's ends fall on different sides of
// the other's line (a cross product of exactly 0 counts as negative).
void add_crossings(Sim& sim, std::size_t count) {
  // Covers the first count runways only. Each ordered pair is visited, so a crossing is entered in
  // both runways' lists, and zone_conflict can look at just one of them.
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t j = 0; j < count; ++j) {
      if (i == j) continue;
      const Point ai = sim.runways[i].a, bi = sim.runways[i].b;
      const Point aj = sim.runways[j].a, bj = sim.runways[j].b;
      const Point ri = bi - ai, rj = bj - aj;
      const bool j_splits = (cross(ri, aj - ai) > 0) != (cross(ri, bj - ai) > 0);
      const bool i_splits = (cross(rj, ai - aj) > 0) != (cross(rj, bi - aj) > 0);
      if (!j_splits || !i_splits) continue;
      const float denom = cross(ri, rj);
      Point p = ai;
      // Where the two lines meet, as a fraction along runway i. For nearly parallel runways the
      // divisor is too small, and the first end of i stands in.
      if (std::fabs(denom) >= 0.000001f) p = ai + ri * (cross(aj - ai, rj) / denom);
      sim.runways[i].crossings.push_back(Crossing{j, p});
    }
  }
}

std::vector<Point> helipad_candidates(const airport::Data& data, std::span<const RunwayState> runways) {
  std::vector<Point> out;
  for (Point p : data.helipads) {
    // Pads must lie more than 400 m inside the frame's sides and 300 m inside its top and bottom.
    if (data.frame.half_w - 400 > std::fabs(p.x) && data.frame.half_h - 300 > std::fabs(p.y) &&
        far_from_runways(p, runways))
      out.push_back(p);
  }
  return out;
}

// Up to three pads, each more than 500 m from those picked before: first the
// candidate nearest the centre, then each time the one farthest from its
// nearest picked pad (the later candidate on equal scores).
std::vector<Point> pick_helipads(std::span<const Point> candidates) {
  std::vector<Point> picked;
  while (picked.size() < 3) {
    std::optional<Point> best;
    float best_score = 0;
    for (Point c : candidates) {
      float nearest = kInfinite;
      for (Point p : picked) nearest = minf(nearest, distance(c, p));
      // Also keeps out the pads already picked, whose distance to themselves is 0.
      if (!picked.empty() && !(nearest > 500)) continue;
      // The first pick has no neighbours to measure from, so the negated distance from the centre
      // makes the nearest candidate score highest.
      const float score = picked.empty() ? -length(c) : nearest;
      if (!best || score >= best_score) {
        best = c;
        best_score = score;
      }
    }
    if (!best) break;
    picked.push_back(*best);
  }
  return picked;
}

// A half's exit point: where an aircraft that rolls out normally leaves it.
Point exit_point(const RunwayHalf& h) {
  const float o = minf(0.6f * h.length_m, clampf(0.35f * h.length_m, 700, 1300));
  return h.threshold + h.dir * o;
}

// Makes the two halves of a paved runway leave it on opposite sides. If both normals point the
// same way, one is flipped: p keeps the first half's side, q the second's. A choice counts only if
// both its exits are wholly dry; if both do, the lower side score wins, with p on a tie. If
// neither does, the sides stay as they were.
void pair_exit_sides(Sim& sim) {
  for (std::uint64_t r = 0; r < sim.runways.size(); ++r) {
    if (!sim.is_paved(r)) continue;
    const std::uint64_t i = 2 * r, j = 2 * r + 1;
    const Point ni = sim.exit_sides[i], nj = sim.exit_sides[j];
    if (dot(ni, nj) < 0) continue;
    const bool p_dry = sim.exit_wetness(i, ni) == 0 && sim.exit_wetness(j, -nj) == 0;
    const bool q_dry = sim.exit_wetness(i, -ni) == 0 && sim.exit_wetness(j, nj) == 0;
    const Point xi = exit_point(sim.halves[i]), xj = exit_point(sim.halves[j]);
    bool take_p = false, take_q = false;
    if (p_dry && !q_dry) {
      take_p = true;
    } else if (p_dry && q_dry) {
      const float p_sum = sim.side_score(i, xi, ni) + sim.side_score(j, xj, -nj);
      const float q_sum = sim.side_score(i, xi, -ni) + sim.side_score(j, xj, nj);
      take_p = !(q_sum < p_sum);
      take_q = !take_p;
    } else if (q_dry) {
      take_q = true;
    }
    if (take_p) sim.exit_sides[j] = -nj;
    if (take_q) sim.exit_sides[i] = -ni;
  }
}

// At Gibraltar the exits point away from the bay: 09 to the north, 27 to the
// south, where that side is dry.
void gibraltar_exits(Sim& sim) {
  auto apply = [&](std::string_view name, bool north) {
    const auto h = sim.half_named(name);
    if (!h) return;
    const Point d = sim.halves[*h].dir;
    // Picks whichever normal has a positive y, so north does not depend on which way the half
    // points.
    const Point n_north = d.x > 0 ? Point{-d.y, d.x} : Point{d.y, -d.x};
    const Point n = north ? n_north : -n_north;
    if (sim.exit_wetness(*h, n) == 0) sim.exit_sides[*h] = n;
  };
  apply("09", true);
  apply("27", false);
}

}  // namespace

bool far_from_runways(Point p, std::span<const RunwayState> runways) {
  for (const auto& r : runways) {
    // Only paved runways keep pads away; the strip and the water lane are ignored.
    if (r.surface != kPaved) continue;
    if (!(extended_segment_distance(p, r.a, r.b, 250) > 240)) return false;
  }
  return true;
}

// kNoEvent doubles as the answer for an unknown code, so callers must test for it before using the
// result as an index.
std::uint8_t airport_index(std::string_view code) {
  if (code.size() != 4) return kNoEvent;
  for (std::size_t i = 0; i < EVENTS.size(); ++i) {
    if (EVENTS[i].airport == code) return static_cast<std::uint8_t>(i);
  }
  return kNoEvent;
}

// The order matters: runways come before crossings and helipads, and the exit sides need all
// halves in place. The same airport and seed give the same run at the start.
Sim Sim::create(airport::Shared airport, std::uint64_t seed) {
  Sim sim;
  sim.airport = std::move(airport);
  const airport::Data& data = sim.airport->data;
  for (const auto& r : data.runways) add_runway(sim, r.a, r.b, kPaved, r.le, r.he, r.len_ft);
  // Done before the strip and the lane are added, so neither takes part in crossings.
  add_crossings(sim, data.runways.size());
  if (const auto& strip = data.game.taxi_opt) add_runway(sim, strip->p, strip->q, kStrip, "TAXIWAY", "TAXIWAY", {});
  if (const auto& lane = data.game.lane) {
    const float h = lane->hdg * kDegToRad;
    // Heading 90 gives sine 1 and cosine 0, so it points along +x. The lane reaches half its
    // length to each side of its centre.
    const Point along = Point{std::sin(h), std::cos(h)} * (lane->len / 2);
    add_runway(sim, lane->c - along, lane->c + along, kWater, "WATER", "WATER", {});
  }
  sim.helipads = pick_helipads(helipad_candidates(data, sim.runways));

  sim.cards = CardOffer{};
  sim.run_state = Break{1.5f};
  sim.rng = seed;
  // Separate streams, so drawing more numbers from one does not shift the others.
  sim.rng_heli = seed ^ kHeliTag;
  sim.rng_dept = seed ^ kDeptTag;
  sim.rng_event = seed ^ kEventTag;
  sim.rng_plus = seed ^ kPlusTag;
  // The speed that crosses the full frame width in 30 seconds: 400 m/s for a half width of 6000 m.
  sim.base_speed = 2 * data.frame.half_w / 30;
  // Drawn in two statements to fix which number becomes direction and which speed; swapping them
  // changes the wind for a seed.
  const float r1 = rng::unit(sim.rng);
  const float r2 = rng::unit(sim.rng);
  sim.wind_dir = 360 * r1;
  sim.wind_speed = 4 * r2;
  sim.wind_gust = 0;
  sim.fast_exit.assign(sim.runways.size(), false);
  sim.crosswind_kit.assign(sim.runways.size(), false);
  sim.ils.assign(sim.runways.size(), false);

  sim.exit_sides.reserve(sim.halves.size());
  for (std::uint64_t h = 0; h < sim.halves.size(); ++h) sim.exit_sides.push_back(sim.exit_side(h));
  // Needs the sides of all halves. The Gibraltar rule comes afterwards so that its choice is not
  // flipped again.
  pair_exit_sides(sim);
  if (data.icao == "LXGB") gibraltar_exits(sim);
  return sim;
}

// The share of five points in water along a line leaving the exit point 30 degrees off the roll
// direction: two wet points give 0.4. No water data counts as dry.
float Sim::exit_wetness(std::uint64_t half, Point normal) const {
  const RunwayHalf& h = halves[half];
  const auto& water = airport->data.water;
  if (water.empty()) return 0;
  const Point x = exit_point(h);
  const Point u = normal * 0.5f + h.dir * 0.8660254f;
  int wet = 0;
  for (float k : {60.f, 120.f, 180.f, 240.f, 320.f}) wet += in_water(water, x + u * k) ? 1 : 0;
  return static_cast<float>(wet) / 5;
}

// Lower is better. One wet sample adds 10, while the taxiway part is at most 6, so a taxiway
// cannot make up for water.
float Sim::side_score(std::uint64_t half, Point at, Point normal) const {
  const RunwayHalf& h = halves[half];
  const airport::Data& d = airport->data;
  float water_term = 0;
  if (!d.water.empty()) {
    for (float k : {70.f, 140.f, 220.f}) {
      const Point p = at + normal * k;
      for (Point q : {p - h.dir * 150, p, p + h.dir * 150}) water_term += in_water(d.water, q) ? 10 : 0;
    }
  }
  float taxi_term = 6;
  bool counted = false;
  for (const auto& t : d.taxiways) {
    for (std::size_t i = 1; i < t.pts.size(); ++i) {
      const Point a = t.pts[i - 1], seg = t.pts[i] - a;
      // The nearest point of the taxiway segment, clamped to its ends; the floor covers a segment
      // of zero length.
      const float s = clampf(dot(at - a, seg) / maxf(dot(seg, seg), 0.000001f), 0, 1);
      const Point rel = a + seg * s - at;
      const float across = dot(rel, normal), along = dot(rel, h.dir);
      // Counts only taxiways on this side, 25 to 400 m away and within 500 m along the runway. One
      // 150 m off gives 1.5; with none the term stays 6.
      if (across > 25 && across < 400 && std::fabs(along) < 500) {
        const float term = across / 100;
        if (!counted || term < taxi_term) taxi_term = term;
        counted = true;
      }
    }
  }
  return water_term + taxi_term;
}

Point Sim::exit_side(std::uint64_t half) const {
  const RunwayHalf& h = halves[half];
  const Point left = left_normal(h.dir), right = right_normal(h.dir);
  const float wl = exit_wetness(half, left), wr = exit_wetness(half, right);
  // Wetness decides first and the score only settles a tie; if that is equal too, the exit goes
  // left.
  if (wl != wr) return wl < wr ? left : right;
  const Point x = exit_point(h);
  return side_score(half, x, right) < side_score(half, x, left) ? right : left;
}

// The result points into the aircraft list, so do not keep it across a change to that list.
Aircraft* Sim::find(std::uint32_t id) {
  for (auto& a : aircraft) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

const Aircraft* Sim::find(std::uint32_t id) const {
  for (const auto& a : aircraft) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

std::optional<std::size_t> Sim::index_of(std::uint32_t id) const {
  for (std::size_t i = 0; i < aircraft.size(); ++i) {
    if (aircraft[i].id == id) return i;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> Sim::half_named(std::string_view name) const {
  for (std::uint64_t h = 0; h < halves.size(); ++h) {
    // The first match wins. Both halves of the strip are named TAXIWAY, so that name finds the
    // lower one.
    if (halves[h].name == name) return h;
  }
  return std::nullopt;
}

bool is_airborne(const AircraftState& s) {
  return std::holds_alternative<ToHold>(s) || std::holds_alternative<Holding>(s) ||
         std::holds_alternative<GoAround>(s) || std::holds_alternative<ToPad>(s) || std::holds_alternative<Flying>(s);
}

}  // namespace tower::sim
