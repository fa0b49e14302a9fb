#pragma once
// The step runner of a screenshot run, called on every capture tick.
#include "main/app.h"

// Runs the next step of the capture script when its delay, counted from the
// step before, has passed at `now`: a message goes straight to the update, a
// shot asks for the window's picture, the end closes the program. At most one
// step per call; no task without a capture run, when nothing is due or when
// the script is used up.
Task run_capture_step(App& app, Instant now);

// When the script's next step falls due in the script's time: the instant
// the step before it ran plus its delay. None without a capture run or once
// the script is used up.
std::optional<Instant> script_step_due(const App& app);
// Whether the next step falls due no later than `t`. A timer of the
// window's own that falls due at `t` waits for such a step: the script's
// order holds however late the tick that runs the step.
bool script_step_due_by(const App& app, Instant t);
