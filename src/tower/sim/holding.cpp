// Holding stacks (racetracks flown with right-hand turns) and helipads: who
// may join, where on the pattern, and which hovering helicopter gets which pad.
#include <cmath>

#include "tower/sim/model.h"

namespace tower::sim {

namespace {

std::optional<std::uint64_t> bound_stack(const Aircraft& a) {
  if (auto t = std::get_if<ToHold>(&a.state)) return t->stack;
  if (auto h = std::get_if<Holding>(&a.state)) return h->stack;
  return std::nullopt;
}

// Gives the phase only if the aircraft belongs to this very stack; one still flying there reports
// its entry phase.
std::optional<float> bound_phase(const Aircraft& a, std::uint64_t stack) {
  if (auto t = std::get_if<ToHold>(&a.state); t && t->stack == stack) return t->phase;
  if (auto h = std::get_if<Holding>(&a.state); h && h->stack == stack) return h->phase;
  return std::nullopt;
}

// Flying before short final, or going around for more than 2 s: an aircraft
// that may still take a new order.
bool may_be_redirected(const AircraftState& s) {
  if (auto f = std::get_if<Flying>(&s)) return f->final_len < remaining(*f);
  if (auto g = std::get_if<GoAround>(&s)) return g->elapsed > 2;
  return false;
}

}  // namespace

// Works in the stack's own frame, u along the straights and w across them, then rotates and shifts
// the result. The lap runs straight, half circle, straight back, half circle, and phase 0 is the
// start of the first straight at (-half, rad).
std::pair<Point, float> hold_position(const airport::Stack& stack, float phase) {
  const float half = stack.half, rad = stack.rad;
  float p = std::fmod(phase, 1.0f);
  // fmod keeps the sign of its input, so -0.25 has to become 0.75.
  if (p < 0) p += 1;
  // Distance flown along the lap. With half 1000 and rad 500 a lap is about 7142 m, so phase 0.25
  // gives f = 1785 and u = 785 on the first straight.
  const float f = p * (2 * kPi * rad + 4 * half);
  float u, w, turn;
  if (f < 2 * half) {
    u = f - half;
    w = rad;
    turn = 0;
  } else if (f - 2 * half < kPi * rad) {
    const float alpha = (f - 2 * half) / rad;
    u = half + rad * std::sin(alpha);
    w = rad * std::cos(alpha);
    // Headings are mathematical angles, so a right-hand turn makes them smaller.
    turn = -alpha;
  } else {
    const float e = f - 2 * half - kPi * rad;
    if (e < 2 * half) {
      u = half - e;
      w = -rad;
      turn = kPi;
    } else {
      const float alpha = (e - 2 * half) / rad;
      u = -half - rad * std::sin(alpha);
      w = -rad * std::cos(alpha);
      turn = kPi - alpha;
    }
  }
  const float k = stack.a * kDegToRad;
  const float c = std::cos(k), s = std::sin(k);
  // The heading is not wrapped, so compare it through wrap_pi as hold_entry_cost does.
  return {stack.c + Point{u * c - w * s, u * s + w * c}, k + turn};
}

// Aircraft still on their way count as well, so a place is taken as soon as the order is given.
std::uint64_t Sim::stack_occupancy(std::uint64_t stack) const {
  std::uint64_t n = 0;
  for (const auto& a : aircraft) n += bound_stack(a) == stack ? 1 : 0;
  return n;
}

// An aircraft bound to another stack may switch at once; any other must pass may_be_redirected.
bool Sim::can_hold(std::uint32_t id, std::uint64_t s) const {
  const Aircraft* a = find(id);
  if (!a || s >= airport->data.game.stacks.size()) return false;
  if (a->kind == AircraftKind::BRAKKA || std::holds_alternative<Ready>(a->state) || a->vip) return false;
  if (auto bound = bound_stack(*a)) {
    if (*bound == s) return false;
  } else if (!may_be_redirected(a->state)) {
    return false;
  }
  // The aircraft itself is never in this count, because being bound to the same stack was refused
  // above.
  return stack_occupancy(s) < stack(s).cap + extra_holding;
}

bool Sim::send_to_hold(std::uint32_t id, std::uint64_t s) {
  if (!can_hold(id, s)) return false;
  Aircraft& a = *find(id);
  // The phase is chosen while the old state still stands, and can_hold has ruled out this stack,
  // so the aircraft does not keep a distance from itself.
  a.state = ToHold{s, hold_entry_phase(s, a.pos, a.heading), 0};
  return true;
}

float Sim::hold_entry_cost(std::uint64_t s, std::span<const float> others, Point pos, float heading,
                           float phase) const {
  const airport::Stack& st = stack(s);
  const float lap = 4 * st.half + 2 * kPi * st.rad;
  const float v = base_speed;
  const float width = 2 * airport->data.frame.half_w;
  const auto [q, psi] = hold_position(st, phase);
  const Point delta = q - pos;
  const float beta = angle_of(delta);
  const float dist = length(delta);
  float g = 1;
  if (!others.empty()) {
    // Laps the others advance while the newcomer flies to its entry point, taking base_speed for
    // both.
    const float moved = (dist / v) * v / lap;
    float smallest = kInfinite;
    for (float other : others) {
      // Gap around the loop, whichever way is shorter: a difference of 0.9 lap counts as 0.1.
      const float m = wrap_unit(phase - (other + moved));
      smallest = minf(smallest, minf(m, 1 - m));
    }
    g = minf(1, smallest);
  }
  // Lower is better. A gap under 0.18 lap costs 12 per lap missing, so 0.08 costs 1.2. Added are
  // the angle between the way in and the track, half the turn needed now, and a little for
  // distance.
  return 12 * maxf(0.18f - g, 0) + std::fabs(wrap_pi(beta - psi)) + 0.5f * std::fabs(wrap_pi(beta - heading)) +
         0.3f * dist / width;
}

float Sim::hold_entry_phase(std::uint64_t s, Point pos, float heading) const {
  std::vector<float> others;
  for (const auto& a : aircraft) {
    if (auto p = bound_phase(a, s)) others.push_back(*p);
  }
  float best = 0;
  float best_cost = hold_entry_cost(s, others, pos, heading, 0);
  for (int k = 1; k < 48; ++k) {
    const float phase = static_cast<float>(k) / 48;
    const float cost = hold_entry_cost(s, others, pos, heading, phase);
    // Of 48 evenly spaced phases the cheapest wins, and the earlier one on equal cost.
    if (total_less(cost, best_cost)) {
      best = phase;
      best_cost = cost;
    }
  }
  return best;
}

bool Sim::send_to_helipad(std::uint32_t id, std::uint64_t pad) {
  if (pad >= helipads.size()) return false;
  Aircraft* a = find(id);
  if (!a || a->kind != AircraftKind::BRAKKA) return false;
  const AircraftState& s = a->state;
  const bool accepts = std::holds_alternative<ToHold>(s) || std::holds_alternative<Holding>(s) ||
                       std::holds_alternative<ToPad>(s) || std::holds_alternative<Ready>(s) || may_be_redirected(s);
  if (!accepts) return false;
  // Replaces any earlier pad order and clears holding_short.
  a->state = ToPad{pad, helipads[pad], false};
  return true;
}

// Proposes one pair of aircraft id and pad index and changes nothing itself.
std::optional<std::pair<std::uint32_t, std::uint64_t>> Sim::next_pad_assignment() const {
  if (aircraft.empty() || helipads.empty()) return std::nullopt;
  std::vector<bool> free(helipads.size(), true);
  for (const auto& a : aircraft) {
    if (auto p = std::get_if<OnPad>(&a.state); p && p->pad < free.size()) free[p->pad] = false;
    // A pad that a helicopter is flying to is as taken as an occupied one; one hovering without a
    // pad blocks none.
    if (auto t = std::get_if<ToPad>(&a.state); t && t->pad && *t->pad < free.size()) free[*t->pad] = false;
  }
  for (const auto& a : aircraft) {
    auto t = std::get_if<ToPad>(&a.state);
    if (!t || t->pad) continue;
    std::optional<std::uint64_t> best;
    float best_d = 0;
    for (std::uint64_t i = 0; i < helipads.size(); ++i) {
      if (!free[i]) continue;
      const float d = distance(helipads[i], a.pos);
      if (!best || d < best_d) {
        best = i;
        best_d = d;
      }
    }
    // The first waiting helicopter in list order gets the free pad nearest to it. If it finds
    // none, the later ones cannot either, as they share the same free list.
    if (best) return std::pair{a.id, *best};
  }
  return std::nullopt;
}

}  // namespace tower::sim
