// The attract-mode run: the fixed-step simulation for one frame, and a demo
// pilot that takes upgrade cards at once and, whenever its timer runs out,
// gives one order the way a careful player would.
#include <algorithm>
#include <cmath>

#include "tower/sim/model.h"
#include "tower/sim/runway_time.h"

namespace tower::sim {

namespace {

// Seconds until the pilot looks again: the longer wait follows a given order, the shorter one a
// look that gave none.
constexpr float kPilotAfterOrder = 1.2f;
constexpr float kPilotIdle = 0.3f;

// Works in two stages that can both run in one call. A card that is not a runway upgrade is
// preferred because it needs no runway; with three runway upgrades slot 0 is taken. The second
// stage then picks the runway for a pending upgrade.
void take_cards(Sim& sim) {
  if (sim.cards_on_offer() && sim.cards.pending_runway_upgrade == kNoCard) {
    const auto& k = sim.cards.kinds;
    std::uint8_t slot = 0;
    if (!is_runway_upgrade(k[0]))
      slot = 0;
    else if (!is_runway_upgrade(k[1]))
      slot = 1;
    else if (!is_runway_upgrade(k[2]))
      slot = 2;
    sim.choose_upgrade(slot);
  }
  // Read after choose_upgrade, since that call may have changed it.
  const std::uint8_t pending = sim.cards.pending_runway_upgrade;
  if (pending == kNoCard || !sim.cards_on_offer()) return;
  const std::vector<bool>& flags = pending == static_cast<std::uint8_t>(Upgrade::FAST_EXIT)       ? sim.fast_exit
                                   : pending == static_cast<std::uint8_t>(Upgrade::CROSSWIND_KIT) ? sim.crosswind_kit
                                                                                                  : sim.ils;
  // The lowest-numbered paved runway still without the upgrade gets it.
  for (std::uint64_t r = 0; r < sim.runways.size(); ++r) {
    if (sim.is_paved(r) && !flags[r]) {
      sim.pick_upgrade_runway(r);
      return;
    }
  }
}

bool no_visual_in_force(const Sim& sim) { return sim.event_in_force() && is_no_visual_event(sim.event->kind); }

// Holding arrivals and VIP flights on their way to a stack, the emptiest tank first.
std::vector<std::size_t> sort_by_fuel(const Sim& sim) {
  // Holds indexes into the aircraft list, valid only while that list is unchanged. The stable sort
  // keeps list order between equal tanks.
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < sim.aircraft.size(); ++i) {
    const Aircraft& a = sim.aircraft[i];
    if (std::holds_alternative<Holding>(a.state) || (a.vip && std::holds_alternative<ToHold>(a.state)))
      out.push_back(i);
  }
  std::stable_sort(out.begin(), out.end(), [&](std::size_t x, std::size_t y) {
    return total_less(sim.aircraft[x].fuel, sim.aircraft[y].fuel);
  });
  return out;
}

// The halves an aircraft may be cleared to now, green first, then amber, then red.
std::vector<std::pair<std::uint64_t, std::uint8_t>> sort_halves_by_fit(const Sim& sim, const Aircraft& a) {
  std::vector<std::pair<std::uint64_t, std::uint8_t>> out;
  for (std::uint64_t h = 0; h < sim.halves.size(); ++h) {
    if (!sim.can_land_on(a.id, h)) continue;
    const std::uint8_t light = sim.runway_fit(a.kind, h).light;
    if (light != kNotForThisAircraft) out.emplace_back(h, light);
  }
  // Stable, so halves with the same light stay in index order and the choice is repeatable.
  std::stable_sort(out.begin(), out.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
  return out;
}

// Whether a landing on `half` at `eta` seconds from now keeps clear of
// closures, events and the 12 s the pilot keeps between users of one runway
// or of crossing runways.
bool landing_fits(const Sim& sim, std::uint64_t half, float eta, const std::vector<RunwayTime>& plan) {
  // Closures and events are stored as clock times, while the plan holds seconds from now, so both
  // at and eta are needed below.
  const float at = sim.clock + eta;
  const std::uint64_t r = sim.halves[half].runway;
  if (sim.runways[r].closed_until > at) return false;
  // The event is widened by a second at both ends: one from 100 to 130 counts from 99 up to, but
  // not including, 131.
  if (sim.event && sim.event->start - 1 <= at && at < sim.event->end + 1) {
    if (sim.event->runway == r) return false;
    if (is_no_visual_event(sim.event->kind) && sim.is_paved(r) && !sim.ils[r]) return false;
  }
  for (const RunwayTime& use : plan) {
    const std::uint64_t other = sim.halves[use.half].runway;
    bool related = other == r;
    for (const Crossing& c : sim.runways[r].crossings) related = related || c.runway == other;
    // With a planned use at 40 s, an eta of 50 is refused and one of 52 passes, because exactly 12
    // s is enough.
    if (related && std::fabs(eta - use.seconds) < 12) return false;
  }
  return true;
}

// Gives at most one clearance per call, so the plan built at the top need not be updated. Aircraft
// are tried from the emptiest tank, and for each one the halves from the best light; the first
// pair that fits wins.
bool clear_a_landing(Sim& sim) {
  const float approach = 0.85f * sim.base_speed;
  std::vector<RunwayTime> plan;
  for (const auto& a : sim.aircraft) {
    if (auto use = runway_time(approach, sim, a)) plan.push_back(*use);
  }
  for (std::size_t i : sort_by_fuel(sim)) {
    const Aircraft& a = sim.aircraft[i];
    const auto halves = sort_halves_by_fit(sim, a);
    for (const auto& [half, light] : halves) {
      // A red half is considered only once fuel is down to 0.2 or less.
      if (light == kRed && a.fuel > 0.2f) continue;
      // The trial clearance: the path the aircraft would fly, without giving it.
      auto path = sim.approach_for(a, half);
      if (!path) continue;
      // runway_time works from an aircraft's state, so a copy is put on the path and the real
      // aircraft stays as it was.
      Aircraft trial = a;
      trial.state = std::move(*path);
      const auto eta = runway_time(approach, sim, trial);
      if (eta && landing_fits(sim, half, eta->seconds, plan)) return sim.clear_to_land(a.id, half);
    }
    // Below 0.15 the spacing rules are dropped and the best half is taken at once. The one limit
    // kept is that a paved runway without ILS is not used while a no-visual event is in force.
    if (!(a.fuel < 0.15f)) continue;
    const bool blind = no_visual_in_force(sim);
    for (const auto& [half, light] : halves) {
      const std::uint64_t r = sim.halves[half].runway;
      if (!blind || !sim.is_paved(r) || sim.ils[r]) return sim.clear_to_land(a.id, half);
    }
  }
  return false;
}

bool low_fuel_aloft(const Sim& sim) {
  for (const auto& a : sim.aircraft) {
    if (a.kind == AircraftKind::VANTOR) continue;
    const bool aloft = std::holds_alternative<ToHold>(a.state) || std::holds_alternative<Holding>(a.state) ||
                       std::holds_alternative<Flying>(a.state) || std::holds_alternative<GoAround>(a.state) ||
                       std::holds_alternative<ToPad>(a.state);
    // One such aircraft is enough to hold back all departures in advance, which leaves the runways
    // to arrivals.
    if (aloft && a.fuel < 0.4f) return true;
  }
  return false;
}

bool release_a_departure(Sim& sim) {
  for (const auto& a : sim.aircraft) {
    const Ready* ready = std::get_if<Ready>(&a.state);
    // The first member of the gap is true when an arrival would need the runway too soon. The
    // pilot waits then, although clear_takeoff itself would not refuse.
    if (!ready || sim.takeoff_blocker(a.id) || sim.takeoff_gap(a.id).first) continue;
    return sim.clear_takeoff(a.id, ready->half);
  }
  return false;
}

}  // namespace

void Sim::advance(DemoRun& demo, float dt) {
  Sim& sim = demo.sim;
  // At most 0.25 s is simulated per call, however long the frame was. It is cut into steps of 1/60
  // s and a remainder: 0.02 s gives one step of about 0.0167 and one of about 0.0033.
  float w = minf(dt, 0.25f);
  if (w > 0 && !std::holds_alternative<Over>(sim.run_state)) {
    while (w > 0) {
      const float h = minf(w, 1.0f / 60);
      sim.step(h);
      if (std::holds_alternative<Over>(sim.run_state)) break;
      w -= h;
    }
  }
  // Elapsed time and the pilot timer take the full dt, not the capped one.
  demo.elapsed += dt;
  take_cards(sim);
  demo.pilot_timer -= dt;
  if (demo.pilot_timer > 0) return;
  // One order per expiry, in fixed priority: helipads, then landings, then departures. Each branch
  // must set the timer again, or the pilot would act on every frame.
  if (auto pad = sim.next_pad_assignment()) {
    sim.send_to_helipad(pad->first, pad->second);
    demo.pilot_timer = kPilotAfterOrder;
    return;
  }
  if (clear_a_landing(sim)) {
    demo.pilot_timer = kPilotAfterOrder;
    return;
  }
  if (sim.aircraft.empty() || low_fuel_aloft(sim)) {
    demo.pilot_timer = kPilotIdle;
    return;
  }
  demo.pilot_timer = release_a_departure(sim) ? kPilotAfterOrder : kPilotIdle;
}

}  // namespace tower::sim
