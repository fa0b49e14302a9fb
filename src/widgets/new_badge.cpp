/*
 * Builds the badge's fixed background: the adjusted colour at the caller's alpha times x,
 * borderless with a 6 corner radius.
 */
#include "widgets/new_badge.h"

#include "palette/palette.h"
#include "widgets/colour_ops.h"

namespace style {

ui::ContainerStyleFn new_badge(ui::Color c, float x) {
  const ui::Color readable = readable_on_white(c);
  return paint::fixed(paint::record(readable.with_alpha(c.a * x), ui::Border{ui::Color::transparent(), 0, 6}));
}

}  // namespace style
