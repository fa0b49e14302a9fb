// The step's handlers for the states that use no runway: flying to a stack
// and circling in it, going around, diverting, climbing out, the helicopters
// flying to their pads and parked there, departures waiting, and fading out.
#include <cmath>

#include "tower/sim/model.h"
#include "tower/sim/random.h"
#include "tower/sim/step_parts.h"

namespace tower::sim::step_parts {

namespace {

constexpr float kZone = 120;  // how near a runway's extended centre line counts as over it

bool in_runway_zone(Point p, const RunwayState& r) { return extended_segment_distance(p, r.a, r.b, 250) <= kZone; }

// Whether traffic on `runway` would pass within 150 m of one of the points a
// helicopter is about to cross.
bool crossing_conflict(const Sim& sim, std::uint64_t runway, std::span<const Point> samples) {
  // Each aircraft is reduced to the stretch of runway it will still use, measured from the
  // threshold of its own half. Rollouts already leaving and arrivals more than 1200 m out are
  // ignored.
  for (const auto& a : sim.aircraft) {
    std::optional<std::uint64_t> half;
    if (auto t = std::get_if<TakeoffRoll>(&a.state)) half = t->half;
    if (auto r = std::get_if<Rollout>(&a.state); r && !r->leaving) half = r->half;
    if (auto f = std::get_if<Flying>(&a.state); f && remaining(*f) <= 1200) half = f->half;
    if (!half || sim.halves[*half].runway != runway) continue;
    const RunwayHalf& h = sim.halves[*half];
    const float stop = std::holds_alternative<Flying>(a.state) ? sim.stop_distance_with_exit(a.kind, *half) : 0;
    for (Point s : samples) {
      const float along = dot(s - h.threshold, h.dir);
      if (auto t = std::get_if<TakeoffRoll>(&a.state)) {
        // Two ranges overlap, each with 150 m to spare: a roll at 500 that ends at 1500 blocks the
        // samples from 350 to 1650.
        if (along + 150 >= t->dist && t->end >= along - 150) return true;
      } else if (auto r = std::get_if<Rollout>(&a.state)) {
        if (along + 150 >= r->dist && r->stop >= along - 150) return true;
      } else if (stop + 150 >= along) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

// Turns the shorter way round by at most `limit` radians. From 3.0 toward -3.0 the difference of
// -6 wraps to about 0.28, so a limit of 0.1 gives 3.1. The result itself is not wrapped.
float turn_toward(float heading, float wanted, float limit) {
  return heading + clampf(wrap_pi(wanted - heading), -limit, limit);
}

void to_hold(Sim& sim, std::size_t index, float dt) {
  Aircraft& a = sim.aircraft[index];
  // A copy, since assigning a.state below replaces the object it came from; the other handlers do
  // the same.
  const ToHold s = std::get<ToHold>(a.state);
  const float e = s.elapsed + dt;
  const float u = sim.base_speed;
  const auto [p, h] = hold_position(sim.stack(s.stack), s.phase);
  a.altitude = minf(a.altitude + 8 * dt, 12);
  // Close enough, or after 30 s at the latest, the aircraft snaps onto its slot. At 0.6 rad/s its
  // turning circle has a radius of about 1.7 times the speed, so without the snap it could circle
  // a point it cannot reach.
  if (e > 30 || distance(p, a.pos) < maxf(0.6f * u, 120)) {
    a.pos = p;
    a.heading = h;
    a.state = Holding{s.stack, s.phase};
    return;
  }
  a.heading = turn_toward(a.heading, angle_of(p - a.pos), 0.6f * dt);
  a.pos = a.pos + from_angle(a.heading) * (u * dt);
  a.state = ToHold{s.stack, s.phase, e};
}

// Evens out the spacing in a stack: each aircraft compares the gap to its nearest neighbour ahead
// with the one behind and flies up to 45 % faster or slower. Gaps of 0.3 ahead and 0.1 behind give
// a bias of 0.5 and 1.225 times the speed. Alone, both gaps are 1 and the bias is 0.
void holding(Sim& sim, std::size_t index, float dt) {
  Aircraft& a = sim.aircraft[index];
  const Holding s = std::get<Holding>(a.state);
  float front = 1, back = 1;
  for (const auto& other : sim.aircraft) {
    auto o = std::get_if<Holding>(&other.state);
    if (!o || o->stack != s.stack || other.id == a.id) continue;
    float g = wrap_unit(o->phase - s.phase);
    // Two aircraft at the same phase would otherwise both see the same gap and never part. The one
    // with the lower id counts as just ahead, so it speeds up while the other slows down.
    if (g < 0.0001f) g = other.id < a.id ? 0.0001f : 0.9999f;
    front = minf(front, g);
    back = minf(back, 1 - g);
  }
  const float bias = clampf((front - back) / maxf(front + back, 0.001f), -1, 1);
  const airport::Stack& st = sim.stack(s.stack);
  // Divides the metres flown by the length of the loop, two straights and two half circles, to get
  // a share of a lap. The phase is not wrapped here and grows past 1, so compare phases through
  // wrap_unit.
  const float phase = s.phase + sim.base_speed * (1 + 0.45f * bias) * dt / (4 * st.half + 2 * kPi * st.rad);
  const auto [p, h] = hold_position(st, phase);
  a.pos = p;
  a.heading = h;
  a.state = Holding{s.stack, phase};
}

void go_around(Sim& sim, std::size_t index, float dt) {
  Aircraft& a = sim.aircraft[index];
  const GoAround s = std::get<GoAround>(a.state);
  const float e = s.elapsed + dt;
  a.pos = a.pos + s.dir * (sim.base_speed * dt);
  a.altitude = minf(a.altitude + 8 * dt, 12);
  const airport::Half frame = sim.data().frame;
  const float ex = frame.half_w - 150, ey = frame.half_h - 150;
  // Flies straight for at least 1 s and at most 4 s, ending early when it leaves the box 150 m
  // inside the frame or has less than 60 m to its edge. Only then does it look for a stack, and a
  // full house costs a strike.
  if (e <= 1 || (e <= 4 && inside_box(a.pos, ex, ey) && distance_to_box_edge(a.pos, s.dir, ex, ey) >= 60)) {
    a.state = GoAround{s.dir, e};
    return;
  }
  const auto stack = sim.choose_stack(true, a.pos);
  if (!stack) {
    sim.divert_with_strike(index, "DIVERTED \u00b7 HOLD FULL");
    return;
  }
  a.state = ToHold{*stack, sim.hold_entry_phase(*stack, a.pos, a.heading), 0};
}

void divert(Sim& sim, std::size_t index, float dt) {
  Aircraft& a = sim.aircraft[index];
  const Divert s = std::get<Divert>(a.state);
  const float e = s.elapsed + dt;
  a.pos = a.pos + s.dir * (sim.base_speed * dt);
  a.heading = angle_of(s.dir);
  a.alpha = fade(e, 1.5f, 1.2f);
  a.state = Divert{s.dir, e};
}

void vanish(Sim& sim, std::size_t index, float dt) {
  Aircraft& a = sim.aircraft[index];
  const Vanish s = std::get<Vanish>(a.state);
  const float e = s.elapsed + dt;
  // Stays at 1 until 0.6 s before the end, then falls evenly to 0, at which the step removes the
  // aircraft. With a duration of 3 it is 0.5 at 2.7 s.
  a.alpha = 1 - clampf((e - s.duration + 0.6f) / 0.6f, 0, 1);
  a.state = Vanish{e, s.duration};
}

void climb_out(Sim& sim, std::size_t index, float dt) {
  Aircraft& a = sim.aircraft[index];
  const ClimbOut s = std::get<ClimbOut>(a.state);
  const float e = s.elapsed + dt;
  a.heading = turn_toward(a.heading, angle_of(s.dir), 0.9f * dt);
  // Moves along the heading, not along s.dir, so the aircraft curves onto its course.
  a.pos = a.pos + from_angle(a.heading) * (sim.base_speed * dt);
  a.altitude = minf(a.altitude + 6 * dt, 12);
  a.alpha = fade(e, 2.5f, 1.2f);
  a.state = ClimbOut{s.dir, e};
}

void on_pad(Sim& sim, std::size_t index, float dt) {
  Aircraft& a = sim.aircraft[index];
  const OnPad s = std::get<OnPad>(a.state);
  const float e = s.elapsed + dt;
  // Sinks from 12 to 0 in 1.2 s. The aircraft fades from 3.4 s and is gone at 4 s, which frees the
  // pad for the next.
  a.altitude = maxf(1 - e / 1.2f, 0) * 12;
  a.alpha = 1 - clampf((e - 4 + 0.6f) / 0.6f, 0, 1);
  a.state = OnPad{s.pad, e};
}

void ready(Sim& sim, std::size_t index, float dt) {
  Aircraft& a = sim.aircraft[index];
  const Ready s = std::get<Ready>(a.state);
  const float e = s.elapsed + dt;
  if (e >= 40) {
    a.label = AircraftLabel{"BACK TO GATE", "missed departure \u00b7 no strike", kStyleOrdinary, sim.clock};
    a.state = Vanish{0, 3};
    return;
  }
  a.alpha = minf(maxf(e / 0.6f, 0.02f), 1);
  a.state = Ready{s.half, e};
}

void to_pad(Sim& sim, std::size_t index, float dt) {
  Aircraft& a = sim.aircraft[index];
  const ToPad s = std::get<ToPad>(a.state);
  const Point d = s.target - a.pos;
  const float dd = length(d);
  const float step = 0.5f * sim.base_speed * dt;
  Point next = step >= dd ? s.target : a.pos + d / maxf(dd, 0.000001f) * step;
  bool holding_short = false;
  if (dd > 0.5f) {
    for (std::uint64_t r = 0; r < sim.runways.size() && !holding_short; ++r) {
      const RunwayState& runway = sim.runways[r];
      // Checks only the step that would enter a zone. A helicopter already inside keeps going, so
      // it does not stop over the runway; one held short stays outside and asks again on the next
      // step.
      if (runway.surface != kPaved || !in_runway_zone(next, runway) || in_runway_zone(a.pos, runway)) continue;
      const auto samples = samples_in_runway_zone(next, normalized(s.target - next), distance(next, s.target), runway);
      if (crossing_conflict(sim, r, samples)) {
        holding_short = true;
        next = a.pos;
      }
    }
  }
  // Without a pad it never arrives and waits at the target. An occupied pad has the same effect
  // until the OnPad aircraft is removed.
  bool arrived = s.pad && distance(next, s.target) < 0.5f;
  if (arrived) {
    for (const auto& other : sim.aircraft) {
      if (auto p = std::get_if<OnPad>(&other.state); p && p->pad == *s.pad) arrived = false;
    }
  }
  if (dd > 0.5f) a.heading = turn_toward(a.heading, angle_of(d), 2.5f * dt);
  a.pos = next;
  a.altitude = minf(a.altitude + 8 * dt, 12);
  if (!arrived) {
    a.state = ToPad{s.pad, s.target, holding_short};
    return;
  }
  // Drawn even in light wind, where it is not used, so each landing takes exactly one number from
  // the stream.
  const float r = rng::unit(sim.rng_heli);
  const float v = sim.wind().speed;
  LandingGrade grade = LandingGrade::Butter;
  if (v < 10)
    grade = LandingGrade::Butter;
  else if (v < 18)
    grade = r >= 0.5f ? LandingGrade::Smooth : LandingGrade::Butter;
  else
    grade = r < 0.4f ? LandingGrade::Smooth : LandingGrade::Firm;
  sim.record_landing(index, grade);
  Aircraft& landed = sim.aircraft[index];
  landed.pos = *s.pad < sim.helipads.size() ? sim.helipads[*s.pad] : s.target;
  landed.state = OnPad{*s.pad, 0};
}

}  // namespace tower::sim::step_parts

namespace tower::sim {

// Points 25 m apart from `start`, ending at the first one outside the zone, so a start outside
// gives none. Distances are capped at `remaining`, so a path that ends inside the zone repeats its
// last point up to the 120 samples.
std::vector<Point> samples_in_runway_zone(Point start, Point dir, float remaining, const RunwayState& runway) {
  std::vector<Point> out;
  for (int i = 0; i < 120; ++i) {
    const Point p = start + dir * minf(25 * static_cast<float>(i), remaining);
    if (extended_segment_distance(p, runway.a, runway.b, 250) > 120) break;
    out.push_back(p);
  }
  return out;
}

}  // namespace tower::sim
