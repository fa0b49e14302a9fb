#pragma once
// What the screens' widget callbacks compute on the way to a message: the
// absolute scroll offset, the wheel step, a position relative to a size.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "ui/core/event.h"
#include "ui/core/geometry.h"
#include "ui/widget/scrollable.h"

namespace widgets {

// A vertical scroll offset as a scroll area may report it.
struct VerticalOffset {
  bool relative = false;  // a fraction 0..1 of the overflow, else a length
  float value = 0;
};

// The offset from the top in pixels: never negative, never past the
// overflow, 0 when the content is shorter than the viewport.
float absolute_offset_y(VerticalOffset offset, float viewport_height, float content_height);
// The toolkit's viewport carries its offset as a length.
float absolute_offset_y(const ui::Viewport& viewport);

// A wheel movement in lines: a pixel delta counts 60 pixels a line.
float wheel_step(const ui::mouse::WheelScrolled& delta);

// A point as a fraction of a size, (1, 1) at the far corner.
ui::Point relative_position(ui::Point p, ui::Size size);

// The mapper of a pointer area's backdrop: the same message whatever comes in.
template <class M, class In>
std::function<M(In)> always(M message) {
  return [message = std::move(message)](In) { return message; };
}

// The news page's list: (offset, viewport height).
template <class M, class F>
auto scrolled_with_height(F make) {
  return [make = std::move(make)](const ui::Viewport& v) { return M(make(absolute_offset_y(v), v.bounds.height)); };
}

// An embedded view's messages: its link message carries a text through,
// anything else becomes one fixed message.
template <class M, class Inner, class Link>
std::function<M(Inner)> link_or(std::function<std::optional<std::string>(const Inner&)> link_of, Link make_link,
                                M otherwise) {
  return [=](Inner inner) -> M {
    if (auto text = link_of(inner)) return make_link(std::move(*text));
    return otherwise;
  };
}

}  // namespace widgets
