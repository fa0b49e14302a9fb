#include "capture/builders.h"
#include "capture/scenarios.h"

namespace capture {

std::vector<Scenario> jigsaw_scenarios() { return {}; }

}  // namespace capture
