#pragma once
// Rings that grow and fade around a waiting element. They are drawn in a
// floating layer scaled by 1.7 so they can reach well past the element
// without moving its neighbours; the element keeps its own size and input.
#include "ui/widget/canvas.h"
#include "ui/widget/dynamic.h"
#include "ui/widget/element.h"
#include "ui/widget/stack.h"
#include "widgets/decorations.h"

namespace widgets {

inline constexpr float pulse_scale = 1.7f;

// `rings` is the canvas program that draws the rings in the element's box.
template <class M, class Rings>
ui::Element<M> pulse_with(ui::Element<M> element, Rings rings) {
  auto canvas = ui::canvas_widget(std::move(rings)).width(ui::Length::fill()).height(ui::Length::fill());
  auto layer = ui::float_layer(ui::AnyElement(canvas.widget())).scale(pulse_scale);
  ui::Stack stack;
  stack.push(element.any());
  stack.push(ui::AnyElement(layer.widget()));
  return ui::Element<M>(stack);
}

// The kit's growing and fading rings in `colour`.
template <class M>
ui::Element<M> pulse(ui::Element<M> element, const ui::Color& colour) {
  return pulse_with(std::move(element), Pulse(colour));
}

}  // namespace widgets
