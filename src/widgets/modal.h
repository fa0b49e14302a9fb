#pragma once
// Modal dialog cards: a translucent glass card over the frosted window
// picture, with gloss, contrast veil and running light, rising into place
// as the screen's appear progress t goes from 0 to 1.
#include "palette/palette.h"
#include "ui/style/float.h"
#include "ui/widget/element.h"
#include "widgets/veil.h"

namespace widgets {

struct ModalTint {
  ui::Color color;
  float base_alpha = 0.5f;
};

ui::Vector rise_offset(float t);
ui::Vector slide_offset(float d);

// The frosted layers (pane, veil, gloss) under `element`; the element alone
// without a snapshot.
ui::AnyElement modal_layers(ui::AnyElement element, const SharedSnapshot& snapshot, float radius,
                            const VeilAnchor& anchor, bool dark, float t, const ModalTint& tint);
// The same with the running light over the card.
ui::AnyElement modal_overlay(ui::AnyElement card, const SharedSnapshot& snapshot, float radius,
                             const VeilAnchor& anchor, bool dark, float t, const ModalTint& tint);

ui::AnyElement modal_card(ui::AnyElement content, const Palette& palette, float width, const SharedSnapshot& snapshot,
                          float t);
ui::AnyElement modal_scrolled(ui::AnyElement content, const Palette& palette, float width,
                              const SharedSnapshot& snapshot, float t);
// A height above 0 fixes the card's height; otherwise the content scrolls.
ui::AnyElement modal(ui::AnyElement content, const Palette& palette, float width, float height, float k,
                     const SharedSnapshot& snapshot, float t);

}  // namespace widgets

namespace style {
enum class ModalShadow : std::uint8_t { Standard, Strong };
ui::FloatStyleFn modal_float(ModalShadow strength, float t);
ui::FloatStyleFn panel_float(float t);
ui::FloatStyleFn slide_float(float t);
ui::FloatStyleFn menu_float();
// A floating sheet of the tower game's views. Its screens draw their sheets
// in place, so nothing floats one yet; the style stays for the one that will.
ui::FloatStyleFn sheet_float();
}  // namespace style
