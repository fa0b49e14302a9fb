#include "capture/builders.h"
#include "capture/scenarios.h"

namespace capture {

std::vector<Scenario> product_scenarios() { return {}; }

}  // namespace capture
