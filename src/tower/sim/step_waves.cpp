// Waves in the step: the upgrade-offer timeout, the start of a wave with its
// queue, special traffic, airport event, helicopter, departures and wind; the
// release of queued arrivals into the stacks; the end of a wave; and the
// departures that appear at runway halves while a wave runs.
#include <algorithm>
#include <cmath>
#include <string>

#include "tower/sim/model.h"
#include "tower/sim/random.h"
#include "tower/sim/step_parts.h"

namespace tower::sim {

namespace {

// Drives the cycle of waves through `run_state`. When a `Break` has run out and no cards are on
// offer, `start_wave` fills the arrival queue, plans the extras and switches to `Running`;
// `release_arrival` then takes one queue slot at a time. Once the queue is used up, no helicopter
// is pending and no inbound aircraft remains, `end_wave` returns to a `Break` with new cards or
// ends the run. Separate random streams serve events, helicopter and departures, so extra draws in
// one leave the others unchanged.
std::uint32_t rounded_count(float x) {
  const float r = std::round(x);
  // The negated test also sends NaN to 0. The upper bound comes before the cast because converting
  // an out-of-range float is undefined.
  if (!(r > 0)) return 0;
  if (r >= 4294967295.0f) return 4294967295u;
  return static_cast<std::uint32_t>(r);
}

float event_duration(std::uint8_t kind, std::uint32_t w) {
  if (kind <= 5) return 20;
  if (kind <= 13) return 25;
  if (kind <= 15) return w < 4 ? 12 : 9;
  return 0;
}

// The crosswind bearing of the longest paved half, turned to blow from the
// southern half of the compass.
float sirocco_angle(const Sim& sim) {
  std::optional<std::uint64_t> longest;
  for (std::uint64_t h = 0; h < sim.halves.size(); ++h) {
    if (!sim.is_paved(sim.halves[h].runway)) continue;
    // On equal lengths the later half wins.
    if (!longest || sim.halves[h].length_m >= sim.halves[*longest].length_m) longest = h;
  }
  if (!longest) return 180;
  const float b = compass_heading(sim.halves[*longest].dir);
  float a = std::fmod(b + 90, 360.0f);
  // Flips a bearing from the northern half, so both ends of a runway agree: headings 40 and 220
  // both give 130.
  if (std::fabs(a - 180) > 90) a = std::fmod(a + 180, 360.0f);
  return a;
}

std::vector<QueueEntry> event_traffic(std::uint8_t kind) {
  auto row = [](int n, AircraftKind k, std::optional<float> gap, bool vip, bool full) {
    std::vector<QueueEntry> out;
    // The last entry has no gap of its own, so normal spacing resumes after the group: three
    // entries carry gaps on the first two.
    for (int i = 0; i < n; ++i) out.push_back(QueueEntry{i + 1 < n ? gap : std::nullopt, vip, full, k});
    return out;
  };
  switch (kind) {
    case 16:
      return row(2, AircraftKind::MILITARY_JET, 6.0f, false, true);
    case 17:
      return row(3, AircraftKind::BRAKKA, 2.5f, false, true);
    case 18:
      return row(1, AircraftKind::BIZJET, std::nullopt, true, false);
    case 19:
      return row(3, AircraftKind::AIRLINER, 3.0f, false, true);
  }
  return {};
}

void schedule_event(Sim& sim, std::uint8_t kind, float t, float length, std::uint32_t w) {
  ActiveEvent e;
  e.kind = kind;
  // The start falls 30 to 45 % into the wave.
  e.start = t + (0.3f + 0.15f * rng::unit(sim.rng_plus)) * length;
  e.end = e.start + event_duration(kind, w);
  if (kind == 1) {
    e.angle = 60 + 30 * rng::unit(sim.rng_plus);
    if (rng::coin(sim.rng_plus)) e.angle = -e.angle;
  } else if (kind == 2) {
    e.angle = sirocco_angle(sim);
  } else if (kind == 4) {
    e.angle = 35 + 20 * rng::unit(sim.rng_plus);
  } else if (is_closure_event(kind)) {
    const auto paved = paved_runways(sim.runways);
    // The bound is at least 1, so the draw is valid without paved runways; the index then fails
    // the next test and `runway` stays unset.
    const std::uint64_t i = rng::below(sim.rng_plus, std::max<std::uint64_t>(paved.size(), 1));
    if (i < paved.size()) e.runway = paved[i];
  } else if (is_traffic_event(kind)) {
    const auto entries = event_traffic(kind);
    // The group goes in 60 % of the way along the queue, at index 6 of 10. This lengthens the
    // queue, so it has to happen before `start_wave` counts the arrivals.
    const std::size_t at = 3 * sim.arrival_queue.size() / 5;
    sim.arrival_queue.insert(sim.arrival_queue.begin() + static_cast<std::ptrdiff_t>(at), entries.begin(),
                             entries.end());
    e.end = e.start;
  }
  sim.event = e;
}

void add_special(Sim& sim, std::uint32_t n) {
  const std::uint32_t quarter = n / 4;
  // The special lands in the second quarter of the queue: n = 8 gives a quarter of 2 and position
  // 2 or 3. With n below 4 the offset is 0.
  const std::uint64_t offset = rng::below(sim.rng_event, std::max<std::uint64_t>(quarter, 1));
  const std::uint64_t last = n == 0 ? 0 : n - 1;
  const std::uint64_t p = std::min<std::uint64_t>(last, quarter + offset);
  if (sim.wave_special == kConvoy) {
    for (std::uint64_t k = 0; k < 3; ++k) {
      // The convoy overwrites slots, so the arrival count stays the same; near the end, clamped
      // slots coincide and fewer than three may appear. The rush below inserts its three entries
      // instead.
      const std::uint64_t slot = std::min(p + k, last);
      if (slot < sim.arrival_queue.size())
        sim.arrival_queue[slot] = QueueEntry{std::nullopt, false, false, AircraftKind::TALLOW};
    }
  } else if (sim.wave_special == kRush) {
    const AircraftKind second = sim.data().game.lane ? AircraftKind::SEA_DUNMORE : AircraftKind::BUSH_DUNMORE;
    const std::optional<QueueEntry> rush[] = {QueueEntry{0.6f, false, false, AircraftKind::BUSH_DUNMORE},
                                              QueueEntry{0.6f, false, false, second},
                                              QueueEntry{std::nullopt, false, false, AircraftKind::BUSH_DUNMORE}};
    const std::size_t at = std::min<std::size_t>(p, sim.arrival_queue.size());
    sim.arrival_queue.insert(sim.arrival_queue.begin() + static_cast<std::ptrdiff_t>(at), std::begin(rush),
                             std::end(rush));
  }
}

void start_wave(Sim& sim, float t) {
  using namespace step_parts;
  const std::uint32_t w = sim.wave + 1;
  const float c = effective_capacity(sim);
  const float length = wave_length(c, w);
  const std::uint32_t n = wave_slots(c, w);
  sim.wave = w;
  // Drawn even when pinned, so a scripted scene's later draws stay the same.
  const Wind drawn = sim.wave_wind(w);
  const Wind wind = sim.pinned_wind.value_or(drawn);
  sim.wind_dir = wind.dir;
  sim.wind_speed = wind.speed;
  sim.wind_gust = wind.gust;
  sim.wave_special = sim.next_special;
  sim.next_special = kNoSpecial;
  // An empty slot means the kind is drawn at release.
  sim.arrival_queue.assign(n, std::nullopt);
  if (sim.wave_special != kNoSpecial) add_special(sim, n);
  sim.event.reset();
  std::optional<std::uint8_t> scheduled;
  if (sim.next_event != kNoEvent) {
    scheduled = sim.next_event;
    sim.next_event = kNoEvent;
    schedule_event(sim, *scheduled, t, length, w);
  }
  // Counted after the special and the event have inserted their entries, because `release_arrival`
  // derives its queue index from this number.
  const auto queued = static_cast<std::uint32_t>(sim.arrival_queue.size());
  sim.run_state = Running{queued};
  sim.next_arrival_at = t + 0.5f;
  sim.queue_status.assign(queued, kPending);
  sim.heli_pending.reset();
  sim.departure_times.clear();
  if (w >= 3) {
    if (!sim.helipads.empty()) {
      // The helicopter's status sits one past the arrivals, at index `queued`.
      sim.queue_status.push_back(kPending);
      sim.heli_pending = t + 0.5f + (0.2f + 0.6f * rng::unit(sim.rng_heli)) * length;
    }
    if (w >= 5) {
      const std::uint32_t m = std::max(rounded_count(0.25f * static_cast<float>(n)), 1u);
      for (std::uint32_t i = 0; i < m; ++i) {
        const float r = rng::unit(sim.rng_dept);
        // Each departure falls within the middle 60 % of its own slice, so they come in order and
        // apart. Wave 5 at capacity 1 has n = 9, m = 2 and a length of 67.5 s, which makes slices
        // of 33.75 s.
        sim.departure_times.push_back(t + 2 +
                                      (static_cast<float>(i) + 0.2f + 0.6f * r) * length / static_cast<float>(m));
      }
    }
  }
  std::string text = "WAVE " + std::to_string(w);
  if (sim.wave_special != kNoSpecial) text += " \u00b7 " + std::string(SPECIAL_NAMES[sim.wave_special]);
  if (scheduled) text += " \u00b7 " + std::string(EVENTS[*scheduled].name);
  sim.banner = Banner{std::move(text), t};
  if (w >= 5) {
    const float r = rng::unit(sim.rng);
    float d = 40 + 40 * r;
    if (rng::coin(sim.rng)) d = -d;
    // The shift comes 55 % into the wave and turns the wind by 40 to 80 degrees either way at the
    // same speed. Adding 360 keeps the remainder from going negative.
    sim.wind_shift =
        WindShift{t + 0.55f * length, std::fmod(sim.wind_dir + d + 360, 360.0f), sim.wind_speed, sim.wind_gust};
  } else {
    sim.wind_shift.reset();
  }
}

// Gives the starting fuel as a share of the kind's endurance. The order of tests decides: a VIP
// gets 45 s worth even while the fuel reserve is active, so an endurance of 180 s gives 0.25. The
// reserve holds for the one wave it names.
float arrival_fuel(Sim& sim, AircraftKind kind, const std::optional<QueueEntry>& entry) {
  if (kind == AircraftKind::VANTOR) return 1;
  if (entry && entry->vip) return 45 / info(kind).endurance_s;
  if (entry && entry->full_tanks) return 1;
  if (sim.fuel_reserve == sim.wave) return 1;
  if (kind == AircraftKind::BUSH_DUNMORE || kind == AircraftKind::SEA_DUNMORE)
    return 0.55f + 0.25f * rng::unit(sim.rng);
  return 0.7f + 0.3f * rng::unit(sim.rng);
}

void release_arrival(Sim& sim, float t, Running& running) {
  // The next slot follows from what is left: 10 queued with 7 left gives index 3.
  const std::size_t i = sim.arrival_queue.size() - running.arrivals_left;
  const std::optional<QueueEntry> entry = sim.arrival_queue[i];
  // A queued special waits and retries each second while there is no stack for it, without using
  // up its slot. An ordinary arrival goes on and is diverted at the cost of a strike.
  if (entry && !sim.choose_stack(false, {})) {
    sim.next_arrival_at = t + 1;
    return;
  }
  AircraftKind kind;
  if (entry) {
    kind = entry->kind;
  } else {
    const auto kinds = kinds_for_wave(*sim.airport, sim.wave);
    kind = kinds[rng::below(sim.rng, kinds.size())];
  }
  if (kind == AircraftKind::BRAKKA) {
    sim.spawn_queued_helicopter(i);
  } else {
    const float fuel = arrival_fuel(sim, kind, entry);
    const std::uint32_t id = sim.next_id++;
    const auto s = sim.choose_stack(false, {});
    if (!s) {
      if (i < sim.queue_status.size()) sim.queue_status[i] = kDiverted;
      sim.strike("HOLDS FULL \u00b7 DIVERTED");
    } else {
      const airport::Half frame = sim.data().frame;
      const Point c = sim.stack(*s).c;
      // Direction from the field's centre to the stack; a stack almost at the centre falls back to
      // the x axis, which avoids a division by nearly zero.
      const Point u = length(c) < 1 ? Point{1, 0} : c / length(c);
      const float a = 0.8f * (rng::unit(sim.rng) - 0.5f);
      const Point v = normalized(u + Point{-u.y, u.x} * a);
      // Scales the direction, tilted sideways by up to 0.4, until it meets a box 8 % larger than
      // the frame, so the aircraft appears just outside. The nearer axis crossing wins.
      const float k = minf(1.08f * frame.half_w / maxf(std::fabs(v.x), 0.001f),
                           1.08f * frame.half_h / maxf(std::fabs(v.y), 0.001f));
      const Point pos = v * k;
      const float heading = std::atan2(c.y - pos.y, c.x - pos.x);
      const float phase = sim.hold_entry_phase(*s, pos, heading);
      if (i < sim.queue_status.size()) sim.queue_status[i] = kSpawned;
      Aircraft plane;
      plane.queue_ref = i;
      plane.state = ToHold{*s, phase, 0};
      plane.pos = pos;
      plane.id = id;
      plane.heading = heading;
      plane.fuel = fuel;
      plane.altitude = 12;
      plane.alpha = 1;
      plane.crab = 0;
      plane.vip = entry && entry->vip;
      plane.kind = kind;
      sim.aircraft.push_back(std::move(plane));
    }
  }
  // A strike above may have put `Over` into `run_state`, which destroys the `Running` that the
  // parameter refers to. It is fetched again before anything is written.
  Running* still = std::get_if<Running>(&sim.run_state);
  if (!still) return;
  float gap = step_parts::wave_gap(step_parts::effective_capacity(sim), sim.wave) * (0.75f + 0.5f * rng::unit(sim.rng));
  // The fixed gap applies when the next slot is also a planned entry; otherwise the drawn gap of
  // 0.75 to 1.25 times the wave's spacing stands.
  if (entry && entry->follow_gap && i + 1 < sim.arrival_queue.size() && sim.arrival_queue[i + 1])
    gap = *entry->follow_gap;
  still->arrivals_left -= 1;
  sim.next_arrival_at = t + gap;
}

// Inbound aircraft hold the wave open. States not listed here, such as `TaxiOff`, `TakeoffRoll` or
// `ClimbOut`, do not delay its end.
bool sky_clear(const Sim& sim) {
  for (const auto& a : sim.aircraft) {
    if (std::holds_alternative<ToHold>(a.state) || std::holds_alternative<Holding>(a.state) ||
        std::holds_alternative<Flying>(a.state) || std::holds_alternative<GoAround>(a.state) ||
        std::holds_alternative<Rollout>(a.state) || std::holds_alternative<ToPad>(a.state))
      return false;
  }
  return true;
}

void end_wave(Sim& sim, float t) {
  // Wave 8 ends a normal run as won; an endless one goes on.
  if (sim.wave < 8 || sim.endless) {
    sim.run_state = Break{t + 6};
    sim.banner = Banner{"WAVE " + std::to_string(sim.wave) + " CLEARED", t};
    // The offer lasts 8 s and the break 6 s, so `waves` waits for the cards as well as the clock.
    sim.cards = sim.draw_upgrade_cards();
    sim.roll_wave_special(sim.wave);
  } else {
    sim.run_state = Over{false};
  }
}

}  // namespace

std::vector<AircraftKind> kinds_for_wave(const airport::Airport& airport, std::uint32_t wave) {
  float longest = 0;
  for (const auto& r : airport.data.runways) longest = maxf(longest, r.len_ft);
  std::vector<AircraftKind> kinds = {AircraftKind::MERROW, AircraftKind::BIZJET, AircraftKind::REGIONAL_JET,
                                     AircraftKind::BUSH_DUNMORE};
  if (wave >= 3)
    for (AircraftKind k : {AircraftKind::CORVANE, AircraftKind::AIRLINER, AircraftKind::SEA_DUNMORE})
      kinds.push_back(k);
  if (wave >= 4 && longest >= 6000) kinds.push_back(AircraftKind::MILITARY_JET);
  if (wave >= 5) {
    kinds.push_back(AircraftKind::VANTOR);
    // Where no runway reaches 8000 ft, AIRLINER is listed a second time and becomes twice as
    // likely: with 7000 ft it holds 2 of 10 entries.
    kinds.push_back(longest >= 8000 ? AircraftKind::TALLOW : AircraftKind::AIRLINER);
  }
  return kinds;
}

std::vector<std::uint64_t> paved_runways(std::span<const RunwayState> runways) {
  std::vector<std::uint64_t> out;
  for (std::uint64_t r = 0; r < runways.size(); ++r) {
    if (runways[r].surface == kPaved) out.push_back(r);
  }
  return out;
}

std::vector<float> paved_headings(const Sim& sim) {
  std::vector<float> out;
  for (const auto& h : sim.halves) {
    if (sim.is_paved(h.runway)) out.push_back(compass_heading(h.dir));
  }
  return out;
}

// Early waves get light wind from anywhere. Later ones centre it on a randomly picked paved
// heading, spread by 30, 45 and then 50 degrees to each side, with gusts from wave 7. Adding 360
// keeps the angle positive: a pick of 10 with r1 = 0 gives 340. Without paved runways the pick is
// 0.
Wind Sim::wave_wind(std::uint32_t w) {
  if (w <= 2) {
    const float r1 = rng::unit(rng), r2 = rng::unit(rng);
    return {360 * r1, 4 * r2, 0};
  }
  const auto headings = paved_headings(*this);
  const std::uint64_t i = rng::below(rng, std::max<std::uint64_t>(headings.size(), 1));
  const float pick = i < headings.size() ? headings[i] : 0;
  const float r1 = rng::unit(rng), r2 = rng::unit(rng);
  if (w <= 4) return {std::fmod(pick + 60 * r1 - 30 + 360, 360.0f), 10 + 6 * r2, 0};
  if (w <= 6) return {std::fmod(pick + 90 * r1 - 45 + 360, 360.0f), 14 + 6 * r2, 0};
  return {std::fmod(pick + 100 * r1 - 50 + 360, 360.0f), 16 + 6 * r2, 6};
}

namespace step_parts {

float effective_capacity(const Sim& sim) { return maxf(sim.data().game.capacity, 0.6f); }

// Capacity 1 gives 5 slots in wave 1; capacity 4 gives 2.2 * 5 = 11.
std::uint32_t wave_slots(float capacity, std::uint32_t w) {
  return rounded_count((0.4f * capacity + 0.6f) * static_cast<float>(w + 4));
}

// The spacing falls from 9.5 s in wave 1 by half a second a wave to 6 s in wave 8, or 6.5 s there
// above capacity 4. After that it shrinks by 8 % a wave, to 5.52 s in wave 9, and stays at 2.5 s
// from wave 19. The result is divided by the capacity, counted as at most 4.
float wave_gap(float capacity, std::uint32_t w) {
  float s;
  if (w <= 8)
    s = w == 8 && capacity > 4 ? 6.5f : 9.5f - 0.5f * (static_cast<float>(w) - 1);
  else
    s = maxf(6 * std::pow(0.92f, static_cast<float>(w - 8)), 2.5f);
  return s / minf(capacity, 4);
}

float wave_length(float capacity, std::uint32_t w) {
  return wave_gap(capacity, w) * static_cast<float>(wave_slots(capacity, w));
}

void waves(Sim& sim) {
  const float t = sim.clock;
  // Handled before the break, which cannot end while cards are on offer. Letting the offer lapse
  // starts a new break of 1.5 s.
  if (sim.cards_on_offer() && t >= sim.cards.offer_until) {
    sim.cards.kinds[0] = kNoCard;
    sim.banner = Banner{"NO UPGRADE TAKEN", t};
    sim.run_state = Break{t + 1.5f};
    return;
  }
  if (auto b = std::get_if<Break>(&sim.run_state)) {
    if (t >= b->resume_at && !sim.cards_on_offer()) start_wave(sim, t);
    return;
  }
  auto running = std::get_if<Running>(&sim.run_state);
  if (!running) return;
  if (running->arrivals_left > 0 && t >= sim.next_arrival_at) {
    release_arrival(sim, t, *running);
    // Fetched again because a strike during the release can end the run.
    running = std::get_if<Running>(&sim.run_state);
    if (!running) return;
  }
  if (running->arrivals_left == 0 && !sim.heli_pending && sky_clear(sim)) end_wave(sim, t);
}

void departures(Sim& sim) {
  const float t = sim.clock;
  // Runs backwards so that erasing entry k does not shift the ones still to be visited.
  for (std::size_t k = sim.departure_times.size(); k-- > 0;) {
    if (!(t >= sim.departure_times[k])) continue;
    const auto kinds = kinds_for_wave(*sim.airport, sim.wave);
    const AircraftKind kind = kinds[rng::below(sim.rng_dept, kinds.size())];
    std::vector<std::uint64_t> candidates;
    for (std::uint8_t light : {kGreen, kAmber}) {
      for (std::uint64_t h = 0; h < sim.halves.size(); ++h) {
        if (sim.departure_half_ok(h, kind, light)) candidates.push_back(h);
      }
      // Amber halves are considered when no green one will do.
      if (!candidates.empty()) break;
    }
    if (candidates.empty()) {
      // Tried again in 3 s, with a newly drawn kind.
      sim.departure_times[k] = t + 3;
      continue;
    }
    const std::uint64_t half = candidates[rng::below(sim.rng_dept, candidates.size())];
    sim.spawn_departure(kind, half);
    sim.departure_times.erase(sim.departure_times.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

}  // namespace step_parts

}  // namespace tower::sim
