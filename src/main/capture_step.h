#pragma once
// The step runner of a screenshot run, called on every capture tick.
#include "main/app.h"

// Runs the next step of the capture script when its delay, counted from the
// step before, has passed at `now`: a message goes straight to the update, a
// shot asks for the window's picture, the end closes the program. At most one
// step per call; no task without a capture run, when nothing is due or when
// the script is used up.
Task run_capture_step(App& app, Instant now);
