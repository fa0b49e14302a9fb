#pragma once
// Container styles of the kit's own helpers, and the colour operations every
// style table shares. A style is built with copies of its inputs and ignores
// the toolkit's theme.
#include <array>

#include "palette/palette.h"
#include "ui/style/container.h"

namespace style {

// mix(c0, c1, k) on all four components.
ui::Color mix(ui::Color c0, ui::Color c1, float k);
// (18, 18, 21) when dark, white when light, at `alpha`.
ui::Color panel_colour(bool dark, float alpha);
ui::Color faint_line(bool dark);
// The white hairline of the glass family is this opaque.
float hairline_alpha(bool dark);

ui::ContainerStyleFn chip(ui::Color c, ui::Color bc);
ui::ContainerStyleFn pill(ui::Color c, ui::Color bc);
ui::ContainerStyleFn icon_tile(ui::Color c, ui::Color bc);
ui::ContainerStyleFn card(const Palette& palette);
ui::ContainerStyleFn update_badge(float x);
ui::ContainerStyleFn art_veil(float x);
ui::ContainerStyleFn art_shade(ui::Radius radii, float x);
ui::ContainerStyleFn prebuilt(ui::Background background, ui::Color border_colour, float border_width, ui::Radius radii,
                              ui::Shadow shadow);
ui::ContainerStyleFn plain();
ui::ContainerStyleFn cta_shadow(float red, float green, float blue);

// The glass family: the surface under a white hairline.
ui::ContainerStyleFn modal_card(const Palette& palette, float t, float k);
ui::ContainerStyleFn glass_panel(const Palette& palette, float k, float t);
ui::ContainerStyleFn glass_sheet(const Palette& palette, float x);
ui::ContainerStyleFn modal_sheen(float x, float r);

// A diagonal (top-left to bottom-right) wash of two colours faded by x.
ui::ContainerStyleFn product_gradient(ui::Color c0, ui::Color c1, ui::Radius radii, float x);

// The records themselves, for tests and for styles that build on them.
ui::ContainerStyle framed(ui::Color c, ui::Color bc, float radius);
ui::ContainerStyle glass(const Palette& palette, float background_alpha, float hairline, float radius);
ui::ContainerStyle product_gradient_record(ui::Color c0, ui::Color c1, ui::Radius radii, float x);

}  // namespace style
