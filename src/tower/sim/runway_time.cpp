#include "tower/sim/runway_time.h"

#include <cmath>

namespace tower::sim {

namespace {

// The takeoff roll as the step flies it: 2 s to line up, then from 40 m the
// speed grows with the square root of the distance until lift-off and rises
// to full speed over the next 500 m; a midpoint rule over 200 slices.
float takeoff_seconds(float speed, const TakeoffRoll& roll) {
  const float o = 0.85f * speed;
  const float g = maxf(roll.dist, 40);
  const float h = maxf(roll.end - g, 0) / 200;
  float sum = 0;
  for (int i = 0; i < 200; ++i) {
    const float m = (static_cast<float>(i) + 0.5f) * h + g;
    const float v = roll.liftoff > m ? maxf(o * std::sqrt(maxf(m - 40, 0) / maxf(roll.liftoff - 40, 1)), 12)
                                     : o + minf((m - roll.liftoff) / 500, 1) * (speed - o);
    sum += h / v;
  }
  return maxf(2 - roll.elapsed, 0) + sum;
}

}  // namespace

std::optional<RunwayTime> runway_time(float approach, const Sim& sim, const Aircraft& aircraft) {
  if (auto f = std::get_if<Flying>(&aircraft.state)) return RunwayTime{remaining(*f) / approach, f->half};
  if (auto r = std::get_if<Rollout>(&aircraft.state)) return RunwayTime{0, r->half};
  if (auto t = std::get_if<TakeoffRoll>(&aircraft.state))
    return RunwayTime{takeoff_seconds(sim.base_speed, *t), t->half};
  return std::nullopt;
}

}  // namespace tower::sim
