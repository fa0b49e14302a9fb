#include "capture/builders.h"
#include "capture/scenarios.h"

namespace capture {

std::vector<Scenario> workshop_scenarios() { return {}; }

}  // namespace capture
