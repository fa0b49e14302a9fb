#pragma once
// Small builders the scenario files share, so that a scenario reads as the
// list of delays, messages and shots it is.
#include <cstdint>
#include <utility>

#include "capture/step.h"

namespace capture {

// The delay of the closing End step of every built-in script.
inline constexpr std::uint64_t end_delay_ms = 300;

inline Step message(std::uint64_t delay_ms, Message m) { return Step{delay_ms, std::move(m)}; }
inline Step shot(std::uint64_t delay_ms, const char* name) { return Step{delay_ms, Shot{name}}; }
inline Step end() { return Step{end_delay_ms, End{}}; }
// A step whose screen has not joined the application yet: it keeps its place
// and its delay so that the shots around it are taken at their moments.
inline Step awaiting_screen(std::uint64_t delay_ms) { return Step{delay_ms, Message{msg::Nothing{}}}; }

inline Step theme(std::uint64_t delay_ms, ThemeChoice choice) { return message(delay_ms, msg::SetTheme{choice}); }
inline Step simulator(std::uint64_t delay_ms, Simulator sim) { return message(delay_ms, msg::SetSimulator{sim}); }

}  // namespace capture
