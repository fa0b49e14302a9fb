// One fixed slice of a run: the clock, wakes, the wind shift, event banners,
// waves, the wave's helicopter, departures, every aircraft by its state, and
// the removal of aircraft that have faded out.
#include <algorithm>
#include <string>

#include "tower/sim/model.h"
#include "tower/sim/step_parts.h"

namespace tower::sim {

namespace {

void event_banners(Sim& sim, float t, float t0) {
  if (!sim.event || sim.event->kind >= 16) return;
  ActiveEvent& e = *sim.event;
  auto crossed = [&](float at) { return t >= at && at > t0; };
  const std::string name(EVENTS[e.kind].name);
  if (crossed(e.start - 5)) sim.banner = Banner{name + " IN 5 S", t};
  if (crossed(e.start)) {
    sim.banner = Banner{name, t};
    if (e.runway && *e.runway < sim.runways.size()) {
      float& closed = sim.runways[*e.runway].closed_until;
      closed = maxf(closed, e.end);
    }
  }
  if (crossed(e.end)) sim.banner = Banner{name + " OVER", t};
}

void move_aircraft(Sim& sim, std::size_t i, float dt) {
  using namespace step_parts;
  Aircraft& a = sim.aircraft[i];
  if (is_airborne(a.state) && a.kind != AircraftKind::VANTOR) {
    a.fuel -= dt / info(a.kind).endurance_s;
    const Flying* f = std::get_if<Flying>(&a.state);
    const bool short_final = f && on_short_final(*f);
    if (!(a.fuel > 0) && !short_final) {
      a.fuel = 0;
      sim.divert_with_strike(i, "DIVERTED \u00b7 FUEL");
      return;
    }
  }
  switch (a.state.index()) {
    case 0:
      return to_hold(sim, i, dt);
    case 1:
      return holding(sim, i, dt);
    case 2:
      return flying(sim, i, dt);
    case 3:
      return go_around(sim, i, dt);
    case 4:
      return rollout(sim, i, dt);
    case 5:
      return taxi_off(sim, i, dt);
    case 6:
      return vanish(sim, i, dt);
    case 7:
      return divert(sim, i, dt);
    case 8:
      return to_pad(sim, i, dt);
    case 9:
      return on_pad(sim, i, dt);
    case 10:
      return ready(sim, i, dt);
    case 11:
      return takeoff_roll(sim, i, dt);
    case 12:
      return climb_out(sim, i, dt);
  }
}

}  // namespace

void Sim::step(float dt) {
  clock += dt;
  const float t = clock, t0 = t - dt;
  std::erase_if(wakes, [&](const Wake& w) { return !(w.expiry > t); });
  std::erase_if(flashes, [&](const ApproachFlash& f) { return !(f.end > t); });
  if (wind_shift && t >= wind_shift->at && pinned_wind) {
    wind_shift.reset();
  } else if (wind_shift && t >= wind_shift->at) {
    wind_dir = wind_shift->dir;
    wind_speed = wind_shift->speed;
    wind_gust = wind_shift->gust;
    wind_shift.reset();
  }
  event_banners(*this, t, t0);
  step_parts::waves(*this);
  if (heli_pending && t >= *heli_pending && std::holds_alternative<Running>(run_state)) {
    heli_pending.reset();
    spawn_queued_helicopter(arrival_queue.size());
  }
  if (std::holds_alternative<Running>(run_state)) step_parts::departures(*this);
  if (std::holds_alternative<Over>(run_state)) return;

  std::vector<std::uint32_t> ids;
  ids.reserve(aircraft.size());
  for (const auto& a : aircraft) ids.push_back(a.id);
  for (std::size_t k = 0; k < ids.size(); ++k) {
    // Nothing leaves the list during this loop, so the aircraft is normally
    // still where the snapshot saw it.
    const auto i = k < aircraft.size() && aircraft[k].id == ids[k] ? std::optional(k) : index_of(ids[k]);
    if (!i) continue;
    move_aircraft(*this, *i, dt);
    // A strike that ends the run freezes the scene where it stands, so no
    // later aircraft can take a strike past the limit.
    if (std::holds_alternative<Over>(run_state)) return;
  }
  std::erase_if(aircraft, [](const Aircraft& a) { return !(a.alpha > 0); });
}

}  // namespace tower::sim
