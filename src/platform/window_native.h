#pragma once
// Placement of a top-level window on the screen, on the native handle the
// toolkit gives. Rectangles are in screen pixels.
// Linux: the same operations on the toolkit's window (found by its window id)
// through its geometry and its screen's available area, in the toolkit's
// logical pixels; must run on the user-interface thread.
#include <cstdint>
#include <optional>

namespace platform {

using NativeHandle = std::uintptr_t;

struct ScreenRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The window's restored (normal) rectangle, which stays put while the window
// is maximized or minimized.
std::optional<ScreenRect> normal_rect(NativeHandle window);
// The window's outer rectangle as it is now.
std::optional<ScreenRect> outer_rect(NativeHandle window);
// The work area (screen minus task bars) of the monitor nearest the window.
std::optional<ScreenRect> work_area(NativeHandle window);
// Makes `rect` the restored rectangle and restores the window to it, leaving
// it hidden or showing it normally.
bool set_normal_placement(NativeHandle window, ScreenRect rect, bool shown);
// Moves and sizes the outer rectangle without activating the window or
// changing its stacking order.
bool set_outer_rect(NativeHandle window, ScreenRect rect);
// Keeps the window above the others, or not, without showing it anew.
bool set_topmost(NativeHandle window, bool on);

}  // namespace platform
