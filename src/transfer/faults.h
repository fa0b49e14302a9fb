#pragma once
// Named points in the install, uninstall and move where tests make a step
// fail (or stop the process) to prove that every failure is rolled back.
// Without an injector every point is a no-op.
#include <functional>
#include <string_view>
#include <system_error>

namespace transfer::faults {

using Injector = std::function<std::error_code(std::string_view point)>;

// Sets the process-wide injector (empty to clear); for tests only.
void set(Injector injector);
// The error to report at `point` instead of doing the step, or none.
std::error_code hit(std::string_view point);

}  // namespace transfer::faults
