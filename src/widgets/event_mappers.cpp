/*
 * Turns scroll and pointer readings into plain numbers, with the viewport overload passing its
 * offset on as a length.
 */
#include "widgets/event_mappers.h"

#include <algorithm>

namespace widgets {

float absolute_offset_y(VerticalOffset offset, float viewport_height, float content_height) {
  const float overflow = content_height - viewport_height;
  // Half of a 600 overflow gives 300; max turns the negative overflow of short content into 0.
  if (offset.relative) return std::max(offset.value * overflow, 0.f);
  return std::min(offset.value, std::max(overflow, 0.f));
}

float absolute_offset_y(const ui::Viewport& viewport) {
  return absolute_offset_y({false, viewport.offset.y}, viewport.bounds.height, viewport.content.height);
}

float wheel_step(const ui::mouse::WheelScrolled& delta) {
  return delta.unit == ui::mouse::WheelScrolled::Unit::Lines ? delta.y : delta.y / 60;
}

// Both sides of the size must be nonzero.
ui::Point relative_position(ui::Point p, ui::Size size) { return {p.x / size.width, p.y / size.height}; }

}  // namespace widgets
