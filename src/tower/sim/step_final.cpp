// The step's handler for a cleared arrival: along its approach path, the
// landing checks at the gate 260 m before touchdown, the go-around, and the
// touchdown with its grade, stop distance, fast exit and wake.
#include <algorithm>
#include <cmath>
#include <string>

#include "tower/sim/model.h"
#include "tower/sim/random.h"
#include "tower/sim/step_parts.h"

namespace tower::sim {

// Whether another arrival for the same half has less path left. Equal distances go to the lower
// id, so of two tied aircraft only one counts as ahead.
bool arrival_ahead(std::span<const Aircraft> aircraft, std::size_t index, std::uint64_t half, float rem) {
  const std::uint32_t id = aircraft[index].id;
  for (const auto& other : aircraft) {
    if (other.id == id) continue;
    auto f = std::get_if<Flying>(&other.state);
    if (!f || f->half != half) continue;
    const float r = remaining(*f);
    if (r < rem || (r == rem && other.id < id)) return true;
  }
  return false;
}

namespace step_parts {

namespace {

// The first reason the runway cannot take the aircraft now, or none.
std::optional<std::string_view> landing_refusal(const Sim& sim, std::size_t index, std::uint64_t h, float rem) {
  const Aircraft& a = sim.aircraft[index];
  const RunwayHalf& half = sim.halves[h];
  const std::uint64_t r = half.runway;
  const RunwayState& runway = sim.runways[r];
  const float t = sim.clock;
  // The order of the checks decides which reason the player sees when several apply.
  if (runway.closed_until > t) return "RUNWAY CLOSED";
  if (runway.surface == kPaved && !sim.ils[r] && sim.event && is_no_visual_event(sim.event->kind) &&
      sim.event->start <= t && t < sim.event->end)
    return "NO VISUAL";
  for (const auto& o : sim.aircraft) {
    // A takeoff roll blocks its half however far along it is; a landed aircraft does so until it
    // starts leaving.
    if (auto roll = std::get_if<TakeoffRoll>(&o.state); roll && roll->half == h) return "RUNWAY BUSY";
    if (auto out = std::get_if<Rollout>(&o.state); out && out->half == h && !out->leaving) return "RUNWAY BUSY";
  }
  const float occ = sim.stop_distance_with_exit(a.kind, h);
  if (auto opposite = sim.nearest_opposite_traffic(h)) {
    // The stop must normally end 500 m short of opposite traffic: with 900 m needed and traffic at
    // 1300, 1400 is too much. Under the 40 m margin the same landing passes at 940. An unpaved
    // runway takes no opposite traffic at all.
    const float margin = opposite->first && sim.fast_exit_shortens(a.kind, h) ? 40 : 500;
    if (runway.surface != kPaved || occ + margin > opposite->second) return "RUNWAY BUSY";
  }
  for (const Crossing& c : runway.crossings) {
    // A crossing more than 80 m beyond the expected stop is never reached, so traffic there does
    // not matter.
    if (!(dot(c.point - half.threshold, half.dir) <= occ + 80)) continue;
    for (const auto& o : sim.aircraft) {
      std::optional<std::uint64_t> oh;
      float from = 0, to = 0;
      if (auto roll = std::get_if<TakeoffRoll>(&o.state)) {
        oh = roll->half;
        from = roll->dist;
        to = roll->end;
      } else if (auto out = std::get_if<Rollout>(&o.state); out && !out->leaving) {
        oh = out->half;
        from = out->dist;
        to = out->stop;
      }
      if (!oh || sim.halves[*oh].runway != c.runway) continue;
      const float along = dot(c.point - sim.halves[*oh].threshold, sim.halves[*oh].dir);
      // Busy while the other aircraft's remaining stretch comes within 80 m of the crossing. With
      // the crossing at 600, a roll already at 700 has passed it and no longer blocks.
      if (along + 80 >= from && to >= along - 80) return "RUNWAY BUSY";
    }
  }
  for (const auto& o : sim.aircraft) {
    if (std::holds_alternative<ToPad>(o.state) && extended_segment_distance(o.pos, runway.a, runway.b, 250) <= 120 &&
        occ + 150 >= dot(o.pos - half.threshold, half.dir))
      return "RUNWAY BUSY";
  }
  if (arrival_ahead(sim.aircraft, index, h, rem)) return "RUNWAY BUSY";
  const std::uint8_t sensitivity = info(a.kind).wake_class;
  for (const Wake& w : sim.wakes) {
    // Only a wake of a higher class than the aircraft's own refuses it. Expired wakes were removed
    // at the start of the step.
    if (w.half == h && w.wake_class > sensitivity) return "WAKE !";
  }
  return std::nullopt;
}

void go_around_now(Sim& sim, std::size_t index, Point dir, std::string_view reason) {
  Aircraft& a = sim.aircraft[index];
  a.state = GoAround{dir, 0};
  a.heading = angle_of(dir);
  // The floor matters on short final, where an aircraft may fly on with no fuel: without it, the
  // next step would divert it straight away.
  if (a.kind != AircraftKind::VANTOR) a.fuel = maxf(a.fuel - 0.08f, 0.02f);
  // Built before the combo is cleared below, since the text depends on it.
  a.label = AircraftLabel{std::string(reason), sim.combo > 0 ? "go around \u00b7 combo lost" : "go around", kStyleBad,
                          sim.clock};
  if (sim.combo > 0) {
    // One level for every three in the combo, from 1 up to 5: a combo of 7 gives 3, and 12 or more
    // gives 5.
    sim.combo_lost = ComboLost{sim.clock, std::min(sim.combo / 3, 4u) + 1};
    sim.combo = 0;
  }
}

// Settles grade and stop distance from the worst case down: unpaved, too short, ILS, then chance.
// The first three draw no number and the last branch draws two, so reordering them changes how a
// seed replays.
void touch_down(Sim& sim, std::size_t index, std::uint64_t h) {
  const AircraftKind kind = sim.aircraft[index].kind;
  const RunwayHalf& half = sim.halves[h];
  const std::uint64_t r = half.runway;
  const bool paved = sim.is_paved(r);
  const float lm = half.length_m, lf = half.length_ft;
  const float td = minf(0.08f * lm, 150);
  const RunwayFit fit = sim.runway_fit(kind, h);
  auto normal_stop = [&] {
    // Distances count from the threshold. On 2000 m, touchdown is at 150; a need of 5000 ft adds
    // 95 % of 1524 m, for a stop near 1598. It stays at least 60 m past touchdown and 30 m before
    // the end.
    return minf(maxf(td + 0.95f * sim.runway_fit(kind, h).needed_ft * 0.3048f, td + 60), lm - 30);
  };
  LandingGrade g;
  std::optional<float> stop;
  if (!paved) {
    g = LandingGrade::Hard;
    stop = maxf(td + 80, minf(0.6f * lm, 320));
  } else if (fit.needed_ft > lf) {
    g = LandingGrade::Overrun;
    stop = lm + 170;
  } else if (sim.ils[r] && fit.light != kRed) {
    g = LandingGrade::Butter;
  } else {
    const float limit = info(kind).crosswind_kt + (sim.crosswind_kit[r] ? 8.f : 0.f);
    const float u = rng::unit(sim.rng);
    if (fit.headwind < -10) {
      g = u < 0.7f ? LandingGrade::Overrun : LandingGrade::Hard;
      if (g == LandingGrade::Overrun) stop = lm + 170;
    } else if (fit.crosswind > limit) {
      g = u < 0.5f ? LandingGrade::Excursion : LandingGrade::Crab;
      if (g == LandingGrade::Excursion) stop = maxf(0.5f * lm, td + 200);
    } else if (fit.crosswind > 0.6f * limit) {
      // With a limit of 30 this covers crosswinds above 18 up to 30: 35 % Crab, 25 % Hard, 40 %
      // Firm.
      g = u < 0.35f ? LandingGrade::Crab : u < 0.6f ? LandingGrade::Hard : LandingGrade::Firm;
    } else if (lacks_margin(fit.needed_ft, lf) && u < 0.15f) {
      g = LandingGrade::Overrun;
      stop = lm + 170;
    } else {
      const float u2 = rng::unit(sim.rng);
      const float gust = sim.steady_wind().gust;
      // With u2 at 0.5, a crosswind at 40 % of the limit and no gust, q is 0.775 - 0.14 = 0.635, a
      // Smooth landing; a tailwind of 5 takes off 0.15 and makes it Firm.
      float q = 0.55f + 0.45f * u2 - 0.35f * fit.crosswind / limit - 0.04f * gust;
      if (fit.headwind > 5) q += 0.05f;
      q += 0.03f * minf(fit.headwind, 0);
      g = q > 0.8f    ? LandingGrade::Butter
          : q > 0.62f ? LandingGrade::Smooth
          : q > 0.42f ? LandingGrade::Firm
                      : LandingGrade::Hard;
    }
  }
  float s = stop ? *stop : normal_stop();
  // Opposite traffic pulls the stop back to 250 m before it, even for an overrun, but never to
  // less than 60 m past touchdown.
  if (auto opposite = sim.nearest_opposite_traffic(h)) s = maxf(minf(s, opposite->second - 250), td + 60);
  const float exit = minf(clampf(0.35f * lm, 700, 1300), 0.6f * lm);
  // Relies on the order of LandingGrade: grades after Crab get no fast exit. On 3000 m the exit is
  // at 1050, on 1000 m at 600.
  const bool fast = paved && g <= LandingGrade::Crab && sim.fast_exit[r] && s > exit;
  if (fast) s = exit;
  sim.record_landing(index, g);
  const WakeLaid wake = wake_laid(kind);
  if (paved && wake.wake_class > 0) sim.wakes.push_back(Wake{h, sim.clock, sim.clock + wake.seconds, wake.wake_class});
  Aircraft& a = sim.aircraft[index];
  a.state = Rollout{h, td, 0.85f * sim.base_speed, s, 0, g, false, fast};
  a.altitude = 0;
}

}  // namespace

void flying(Sim& sim, std::size_t index, float dt) {
  Aircraft& a = sim.aircraft[index];
  // A reference into a.state, so it is dead once go_around_now or touch_down sets a new state;
  // both calls are the last use.
  Flying& f = std::get<Flying>(a.state);
  const float total = f.cum.empty() ? 0.f : f.cum.back();
  const float advanced = f.flown + 0.85f * sim.base_speed * dt;
  const float next = std::isnan(total) ? advanced : minf(advanced, total);
  const float rem = total - next;
  const std::uint64_t h = f.half;
  // True only in the step that crosses 260 m, such as from 262 to 259, so the landing is judged
  // once and not again afterwards.
  if (total - f.flown > 260 && rem <= 260) {
    if (auto reason = landing_refusal(sim, index, h, rem)) {
      go_around_now(sim, index, sim.halves[h].dir, *reason);
      return;
    }
  }
  if (!f.points.empty()) {
    std::size_t i = f.cum.size() - 1;
    for (std::size_t k = 0; k < f.cum.size(); ++k) {
      if (f.cum[k] >= next) {
        i = k;
        break;
      }
    }
    // At least 1, so that a segment from v - 1 to v exists even at the start. With lengths 0, 100
    // and 250, 130 m flown picks the second segment at 0.2 of its length.
    const std::size_t v = std::max<std::size_t>(i, 1);
    if (v < f.points.size()) {
      const float k = clampf((next - f.cum[v - 1]) / maxf(f.cum[v] - f.cum[v - 1], 0.001f), 0, 1);
      a.pos = f.points[v - 1] + (f.points[v] - f.points[v - 1]) * k;
      a.heading = angle_of(f.points[v] - f.points[v - 1]);
    }
  }
  // Level at 12 until 1.4 times the final's length remains, then down evenly: on a final of 1000
  // m, 700 m out means 6.
  a.altitude = minf(rem / (f.final_len * 1.4f), 1) * 12;
  if (rem > 0) {
    f.flown = next;
    return;
  }
  touch_down(sim, index, h);
}

}  // namespace step_parts

}  // namespace tower::sim
