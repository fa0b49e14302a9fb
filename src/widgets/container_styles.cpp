/*
 * Builds container styles as plain records and wraps each in a function that takes a theme and
 * hands back the stored record unchanged. Surfaces with a coloured line start from framed and
 * those under a white hairline from glass; the rest fill a record field by field. Colours and
 * alphas are worked out when the style is built, so a change of palette or fade shows only after
 * the caller builds the style again.
 */
#include "widgets/container_styles.h"

#include <numbers>

namespace style {
namespace {

ui::ContainerStyleFn fixed(ui::ContainerStyle s) {
  return [s](const ui::Theme&) { return s; };
}

}  // namespace

// k is not clamped: 0 gives c0, 1 gives c1, and values outside that range run past the two
// colours. A component going from 0.2 to 0.6 at k = 0.25 becomes 0.3.
ui::Color mix(ui::Color c0, ui::Color c1, float k) {
  return {c0.r + (c1.r - c0.r) * k, c0.g + (c1.g - c0.g) * k, c0.b + (c1.b - c0.b) * k, c0.a + (c1.a - c0.a) * k};
}

ui::Color panel_colour(bool dark, float alpha) {
  return dark ? ui::Color::rgba(0.0705882f, 0.0705882f, 0.0823529f, alpha) : ui::Color::rgba(1, 1, 1, alpha);
}

ui::Color faint_line(bool dark) { return dark ? ui::Color::rgba(1, 1, 1, 0.12f) : ui::Color::rgba(0, 0, 0, 0.08f); }

float hairline_alpha(bool dark) { return dark ? 0.16f : 0.7f; }

ui::ContainerStyle framed(ui::Color c, ui::Color bc, float radius) {
  ui::ContainerStyle s;
  s.background = c;
  s.border = {bc, 1, ui::Radius(radius)};
  return s;
}

ui::ContainerStyleFn chip(ui::Color c, ui::Color bc) { return fixed(framed(c, bc, 6)); }
ui::ContainerStyleFn pill(ui::Color c, ui::Color bc) { return fixed(framed(c, bc, 9)); }
ui::ContainerStyleFn icon_tile(ui::Color c, ui::Color bc) { return fixed(framed(c, bc, 8)); }
ui::ContainerStyleFn card(const Palette& palette) { return fixed(framed(palette[1], palette[6], 10)); }

// x fades the fill and the line together; at 0.5 they stand at alpha 0.175 and 0.1.
ui::ContainerStyleFn update_badge(float x) {
  return fixed(framed(ui::Color::rgba(0, 0, 0, 0.35f * x), ui::Color::rgba(1, 1, 1, 0.2f * x), 6));
}

ui::ContainerStyleFn art_veil(float x) {
  ui::ContainerStyle s;
  s.background = ui::Color::rgba(1, 1, 1, 0.16f * x);
  return fixed(s);
}

ui::ContainerStyleFn art_shade(ui::Radius radii, float x) {
  ui::ContainerStyle s;
  s.background = ui::Color::rgba(0, 0, 0, 0.22f * x);
  s.border.radius = radii;
  return fixed(s);
}

ui::ContainerStyleFn prebuilt(ui::Background background, ui::Color border_colour, float border_width, ui::Radius radii,
                              ui::Shadow shadow) {
  ui::ContainerStyle s;
  s.background = std::move(background);
  s.border = {border_colour, border_width, radii};
  s.shadow = shadow;
  return fixed(std::move(s));
}

ui::ContainerStyleFn plain() { return fixed({}); }

ui::ContainerStyleFn cta_shadow(float red, float green, float blue) {
  ui::ContainerStyle s;
  s.border.radius = ui::Radius(10);
  s.shadow = {ui::Color::rgba(red, green, blue, 0.35f), {0, 6}, 20};
  return fixed(s);
}

// background_alpha replaces the alpha of palette[1] instead of scaling it, so a caller that wants
// the palette's own translucency must multiply it in first, as modal_card and glass_panel do.
ui::ContainerStyle glass(const Palette& palette, float background_alpha, float hairline, float radius) {
  ui::ContainerStyle s;
  s.background = palette[1].with_alpha(background_alpha);
  s.border = {ui::Color::rgba(1, 1, 1, hairline), 1, ui::Radius(radius)};
  return s;
}

// t fades surface and hairline alike, while k weighs the surface only. With an opaque dark
// palette, k = 0.9 and t = 0.5 give a surface at 0.45 and a hairline at 0.08.
ui::ContainerStyleFn modal_card(const Palette& palette, float t, float k) {
  const float w = hairline_alpha(palette.dark);
  return fixed(glass(palette, k * t * palette[1].a, w * t, 14));
}

// The float arguments come in the opposite order to modal_card, and t reaches the hairline only;
// the surface follows k.
ui::ContainerStyleFn glass_panel(const Palette& palette, float k, float t) {
  const float w = hairline_alpha(palette.dark);
  return fixed(glass(palette, k * palette[1].a, w * t, 12));
}

ui::ContainerStyleFn glass_sheet(const Palette& palette, float x) {
  return fixed(glass(palette, x, hairline_alpha(palette.dark), 14));
}

ui::ContainerStyleFn modal_sheen(float x, float r) {
  ui::Gradient g(std::numbers::pi_v<float>);
  g.add_stop(0, ui::Color::rgba(1, 1, 1, 0.09f * x))
      .add_stop(0.45f, ui::Color::rgba(1, 1, 1, 0.02f * x))
      .add_stop(1, ui::Color::rgba(1, 1, 1, 0));
  ui::ContainerStyle s;
  s.background = g;
  s.border.radius = ui::Radius(r);
  return fixed(s);
}

// x scales each colour's own alpha, so translucent inputs stay in proportion. Border colour and
// width keep their defaults, which leaves them free for a caller that builds on the record.
ui::ContainerStyle product_gradient_record(ui::Color c0, ui::Color c1, ui::Radius radii, float x) {
  ui::Gradient g(3 * std::numbers::pi_v<float> / 4);
  g.add_stop(0, c0.scale_alpha(x)).add_stop(1, c1.scale_alpha(x));
  ui::ContainerStyle s;
  s.background = g;
  s.border.radius = radii;
  return s;
}

ui::ContainerStyleFn product_gradient(ui::Color c0, ui::Color c1, ui::Radius radii, float x) {
  return fixed(product_gradient_record(c0, c1, radii, x));
}

}  // namespace style
