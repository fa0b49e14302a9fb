#pragma once
// The plain surfaces of the screens: fills, tints, framed fills, outlines,
// tinted panels and the dark glass laid over pictures. Every style copies its
// inputs and ignores the toolkit's theme.
#include <cstdint>

#include "palette/palette.h"
#include "ui/style/container.h"

namespace style {

ui::ContainerStyleFn fill(ui::Color c, float r);
ui::ContainerStyleFn fill_corners(ui::Color c, ui::Radius radii);
ui::ContainerStyleFn fill_right_rounded(ui::Color c);

ui::ContainerStyleFn tint(ui::Color c, float k, float r);
ui::ContainerStyleFn faint_fill(ui::Color c);
ui::ContainerStyleFn fill_mix(ui::Color c0, ui::Color c1);
ui::ContainerStyleFn shade(float a);

// The fixed fills without inputs, one per use.
enum class Solid : std::uint8_t {
  BoxListVeil,  // black at 0.5, square
  MenuShade,    // black at 0.65, radius 6
  HeaderSheen,  // white at 0.14, square
  HudGold,      // (224, 165, 38), radius 5
};
ui::ContainerStyleFn solid(Solid which);

ui::ContainerStyleFn bordered(ui::Color c, ui::Color bc, float r);
ui::ContainerStyleFn floating_panel(ui::Color c, ui::Color bc);
ui::ContainerStyleFn floating_card(ui::Color c, ui::Color bc);
ui::ContainerStyleFn raised_card(const Palette& palette);

ui::ContainerStyleFn outline(ui::Color c, float r);
ui::ContainerStyleFn soft_outline(ui::Color c, float k);

ui::ContainerStyleFn tinted(ui::Color c, float k, float r);
ui::ContainerStyleFn tinted_mix(ui::Color c0, ui::Color c1, float x);
ui::ContainerStyleFn tinted_panel(ui::Color c, ui::Color bc, float k, float r);
ui::ContainerStyleFn reader_bar(ui::Color c, ui::Color bc);
ui::ContainerStyleFn dark_panel(ui::Color bc);
ui::ContainerStyleFn menu_panel(ui::Color bc);

ui::ContainerStyleFn dark_glass(bool lighter, float r);
ui::ContainerStyleFn reader_toolbar(bool dimmed, float x);
ui::ContainerStyleFn shade_badge(float x);
ui::ContainerStyleFn glass_circle(float x);
ui::ContainerStyleFn thumb_frame(float r, bool chosen);
ui::ContainerStyleFn shadow_panel(ui::Color sc, float a, float r);

}  // namespace style
