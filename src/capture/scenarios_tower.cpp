#include "capture/builders.h"
#include "capture/scenarios.h"

namespace capture {

std::vector<Scenario> tower_scenarios() { return {}; }

}  // namespace capture
