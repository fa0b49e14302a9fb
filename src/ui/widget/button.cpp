/*
 * Lays out, draws and drives a button around a single content element. Events go to the content
 * first, and only what it leaves uncaptured can press or release the button. The pressed flag
 * lives in the tree's State: on_event writes it, and status reads it to choose the look that draw
 * paints.
 */
#include "ui/widget/button.h"

#include <optional>

#include "ui/widget/container.h"

namespace ui {

ButtonWidget::ButtonWidget(AnyElement c) : content(std::move(c)) {
  // The content is asked for its size here, so it must not be null. A width or height set later
  // replaces the combined value.
  const SizeHint h = content->size();
  width = enclose(width, h.width);
  height = enclose(height, h.height);
}

Node ButtonWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  return layout_padded(*content, tree.children[0], limits, width, height, padding, Horizontal::Left, Vertical::Top,
                       services);
}

ButtonStatus ButtonWidget::status(const Tree& tree, const Layout& layout, const Cursor& cursor) const {
  if (!on_press) return ButtonStatus::Disabled;
  // Tested before the pointer position, so a held button still looks pressed after the pointer has
  // slid off it.
  if (tree.as<State>().is_pressed) return ButtonStatus::Pressed;
  if (cursor.is_over(layout.bounds())) return ButtonStatus::Hovered;
  return ButtonStatus::Active;
}

void ButtonWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  const Rect bounds = layout.bounds();
  const ButtonStatus st = status(tree, layout, cursor);
  const ButtonStyle s = style ? style(ctx.theme(), st) : style::default_button(ctx.theme(), st);
  draw_box(ctx.painter(), bounds, s.background, s.border, s.shadow);
  DrawContext inner = ctx.with_text_color(s.text_color);
  // Declared outside the `if` so that the clip lasts until the content has been drawn.
  std::optional<Painter::ClipScope> scope;
  if (clip) {
    scope.emplace(ctx.painter(), bounds);
    inner = inner.with_viewport(inner.viewport.intersection(bounds));
  }
  if (layout.child_count() > 0) content->draw(tree.children[0], inner, layout.child(0), cursor);
}

EventStatus ButtonWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                   Shell& shell, const Rect& viewport) {
  if (layout.child_count() > 0 &&
      content->on_event(tree.children[0], event, layout.child(0), cursor, shell, viewport) == EventStatus::Captured)
    return EventStatus::Captured;
  // Comes after the content's turn, so elements inside a disabled button still get their events.
  if (!on_press) return EventStatus::Ignored;
  auto& st = tree.as<State>();
  if (widget_util::pressed_button(event) == MouseButton::Left && cursor.is_over(layout.bounds())) {
    st.is_pressed = true;
    return EventStatus::Captured;
  }
  // Requiring is_pressed ignores a release whose press began elsewhere.
  if (widget_util::released_button(event) == MouseButton::Left && st.is_pressed) {
    // Cleared before the position check, so letting go outside cancels the press: no message is
    // sent, but the release is still captured.
    st.is_pressed = false;
    if (cursor.is_over(layout.bounds())) shell.publish(on_press());
    return EventStatus::Captured;
  }
  return EventStatus::Ignored;
}

MouseInteraction ButtonWidget::mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                                 const Rect& viewport) const {
  // An enabled button's pointer shape wins over the content's; a disabled one lets the content
  // decide.
  if (on_press && cursor.is_over(layout.bounds())) return MouseInteraction::Pointer;
  if (layout.child_count() == 0) return MouseInteraction::None;
  return content->mouse_interaction(tree.children[0], layout.child(0), cursor, viewport);
}

}  // namespace ui
