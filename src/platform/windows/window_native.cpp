/*
 * Reads and changes a window's position through Win32, with rectangles passed around as four
 * edges. Readers give none when the system call fails, and setters return whether it succeeded.
 * normal_rect and set_normal_placement use the coordinates of WINDOWPLACEMENT, which for ordinary
 * windows count from the work area, while the other rectangles are in screen coordinates, so the
 * two kinds must not be mixed.
 */
#include "platform/window_native.h"

#include <windows.h>

namespace platform {
namespace {
HWND hwnd(NativeHandle h) { return reinterpret_cast<HWND>(h); }
ScreenRect from(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
}  // namespace

std::optional<ScreenRect> normal_rect(NativeHandle window) {
  WINDOWPLACEMENT wp{};
  // The call checks this length, so it has to be set beforehand.
  wp.length = sizeof wp;
  if (!GetWindowPlacement(hwnd(window), &wp)) return std::nullopt;
  return from(wp.rcNormalPosition);
}

std::optional<ScreenRect> outer_rect(NativeHandle window) {
  RECT r{};
  if (!GetWindowRect(hwnd(window), &r)) return std::nullopt;
  return from(r);
}

std::optional<ScreenRect> work_area(NativeHandle window) {
  HMONITOR monitor = MonitorFromWindow(hwnd(window), MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!monitor || !GetMonitorInfoW(monitor, &info)) return std::nullopt;
  return from(info.rcWork);
}

bool set_normal_placement(NativeHandle window, ScreenRect rect, bool shown) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  wp.flags = 0;
  wp.showCmd = shown ? SW_SHOWNORMAL : SW_HIDE;
  wp.rcNormalPosition = RECT{rect.left, rect.top, rect.right, rect.bottom};
  // The second call settles the size once the first has moved the window to
  // the monitor of the rectangle (its scale factor may differ).
  bool ok = SetWindowPlacement(hwnd(window), &wp);
  // The call stands before "&& ok" so that it runs even when the first one failed.
  ok = SetWindowPlacement(hwnd(window), &wp) && ok;
  return ok;
}

bool set_outer_rect(NativeHandle window, ScreenRect rect) {
  // SetWindowPos takes a width and a height, not the right and bottom edges.
  return SetWindowPos(hwnd(window), nullptr, rect.left, rect.top, rect.width(), rect.height(),
                      SWP_NOZORDER | SWP_NOACTIVATE);
}

bool set_topmost(NativeHandle window, bool on) {
  return SetWindowPos(hwnd(window), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace platform
