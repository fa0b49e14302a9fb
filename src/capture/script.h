#pragma once
// Screenshot scenarios by name, and the pacing of their steps.
#include <string_view>

#include "capture/step.h"
#include "ui/runtime/task.h"

namespace capture {

// The steps of the scenario; an unknown name says so on standard error.
Script script(std::string_view name);

// The 40 ms pacing task of a capture run, answered as CaptureTick.
ui::Task<Message> tick();

}  // namespace capture
