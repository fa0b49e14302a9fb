/*
 * Templates that assemble ready-made buttons for any message type `M`. Each wraps a label or icon
 * in `ui::button`, attaches the message and takes its look from a `style::` factory. Two of them
 * add a canvas: the primary button has a light laid over it, while the call-to-action paints its
 * face beneath a button that has none.
 */
#pragma once
// The kit's buttons. Labels are upper-cased; the message is copied into the
// button and sent on every press.
#include <optional>
#include <string_view>

#include "palette/palette.h"
#include "ui/widget/button.h"
#include "ui/widget/canvas.h"
#include "ui/widget/container.h"
#include "ui/widget/element.h"
#include "ui/widget/stack.h"
#include "widgets/button_styles.h"
#include "widgets/container_styles.h"
#include "widgets/icons.h"
#include "widgets/rule_and_sheen.h"
#include "widgets/running_light.h"
#include "widgets/text.h"

namespace widgets {

// The running light over any element, which alone decides the size; the
// light lets every pointer event through.
ui::AnyElement glow(ui::AnyElement element, float radius);

template <class M>
ui::Element<M> primary_button(std::string_view label, const Palette& palette, M message) {
  // The white is fixed, but its alpha comes from palette[4], so the label fades along with that
  // entry.
  auto b = ui::button(kit_text(upper(label), jost(), 13, ui::Color::rgba(1, 1, 1, palette[4].a)))
               .on_press(std::move(message))
               .padding({8, 16})
               .style(style::primary_button(palette[8]));
  // The 8 matches the corner radius inside `style::primary_button`; change both together, or the
  // light leaves the button's edge.
  return glow(b, 8);
}

// `M` cannot be deduced from a bare message or from std::nullopt: pass a std::optional or name `M`
// explicitly.
template <class M>
ui::Element<M> secondary_button(std::string_view label, const Palette& palette, std::optional<M> message) {
  auto b = ui::button(kit_text(upper(label), jost(), 12, palette[4]))
               .padding({6, 12})
               .style(style::secondary_button(palette[6], palette[7]));
  b.on_press_maybe(std::move(message));
  return b;
}

// Zero padding leaves just the label's own area to press, and lets it line up with surrounding
// text.
template <class M>
ui::Element<M> text_button(std::string_view label, const Palette& palette, M message) {
  return ui::button(kit_text(upper(label), jost(), 12, palette[8]))
      .on_press(std::move(message))
      .padding({0, 0})
      .style(style::text_button());
}

// The padding makes the target larger than the icon: a size of 14 gives 14 + 2 * 6 = 26 across.
template <class M>
ui::Element<M> close_button(float size, const Palette& palette, M message) {
  return ui::button(icon(kCrossIcon, size, palette[4]))
      .on_press(std::move(message))
      .padding({6, 6})
      .style(style::ghost_button(palette[7], 8));
}

// Takes no palette: label and fill have fixed opaque colours, so it does not fade with its
// surroundings.
template <class M>
ui::Element<M> danger_button(std::string_view label, M message) {
  return ui::button(kit_text(upper(label), jost(), 13, ui::Color::white()))
      .on_press(std::move(message))
      .padding({8, 16})
      .style(style::danger_button());
}

template <class M>
ui::Element<M> cta_button(std::string_view label, const ui::Color& color, M message) {
  // The button fills the available width, so the label needs a filling container to be centred in
  // it.
  auto centred = ui::container(kit_text(upper(label), jost(), 15, ui::Color::white()))
                     .width(ui::Length::fill())
                     .height(ui::Length::fill())
                     .center();
  // The text style paints no face, which leaves the canvas below visible.
  auto b = ui::button(centred)
               .on_press(std::move(message))
               .width(ui::Length::fill())
               .height(46)
               .padding({0, 0})
               .style(style::text_button());
  // The height of 46 is repeated for button, canvas and stack, and must stay equal for the face to
  // fit the pressable area.
  auto face = ui::canvas_widget(Shine(color, 10)).width(ui::Length::fill()).height(46);
  // The button comes last so that it lies above the face. The shadow gets only the colour's
  // channels, not its alpha.
  return ui::container(ui::stack({face, b}).height(46)).style(style::cta_shadow(color.r, color.g, color.b));
}

}  // namespace widgets
