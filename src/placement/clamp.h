#pragma once
// Keeping a window inside its monitor's work area.
#include <optional>

#include "platform/window_native.h"

namespace placement {

using Rect = platform::ScreenRect;

// A window may take at most this share of the work area's width and height.
inline constexpr float max_share = 0.94f;

// Where the window's outer rectangle must go to sit inside `work`: a window
// too large in either direction shrinks to the allowed size and is centred; one
// that fits is only moved inside. Nothing when it already sits well.
std::optional<Rect> clamp_rect(Rect window, Rect work);

}  // namespace placement
