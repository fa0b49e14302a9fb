/*
 * Stacks a label over a dotted rule: the column adds 2 units below the text, and a filling
 * container holds the 1-high rule at the bottom edge.
 */
#include "widgets/link.h"

namespace widgets {

ui::AnyElement link_face(std::string label, float size, const ui::Color& color) {
  auto column =
      ui::column({plain_text(std::move(label), size, color), ui::space(ui::Length::shrink(), ui::Length::fixed(2))});
  auto underline = ui::canvas_widget(DottedRule(color.scale_alpha(0.5f))).width(ui::Length::fill()).height(1);
  auto holder =
      ui::container(underline).width(ui::Length::fill()).height(ui::Length::fill()).align_y(ui::Vertical::Bottom);
  return ui::stack({column, holder});
}

}  // namespace widgets
