/*
 * Sizes, paints and drives a two-state switch with optional text on its left. `layout` and `draw`
 * both shape the paragraph from `label_text`, so measuring and painting start from the same font,
 * size and wrapping. A left press publishes the message for the opposite value but leaves `is_on`
 * as it is, so the picture changes only once the flag is set from outside. A missing `on_toggle`
 * turns off presses, the hover look and the pointer cursor together.
 */
#include "ui/widget/toggler.h"

#include <algorithm>

#include "ui/widget/container.h"

namespace ui {

ParagraphText TogglerWidget::label_text() const {
  ParagraphText s;
  Span span;
  span.text = label.value_or("");
  s.spans = {std::move(span)};
  s.font = font;
  s.size = text_size;
  s.wrapping = Wrapping::None;
  return s;
}

Node TogglerWidget::layout(Tree&, const Limits& limits, const Services& services) {
  float w = 2 * track, h = track;
  if (label && services.text) {
    const Size t = services.text->shape(label_text())->min_bounds();
    // With the defaults, text 50 wide and 18 high gives 2 * 16 + 50 + 8 = 90 by max(16, 18) = 18.
    w += t.width + spacing;
    h = std::max(h, t.height);
  }
  return Node(limits.width(width).resolve(width, Length::shrink(), {w, h}));
}

TogglerStatus TogglerWidget::status(const Layout& layout, const Cursor& cursor) const {
  // Tested before the cursor, so a switch without a handler stays Disabled even when hovered.
  if (!on_toggle) return {TogglerStatus::Kind::Disabled, is_on};
  if (cursor.is_over(layout.bounds())) return {TogglerStatus::Kind::Hovered, is_on};
  return {TogglerStatus::Kind::Active, is_on};
}

void TogglerWidget::draw(const Tree&, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  const Rect b = layout.bounds();
  const TogglerStatus st = status(layout, cursor);
  const TogglerStyle s = style ? style(ctx.theme(), st) : style::default_toggler(ctx.theme(), st);
  if (label) {
    auto p = ctx.painter().text().shape(label_text());
    ctx.painter().draw_paragraph(*p, {b.x, b.y + (b.height - p->min_bounds().height) / 2},
                                 s.text_color.value_or(ctx.text_color), ctx.viewport);
  }
  const float t = track;
  // Anchored to the right edge: when the widget is wider than its content, the slack falls between
  // label and rail. Bounds from 0 to 90 with a track of 16 start the rail at 58.
  const Rect rail{b.right() - 2 * t, b.y + (b.height - t) / 2, 2 * t, t};
  const float radius = s.border_radius.value_or(t / 2);
  ctx.painter().fill_quad(rail, s.background,
                          Border{s.background_border_color, s.background_border_width, Radius(radius)}, Shadow{});
  const float pad = t * s.padding_ratio;
  // A padding ratio above 0.5 would make this negative, hence the clamp. Track 16 and ratio 0.125
  // give pad 2 and a knob 12 across.
  const float d = std::max(0.f, t - 2 * pad);
  const Rect knob{is_on ? rail.right() - pad - d : rail.x + pad, rail.y + pad, d, d};
  // Taking the padding off keeps the knob's corners parallel to the rail's: 8 becomes 6 with pad
  // 2. Without a set radius, half the knob's size makes it a circle.
  const float knob_radius = s.border_radius ? std::max(0.f, *s.border_radius - pad) : d / 2;
  ctx.painter().fill_quad(knob, s.foreground,
                          Border{s.foreground_border_color, s.foreground_border_width, Radius(knob_radius)}, Shadow{});
}

EventStatus TogglerWidget::on_event(Tree&, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                                    const Rect&) {
  // Acts on the press, not the release. For other events `pressed_button` is empty, which never
  // equals Left.
  if (on_toggle && widget_util::pressed_button(event) == MouseButton::Left && cursor.is_over(layout.bounds())) {
    shell.publish(on_toggle(!is_on));
    return EventStatus::Captured;
  }
  return EventStatus::Ignored;
}

MouseInteraction TogglerWidget::mouse_interaction(const Tree&, const Layout& layout, const Cursor& cursor,
                                                  const Rect&) const {
  if (!cursor.is_over(layout.bounds())) return MouseInteraction::None;
  // Idle, unlike None, still ends the search in `Widget::mouse_interaction`, so a disabled switch
  // is not transparent to the pointer.
  return on_toggle ? MouseInteraction::Pointer : MouseInteraction::Idle;
}

}  // namespace ui
