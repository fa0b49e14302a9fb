// Wind with the airport's weather events, wet runways, and what a runway half
// is worth to an aircraft kind right now.
#include <cmath>

#include "tower/sim/model.h"

namespace tower::sim {

// The window is half open, so an event in force has start < end; steady_wind() relies on that when
// it divides by the difference.
bool Sim::event_in_force() const { return event && event->start <= clock && clock < event->end; }

Wind Sim::steady_wind() const {
  // Events alter these copies only, so the stored wind is back as soon as the event ends.
  float d = wind_dir, s = wind_speed, g = wind_gust;
  if (event_in_force() && is_wind_event(event->kind)) {
    const float a = event->angle;
    // The elapsed share of the event, used by the typhoon alone: from 100 to 300 at clock 150 it
    // is 0.25, which adds 14 * 0.25 = 3.5 to the speed.
    const float f = clampf((clock - event->start) / (event->end - event->start), 0, 1);
    switch (event->kind) {
      case 0:  // foehn
        s = s + 10;
        g = maxf(g, 10);
        break;
      case 1:  // wind shear
        // Adding 360 keeps fmod's result from going negative for a small negative angle: 10 - 30 +
        // 360 gives 340.
        d = std::fmod(d + a + 360, 360.0f);
        s = s + 4;
        g = maxf(g, 6);
        break;
      case 2:  // sirocco
        d = a;
        s = maxf(s, 18);
        g = maxf(g, 6);
        break;
      case 3:  // typhoon
        s = s + 14 * f;
        g = maxf(g, 8);
        break;
      case 4:  // nor'easter
        d = a;
        s = maxf(s + 6, 22);
        g = maxf(g, 8);
        break;
      case 5:  // santa ana
        d = std::fmod(d + 180 + 360, 360.0f);
        s = maxf(s, 12);
        break;
    }
  }
  return {d, s, g};
}

Wind Sim::wind() const {
  Wind w = steady_wind();
  // The sine term runs from 0 to 1, so gusts add between nothing and the full gust to the steady
  // speed, repeating about every 7 units of the clock.
  w.speed = w.speed + w.gust * (0.5f + 0.5f * std::sin(0.9f * clock));
  return w;
}

bool Sim::is_slippery(std::uint64_t runway) const {
  if (!event_in_force() || !is_wet_event(event->kind) || !is_paved(runway)) return false;
  // Other wet events affect every paved runway, kind 9 only one with a half named below. Runway r
  // owns halves 2r and 2r + 1.
  if (event->kind != 9) return true;
  for (std::uint64_t h : {2 * runway, 2 * runway + 1}) {
    const std::string& n = halves[h].name;
    if (n == "18L" || n == "12L" || n == "15" || n == "05" || n == "07") return true;
  }
  return false;
}

RunwayFit Sim::runway_fit(AircraftKind kind, std::uint64_t half) const {
  const RunwayHalf& h = halves[half];
  const std::uint64_t r = h.runway;
  const KindInfo& k = info(kind);
  const float n = k.needed_ft;
  const float limit = k.crosswind_kt + (crosswind_kit[r] ? 8.f : 0.f);
  const Wind w = wind();
  const float heading = compass_heading(h.dir);
  const float rel = (w.dir - heading) * kDegToRad;
  RunwayFit fit;
  fit.headwind = w.speed * std::cos(rel);
  fit.crosswind = std::fabs(w.speed * std::sin(rel));
  // A headwind shortens the need by 1% per unit, down to 75%; a tailwind lengthens it by 4% per
  // unit. So 10 gives 0.9 and -5 gives 1.2.
  const float factor = fit.headwind >= 0 ? maxf(1 - 0.01f * fit.headwind, 0.75f) : 1 - 0.04f * fit.headwind;
  fit.needed_ft = n * factor;
  if (is_slippery(r)) fit.needed_ft = fit.needed_ft * 1.4f;
  const std::uint8_t surface = runways[r].surface;
  // Uses the unadjusted need, so wind and wet never change this verdict, which can_land_on()
  // treats as a refusal.
  if (!may_use_surface(kind, surface) || h.length_ft < 0.7f * n) {
    fit.light = kNotForThisAircraft;
    return fit;
  }
  if (surface == kPaved) {
    if (fit.headwind < -10 || fit.needed_ft > h.length_ft || fit.crosswind > limit)
      fit.light = kRed;
    else if (fit.headwind < -3 || lacks_margin(fit.needed_ft, h.length_ft) || fit.crosswind > 0.6f * limit)
      fit.light = kAmber;
    else
      fit.light = kGreen;
  } else {
    fit.light = fit.headwind < -10 || fit.crosswind > limit ? kRed : kAmber;
  }
  // This lifts amber only; a red from wind or length stays red.
  if (ils[r] && fit.light == kAmber) fit.light = kGreen;
  if (event_in_force() && is_no_visual_event(event->kind) && surface == kPaved && !ils[r]) fit.light = kRed;
  return fit;
}

bool Sim::can_land_on(std::uint32_t id, std::uint64_t half) const {
  const Aircraft* a = find(id);
  if (!a) return false;
  const AircraftState& s = a->state;
  bool accepts =
      std::holds_alternative<ToHold>(s) || std::holds_alternative<Holding>(s) || std::holds_alternative<ToPad>(s);
  if (auto f = std::get_if<Flying>(&s)) accepts = remaining(*f) > f->final_len;
  if (auto g = std::get_if<GoAround>(&s)) accepts = g->elapsed > 2;
  if (!accepts) return false;
  if (runways[halves[half].runway].closed_until > clock) return false;
  // A red light does not refuse the landing here.
  return runway_fit(a->kind, half).light != kNotForThisAircraft;
}

}  // namespace tower::sim

namespace tower {

// Takes the lowest light value, then the runway with the fewest Flying aircraft assigned, the
// asking one included. Strict comparisons leave full ties with the lowest half index; no
// acceptable half gives an empty result.
std::optional<std::uint64_t> best_landing_half(const sim::Sim& sim, std::uint32_t id) {
  const sim::Aircraft* a = sim.find(id);
  if (!a) return std::nullopt;
  auto busy = [&](std::uint64_t runway) {
    int n = 0;
    for (const auto& other : sim.aircraft) {
      if (auto f = std::get_if<sim::Flying>(&other.state); f && sim.halves[f->half].runway == runway) ++n;
    }
    return n;
  };
  std::optional<std::uint64_t> best;
  std::uint8_t best_light = 0;
  int best_busy = 0;
  for (std::uint64_t h = 0; h < sim.halves.size(); ++h) {
    if (!sim.can_land_on(id, h)) continue;
    const std::uint8_t light = sim.runway_fit(a->kind, h).light;
    const int b = busy(sim.halves[h].runway);
    if (!best || light < best_light || (light == best_light && b < best_busy)) {
      best = h;
      best_light = light;
      best_busy = b;
    }
  }
  return best;
}

}  // namespace tower
