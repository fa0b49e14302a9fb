// The step's handlers for the states that move along a runway: the roll-out
// with the visible consequences of its grade, the turn off the runway, and
// the takeoff roll from line-up to the end of its protected zone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tower/sim/model.h"
#include "tower/sim/step_parts.h"

namespace tower::sim {

// Moves an aircraft along a runway half one step at a time. Each handler copies its state out of
// the variant, advances distance or elapsed time by `dt`, sets the pose, and stores a fresh state;
// the copy matters because assigning `a.state` replaces what was read. A roll-out ends in `Vanish`
// or `TaxiOff`, a takeoff roll in `ClimbOut`. On the way they write shared state in `Sim`: a
// runway closure, score and combo, and wakes. The integral in `time_to_clear` feeds the fast-exit
// label, not the motion.
float time_to_clear(float base_speed, float from, float to, float end_speed) {
  const float vs = 0.85f * base_speed;
  const float step = maxf(to - from, 0) / 400;
  float sum = 0;
  for (int i = 0; i < 400; ++i) {
    // Samples the middle of each slice. The fraction is taken of `to`, not of `to - from`, to
    // match how `rollout` measures progress from the threshold: from 150 to 1350 the step is 3 and
    // the first sample sits at 151.5 / 1350.
    const float x = clampf((from + (static_cast<float>(i) + 0.5f) * step) / maxf(to, 1), 0, 1);
    const float v = std::sqrt(1 - x) * (vs - end_speed) + end_speed;
    sum += step / v;
  }
  return sum;
}

Point Sim::turnoff_side(std::uint64_t half, Point at) const {
  const Point d = halves[half].dir;
  const Point left = left_normal(d), right = right_normal(d);
  // An equal score goes to the left side.
  return side_score(half, at, left) > side_score(half, at, right) ? right : left;
}

namespace step_parts {

namespace {

void fast_exit_label(Sim& sim, Aircraft& a, const Rollout& roll) {
  const float lm = sim.halves[roll.half].length_m;
  // The compared roll starts 8 % along the half, at most 150 m: 1500 m gives 120, 2500 m gives
  // 150.
  const float td = minf(0.08f * lm, 150);
  const float u = sim.base_speed;
  const float tn = time_to_clear(u, td, sim.stop_distance(a.kind, roll.half), 16);
  // The end speed is the 0.35 share that `rollout` keeps for a fast exit, so the label's time
  // follows the same speed curve.
  const float tf = time_to_clear(u, td, roll.stop, 0.35f * 0.85f * u);
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.0f", static_cast<double>(maxf(tn - tf, 0)));
  a.label = AircraftLabel{"FAST EXIT", "runway free " + std::string(seconds) + " s sooner", kStyleGood, sim.clock};
}

// The climb-out turns 0.6 rad off the runway heading, toward the side with
// more room before the frame's edge.
Point climb_out_direction(const Sim& sim, Point pos, Point d) {
  const float a = angle_of(d);
  const airport::Half frame = sim.data().frame;
  const float ex = frame.half_w - 150, ey = frame.half_h - 150;
  // Outside the box the edge distances no longer compare the room ahead, so the turn is fixed at
  // +0.6.
  if (!inside_box(pos, ex, ey)) return from_angle(a + 0.6f);
  const float plus = distance_to_box_edge(pos, from_angle(a + 0.6f), ex, ey);
  const float minus = distance_to_box_edge(pos, from_angle(a - 0.6f), ex, ey);
  return from_angle(plus >= minus ? a + 0.6f : a - 0.6f);
}

// The multiplier gains one for every three in the combo, up to 5, and is read before this takeoff
// raises the combo. Halving comes last, in integers: with a combo of 7 and a base of 100, m is 3
// and the score gains 150.
void score_takeoff(Sim& sim, Aircraft& a) {
  const std::uint32_t m = std::min(sim.combo / 3, 4u) + 1;
  const std::uint32_t base = info(a.kind).points;
  const std::uint32_t points = m * base / 2;
  sim.score += static_cast<float>(points);
  std::string line2 = "+" + std::to_string(points) + " \u00b7 " + std::to_string(base) + " \u00d7 50 %";
  if (sim.combo >= 3) line2 += " \u00d7 " + std::to_string(m);
  sim.combo += 1;
  sim.departed += 1;
  a.label = AircraftLabel{"TAKEOFF", std::move(line2), kStyleOrdinary, sim.clock};
}

}  // namespace

void rollout(Sim& sim, std::size_t index, float dt) {
  Aircraft& a = sim.aircraft[index];
  const Rollout s = std::get<Rollout>(a.state);
  const RunwayHalf& h = sim.halves[s.half];
  const float v = 0.85f * sim.base_speed;
  const float f = clampf(s.dist / maxf(s.stop, 1), 0, 1);
  float speed;
  // Each law gives speed from the fraction rolled, not from the stored speed. The floors of 6 and
  // 30 and the end speeds of 16 and 0.35 v keep it above zero, so the aircraft does reach `stop`.
  if (s.grade == LandingGrade::Excursion)
    speed = maxf((1 - f) * v, 6);
  else if (s.grade == LandingGrade::Overrun)
    speed = maxf((1 - 0.5f * f) * v, 30);
  else if (s.takes_fast_exit)
    speed = std::sqrt(1 - f) * 0.65f * v + 0.35f * v;
  else
    speed = std::sqrt(1 - f) * (v - 16) + 16;
  const float d = minf(s.dist + speed * dt, s.stop);
  float x = 0, offset = 0;
  if (s.grade == LandingGrade::Excursion) {
    // Straight for the first 55 % of the roll, then curving off to the left: at 77.5 % x is 0.5
    // and the offset 26.25, at the end 105.
    x = maxf(d / s.stop - 0.55f, 0) / 0.45f;
    offset = 105 * x * x;
  }
  // Once set, the flag is carried from step to step.
  const bool leaving = s.leaving || (s.grade == LandingGrade::Overrun && d > h.length_m);
  const float e = s.elapsed + dt;
  a.pos = h.threshold + h.dir * d + left_normal(h.dir) * offset;
  a.heading = angle_of(h.dir);
  a.altitude = s.grade == LandingGrade::Hard && e < 0.6f ? 5 * std::sin(kPi * e / 0.6f) : 0;
  a.crab = s.grade == LandingGrade::Crab        ? 0.38f * maxf(1 - e / 1.2f, 0)
           : s.grade == LandingGrade::Excursion ? 0.5f * x
                                                : 0;
  if (!(d >= s.stop - 0.5f)) {
    a.state = Rollout{s.half, d, speed, s.stop, e, s.grade, leaving, s.takes_fast_exit};
    return;
  }
  const std::uint64_t r = h.runway;
  // The grade is tested before the surface, and the surface before the fast exit, so an excursion
  // closes even an unpaved runway for 5 s.
  if (s.grade == LandingGrade::Excursion) {
    sim.runways[r].closed_until = sim.clock + 5;
    a.state = Vanish{0, 5};
  } else if (s.grade == LandingGrade::Overrun) {
    a.state = Vanish{0, 2.5f};
  } else if (!sim.is_paved(r)) {
    a.state = Vanish{0, 1.6f};
  } else if (s.takes_fast_exit) {
    fast_exit_label(sim, a, s);
    a.state = TaxiOff{0, a.pos, sim.exit_sides[s.half], h.dir, true};
  } else {
    a.state = TaxiOff{0, a.pos, sim.turnoff_side(s.half, a.pos), h.dir, false};
  }
}

void taxi_off(Sim& sim, std::size_t index, float dt) {
  Aircraft& a = sim.aircraft[index];
  const TaxiOff s = std::get<TaxiOff>(a.state);
  const float e = s.elapsed + dt;
  a.crab = 0;
  if (s.fast) {
    const float w = 0.85f * 0.35f * sim.base_speed;
    const float m = minf(e, 2.4f);
    // Distance under a speed that falls linearly from the roll-out's final w over the first 2.4 s,
    // so there is no jump at the handover: after 1.2 s it is 1.2 w - 0.3 w = 0.9 w.
    const float dist = e * w - (w / 2.4f) * 0.5f * m * m;
    const Point u = s.side * 0.5f + s.dir * 0.8660254f;
    a.pos = s.from + u * dist;
    const float b = minf(e / 0.4f, 1);
    a.heading = angle_of(u * b + s.dir * (1 - b));
    a.alpha = 1 - clampf((e - 1) / 0.9f, 0, 1);
  } else {
    const float t = minf(e / 2.2f, 1);
    const float p = t * kPi / 2;
    // A quarter circle of radius 90 with a steady sideways drift of 40 added, ending 90 ahead and
    // 130 to the side. The fade reaches 0 at the same 2.2 s.
    a.pos = s.from + s.dir * (90 * std::sin(p)) + s.side * (40 * t + 90 * (1 - std::cos(p)));
    a.heading = angle_of(s.dir * std::cos(p) + s.side * std::sin(p));
    a.alpha = 1 - clampf(e - 1.2f, 0, 1);
  }
  a.state = TaxiOff{e, s.from, s.side, s.dir, s.fast};
}

void takeoff_roll(Sim& sim, std::size_t index, float dt) {
  Aircraft& a = sim.aircraft[index];
  const TakeoffRoll s = std::get<TakeoffRoll>(a.state);
  const RunwayHalf& h = sim.halves[s.half];
  const float e = s.elapsed + dt;
  if (e < 2) {
    // Eases in and out over the two seconds of line-up, so movement starts and stops gently.
    const float x = e / 2, k = (3 - 2 * x) * x * x;
    const Point target = h.threshold + h.dir * 40;
    const Point u = (target - s.start) / maxf(distance(s.start, target), 0.000001f);
    a.pos = s.start + (target - s.start) * k;
    a.heading = angle_of(h.dir * k + u * (1 - k));
    // The distance is stored as 40, the line-up point, which is where the roll continues from.
    a.state = TakeoffRoll{s.half, s.start, e, 40, s.liftoff, s.end};
    return;
  }
  const float u = sim.base_speed, vr = 0.85f * u;
  float d;
  if (s.liftoff > s.dist) {
    // Speed grows with the square root of progress: a quarter of the way from 40 to liftoff gives
    // half of `vr`. Without the floor of 12 the aircraft would stay at 40, where the root is 0.
    d = s.dist + maxf(std::sqrt(maxf(s.dist - 40, 0) / maxf(s.liftoff - 40, 1)) * vr, 12) * dt;
    // Scored in the one step that crosses liftoff; from the next step on the other branch runs.
    if (d >= s.liftoff) score_takeoff(sim, a);
  } else {
    d = s.dist + (minf((s.dist - s.liftoff) / 500, 1) * (u - vr) + vr) * dt;
  }
  a.pos = h.threshold + h.dir * d;
  a.heading = angle_of(h.dir);
  a.altitude = clampf((d - s.liftoff) / 900, 0, 1) * 12;
  if (!(d >= s.end)) {
    a.state = TakeoffRoll{s.half, s.start, e, d, s.liftoff, s.end};
    return;
  }
  const WakeLaid wake = wake_laid(a.kind);
  if (wake.wake_class > 0) {
    // The wake is filed under the runway's other half, and the break keeps it to one entry.
    for (std::uint64_t o = 0; o < sim.halves.size(); ++o) {
      if (o != s.half && sim.halves[o].runway == h.runway) {
        sim.wakes.push_back(Wake{o, sim.clock, sim.clock + wake.seconds, wake.wake_class});
        break;
      }
    }
  }
  a.state = ClimbOut{climb_out_direction(sim, a.pos, h.dir), 0};
}

}  // namespace step_parts

}  // namespace tower::sim
