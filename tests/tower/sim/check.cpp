/*
 * Steps a demo run frame by frame and checks it after each step, so a test can compare whole runs
 * or find the first frame where the simulation breaks a rule. play_demo builds a fresh run and
 * hands it to play, which advances it, optionally folds digest of the new state into a running
 * hash, then asks invariants for a broken rule. On top of that, play compares clock, score and
 * wave with the previous frame, which a check of a single state cannot do. digest and invariants
 * read the run through const references, so checking does not change it.
 */
#include "check.h"

#include <bit>
#include <cmath>
#include <limits>
#include <sstream>

namespace check {

using namespace tower::sim;

namespace {

// FNV-1a style accumulator: xor the input in, then multiply. The result depends on the order of
// the calls, so moving a line in the code that feeds it changes the digests.
struct Hash {
  std::uint64_t h = 0xcbf29ce484222325ull;
  void byte(std::uint8_t b) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  void u64(std::uint64_t v) {
    h ^= v;
    h *= 0x100000001b3ull;
    // Multiplication carries differences only towards higher bits. Flipping bit 63 of v would
    // change just bit 63 of h; the shift copies that change down to bit 34, from where later
    // multiplications spread it.
    h ^= h >> 29;
  }
  // Works on the bit pattern, so 0.0 and -0.0 hash differently although they compare equal.
  void f(float v) { u64(std::bit_cast<std::uint32_t>(v)); }
  void b(bool v) { byte(v ? 1 : 0); }
  void p(Point v) {
    f(v.x);
    f(v.y);
  }
  void s(const std::string& v) {
    // The length goes in first so that neighbouring texts cannot run together: "ab" then "c" feeds
    // different input from "a" then "bc".
    u64(v.size());
    for (char c : v) byte(static_cast<std::uint8_t>(c));
  }
  // Hashes presence before the value, which keeps an empty optional distinct from one that holds
  // 0.
  template <class T, class F>
  void opt(const std::optional<T>& v, F&& each) {
    b(v.has_value());
    if (v) each(*v);
  }
};

// The index goes in first because some states feed identical fields: GoAround, Divert and ClimbOut
// share one branch and would otherwise hash alike. Fields are listed by hand, so a new field must
// be added to its branch, and a state without a branch contributes just its index.
void state(Hash& h, const AircraftState& s) {
  h.u64(s.index());
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, ToHold>) {
          h.u64(v.stack), h.f(v.phase), h.f(v.elapsed);
        } else if constexpr (std::is_same_v<T, Holding>) {
          h.u64(v.stack), h.f(v.phase);
        } else if constexpr (std::is_same_v<T, Flying>) {
          for (Point p : v.points) h.p(p);
          for (float c : v.cum) h.f(c);
          h.u64(v.half), h.f(v.flown), h.f(v.final_len);
        } else if constexpr (std::is_same_v<T, GoAround> || std::is_same_v<T, Divert> || std::is_same_v<T, ClimbOut>) {
          h.p(v.dir), h.f(v.elapsed);
        } else if constexpr (std::is_same_v<T, Rollout>) {
          h.u64(v.half), h.f(v.dist), h.f(v.speed), h.f(v.stop), h.f(v.elapsed);
          h.byte(static_cast<std::uint8_t>(v.grade)), h.b(v.leaving), h.b(v.takes_fast_exit);
        } else if constexpr (std::is_same_v<T, TaxiOff>) {
          h.f(v.elapsed), h.p(v.from), h.p(v.side), h.p(v.dir), h.b(v.fast);
        } else if constexpr (std::is_same_v<T, Vanish>) {
          h.f(v.elapsed), h.f(v.duration);
        } else if constexpr (std::is_same_v<T, ToPad>) {
          h.opt(v.pad, [&](auto x) { h.u64(x); });
          h.p(v.target), h.b(v.holding_short);
        } else if constexpr (std::is_same_v<T, OnPad>) {
          h.u64(v.pad), h.f(v.elapsed);
        } else if constexpr (std::is_same_v<T, Ready>) {
          h.u64(v.half), h.f(v.elapsed);
        } else if constexpr (std::is_same_v<T, TakeoffRoll>) {
          h.u64(v.half), h.p(v.start), h.f(v.elapsed), h.f(v.dist), h.f(v.liftoff), h.f(v.end);
        }
      },
      s);
}

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Gathers the runway half from the four states read here, so that invariants can range-check it in
// one place. Other states give nullopt and skip that check.
std::optional<std::uint64_t> half_of(const AircraftState& s) {
  if (auto v = std::get_if<Flying>(&s)) return v->half;
  if (auto v = std::get_if<Rollout>(&s)) return v->half;
  if (auto v = std::get_if<Ready>(&s)) return v->half;
  if (auto v = std::get_if<TakeoffRoll>(&s)) return v->half;
  return std::nullopt;
}

}  // namespace

// Feeds the fields in a fixed order that has nothing to do with their meaning. Digests are
// comparable only between runs hashed by the same code, and a field added to Sim has no effect
// until it is listed here.
std::uint64_t digest(const Sim& s) {
  Hash h;
  h.opt(s.taken_upgrade, [&](const TakenUpgrade& t) {
    h.opt(t.runway, [&](auto x) { h.u64(x); });
    h.b(t.face_down), h.byte(t.kind), h.f(t.at);
  });
  h.opt(s.event, [&](const ActiveEvent& e) {
    h.opt(e.runway, [&](auto x) { h.u64(x); });
    h.f(e.start), h.f(e.end), h.f(e.angle), h.byte(e.kind);
  });
  for (const auto& r : s.runways) {
    for (const auto& c : r.crossings) h.u64(c.runway), h.p(c.point);
    h.p(r.a), h.p(r.b), h.f(r.closed_until), h.byte(r.surface);
  }
  for (const auto& hf : s.halves) {
    h.s(hf.name), h.u64(hf.runway), h.p(hf.threshold), h.p(hf.dir), h.f(hf.length_m), h.f(hf.length_ft);
  }
  for (Point p : s.helipads) h.p(p);
  for (const auto& a : s.aircraft) {
    h.opt(a.queue_ref, [&](auto x) { h.u64(x); });
    h.opt(a.label, [&](const AircraftLabel& l) {
      h.opt(l.line1, [&](const std::string& t) { h.s(t); });
      h.opt(l.line2, [&](const std::string& t) { h.s(t); });
      h.byte(l.style), h.f(l.at);
    });
    state(h, a.state);
    h.p(a.pos), h.u64(a.id), h.f(a.heading), h.f(a.fuel), h.f(a.altitude), h.f(a.alpha), h.f(a.crab);
    h.b(a.vip), h.byte(static_cast<std::uint8_t>(a.kind));
  }
  for (const auto& w : s.wakes) h.u64(w.half), h.f(w.laid), h.f(w.expiry), h.byte(w.wake_class);
  for (auto q : s.queue_status) h.byte(q);
  for (const auto* flags : {&s.fast_exit, &s.crosswind_kit, &s.ils})
    for (bool f : *flags) h.b(f);
  h.opt(s.fuel_reserve, [&](auto x) { h.u64(x); });
  h.u64(s.extra_holding), h.u64(s.extra_lives);
  for (Point p : s.exit_sides) h.p(p);
  for (float t : s.departure_times) h.f(t);
  for (const auto& q : s.arrival_queue) {
    h.opt(q, [&](const QueueEntry& e) {
      h.opt(e.follow_gap, [&](float g) { h.f(g); });
      h.b(e.vip), h.b(e.full_tanks), h.byte(static_cast<std::uint8_t>(e.kind));
    });
  }
  h.opt(s.banner, [&](const Banner& b) { h.s(b.text), h.f(b.at); });
  h.opt(s.strike_notice, [&](const StrikeNotice& n) { h.f(n.at), h.s(n.reason); });
  h.opt(s.heli_pending, [&](float t) { h.f(t); });
  h.f(s.cards.offer_until), h.byte(s.cards.pending_runway_upgrade);
  for (auto k : s.cards.kinds) h.byte(k);
  // With the generator states included, a run that makes one extra draw differs at once, even
  // before the draw has any visible effect.
  h.u64(s.rng), h.u64(s.rng_heli), h.u64(s.rng_dept), h.u64(s.rng_event), h.u64(s.rng_plus);
  h.opt(s.wind_shift, [&](const WindShift& w) { h.f(w.at), h.f(w.dir), h.f(w.speed), h.f(w.gust); });
  h.opt(s.combo_lost, [&](const ComboLost& c) { h.f(c.at), h.u64(c.multiplier); });
  // As with aircraft states, the index separates the alternatives, and the visit adds just the
  // fields of the three named below.
  h.u64(s.run_state.index());
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Running>) h.u64(v.arrivals_left);
        if constexpr (std::is_same_v<T, Break>) h.f(v.resume_at);
        if constexpr (std::is_same_v<T, Over>) h.b(v.lost);
      },
      s.run_state);
  h.f(s.next_arrival_at), h.u64(s.next_id), h.f(s.clock), h.u64(s.wave);
  h.f(s.wind_dir), h.f(s.wind_speed), h.f(s.wind_gust), h.f(s.score);
  h.u64(s.combo), h.u64(s.strikes), h.u64(s.landings), h.u64(s.butters), h.u64(s.departed), h.u64(s.departures);
  h.f(s.base_speed), h.b(s.endless), h.b(s.events_on);
  h.byte(s.wave_special), h.byte(s.next_special), h.byte(s.next_event);
  return h.h;
}

// Returns at the first broken rule, so the order matters: the size checks come first because later
// ones index the upgrade flags by runway and compare halves against nh.
std::string invariants(const Sim& s) {
  std::ostringstream out;
  // Joins its parts into one message. Callers return the result at once, so the stream never
  // collects more than one message.
  auto fail = [&](auto... parts) {
    ((out << parts), ...);
    return out.str();
  };
  const std::size_t nr = s.runways.size(), nh = s.halves.size();
  const auto& stacks = s.data().game.stacks;
  if (nh != 2 * nr || s.exit_sides.size() != nh) return fail("halves or exit sides do not match the runways");
  if (s.fast_exit.size() != nr || s.crosswind_kit.size() != nr || s.ils.size() != nr)
    return fail("upgrade flags do not match the runways");
  for (std::size_t r = 0; r < nr; ++r) {
    if (!s.is_paved(r) && (s.fast_exit[r] || s.crosswind_kit[r] || s.ils[r]))
      return fail("an upgrade on runway ", r, " which is not paved");
  }
  if (s.helipads.size() > 3) return fail("more than three pads");
  if (s.strikes > s.strike_limit()) return fail("strikes ", s.strikes, " over the limit ", s.strike_limit());
  // Reaching the limit is legal only once the run is over. With a limit of 3, 2 strikes pass in
  // any run state, 3 need Over, and 4 were already rejected above.
  if (s.strikes >= s.strike_limit() && !std::holds_alternative<Over>(s.run_state))
    return fail("the strike limit is reached but the run goes on");
  if (auto o = std::get_if<Over>(&s.run_state); o && !o->lost && s.wave < 8) return fail("won before wave 8");
  if (s.wave > 8 && !s.endless) return fail("wave ", s.wave, " outside endless mode");
  if (!s.cards_on_offer() && s.cards.pending_runway_upgrade != kNoCard) return fail("a pending card with no offer");
  if (s.cards_on_offer()) {
    // Kinds are checked only during an offer, when they must be 0 to 5. Without one they may hold
    // kNoCard, as they do in a fresh run.
    for (auto k : s.cards.kinds)
      if (k > 5) return fail("card kind ", int(k));
    if (s.cards.pending_runway_upgrade != kNoCard && !is_runway_upgrade(s.cards.pending_runway_upgrade))
      return fail("a pending card that is not a runway upgrade");
  }
  if (auto r = std::get_if<Running>(&s.run_state); r && r->arrivals_left > s.arrival_queue.size())
    return fail("more arrivals left than slots");
  // One status more than there are slots is accepted: 5 slots go with 5 or 6 statuses, but not
  // with 4 or 7.
  if (s.queue_status.size() != s.arrival_queue.size() && s.queue_status.size() != s.arrival_queue.size() + 1)
    return fail("queue_status ", s.queue_status.size(), " against ", s.arrival_queue.size(), " slots");
  if (s.butters > s.landings || s.departed > s.departures) return fail("counters out of order");
  if (!std::isfinite(s.clock) || !std::isfinite(s.score) || !std::isfinite(s.wind_dir) || !std::isfinite(s.wind_speed))
    return fail("clock, score or wind not finite");
  for (const auto& w : s.wakes) {
    // Written as a negated comparison so that a NaN expiry fails too. A wake expiring exactly at
    // the current clock already counts as stale.
    if (w.half >= nh || !(w.expiry > s.clock)) return fail("a stale or misplaced wake");
  }
  for (std::size_t st = 0; st < stacks.size(); ++st) {
    if (s.stack_occupancy(st) > stacks[st].cap + s.extra_holding) return fail("stack ", st, " over capacity");
  }
  std::uint32_t last_id = 0;
  for (const auto& a : s.aircraft) {
    const std::string who = "aircraft " + std::to_string(a.id) + " in state " + std::to_string(a.state.index());
    // Ids must rise strictly along the list and stay below next_id, so aircraft have to be kept in
    // spawn order. Because last_id starts at 0, id 0 is rejected as well.
    if (a.id <= last_id || a.id >= s.next_id) return fail(who, ": ids out of order");
    last_id = a.id;
    if (static_cast<std::size_t>(a.kind) >= kKindCount) return fail(who, ": bad kind");
    if (!finite(a.pos) || !std::isfinite(a.heading) || !std::isfinite(a.crab)) return fail(who, ": not finite");
    // An arrival on short final lands even with empty tanks, burning on below 0.
    const auto* flying = std::get_if<Flying>(&a.state);
    const bool past_short_final = (flying && on_short_final(*flying)) || std::holds_alternative<Rollout>(a.state) ||
                                  std::holds_alternative<TaxiOff>(a.state) || std::holds_alternative<Vanish>(a.state);
    // Fuel is a fraction of at most 1. An aircraft in Divert or GoAround with -0.01 fails here,
    // while one in Rollout passes. The negated form also catches NaN, as do the altitude and alpha
    // checks below.
    if (!(a.fuel <= 1 && (a.fuel >= 0 || past_short_final))) return fail(who, ": fuel ", a.fuel);
    if (!(a.altitude >= 0 && a.altitude <= 12)) return fail(who, ": altitude ", a.altitude);
    if (!(a.alpha >= 0 && a.alpha <= 1)) return fail(who, ": alpha ", a.alpha);
    if (auto h = half_of(a.state); h && *h >= nh) return fail(who, ": half out of range");
    if (auto t = std::get_if<ToHold>(&a.state); t && t->stack >= stacks.size()) return fail(who, ": stack");
    if (auto t = std::get_if<Holding>(&a.state); t && t->stack >= stacks.size()) return fail(who, ": stack");
    // ToPad may have no pad yet, which is valid; the index is checked once one is set.
    if (auto t = std::get_if<ToPad>(&a.state); t && t->pad && *t->pad >= s.helipads.size()) return fail(who, ": pad");
    if (auto t = std::get_if<OnPad>(&a.state); t && t->pad >= s.helipads.size()) return fail(who, ": pad");
    const bool heli_state = std::holds_alternative<ToPad>(a.state) || std::holds_alternative<OnPad>(a.state);
    // Divert is the one state open to both helicopters and planes, so it is exempt here.
    if (a.kind == AircraftKind::BRAKKA && !heli_state && !std::holds_alternative<Divert>(a.state))
      return fail(who, ": a helicopter outside the helicopter states");
    if (a.kind != AircraftKind::BRAKKA && heli_state) return fail(who, ": a plane in a helicopter state");
    // The reference is checked only while the aircraft is airborne or rolling out. In other states
    // an index past the end is tolerated.
    if ((is_airborne(a.state) || std::holds_alternative<Rollout>(a.state)) && a.queue_ref &&
        *a.queue_ref >= s.queue_status.size())
      return fail(who, ": queue_ref past queue_status");
    if (auto f = std::get_if<Flying>(&a.state)) {
      // The order of these tests protects cum[0]: it is read only after points is known to have at
      // least two entries and cum the same number.
      if (f->points.size() < 2 || f->points.size() != f->cum.size() || f->cum[0] != 0)
        return fail(who, ": malformed path");
      for (std::size_t i = 1; i < f->cum.size(); ++i)
        if (!(f->cum[i] >= f->cum[i - 1])) return fail(who, ": path lengths decrease");
      for (Point p : f->points)
        if (!finite(p)) return fail(who, ": path point not finite");
      if (!(f->flown >= 0 && f->flown <= f->cum.back())) return fail(who, ": flown ", f->flown);
    }
    if (auto r = std::get_if<Rollout>(&a.state); r && !(r->dist <= r->stop)) return fail(who, ": rolled past stop");
    // A landing roll may rest exactly at stop, but a takeoff roll must have left this state by the
    // time dist reaches end. Liftoff may equal end.
    if (auto r = std::get_if<TakeoffRoll>(&a.state); r && !(r->dist < r->end && r->liftoff <= r->end))
      return fail(who, ": takeoff roll past its zone");
  }
  return {};
}

// Takes the demo by value, so a caller can pass a copy and keep its own. A demo that is already
// over, or already at until_wave, plays no frames and comes back unchanged.
Played play(DemoRun demo, float seconds, bool trace, std::uint32_t until_wave, float frame) {
  Played out;
  // Starting from the demo's own values lets a run be continued midway without the first
  // comparison failing.
  float clock = demo.sim.clock, score = demo.sim.score;
  std::uint32_t wave = demo.sim.wave;
  std::uint64_t h = 0xcbf29ce484222325ull;
  // The limit counts frame time, not the run's clock. At the default 1.4 / 30 s per frame, 14
  // seconds take about 300 frames.
  for (float t = 0; t < seconds && !std::holds_alternative<Over>(demo.sim.run_state) && demo.sim.wave < until_wave;
       t += frame) {
    Sim::advance(demo, frame);
    ++out.frames;
    // Each digest is folded into the previous result, so two runs match only if they agree frame
    // by frame and in the same order. Without trace the start value is returned, which says
    // nothing about the run.
    if (trace) h = (h ^ digest(demo.sim)) * 0x100000001b3ull;
    std::string broken = invariants(demo.sim);
    // The empty() guards keep the first fault found. Standing still is fine for clock, score and
    // wave; only a fall is reported.
    if (broken.empty() && !(demo.sim.clock >= clock)) broken = "the clock ran backwards";
    if (broken.empty() && !(demo.sim.score >= score)) broken = "the score fell";
    if (broken.empty() && demo.sim.wave < wave) broken = "the wave number fell";
    if (!broken.empty()) {
      out.broken = "frame " + std::to_string(out.frames) + " at " + std::to_string(demo.sim.clock) + " s: " + broken;
      // Stopping here leaves demo in the broken state, so out.end shows the very frame named in
      // the message.
      break;
    }
    clock = demo.sim.clock;
    score = demo.sim.score;
    wave = demo.sim.wave;
  }
  out.trajectory = h;
  out.end = std::move(demo);
  return out;
}

Played play_demo(tower::airport::Shared airport, std::uint64_t seed, float seconds, bool events_on, bool trace,
                 float frame) {
  DemoRun demo{Sim::create(std::move(airport), seed), "", 0, 0};
  demo.sim.events_on = events_on;
  // The largest possible wave number in effect switches the wave limit off, leaving the time
  // limit, the end of the run or a broken rule to stop play.
  return play(std::move(demo), seconds, trace, std::numeric_limits<std::uint32_t>::max(), frame);
}

}  // namespace check
