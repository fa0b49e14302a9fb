#pragma once
// The window's side of the start-up: the tasks that measure the window and
// put it back where the user left it, and the run of the toolkit's runtime.
#include "main/app.h"
#include "main/message.h"
#include "ui/runtime/host.h"
#include "ui/runtime/task.h"

// Reads the window's scale factor and its monitor's work area.
ui::Task<Message> window_queries();

// Applies the saved rectangle while the window is hidden (or keeps it inside
// its monitor), then shows it and, when it was maximized, maximizes it.
ui::Task<Message> restore_placement(std::optional<placement::Rect> rect, bool maximized);

// The first batch of tasks of a new App.
ui::Task<Message> startup_tasks(const App& app);

// Applies one message to the state.
ui::Task<Message> update(App& app, Message message);

// Opens the window and runs until it closes: 0, or 1 after "Error: ..." when
// the window could not run.
int run_windowed(BootOptions boot, const ui::runtime::WindowSettings& window);
