#pragma once
// The scenarios of screenshot mode: a scenario name from the command line
// becomes a fixed script of timed messages, shots and the end of the run.
#include <optional>
#include <string_view>

#include "capture/step.h"
#include "ui/runtime/task.h"

namespace capture {

// How long the pacing tick sleeps between two looks at the script.
inline constexpr std::uint64_t tick_ms = 40;

// The script of the scenario `name`. No name gives the full scenario; a name
// that matches no scenario (compared byte for byte) writes
// "scene inconnue : {name}, scenario complet" to standard error and gives
// the full scenario too.
Script script(std::optional<std::string_view> name);

// The scenario run without a name.
Script full_scenario();

// The names the lookup knows, in the order they are looked up.
std::vector<std::string_view> scenario_names();

// The pacing task of a capture run: sleeps 40 ms on its own thread, then
// answers CaptureTick.
ui::Task<Message> tick();

}  // namespace capture
