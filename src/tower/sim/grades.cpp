// What a landing is worth, the penalty of sending an arrival away, and how
// far down a runway opposite-direction traffic reaches.
#include <algorithm>
#include <cmath>
#include <string>

#include "tower/sim/model.h"

namespace tower::sim {

namespace {

// Rounded half away from zero; negative values give 0, huge ones saturate.
std::uint32_t rounded_points(float p) {
  const float r = std::round(p);
  // The negated test also sends NaN to 0, since converting NaN to an integer is undefined.
  if (!(r > 0)) return 0;
  if (r >= 4294967295.0f) return 4294967295u;
  return static_cast<std::uint32_t>(r);
}

}  // namespace

void Sim::record_landing(std::size_t index, LandingGrade grade) {
  Aircraft& a = aircraft[index];
  const GradeInfo& g = info(grade);
  const std::uint32_t base = info(a.kind).points;
  // Three landings in a combo raise the multiplier by one, up to 5: combo 0 to 2 gives 1, 3 gives
  // 2, 12 or more gives 5. It is read before this landing is counted below.
  const std::uint32_t m = std::min(combo / 3, 4u) + 1;
  const float points = static_cast<float>(m) * static_cast<float>(base) * g.factor * (a.vip ? 2.f : 1.f);
  // The score keeps the fraction and only the label is rounded: a smooth BIZJET at multiplier 1
  // adds 42.5 and shows +43.
  score += points;
  std::string text = "+" + std::to_string(rounded_points(points)) + " \u00b7 " + std::to_string(base) + " \u00d7 " +
                     std::to_string(g.percent) + " %";
  if (m >= 2) text += " \u00d7 " + std::to_string(m);
  if (a.vip) text += " \u00d7 2 VIP";
  combo += 1;
  landings += 1;
  if (a.queue_ref && *a.queue_ref < queue_status.size()) queue_status[*a.queue_ref] = g.queue_badge;
  if (grade == LandingGrade::Butter) butters += 1;
  a.label = AircraftLabel{std::string(g.text), std::move(text), g.style, clock};
}

void Sim::divert_with_strike(std::size_t index, std::string_view reason) {
  Aircraft& a = aircraft[index];
  if (a.queue_ref && *a.queue_ref < queue_status.size()) queue_status[*a.queue_ref] = kDiverted;
  // Unit vector from the origin through the aircraft: (300, 400) gives (0.6, 0.8). Within 1 m of
  // the origin it falls back to due east.
  const Point out = length(a.pos) <= 1 ? Point{1, 0} : a.pos / maxf(length(a.pos), 0.000001f);
  a.state = Divert{out, 0};
  // The label counts the strike that is only handed out below, hence the + 1.
  a.label =
      AircraftLabel{std::string(reason), "strike " + std::to_string(strikes + 1) + "/" + std::to_string(strike_limit()),
                    kStyleBad, clock};
  strike(reason);
}

// The bool tells whether a fast exit ends the roll; the float is measured from this half's
// threshold. On a 3000 m runway, an opposite roll ending 1800 m from its own threshold gives 1200.
std::optional<std::pair<bool, float>> Sim::opposite_traffic_end(std::uint64_t half, const Aircraft& a) const {
  const RunwayHalf& h = halves[half];
  auto on_other_half = [&](std::uint64_t o) { return o != half && halves[o].runway == h.runway; };
  auto far = [&](std::uint64_t o, float along) { return halves[o].threshold + halves[o].dir * along; };
  std::optional<std::pair<bool, Point>> end;
  if (auto t = std::get_if<TakeoffRoll>(&a.state); t && on_other_half(t->half)) {
    end = std::pair{false, far(t->half, t->end)};
  } else if (auto r = std::get_if<Rollout>(&a.state); r && on_other_half(r->half) && !r->leaving) {
    end = std::pair{r->takes_fast_exit, far(r->half, r->stop)};
  } else if (auto f = std::get_if<Flying>(&a.state); f && on_other_half(f->half) && remaining(*f) <= 260) {
    // An arrival within 260 m of its path's end already counts, with its predicted stopping point.
    end = std::pair{fast_exit_shortens(a.kind, f->half), far(f->half, stop_distance_with_exit(a.kind, f->half))};
  }
  if (!end) return std::nullopt;
  return std::pair{end->first, dot(end->second - h.threshold, h.dir)};
}

std::optional<std::pair<bool, float>> Sim::nearest_opposite_traffic(std::uint64_t half) const {
  std::optional<std::pair<bool, float>> best;
  for (const auto& a : aircraft) {
    auto e = opposite_traffic_end(half, a);
    // The smallest distance is the traffic reaching closest to this half's threshold.
    if (e && (!best || e->second < best->second)) best = e;
  }
  return best;
}

}  // namespace tower::sim
