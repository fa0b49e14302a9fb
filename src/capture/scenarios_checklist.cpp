#include "capture/builders.h"
#include "capture/scenarios.h"

namespace capture {

std::vector<Scenario> checklist_scenarios() { return {}; }

}  // namespace capture
