#include "capture/builders.h"
#include "capture/scenarios.h"

namespace capture {

std::vector<Scenario> library_scenarios() { return {}; }

}  // namespace capture
