/*
 * Shapes spans into a paragraph, draws it and turns clicks on linked spans into messages. Layout
 * stores the paragraph in the state, and drawing and link lookup do nothing while there is none.
 * Both place it through text_origin, so a click is tested against the spot where the text was
 * painted.
 */
#include "ui/widget/text.h"

#include "ui/widget/container.h"

namespace ui {

std::unique_ptr<WidgetState> TextWidget::state() const { return std::make_unique<State>(); }

Node TextWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  auto& st = tree.as<State>();
  const Limits l = limits.width(width).height(height);
  if (!services.text) {
    // Dropping the old paragraph keeps draw from showing text shaped for an earlier layout.
    st.paragraph.reset();
    return Node(l.resolve(width, height, {0, 0}));
  }
  ParagraphText s = paragraph_text;
  // Unwrapped text gets no width bound, so narrow limits do not break its lines.
  s.max_width = paragraph_text.wrapping == Wrapping::None ? kUnbounded : l.max.width;
  st.paragraph = services.text->shape(s);
  const Size size = l.resolve(width, height, st.paragraph->min_bounds());
  return Node(size);
}

Point TextWidget::text_origin(const State& s, const Rect& bounds) const {
  // Paragraphs align their lines within their widest line; the paragraph
  // itself is placed in the bounds.
  const Size p = s.paragraph ? s.paragraph->min_bounds() : Size{};
  // The factor shares out the free room: a paragraph 40 wide in bounds 100 wide leaves 60, and a
  // factor of 0.5 shifts it by 30.
  return {bounds.x + (bounds.width - p.width) * horizontal_factor(paragraph_text.align_x),
          bounds.y + (bounds.height - p.height) * vertical_factor(paragraph_text.align_y)};
}

void TextWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor&) const {
  const auto& st = tree.as<State>();
  if (!st.paragraph) return;
  ctx.painter().draw_paragraph(*st.paragraph, text_origin(st, layout.bounds()), color.value_or(ctx.text_color),
                               ctx.viewport);
}

std::optional<std::string> TextWidget::link_under(const State& s, const Layout& layout, const Cursor& cursor) const {
  if (!s.paragraph || !cursor.is_over(layout.bounds())) return std::nullopt;
  const Point o = text_origin(s, layout.bounds());
  const Point p = *cursor.position;
  return s.paragraph->link_at({p.x - o.x, p.y - o.y});
}

EventStatus TextWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                 Shell& shell, const Rect&) {
  if (!on_link) return EventStatus::Ignored;
  auto& st = tree.as<State>();
  if (widget_util::pressed_button(event) == MouseButton::Left) {
    st.pressed_link = link_under(st, layout, cursor);
    return st.pressed_link ? EventStatus::Captured : EventStatus::Ignored;
  }
  if (widget_util::released_button(event) == MouseButton::Left && st.pressed_link) {
    // Moving from an optional leaves it engaged, so the reset is what ends the press, even when
    // the release lands off the link.
    auto pressed = std::move(st.pressed_link);
    st.pressed_link.reset();
    if (link_under(st, layout, cursor) == pressed) {
      shell.publish(on_link(*pressed));
      return EventStatus::Captured;
    }
  }
  return EventStatus::Ignored;
}

MouseInteraction TextWidget::mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                               const Rect&) const {
  if (on_link && link_under(tree.as<State>(), layout, cursor)) return MouseInteraction::Pointer;
  return MouseInteraction::None;
}

}  // namespace ui
