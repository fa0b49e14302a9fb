#pragma once
// When an aircraft uses its runway, and which half: the seconds until a
// cleared arrival reaches the end of its path, 0 on its landing roll, and the
// seconds until a departure has passed the end of its protected zone.
#include <cstdint>
#include <optional>

#include "tower/sim/model.h"

namespace tower::sim {

struct RunwayTime {
  float seconds = 0;
  std::uint64_t half = 0;
};

// `approach` is the approach speed, 0.85 of the run's base speed. Nothing for
// the states that use no runway.
std::optional<RunwayTime> runway_time(float approach, const Sim& sim, const Aircraft& aircraft);

}  // namespace tower::sim
