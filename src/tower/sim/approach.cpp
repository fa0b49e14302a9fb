// Landing clearance: a turn-straight-turn path (or a smooth curve) from the
// aircraft to a fix on the extended centre line, then the threshold and the
// touchdown point; and where a landing aircraft comes to rest.
#include <algorithm>
#include <cmath>

#include "tower/sim/model.h"

namespace tower::sim {

namespace {

float mod_two_pi(float a) {
  // fmod keeps the sign of its input, so a quarter turn back, -pi/2, is lifted to 3 pi/2. Turn
  // angles are thus measured in one direction only.
  float r = std::fmod(a, 2 * kPi);
  if (r < 0) r += 2 * kPi;
  return r;
}

bool outside_play_box(Point p, airport::Half frame) {
  return std::fabs(p.x) > frame.half_w + 200 || std::fabs(p.y) > frame.half_h + 200;
}

// 8% of the length up to 150 m: 120 m on a 1500 m runway, and the cap from 1875 m on.
float touchdown_offset(float length_m) { return minf(0.08f * length_m, 150); }

// How far from `from` along `u` to the edge of the frame shrunk by 150 m; 0
// when `from` lies outside it.
float run_in(Point from, Point u, airport::Half frame) {
  const float ex = frame.half_w - 150, ey = frame.half_h - 150;
  if (!inside_box(from, ex, ey)) return 0;
  return distance_to_box_edge(from, u, ex, ey);
}

// Left means counter-clockwise, with the heading angle growing along the turn.
struct PathKind {
  bool left_first;
  bool left_second;
};

}  // namespace

std::vector<Point> bezier_points(Point p0, Point p1, Point p2, Point p3) {
  std::vector<Point> out;
  out.reserve(49);
  // Both ends are included, which makes 49 points for 48 intervals.
  for (int i = 0; i <= 48; ++i) {
    const float t = static_cast<float>(i) / 48, s = 1 - t;
    out.push_back(p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t));
  }
  return out;
}

// Returns a score and the points from start to a fix x metres before the threshold, arriving there
// along dir. Of the four turn combinations the shortest that stays in the play box wins. There is
// no result when the fix lies outside the box or no combination stays inside.
std::optional<std::pair<float, std::vector<Point>>> approach_path(Point threshold, Point dir, airport::Half frame,
                                                                  Point start, float heading, float radius, float x) {
  const Point fix = threshold - dir * x;
  if (outside_play_box(fix, frame)) return std::nullopt;
  const float r = radius, t0 = heading, tf = std::atan2(dir.y, dir.x);
  // Centres of the turning circles, one radius to the left and right of the heading, at the start
  // and at the fix.
  const Point c0l = start + Point{-std::sin(t0), std::cos(t0)} * r;
  const Point c0r = start + Point{std::sin(t0), -std::cos(t0)} * r;
  const Point c1l = fix + Point{-std::sin(tf), std::cos(tf)} * r;
  const Point c1r = fix + Point{std::sin(tf), -std::cos(tf)} * r;
  constexpr PathKind kinds[] = {{true, true}, {false, false}, {true, false}, {false, true}};
  std::optional<std::vector<Point>> best;
  float best_len = kInfinite;
  for (const PathKind kind : kinds) {
    const Point c0 = kind.left_first ? c0l : c0r;
    const Point c1 = kind.left_second ? c1l : c1r;
    const float dd = distance(c0, c1);
    const float phi = angle_of(c1 - c0);
    float psi, s, a1, a2;
    // Two turns the same way are joined by a straight parallel to the line between the centres and
    // just as long.
    if (kind.left_first == kind.left_second) {
      s = dd;
      psi = phi;
      a1 = kind.left_first ? mod_two_pi(psi - t0) : mod_two_pi(t0 - psi);
      a2 = kind.left_first ? mod_two_pi(tf - psi) : mod_two_pi(psi - tf);
    } else {
      // Opposite turns are joined by a straight that crosses between the circles, which exists
      // only when the centres are at least 2r apart. With r 300 and centres 1000 apart, the
      // straight is the root of 1000² - 600², or 800.
      if (2 * r > dd) continue;
      psi = kind.left_first ? phi + std::asin(2 * r / dd) : phi - std::asin(2 * r / dd);
      s = std::sqrt(maxf(dd * dd - 4 * r * r, 0));
      a1 = kind.left_first ? mod_two_pi(psi - t0) : mod_two_pi(t0 - psi);
      a2 = kind.left_first ? mod_two_pi(psi - tf) : mod_two_pi(tf - psi);
    }
    const float len = (a1 + a2) * r + s;
    // Longer candidates are dropped before any points are made. best_len is set only after the box
    // check below, so a path that leaves the box cannot shut out a longer one that stays inside.
    if (!(len < best_len)) continue;
    std::vector<Point> pts{start};
    // Arc pieces are at most 60 m long, with at least one piece: a 150 m arc becomes three of 50
    // m.
    const int c1n = std::max(static_cast<int>(std::ceil(r * a1 / 60)), 1);
    for (int j = 1; j <= c1n; ++j) {
      const float step = static_cast<float>(j) * a1 / static_cast<float>(c1n);
      if (kind.left_first) {
        const float a = t0 + step;
        pts.push_back(c0l + Point{std::sin(a), -std::cos(a)} * r);
      } else {
        const float a = t0 - step;
        pts.push_back(c0r + Point{-std::sin(a), std::cos(a)} * r);
      }
    }
    // The straight starts at the last arc point, so the chain has no break there.
    const Point q = pts.back();
    const int c2n = std::max(static_cast<int>(std::ceil(s / 80)), 1);
    for (int j = 1; j <= c2n; ++j)
      pts.push_back(q + Point{std::cos(psi), std::sin(psi)} * (static_cast<float>(j) * s / static_cast<float>(c2n)));
    const int c3n = std::max(static_cast<int>(std::ceil(r * a2 / 60)), 1);
    for (int j = 1; j <= c3n; ++j) {
      const float step = static_cast<float>(j) * a2 / static_cast<float>(c3n);
      if (kind.left_second) {
        const float a = psi + step;
        pts.push_back(c1l + Point{std::sin(a), -std::cos(a)} * r);
      } else {
        const float a = psi - step;
        pts.push_back(c1r + Point{-std::sin(a), std::cos(a)} * r);
      }
    }
    bool inside = true;
    for (Point p : pts) inside = inside && !outside_play_box(p, frame);
    if (!inside) continue;
    best = std::move(pts);
    best_len = len;
  }
  if (!best) return std::nullopt;
  float score = 0;
  for (std::size_t i = 1; i < best->size(); ++i) score += distance((*best)[i - 1], (*best)[i]);
  // The final counts at 95% of its length, so a fix 100 m farther out adds 95 to the score and
  // wins if it shortens the turns by more than that.
  return std::pair{score + 0.95f * x, std::move(*best)};
}

// Tries eight fix distances from m inwards and keeps the lowest score; if none gives a path, a
// smooth curve to the farthest fix is used. The simulation is not changed, which lets the demo
// pilot call this for trial paths.
std::optional<Flying> Sim::approach_for(const Aircraft& a, std::uint64_t half) const {
  const RunwayHalf& h = halves[half];
  const airport::Half frame = airport->data.frame;
  const Point t = h.threshold, d = h.dir;
  const float len = h.length_m;
  const float l = run_in(t, -d, frame);
  // One and a half runway lengths within limits, plus 250 m, but no more than the room before the
  // frame edge allows. With len 2000, half_w 6000 and l 5000, 3000 is clamped to 2400 and m
  // becomes 2650.
  const float m = minf(clampf(1.5f * len, 600, 0.4f * frame.half_w) + 250, maxf(l - 600, minf(l, 400)));
  // The radius at which 0.85 of base speed turns 0.6 radians per second.
  const float radius = 0.85f * base_speed / 0.6f;
  std::optional<std::pair<float, std::vector<Point>>> best;
  for (int k = 0; k <= 7; ++k) {
    // Seven equal steps lead from m down to 400: an m of 2650 moves in by about 321 m each time.
    // When m is 400 or less, all eight tries use the same fix.
    const float x = m - static_cast<float>(k) * maxf(m - 400, 0) / 7;
    auto path = approach_path(t, d, frame, a.pos, a.heading, radius, x);
    if (path && (!best || total_less(path->first, best->first))) best = std::move(path);
  }
  Flying f;
  if (best) {
    f.points = std::move(best->second);
  } else {
    const Point fix = t - d * m;
    // The handles of the curve lie along the present heading and the runway direction, so it
    // leaves and arrives without a kink. Each is cut to the room left in the shrunk frame.
    const float reach = clampf(0.45f * distance(fix, a.pos), 200, 2200);
    const float lp = run_in(a.pos, from_angle(a.heading), frame);
    const float la = run_in(fix, -d, frame);
    f.points = bezier_points(a.pos, a.pos + from_angle(a.heading) * minf(reach, lp), fix - d * minf(reach, la), fix);
  }
  f.points.push_back(t);
  f.points.push_back(t + d * touchdown_offset(len));
  f.cum.reserve(f.points.size());
  // cum runs parallel to points: cum[i] is the distance flown on reaching point i.
  f.cum.push_back(0);
  for (std::size_t i = 1; i < f.points.size(); ++i)
    f.cum.push_back(f.cum.back() + distance(f.points[i - 1], f.points[i]));
  f.half = half;
  f.flown = 0;
  // At least three seconds at 0.85 of base speed; takeoff_blocker uses this length to tell when
  // the aircraft is on short final.
  f.final_len = maxf(m - 250, 3 * 0.85f * base_speed);
  return f;
}

bool Sim::clear_to_land(std::uint32_t id, std::uint64_t half) {
  if (!can_land_on(id, half)) return false;
  Aircraft* a = find(id);
  if (!a) return false;
  // The path is built before the state is replaced, because it starts from the present position
  // and heading. A refusal leaves the aircraft unchanged.
  auto f = approach_for(*a, half);
  if (!f) return false;
  a->state = std::move(*f);
  flashes.push_back(ApproachFlash{half, clock, clock + kApproachFlashSeconds});
  return true;
}

// Metres from the threshold. On a paved 3000 m runway with 6000 ft needed, touchdown at 150 plus
// about 1737 m gives 1887. The result stays 30 m short of the far end.
float Sim::stop_distance(AircraftKind kind, std::uint64_t half) const {
  const RunwayHalf& h = halves[half];
  const float len = h.length_m, td = touchdown_offset(len);
  if (!is_paved(h.runway)) return maxf(td + 80, minf(0.6f * len, 320));
  const float need = runway_fit(kind, half).needed_ft * 0.3048f * 0.95f;
  return minf(maxf(td + need, td + 60), len - 30);
}

float Sim::stop_distance_with_exit(AircraftKind kind, std::uint64_t half) const {
  const RunwayHalf& h = halves[half];
  // The fast exit lies at 35% of the length, held between 700 and 1300 m, but not past 60%: 1050 m
  // on a 3000 m runway, 600 m on a 1000 m one.
  const float e = minf(0.6f * h.length_m, clampf(0.35f * h.length_m, 700, 1300));
  const float plain = stop_distance(kind, half);
  if (fast_exit[h.runway] && is_paved(h.runway) && plain > e) return e;
  return plain;
}

bool Sim::fast_exit_shortens(AircraftKind kind, std::uint64_t half) const {
  const RunwayHalf& h = halves[half];
  // The same formula stands in stop_distance_with_exit and in exit_point of build.cpp; a change
  // must be made in all three, or the places drift apart.
  const float e = minf(0.6f * h.length_m, clampf(0.35f * h.length_m, 700, 1300));
  return fast_exit[h.runway] && is_paved(h.runway) && stop_distance(kind, half) > e;
}

}  // namespace tower::sim
