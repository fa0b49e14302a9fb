#pragma once
// The run of the toolkit's runtime with the App: its state, update, view and
// subscriptions.
#include "main/app.h"
#include "ui/runtime/host.h"
#include "ui/runtime/runtime.h"

// The App as the runtime drives it.
ui::runtime::Application<App, Message> application(BootOptions boot);

// Opens the window and runs until it closes: 0, or 1 after "Error: ..." when
// the window could not run.
int run_windowed(BootOptions boot, const ui::runtime::WindowSettings& window);
