/*
 * Assembles modal cards and the float styles that give them their shadows. The modal and
 * modal_card functions put content in a styled container, modal_overlay adds a glow on top,
 * modal_layers puts the frosted backing beneath, and rising moves and scales the whole. One
 * progress value t runs through all these steps, so the parts appear together.
 */
#include "widgets/modal.h"

#include "ui/widget/canvas.h"
#include "ui/widget/container.h"
#include "ui/widget/dynamic.h"
#include "ui/widget/space.h"
#include "ui/widget/stack.h"
#include "widgets/container_styles.h"
#include "widgets/frosted.h"
#include "widgets/layout_helpers.h"
#include "widgets/running_light.h"

namespace widgets {
namespace {

// A body that fills needs a card that fills, while any other body decides the card's height
// itself.
ui::Length card_height(const ui::AnyElement& body) {
  return body->size().height.is_fill() ? ui::Length::fill() : ui::Length::shrink();
}

// As t goes from 0 to 1, the card climbs the last 6 units, grows from 98.5 % to full size and
// gains its shadow.
ui::AnyElement rising(ui::AnyElement e, float t, style::ModalShadow strength) {
  return ui::float_layer(std::move(e))
      .offset([t](ui::Rect, ui::Rect) { return rise_offset(t); })
      .scale(0.985f + 0.015f * t)
      .style(style::modal_float(strength, t));
}

}  // namespace

ui::Vector rise_offset(float t) { return {0, (1 - t) * 6}; }
ui::Vector slide_offset(float d) { return {d, 0}; }

ui::AnyElement modal_layers(ui::AnyElement element, const SharedSnapshot& snapshot, float radius,
                            const VeilAnchor& anchor, bool dark, float t, const ModalTint& tint) {
  // Without a snapshot there is nothing to blur: the element comes back with no pane, veil, gloss
  // or clipping. The lines below dereference the pointer and rely on this check.
  if (!snapshot) return element;
  FrostedPane pane;
  pane.snapshot = snapshot;
  pane.picture_size = snapshot->pixel_size;
  pane.area_size = snapshot->logical_size;
  pane.anchor = anchor;
  pane.radius = radius;
  pane.opacity = t;
  ContrastVeil veil;
  veil.color = tint.color;
  veil.snapshot = snapshot;
  veil.radius = radius;
  veil.base_alpha = tint.base_alpha;
  veil.strength = t;
  veil.anchor = anchor;
  veil.dark = dark;
  auto gloss = ui::container(ui::space())
                   .width(ui::Length::fill())
                   .height(ui::Length::fill())
                   .style(style::modal_sheen(t, radius));
  // From bottom to top: pane, veil, gloss, element; the element sizes them all.
  return ui::stack({ui::canvas_widget(std::move(pane)), ui::canvas_widget(std::move(veil)), gloss, std::move(element)})
      .base(3)
      .clip();
}

ui::AnyElement modal_overlay(ui::AnyElement card, const SharedSnapshot& snapshot, float radius,
                             const VeilAnchor& anchor, bool dark, float t, const ModalTint& tint) {
  // The glow joins the card before the backing is added, so it shows even without a snapshot. Its
  // flag is true for the light palette, the reverse of the veil's.
  auto lit = ui::stack({std::move(card), ui::canvas_widget(ModalGlow(radius, t, !dark))});
  return modal_layers(lit, snapshot, radius, anchor, dark, t, tint);
}

ui::AnyElement modal_card(ui::AnyElement content, const Palette& palette, float width, const SharedSnapshot& snapshot,
                          float t) {
  // Must be read before content is moved into the container on the next line.
  const ui::Length height = card_height(content);
  auto card = ui::container(std::move(content)).width(width).height(height).style(style::modal_card(palette, t, 0.5f));
  // The radius 14 matches the one modal_float gives the shadow; change both together.
  return rising(modal_overlay(card, snapshot, 14, VeilAnchor::center(), palette.dark, t, {palette[1], 0.5f}), t,
                style::ModalShadow::Standard);
}

ui::AnyElement modal_scrolled(ui::AnyElement content, const Palette& palette, float width,
                              const SharedSnapshot& snapshot, float t) {
  return modal_card(scroll(std::move(content), palette), palette, width, snapshot, t);
}

// A positive height fixes the card and leaves scrolling to the content; zero or less wraps the
// content in a scroll area and takes the height from that. The value k feeds both the card style
// and the veil's base alpha, where modal_card uses 0.5.
ui::AnyElement modal(ui::AnyElement content, const Palette& palette, float width, float height, float k,
                     const SharedSnapshot& snapshot, float t) {
  ui::AnyElement body = height > 0 ? std::move(content) : scroll(std::move(content), palette);
  const ui::Length h = height > 0 ? ui::Length::fixed(height) : card_height(body);
  auto card = ui::container(std::move(body)).width(width).height(h).style(style::modal_card(palette, t, k));
  return rising(modal_overlay(card, snapshot, 14, VeilAnchor::center(), palette.dark, t, {palette[1], k}), t,
                style::ModalShadow::Strong);
}

}  // namespace widgets

namespace style {
namespace {
ui::FloatStyleFn float_shadow(float alpha, float dy, float blur, float radius) {
  const ui::FloatStyle s{{ui::Color::rgba(0, 0, 0, alpha), {0, dy}, blur}, ui::Radius(radius)};
  return [s](const ui::Theme&) { return s; };
}
}  // namespace

ui::FloatStyleFn modal_float(ModalShadow strength, float t) {
  // Halfway in, at t = 0.5, the strong shadow has alpha 0.275.
  return float_shadow((strength == ModalShadow::Strong ? 0.55f : 0.5f) * t, 24, 80, 14);
}
ui::FloatStyleFn panel_float(float t) { return float_shadow(0.45f * t, 16, 48, 12); }
ui::FloatStyleFn slide_float(float t) { return float_shadow(0.35f * t, 10, 30, 10); }
// This style and sheet_float take no progress value, so their shadows have full strength at once;
// sheet_float equals the standard modal shadow at t = 1.
ui::FloatStyleFn menu_float() { return float_shadow(0.45f, 16, 40, 10); }
ui::FloatStyleFn sheet_float() { return float_shadow(0.5f, 24, 80, 14); }

}  // namespace style
