#pragma once
// The system clipboard. Must run on the user-interface thread.
// Linux: Qt's clipboard, which needs the application's QGuiApplication.
#include <optional>
#include <string>
#include <string_view>

#include "platform/window_native.h"

namespace platform {

// Puts the text on the clipboard in place of what was there, for `owner` (the
// main window's native handle); the system's reason when it could not.
std::optional<std::string> write_clipboard(NativeHandle owner, std::string_view text);

}  // namespace platform
