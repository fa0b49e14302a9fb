#pragma once
// The colour operations the style tables share: c × k scales the alpha,
// mix blends all four components, clear keeps the colour at alpha 0.
#include "ui/core/color.h"
#include "ui/style/container.h"
#include "widgets/container_styles.h"

namespace style::paint {

inline ui::Color times(ui::Color c, float k) { return c.scale_alpha(k); }
inline ui::Color clear(ui::Color c) { return c.with_alpha(0); }
inline ui::Color blend(ui::Color c0, ui::Color c1, float k) { return mix(c0, c1, k); }
inline ui::Color panel(bool dark, float alpha) { return panel_colour(dark, alpha); }
inline ui::Color faint(bool dark) { return faint_line(dark); }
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
