/*
 * Carries out the scripted commands that the Updater passes on. The timed ones move the run
 * through Tower::advance_game, so sounds, selection and the run summary follow as in play; the
 * others set up the simulation or the tower's fields directly. advance_game does not move
 * Tower::clock, so each timed command adds to it itself. Without a run, commands that need one do
 * nothing to it.
 */
#include "tower/game/scripted.h"

#include <algorithm>
#include <cmath>

#include "tower/run_scores.h"

namespace tower {

namespace {

constexpr float kStep = 1.f / 30;
constexpr int kMaxCycles = 3600;

// Rounds up to whole steps of 1/30 s: 0.05 s is 1.5 steps and gives 2. The negated test also turns
// NaN into zero, and the cap keeps the conversion to an integer in range.
std::uint64_t steps_for(float seconds) {
  const double n = std::ceil(30.0 * static_cast<double>(seconds));
  if (!(n > 0)) return 0;
  return static_cast<std::uint64_t>(std::min(n, 4294967295.0));
}

template <class Pred>
void select_first(Tower& t, Pred pred) {
  // Cleared first, so a search without a match leaves nothing selected.
  t.selected.reset();
  if (!t.game) return;
  for (const auto& a : t.game->aircraft) {
    if (pred(a)) {
      t.selected = a.id;
      return;
    }
  }
}

}  // namespace

void autopilot_step(Tower& t) {
  t.advance_game(kStep);
  if (!t.game) return;
  sim::Sim& s = *t.game;
  while (auto pad = s.next_pad_assignment()) {
    // A refused assignment ends the loop, since asking again could offer the same pair without
    // end.
    if (!s.send_to_helipad(pad->first, pad->second)) break;
  }
  // The ids are gathered first, so that the orders given below cannot disturb the walk over the
  // aircraft.
  std::vector<std::uint32_t> arriving;
  for (const auto& a : s.aircraft)
    if (std::holds_alternative<sim::ToHold>(a.state)) arriving.push_back(a.id);
  for (std::uint32_t id : arriving) {
    // Looked up afresh by id, because earlier orders in this loop may have changed the aircraft.
    const sim::Aircraft* a = s.find(id);
    if (!a || !can_take_orders(*a)) continue;
    if (auto half = best_landing_half(s, id)) s.clear_to_land(id, *half);
  }
}

void run_scripted(Tower& t, msg::Advance m) {
  const std::uint64_t n = steps_for(m.seconds);
  // Divides the time evenly instead of using kStep, so the steps add up to the request: 0.05 s
  // runs as 2 steps of 0.025 s. With n at zero the division is not reached.
  for (std::uint64_t i = 0; i < n && t.game; ++i) t.advance_game(m.seconds / static_cast<float>(n));
  t.clock += n > 0 ? m.seconds : 0.f;
}

void run_scripted(Tower& t, msg::AutoPlay m) {
  if (!t.game) return;
  const std::uint64_t n = steps_for(m.seconds);
  for (std::uint64_t i = 0; i < n; ++i) autopilot_step(t);
  t.clock += m.seconds;
}

void run_scripted(Tower& t, msg::AutoPlayLanding m) {
  if (!t.game) return;
  const std::uint32_t start = t.game->landings;
  const std::uint64_t n = steps_for(m.seconds);
  for (std::uint64_t i = 0; i < n && t.game && t.game->landings <= start; ++i) autopilot_step(t);
  t.clock += m.seconds;
}

void run_scripted(Tower& t, msg::AdvanceToEvent m) {
  // At most 3600 steps, which is 120 s of play. The test comes before the step, so an event
  // already near enough costs no time.
  for (int i = 0; i < kMaxCycles && t.game; ++i) {
    if (t.game->event && t.game->event->start - t.game->clock <= m.seconds) return;
    t.advance_game(kStep);
    t.clock += kStep;
  }
}

// Selects the first VIP aircraft found, looking before each step, and gives up after the same 120
// s with the selection unchanged.
void run_scripted(Tower& t, msg::AdvanceToVip) {
  for (int i = 0; i < kMaxCycles && t.game; ++i) {
    for (const auto& a : t.game->aircraft) {
      if (a.vip) {
        t.selected = a.id;
        return;
      }
    }
    t.advance_game(kStep);
    t.clock += kStep;
  }
}

void run_scripted(Tower& t, msg::SelectArrival) {
  select_first(t, [](const sim::Aircraft& a) {
    return std::holds_alternative<sim::Holding>(a.state) || std::holds_alternative<sim::ToHold>(a.state) ||
           std::holds_alternative<sim::ToPad>(a.state);
  });
}

void run_scripted(Tower& t, msg::SelectReady) {
  select_first(t, [](const sim::Aircraft& a) { return std::holds_alternative<sim::Ready>(a.state); });
}

void run_scripted(Tower& t, msg::SelectOrderable) {
  select_first(t, [](const sim::Aircraft& a) {
    // The same limits as can_take_orders: before the final stretch here, and more than two seconds
    // into a go-around below.
    if (const auto* f = std::get_if<sim::Flying>(&a.state)) return sim::remaining(*f) > f->final_len;
    if (const auto* g = std::get_if<sim::GoAround>(&a.state)) return g->elapsed > 2;
    return false;
  });
}

void run_scripted(Tower& t, msg::ClearSelectedFor m) {
  if (!t.game || !t.selected) return;
  const auto half = t.game->half_named(m.half);
  if (!half) return;
  // Landing is tried only when takeoff is refused; if both are refused the selection stays.
  if (t.game->clear_takeoff(*t.selected, *half) || t.game->clear_to_land(*t.selected, *half)) t.selected.reset();
}

void run_scripted(Tower& t, msg::HoverHalf m) {
  if (!t.game) return;
  if (const auto half = t.game->half_named(m.half)) t.hover = Hit::half(*half);
}

void run_scripted(Tower& t, msg::PlaceReady m) {
  if (!t.game) return;
  // Any name not matched below places an airliner, whereas SpawnArrival ignores a name it does not
  // know.
  sim::AircraftKind kind = sim::AircraftKind::AIRLINER;
  if (m.kind == "tallow") kind = sim::AircraftKind::TALLOW;
  if (m.kind == "vantor") kind = sim::AircraftKind::VANTOR;
  if (m.kind == "merrow") kind = sim::AircraftKind::MERROW;
  t.game->place_ready_named(kind, m.half);
}

void run_scripted(Tower& t, msg::PlaceOnFinal m) {
  if (t.game) t.game->place_on_final(m.half);
}

void run_scripted(Tower& t, msg::SpawnArrival m) {
  if (!t.game) return;
  if (const auto kind = kind_named(m.kind)) t.game->spawn_arrival(*kind, 0.8f);
}

void run_scripted(Tower& t, msg::Strike m) {
  if (!t.game) return;
  // Set before the strike, so that the strike meets the requested combo.
  t.game->combo = m.combo;
  t.game->strike(m.reason);
}

void run_scripted(Tower& t, msg::SetWind m) {
  if (!t.game) return;
  t.game->wind_dir = m.dir;
  t.game->wind_speed = m.speed;
  t.game->wind_gust = m.gust;
  t.game->pinned_wind = sim::Wind{m.dir, m.speed, m.gust};
}

void run_scripted(Tower& t, msg::ForceConvoy m) {
  if (!t.game) return;
  // Any text other than "convoy" asks for a rush.
  t.game->next_special = m.special == "convoy" ? sim::kConvoy : sim::kRush;
}

void run_scripted(Tower& t, msg::AirportEvents) {
  if (!t.game) return;
  t.game->next_event = sim::airport_index(t.game->data().icao);
}

void run_scripted(Tower& t, msg::OfferUpgrades) {
  if (!t.game) return;
  sim::Sim& s = *t.game;
  s.run_state = sim::Break{s.clock + 6.f};
  s.cards = s.draw_upgrade_cards();
}

void run_scripted(Tower& t, msg::ApplyUpgrade m) {
  if (!t.game) return;
  t.game->apply_upgrade_named(m.upgrade, m.half);
}

void run_scripted(Tower& t, msg::FinishRun) {
  if (!t.game) return;
  // Any wave below 9 becomes 8, while later waves stay: 3 becomes 8 and 12 remains 12.
  if (t.game->wave < 9) t.game->wave = 8;
  t.game->run_state = sim::Over{false};
  // A zero step simulates nothing but still scores the finished run and fills last_run. The run is
  // already over on entry, so no closing sound is queued.
  t.advance_game(0);
}

void run_scripted(Tower& t, msg::StartNewGamePlus m) {
  t.start_run(m.icao);
  // Set after start_run, which fills this flag from the scores.
  if (t.game) t.game_plus = true;
}

void run_scripted(Tower& t, msg::DemoScores) { add_demo_scores(t.scores); }

}  // namespace tower
