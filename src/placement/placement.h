#pragma once
// Placement operations on the main window's native handle. Each runs once and
// does nothing (answering none) when the window has no usable handle.
#include <optional>

#include "placement/clamp.h"
#include "platform/window_native.h"

namespace placement {

using platform::NativeHandle;

struct AreaSize {
  std::uint32_t width = 0, height = 0;
  friend bool operator==(const AreaSize&, const AreaSize&) = default;
};

// The window's restored rectangle (unchanged while maximized or minimized).
std::optional<Rect> read_normal_rect(NativeHandle window);
// Width and height of the work area of the monitor nearest the window; none
// when it cannot be measured.
std::optional<AreaSize> work_area(NativeHandle window);
// The size of a measured work area; none when the measurement failed or gave
// an empty area (a screen being switched off reports one), so that no zoom is
// refused against a screen that is not there.
std::optional<AreaSize> area_size(const std::optional<platform::ScreenRect>& area);
// Applies a saved rectangle while the window stays hidden, then clamps it.
void restore_hidden(NativeHandle window, Rect rect);
// Applies a rectangle and shows the window normally; no clamp.
void restore_shown(NativeHandle window, Rect rect);
// Keeps the window where it is, inside its monitor's work area.
void clamp_only(NativeHandle window);
void clamp_to_monitor(NativeHandle window);

}  // namespace placement
