#include "capture/builders.h"
#include "capture/scenarios.h"

namespace capture {

std::vector<Scenario> window_scenarios() { return {}; }

}  // namespace capture
