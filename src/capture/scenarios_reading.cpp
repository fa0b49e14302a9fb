#include "capture/builders.h"
#include "capture/scenarios.h"

namespace capture {

std::vector<Scenario> reading_scenarios() { return {}; }

}  // namespace capture
