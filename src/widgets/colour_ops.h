#pragma once
// The colour operations the style tables share: c × k scales the alpha,
// mix blends all four components, clear keeps the colour at alpha 0.
#include "ui/core/color.h"
#include "ui/style/container.h"

namespace style::paint {

inline ui::Color times(ui::Color c, float k) { return c.scale_alpha(k); }
inline ui::Color clear(ui::Color c) { return c.with_alpha(0); }
inline ui::Color blend(ui::Color c0, ui::Color c1, float k) {
  return {c0.r + (c1.r - c0.r) * k, c0.g + (c1.g - c0.g) * k, c0.b + (c1.b - c0.b) * k, c0.a + (c1.a - c0.a) * k};
}
// (18, 18, 21) on the dark palette, white on the light one.
inline ui::Color panel(bool dark, float alpha) {
  return dark ? ui::Color::rgba(0.0705882f, 0.0705882f, 0.0823529f, alpha) : ui::Color::rgba(1, 1, 1, alpha);
}
inline ui::Color faint(bool dark) { return dark ? ui::Color::rgba(1, 1, 1, 0.12f) : ui::Color::rgba(0, 0, 0, 0.08f); }
inline constexpr ui::Color amber_edge = ui::Color::rgba(0.8784314f, 0.6470588f, 0.1490196f, 1);

// A style that returns one record whatever the theme.
inline ui::ContainerStyleFn fixed(ui::ContainerStyle record) {
  return [record](const ui::Theme&) { return record; };
}
inline ui::ContainerStyle record(ui::Background background, ui::Border border = {}, ui::Shadow shadow = {}) {
  ui::ContainerStyle s;
  s.background = std::move(background);
  s.border = border;
  s.shadow = shadow;
  return s;
}

}  // namespace style::paint
