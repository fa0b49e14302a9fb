#pragma once
// The application window on Qt, driven by a WindowClient (the runtime).
// Qt-free interface: main and the runtime call this without seeing Qt.
#include <optional>
#include <string>

#include "ui/core/text.h"
#include "ui/runtime/host.h"

namespace ui::qt {

struct AppSettings {
  Font default_font{};  // "Verdana", normal
  float default_size = 16;
  bool antialiasing = true;
  float zoom = 1;  // app zoom over the OS scale, clamped to 0.75..2
};

enum class Renderer { Auto, Software, Gpu };

// TARNWICK_RENDERER=software or gpu forces a renderer; anything else is Auto.
Renderer renderer_from_environment();

struct RunOutcome {
  int exit_code = 0;
  std::optional<std::string> error;  // a sentence for "Error: ..." when the window could not run
};

// Opens the window (OpenGL-backed when a context can be made, else software),
// runs until it closes and returns. The embedded fonts are registered first.
RunOutcome run_window(runtime::WindowClient& client, const runtime::WindowSettings& window, const AppSettings& app,
                      Renderer renderer = renderer_from_environment());

// run_window, printing "Error: <description>" on standard error on failure;
// returns the process exit code (0, or 1 on failure).
int run(runtime::WindowClient& client, const runtime::WindowSettings& window, const AppSettings& app);

// Creates the process's QGuiApplication if there is none yet (any platform
// plugin QT_QPA_PLATFORM names). False when no platform could be loaded.
bool ensure_application();

}  // namespace ui::qt
