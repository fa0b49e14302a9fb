/*
 * Stacks a canvas with the running light over an element, filling its area.
 */
#include "widgets/buttons.h"

namespace widgets {

ui::AnyElement glow(ui::AnyElement element, float radius) {
  auto light = ui::canvas_widget(CometBorder(radius)).width(ui::Length::fill()).height(ui::Length::fill());
  return ui::stack({std::move(element), light});
}

}  // namespace widgets
