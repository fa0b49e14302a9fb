#pragma once
// An inline action: text over a dotted underline, shown as given.
#include <string>

#include "ui/widget/button.h"
#include "ui/widget/canvas.h"
#include "ui/widget/container.h"
#include "ui/widget/element.h"
#include "ui/widget/linear.h"
#include "ui/widget/space.h"
#include "ui/widget/stack.h"
#include "widgets/button_styles.h"
#include "widgets/rule_and_sheen.h"
#include "widgets/text.h"

namespace widgets {

// The label over its underline, without the button around it.
ui::AnyElement link_face(std::string label, float size, const ui::Color& color);

template <class M>
ui::Element<M> link(std::string label, float size, const ui::Color& color, M message) {
  return ui::button(link_face(std::move(label), size, color))
      .padding({0, 0})
      .style(style::text_button())
      .on_press(std::move(message));
}

}  // namespace widgets
