/*
 * Drives the player's run and, beside it, the title card's demo. tick turns real time into short
 * steps for advance_game, which moves the simulation, compares the state before and after to queue
 * sounds, notes wind shifts, drops a stale selection and scores a finished run into last_run.
 * While last_run is set, the run is no longer playable. In scripted mode the seeds are fixed,
 * scores are neither loaded nor saved here, and tick leaves the player's run to the script
 * commands.
 */
#include "tower/game/tower.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "tower/airport_list.h"
#include "tower/run_scores.h"

namespace tower {

namespace {

std::uint64_t fresh_random() {
  // Seeded once on the first call; later calls continue the same sequence.
  static std::mt19937_64 engine{std::random_device{}()};
  return engine();
}

std::uint64_t wall_clock_seed() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  // A clock at or before the epoch gives 1, so the seed is positive.
  return ns > 0 ? static_cast<std::uint64_t>(ns) : 1;
}

float seconds(Instant from, Instant to) { return std::chrono::duration<float>(to - from).count(); }

}  // namespace

std::uint8_t run_code(const sim::Sim& sim) {
  if (std::holds_alternative<sim::Over>(sim.run_state)) return 2;
  // Only the break before the first wave counts as not started; later breaks are part of a running
  // game.
  if (std::holds_alternative<sim::Break>(sim.run_state) && sim.wave == 0) return 0;
  return 1;
}

bool run_lost(const sim::Sim& sim) {
  const auto* over = std::get_if<sim::Over>(&sim.run_state);
  return over && over->lost;
}

// An aircraft in flight takes orders until its remaining path is down to final_len, and one going
// around takes them again after two seconds.
bool can_take_orders(const sim::Aircraft& a) {
  const auto& s = a.state;
  if (std::holds_alternative<sim::ToHold>(s) || std::holds_alternative<sim::Holding>(s) ||
      std::holds_alternative<sim::ToPad>(s) || std::holds_alternative<sim::Ready>(s))
    return true;
  if (const auto* f = std::get_if<sim::Flying>(&s)) return sim::remaining(*f) > f->final_len;
  if (const auto* g = std::get_if<sim::GoAround>(&s)) return g->elapsed > 2;
  return false;
}

float shifted_wind_direction(const sim::Sim& sim) {
  float dir = sim.wind_dir;
  if (sim.event && sim.event->kind <= 5 && sim.event->start <= sim.clock && sim.clock < sim.event->end) {
    const auto& e = *sim.event;
    switch (e.kind) {
      case 1:
        // Adding 360 before the remainder keeps small negative sums in range: 10 with an angle of
        // -30 gives 340, and 350 with 20 gives 10.
        dir = std::fmod(dir + e.angle + 360.f, 360.f);
        break;
      case 2:
      case 4:
        // Kinds 2 and 4 replace the base direction instead of turning it.
        dir = e.angle;
        break;
      case 5:
        dir = std::fmod(dir + 180.f + 360.f, 360.f);
        break;
      default:
        break;
    }
  }
  return dir;
}

std::optional<sim::AircraftKind> kind_named(std::string_view name) {
  // The position in this table is cast to the enum, so the order must match sim::AircraftKind.
  constexpr std::array<std::string_view, 11> names = {"bush",   "sea",      "merrow",   "corvane", "tallow",  "vantor",
                                                      "brakka", "airliner", "regional", "bizjet",  "military"};
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<sim::AircraftKind>(i);
  return std::nullopt;
}

Tower Tower::create(bool scripted) {
  Tower t;
  t.scripted = scripted;
  t.demo_turn = scripted ? 0 : fresh_random() % AIRPORT_LIST.size();
  if (!scripted) t.scores = Scores::load();
  t.hovered_at = std::chrono::steady_clock::now();
  return t;
}

airport::Shared Tower::airport(std::string_view code) { return airport::cached(airports, code); }

void Tower::start_run(std::string_view code) {
  auto shared = airport(code);
  // An airport that cannot be had leaves the present run as it was, because nothing has been
  // changed yet.
  if (!shared) return;
  icao = std::string(code);
  if (!scripted) seed = wall_clock_seed();
  game = sim::Sim::create(shared, seed);
  game_plus = starts_new_game_plus(scores, icao);
  sounds.push_back(0);
  in_run = true;
  held = paused = false;
  selected.reset();
  hover = Hit::nothing();
  last_run.reset();
  butters_banked = 0;
  last_tick.reset();
  wind_seen.reset();
}

void Tower::close() {
  shown = in_run = held = paused = false;
  game.reset();
  game_map.picture.reset();
  game_map_pending.reset();
  game_backdrop.reset();
  last_run.reset();
}

void Tower::restart_demo() {
  const std::string_view code = AIRPORT_LIST[demo_turn % AIRPORT_LIST.size()];
  // Moved on before the airport is fetched, so after a failure the next call tries the next one.
  // The old demo, if any, stays until a new one is ready.
  demo_turn += 1;
  auto shared = airport(code);
  if (!shared) return;
  Demo d{
      sim::DemoRun{sim::Sim::create(shared, scripted ? 7 : fresh_random()), std::string(code), 0, 0}, {}, {}, {}, code};
  // 750 steps of 1/30 s, so the title card opens on a run already 25 s old.
  for (int i = 0; i < 750; ++i) sim::Sim::advance(d.run, 1.f / 30);
  demo = std::move(d);
}

void Tower::tick_demo(Instant now) {
  if (!demo) return;
  // The gap is capped before the speed-up: after a 2 s stall the demo moves 0.14 s. The first tick
  // of a new demo moves it by nothing.
  const float dt = demo->last_tick ? std::min(seconds(*demo->last_tick, now), 0.1f) * 1.4f : 0.f;
  demo->last_tick = now;
  sim::Sim::advance(demo->run, dt);
  if (run_code(demo->run.sim) == 2 || demo->run.sim.wave > 3) restart_demo();
}

void Tower::tick(Instant now) {
  if (!playable()) {
    // Forgetting the last tick keeps time spent paused or held from being played on return.
    last_tick.reset();
    return;
  }
  const float dt = last_tick ? std::min(std::max(seconds(*last_tick, now), 0.f), 0.1f) : 0.f;
  last_tick = now;
  clock += dt;
  if (!scripted) advance_game(dt);
}

void Tower::advance_game(float dt) {
  if (!game) return;
  sim::Sim& s = *game;
  const std::uint32_t wave_before = s.wave, strikes_before = s.strikes;
  const std::uint8_t state_before = run_code(s);

  dt = std::min(dt, 0.25f);
  if (state_before != 2 && dt > 0) {
    while (dt > 0 && run_code(s) != 2) {
      // Splits the time into steps of at most 1/60 s: 0.04 s runs as two full steps and a rest of
      // about 0.007 s. The loop ends early if the run does.
      const float h = std::min(dt, 1.f / 60);
      s.step(h);
      dt -= h;
    }
  }

  const bool over = run_code(s) == 2;
  if (over) {
    // Queued only on the call in which the run ends, not on later calls with a finished run.
    if (state_before != 2) sounds.push_back(run_lost(s) ? 4 : 5);
  } else {
    if (s.strikes > strikes_before) sounds.push_back(3);
    // A new wave takes precedence over the start of the run, so one call queues only one of these
    // two sounds.
    if (s.wave > wave_before)
      sounds.push_back(1);
    else if (state_before == 0 && run_code(s) == 1)
      sounds.push_back(2);
  }

  const float dir = shifted_wind_direction(s);
  // The reference moves only when a shift counts, so slow drift adds up: from 100, a direction of
  // 100.3 is ignored and 100.6 counts. The first reading sets the reference without marking a
  // shift.
  if (!wind_seen || std::fabs(dir - *wind_seen) > 0.5f) {
    if (wind_seen) wind_shift_at = clock;
    wind_seen = dir;
  }

  if (selected) {
    const sim::Aircraft* a = s.find(*selected);
    if (!a || !can_take_orders(*a)) selected.reset();
  }

  // last_run guards the scoring, so a finished run is scored once however often this is called.
  if (over && !last_run) {
    RunFacts facts{icao, s.score, s.endless, run_lost(s), s.strikes, s.butters, game_plus};
    const ScoredRun scored = score_run(scores, butters_banked, facts);
    if (!scripted) scores.save();
    std::optional<Medal> medal;
    if (!facts.lost) {
      medal = award_medal(scores, facts);
      // The save above came before the medal was awarded, so a diamond is saved by a second call.
      if (medal == Medal::DIAMOND && !scripted) scores.save();
    }
    last_run = RunSummary{medal,      icao,      s.departed,           s.departures, s.wave,   scored.score,
                          s.landings, s.butters, scored.previous_best, facts.lost,   s.endless};
    selected.reset();
  }
}

TowerTask Tower::on_escape() {
  // The first Escape only drops the selection, and the next one reaches the pause or menu
  // handling. While paused, Escape goes straight through.
  if (selected && !paused) {
    selected.reset();
    return TowerTask::none();
  }
  return update(msg::Escape{});
}

bool Tower::is_animating(Instant now) const {
  if (!shown || in_run) return false;
  // Hover changes on the menu animate for 180 ms, for both the airport entered and the one left.
  const auto limit = std::chrono::milliseconds(180);
  if (hovered && now - hovered_at < limit) return true;
  return unhovered_at && now - *unhovered_at < limit;
}

bool Tower::map_pending(bool title) const {
  const auto rule = [](const MapPicture& map, const std::optional<MapRequest>& pending) {
    // A request stays recorded after its picture arrives, so with a picture at hand only a request
    // for a different key is still pending.
    if (!map.picture) return pending.has_value();
    return pending && *pending != map.key;
  };
  if (title) return demo && rule(demo->map, demo->map_pending);
  if (!shown || !in_run) return false;
  return rule(game_map, game_map_pending);
}

}  // namespace tower
