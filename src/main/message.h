#pragma once
// The application-wide messages. The start-up's answers come first; each
// screen adds its own variants as it joins.
#include <optional>
#include <variant>

#include "placement/placement.h"

// The window's scale factor (OS scale times zoom), read at start and after a change.
struct ScaleFactorChanged {
  float factor = 1;
};
// The work area of the window's monitor, when it could be measured.
struct MonitorMeasured {
  std::optional<placement::AreaSize> size;
};

using Message = std::variant<ScaleFactorChanged, MonitorMeasured>;
