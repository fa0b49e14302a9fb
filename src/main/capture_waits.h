#pragma once
// What the window has asked for and waits on before it shows a step's
// effect: a screenshot run holds its next step while any of it is out.
#include <string_view>
#include <vector>

#include "main/app.h"

// The App's own waits, by name (for tests and diagnostics): window pictures
// under a modal, a detail panel or a page wipe, the jigsaw's board and piece
// builds, a theme picture loading, the tower's map. The runtime keeps the
// rest (awaited jobs, picture decodes: ui/runtime/awaited.h).
std::vector<std::string_view> capture_waits(const App& app, Instant now);
