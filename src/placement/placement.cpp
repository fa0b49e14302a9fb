/*
 * Passes placement reads and writes to the platform layer; clamping measures the window and its
 * work area, then moves the window only if clamp_rect returns a target.
 */
#include "placement/placement.h"

namespace placement {

std::optional<Rect> read_normal_rect(NativeHandle window) { return platform::normal_rect(window); }

std::optional<AreaSize> area_size(const std::optional<platform::ScreenRect>& area) {
  if (!area || area->width() <= 0 || area->height() <= 0) return std::nullopt;
  return AreaSize{static_cast<std::uint32_t>(area->width()), static_cast<std::uint32_t>(area->height())};
}

std::optional<AreaSize> work_area(NativeHandle window) { return area_size(platform::work_area(window)); }

void clamp_to_monitor(NativeHandle window) {
  auto outer = platform::outer_rect(window);
  auto work = platform::work_area(window);
  // An empty area would shrink the window to nothing.
  if (!outer || !area_size(work)) return;
  if (auto target = clamp_rect(*outer, *work)) platform::set_outer_rect(window, *target);
}

void restore_hidden(NativeHandle window, Rect rect) {
  // The saved rectangle goes in first because the clamp measures the window where it stands; in
  // the other order the restored position would go unchecked.
  platform::set_normal_placement(window, rect, false);
  clamp_to_monitor(window);
}

void restore_shown(NativeHandle window, Rect rect) { platform::set_normal_placement(window, rect, true); }

void clamp_only(NativeHandle window) { clamp_to_monitor(window); }

}  // namespace placement
