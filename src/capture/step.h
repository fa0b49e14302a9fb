#pragma once
// One step of a screenshot script: after a delay counted from the step
// before, apply a message, take a named shot of the window, or end the run.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "main/message.h"

namespace capture {

struct Shot {
  std::string name;  // written as "{name}.png"
};
struct End {};

struct Step {
  std::uint64_t delay_ms = 0;
  std::variant<Message, Shot, End> action;
};

using Script = std::vector<Step>;

}  // namespace capture
