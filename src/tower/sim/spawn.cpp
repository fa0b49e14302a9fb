// Putting new aircraft into a run: arrivals into a holding stack, helicopters
// at the edge of the map or hovering at their target, departures beside a
// runway half, and the scripted placements of the shell's scenes.
#include <cmath>

#include "tower/sim/model.h"
#include "tower/sim/random.h"

namespace tower::sim {

// Picks the stack with the fewest aircraft among those with room; nothing when every stack is
// full. An aircraft counts 1,000,000 and distance is added in metres, so nearness only decides
// between equally filled stacks: an empty one 5000 m off (5000) beats one holding a single
// aircraft 100 m off (1,000,100). The strict comparison leaves a tie with the lowest index.
std::optional<std::uint64_t> Sim::choose_stack(bool prefer_near, Point p) const {
  const auto& stacks = airport->data.game.stacks;
  std::optional<std::uint64_t> best;
  float best_score = 0;
  for (std::uint64_t s = 0; s < stacks.size(); ++s) {
    const std::uint64_t occupancy = stack_occupancy(s);
    if (occupancy >= stacks[s].cap + extra_holding) continue;
    float score = static_cast<float>(occupancy) * 1000000.0f;
    if (prefer_near) score += distance(stacks[s].c, p);
    if (!best || score < best_score) {
      best = s;
      best_score = score;
    }
  }
  return best;
}

// Draws a random bearing and returns two points on it: the entry on the edge of a box 1.08 times
// the frame, and the target at 62 % of that distance. Bearings whose target lies within 180 m of a
// paved runway are redrawn, up to 16 times; after that the last pair is used even if it is too
// close.
std::pair<Point, Point> Sim::heli_entry() {
  const airport::Half frame = airport->data.frame;
  Point entry, target;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const float b = 2 * kPi * rng::unit(rng_heli);
    const Point d{std::cos(b), std::sin(b)};
    // The nearer of the two box edges along the bearing. The 0.001 floors avoid a division by zero
    // when the bearing runs along an axis.
    const float e =
        minf(1.08f * frame.half_w / maxf(std::fabs(d.x), 0.001f), 1.08f * frame.half_h / maxf(std::fabs(d.y), 0.001f));
    entry = d * e;
    target = d * (0.62f * e);
    bool clear = true;
    for (const auto& r : runways) {
      if (r.surface == kPaved && extended_segment_distance(target, r.a, r.b, 250) <= 180) clear = false;
    }
    if (clear) break;
  }
  return {entry, target};
}

// Returns {false, 0} and leaves the run unchanged when no stack has room. A BRAKKA needs no stack,
// so it always spawns; its ToPad has no pad yet, and it hovers at the target until it gets one.
std::pair<bool, std::uint32_t> Sim::spawn_arrival(AircraftKind kind, float fuel) {
  Aircraft a;
  a.kind = kind;
  a.fuel = fuel;
  a.altitude = 12;
  a.alpha = 1;
  if (kind == AircraftKind::BRAKKA) {
    const Point target = heli_entry().second;
    a.pos = target;
    a.heading = 0;
    a.state = ToPad{std::nullopt, target, false};
  } else {
    const auto s = choose_stack(false, {});
    if (!s) return {false, 0};
    std::vector<float> taken;
    for (const auto& other : aircraft) {
      if (auto t = std::get_if<ToHold>(&other.state); t && t->stack == *s) taken.push_back(t->phase);
      if (auto h = std::get_if<Holding>(&other.state); h && h->stack == *s) taken.push_back(h->phase);
    }
    // Tries 24 evenly spaced phases and keeps the one farthest from its nearest neighbour,
    // measured the shorter way round the loop. With one aircraft at 0.5, phase 0 wins with a gap
    // of 0.5. Among equals the later candidate wins.
    float phase = 0, best = 0;
    for (int i = 0; i < 24; ++i) {
      const float candidate = static_cast<float>(i) / 24;
      float score = kInfinite;
      for (float q : taken) {
        const float d = wrap_unit(candidate - q);
        score = minf(score, minf(d, 1 - d));
      }
      if (i == 0 || score >= best) {
        phase = candidate;
        best = score;
      }
    }
    const auto [pos, heading] = hold_position(stack(*s), phase);
    a.pos = pos;
    a.heading = heading;
    a.state = Holding{*s, phase};
  }
  a.id = next_id++;
  aircraft.push_back(std::move(a));
  return {true, aircraft.back().id};
}

// The fuel and the entry both draw from rng_heli, so their order is part of what a seed replays.
// The index may lie past the queue, as for the wave's pending helicopter, and then no status is
// written.
void Sim::spawn_queued_helicopter(std::uint64_t index) {
  const float fuel = fuel_reserve == wave ? 1.0f : 0.7f + 0.3f * rng::unit(rng_heli);
  const auto [entry, target] = heli_entry();
  if (index < queue_status.size()) queue_status[index] = kSpawned;
  Aircraft a;
  a.queue_ref = index;
  a.state = ToPad{std::nullopt, target, false};
  a.pos = entry;
  a.id = next_id++;
  a.heading = angle_of(target - entry);
  a.fuel = fuel;
  a.altitude = 12;
  a.alpha = 1;
  a.kind = AircraftKind::BRAKKA;
  aircraft.push_back(std::move(a));
}

// Puts the aircraft beside the threshold, on the side with the lower side_score, left on a tie.
std::uint32_t Sim::spawn_departure(AircraftKind kind, std::uint64_t half) {
  const RunwayHalf& h = halves[half];
  const float l = info(kind).size * airport->data.frame.half_w / 1280;
  const Point b = h.threshold + h.dir * (0.9f * l);
  const Point left = left_normal(h.dir), right = right_normal(h.dir);
  const Point side = side_score(half, b, left) > side_score(half, b, right) ? right : left;
  Aircraft a;
  a.pos = b + side * (1.1f * l);
  a.heading = angle_of(h.threshold + h.dir * 40 - a.pos);
  a.state = Ready{half, 0};
  a.id = next_id++;
  a.fuel = 1;
  a.altitude = 0;
  // Not 0, because the step removes every aircraft whose alpha is not above 0; ready() fades it in
  // from here.
  a.alpha = 0.02f;
  a.kind = kind;
  departures += 1;
  aircraft.push_back(std::move(a));
  return aircraft.back().id;
}

void Sim::place_on_runway(std::string_view half_name) {
  const auto h = half_named(half_name);
  if (!h) return;
  // Goes through the ordinary arrival for an id and defaults, so it also needs a free stack; the
  // holding state is then overwritten.
  const auto [spawned, id] = spawn_arrival(AircraftKind::AIRLINER, 1.0f);
  if (!spawned) return;
  Aircraft& a = *find(id);
  a.altitude = 0;
  a.state = Rollout{*h, 100, 50, halves[*h].length_m - 30, 0, LandingGrade::Smooth, false, false};
}

void Sim::place_on_final(std::string_view half_name) {
  const auto h = half_named(half_name);
  if (!h) return;
  const auto [spawned, id] = spawn_arrival(AircraftKind::AIRLINER, 0.8f);
  if (!spawned) return;
  Aircraft& a = *find(id);
  const RunwayHalf& half = halves[*h];
  a.pos = Point{half.threshold.x - half.dir.x * 2000, half.threshold.y - half.dir.y * 2000};
  a.heading = std::atan2(half.dir.y, half.dir.x);
  a.alpha = 1;
  clear_to_land(id, *h);
}

void Sim::place_ready_named(AircraftKind kind, std::string_view half_name) {
  const auto h = half_named(half_name);
  if (!h) return;
  find(spawn_departure(kind, *h))->alpha = 1;
}

bool Sim::departure_half_ok(std::uint64_t half, AircraftKind kind, std::uint8_t light) const {
  const RunwayState& r = runways[halves[half].runway];
  if (r.surface != kPaved || r.closed_until > clock) return false;
  // The light must match exactly, so a better one than asked for is refused too.
  if (runway_fit(kind, half).light != light) return false;
  for (const auto& a : aircraft) {
    if (auto ready = std::get_if<Ready>(&a.state); ready && ready->half == half) return false;
  }
  return true;
}

}  // namespace tower::sim
