/*
 * Turns state passed as arguments into container styles: colours, border and shadow are worked out
 * at the call, and fixed wraps the finished record. A style therefore doesn't follow later changes
 * of t or a flag; the caller has to ask for a new one. The two lift looks also expose their plain
 * record, which their style functions wrap unchanged.
 */
#include "widgets/state_styles.h"

#include "widgets/colour_ops.h"

namespace style {

using namespace paint;
using ui::Border;
using ui::Color;
using ui::Shadow;

// As t goes from 0 to 1 the shadow's opacity rises from 0 to s, its vertical offset from 4 to 10
// and its last value from 10 to 26. At t = 0 the shadow is therefore fully transparent.
ui::ContainerStyle lift_card_record(Color c, float t, const Palette& palette, float r) {
  const float s = palette.dark ? 0.5f : 0.16f;
  return record(palette[1], Border{blend(palette[6], times(c, 0.8f), t), 1, r},
                Shadow{Color::rgba(0, 0, 0, s * t), {0, 4 + 6 * t}, 10 + 16 * t});
}
ui::ContainerStyleFn lift_card(Color c, float t, const Palette& palette, float r) {
  return fixed(lift_card_record(c, t, palette, r));
}
ui::ContainerStyle lift_outline_record(Color c, float t, const Palette& palette) {
  return record({}, Border{blend(palette[6], times(c, 0.8f), t), 1, 10});
}
ui::ContainerStyleFn lift_outline(Color c, float t, const Palette& palette) {
  return fixed(lift_outline_record(c, t, palette));
}

// Without a glow the card keeps a plain c1 border and gets no shadow. With one, strength scales
// the shadow only; the border's blend stays at 0.55 even when strength is 0.
ui::ContainerStyleFn glow_card(Color c0, Color c1, std::optional<Glow> glow) {
  if (!glow) return fixed(record(c0, Border{c1, 1, 14}));
  const Color g = glow->colour;
  return fixed(
      record(c0, Border{blend(c1, g, 0.55f), 1, 14}, Shadow{g.with_alpha(g.a * glow->strength * 0.14f), {0, 10}, 40}));
}
// Chosen is tested before hovered, so a chosen tile doesn't react to the pointer. Both states
// share the c1 border and differ in their fill.
ui::ContainerStyleFn choice_tile(Color c0, Color c1, Color c2, bool chosen, bool hovered) {
  if (chosen) return fixed(record(c0, Border{c1, 2, 6}));
  if (hovered) return fixed(record(c2, Border{c1, 2, 6}));
  return fixed(record(c2, Border{Color::transparent(), 0, 6}));
}
ui::ContainerStyleFn phase_row(Color c0, Color c1, Color c2, bool active) {
  return active ? fixed(record(c0, Border{c0, 1, 9})) : fixed(record(c1, Border{c2, 1, 9}));
}
// A checked box ignores hovered; c1 and c2 matter only while it is unchecked.
ui::ContainerStyleFn check_box(Color c0, Color c1, Color c2, bool checked, bool hovered, float r) {
  if (checked) return fixed(record(c0, Border{c0, 1.5f, r}));
  return fixed(record({}, Border{hovered ? c1 : times(c2, 0.7f), 1.5f, r}));
}
ui::ContainerStyleFn badge(Color c, std::optional<Color> bc, float r) {
  return fixed(record(c, bc ? Border{*bc, 1, r} : Border{Color::transparent(), 0, r}));
}
// The border stays 2 wide in both states and only its colour changes.
ui::ContainerStyleFn selection_ring(Color c, bool selected, float r) {
  return fixed(record({}, Border{selected ? c : Color::transparent(), 2, r}));
}
ui::ContainerStyleFn dot(bool on) { return fixed(record(Color::rgba(1, 1, 1, on ? 0.95f : 0.25f), Border{{}, 0, 2})); }
ui::ContainerStyleFn header_dot(bool on) {
  return fixed(record(Color::rgba(1, 1, 1, on ? 1.f : 0.35f), Border{{}, 0, 2}));
}
ui::ContainerStyleFn fill_choice(Color c0, Color c1, bool flag) { return fixed(record(flag ? c0 : c1)); }
ui::ContainerStyleFn level_bar(Color c, float level) {
  // A level that is not a number compares false and shows c.
  const Color low = Color::rgba(0.8509804f, 0.3254902f, 0.3098039f, 1);
  // The comparison is strict: a level of exactly 3 shows c, 2.9 shows low.
  return fixed(record(level < 3 ? low : c, Border{{}, 0, 2}));
}
// t scales the dimming: t = 0.5 gives a black of opacity 0.3 in dark mode and 0.225 in light mode.
ui::ContainerStyleFn overlay_dim(float t, bool suppressed, bool dark) {
  const float f = suppressed ? 0.f : (dark ? 0.6f : 0.45f);
  return fixed(record(Color::rgba(0, 0, 0, t * f)));
}

}  // namespace style
