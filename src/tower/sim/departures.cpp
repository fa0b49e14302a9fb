// Departures waiting at a runway half: the stretch a takeoff needs, what
// blocks it now, how long before an arrival needs the runway, and the
// takeoff clearance.
#include <cmath>

#include "tower/sim/model.h"

namespace tower::sim {

namespace {

// Metres from the threshold of half, with a the near end and b the far end.
struct Span {
  std::uint64_t half;
  float a, b;
};

// The stretch a roll occupies, along its own half.
std::optional<Span> rolling_span(const Aircraft& a) {
  // Starts at the present distance, so the part already rolled over is free again. An aircraft
  // leaving the runway occupies nothing.
  if (auto t = std::get_if<TakeoffRoll>(&a.state)) return Span{t->half, t->dist, t->end};
  if (auto r = std::get_if<Rollout>(&a.state); r && !r->leaving) return Span{r->half, r->dist, r->stop};
  return std::nullopt;
}

bool short_final_here(const Flying& f) { return f.final_len >= remaining(f) || remaining(f) <= 260; }

}  // namespace

// Lift-off at 80% of the needed length, then up to 600 m more within the runway. For 5000 ft on a
// 2500 m runway that is about 1219 m, and the zone ends near 1819 m.
std::pair<float, float> Sim::takeoff_profile(AircraftKind kind, std::uint64_t half) const {
  const float len = halves[half].length_m;
  const float liftoff = clampf(runway_fit(kind, half).needed_ft * 0.3048f * 0.8f, 250, maxf(len - 150, 250));
  return {liftoff, maxf(liftoff + 50, minf(liftoff + 600, len))};
}

bool Sim::zone_conflict(std::uint64_t half, float zone_end, std::uint64_t other, float a, float b) const {
  const RunwayHalf& h = halves[half];
  const RunwayHalf& o = halves[other];
  // On one runway any overlap counts, whichever ends are used and wherever the other aircraft is.
  if (h.runway == o.runway) return true;
  for (const Crossing& c : runways[h.runway].crossings) {
    if (c.runway != o.runway) continue;
    const float g = dot(c.point - h.threshold, h.dir);
    const float p = dot(c.point - o.threshold, o.dir);
    // Both must come within 80 m of the crossing. With the crossing at 1850 for us and 1000 for
    // the other, a zone to 1800 reaches it; a span of 500 to 1200 conflicts, but one starting at
    // 1100 is already past.
    if (zone_end + 80 >= g && a <= p + 80 && b >= p - 80) return true;
  }
  return false;
}

// Gives the first reason found, or nothing when the takeoff may go. The texts are literals, so the
// returned view stays valid.
std::optional<std::string_view> Sim::takeoff_blocker(std::uint32_t id) const {
  const Aircraft* me = find(id);
  const Ready* ready = me ? std::get_if<Ready>(&me->state) : nullptr;
  if (!ready) return "NOT READY";
  const RunwayState& runway = runways[halves[ready->half].runway];
  if (runway.closed_until > clock) return "RUNWAY CLOSED";
  const float zone_end = takeoff_profile(me->kind, ready->half).second;
  for (const auto& a : aircraft) {
    if (a.id == id) continue;
    if (auto span = rolling_span(a); span && zone_conflict(ready->half, zone_end, span->half, span->a, span->b))
      return "RUNWAY IN USE";
    if (auto f = std::get_if<Flying>(&a.state);
        f && short_final_here(*f) &&
        zone_conflict(ready->half, zone_end, f->half, 0, stop_distance_with_exit(a.kind, f->half)))
      return "TRAFFIC ON SHORT FINAL";
    if (std::holds_alternative<ToPad>(a.state) && extended_segment_distance(a.pos, runway.a, runway.b, 250) < 120)
      return "HELICOPTER OVER RUNWAY";
  }
  return std::nullopt;
}

// Estimates the seconds until the takeoff zone is clear and compares them with the time arrivals
// leave. The pair holds whether one comes too soon and the least time left among those that do.
std::pair<bool, float> Sim::takeoff_gap(std::uint32_t id) const {
  const Aircraft* me = find(id);
  const Ready* ready = me ? std::get_if<Ready>(&me->state) : nullptr;
  if (!ready) return {false, 0};
  const auto [liftoff, zone_end] = takeoff_profile(me->kind, ready->half);
  const float v = base_speed, vr = 0.85f * v;
  const float delta = maxf(zone_end - 40, 0) / 200;
  float needed = 0;
  for (int k = 0; k < 200; ++k) {
    // The middle of each of 200 slices, beginning at the 40 m where clear_takeoff starts the roll.
    const float s = 40 + (static_cast<float>(k) + 0.5f) * delta;
    // Speed grows with the root of distance, as under steady acceleration, to 0.85 of base speed
    // at lift-off, then evenly to base speed over 500 m. The floor of 12 keeps the first slices
    // from taking nearly forever.
    const float speed = s < liftoff ? maxf(std::sqrt(maxf(s - 40, 0) / maxf(liftoff - 40, 1)) * vr, 12)
                                    : minf((s - liftoff) / 500, 1) * (v - vr) + vr;
    needed += delta / speed;
  }
  needed += 3;
  bool conflict = false;
  float margin = kInfinite;
  for (const auto& a : aircraft) {
    auto f = std::get_if<Flying>(&a.state);
    if (!f || !zone_conflict(ready->half, zone_end, f->half, 0, stop_distance_with_exit(a.kind, f->half))) continue;
    // Time until the arrival has 260 m left to fly. At a base speed of 400, one with 2260 m
    // remaining leaves 2000 / 340, about 5.9 s.
    const float t = (remaining(*f) - 260) / vr;
    if (needed > t) {
      conflict = true;
      margin = minf(margin, maxf(t, 0));
    }
  }
  return {conflict, conflict ? margin : 0};
}

// Either end of the runway may be clicked, but the aircraft rolls from the half it waits at.
// takeoff_blocker can refuse; takeoff_gap is not consulted, so a caller that wants the gap kept
// must ask first.
bool Sim::clear_takeoff(std::uint32_t id, std::uint64_t clicked_half) {
  Aircraft* me = find(id);
  const Ready* ready = me ? std::get_if<Ready>(&me->state) : nullptr;
  if (!ready || clicked_half >= halves.size()) return false;
  const std::uint64_t half = ready->half;
  if (halves[clicked_half].runway != halves[half].runway) return false;
  if (takeoff_blocker(id)) return false;
  const auto [liftoff, zone_end] = takeoff_profile(me->kind, half);
  me->state = TakeoffRoll{half, me->pos, 0, 40, liftoff, zone_end};
  return true;
}

}  // namespace tower::sim
