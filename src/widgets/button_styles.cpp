/*
 * Turns colours and sizes into button looks. The factories copy what they are given into the
 * returned closure, which picks a look from the status alone and ignores the theme. Flat looks go
 * through `framed`; the raised accent face comes from `accent_look`, the only one with a gradient,
 * a shadow and a separate pressed look. The text and danger styles are the same in every status.
 */
#include "widgets/button_styles.h"

#include <numbers>

namespace style {
namespace {

using ui::ButtonStatus;
using ui::ButtonStyle;
using ui::Color;

constexpr Color kWhite = Color::rgb(1, 1, 1);
constexpr Color kDeep = Color::rgb(0.42f, 0.26f, 0.04f);

// Red, green and blue mixed; the alpha stays c's.
Color mix_rgb(Color c, Color d, float f) {
  // A factor of 0 keeps c and 1 gives d: 0.34 towards white lifts a channel of 0.5 to 0.67.
  return {c.r + f * (d.r - c.r), c.g + f * (d.g - c.g), c.b + f * (d.b - c.b), c.a};
}

// Without a fill the background keeps the default of `ButtonStyle`.
ButtonStyle framed(std::optional<Color> fill, Color border, float width, float radius) {
  ButtonStyle s;
  if (fill) s.background = *fill;
  s.border = {border, width, ui::Radius(radius)};
  return s;
}

}  // namespace

ButtonStyle accent_look(const Color& c, ButtonStatus status, float r) {
  Color top, bottom;
  float glow;
  switch (status) {
    case ButtonStatus::Hovered:
      top = mix_rgb(c, kWhite, 0.34f), bottom = mix_rgb(c, kWhite, 0.06f), glow = 0.55f;
      break;
    case ButtonStatus::Pressed:
      // The darker end moves to the top and the glow goes out, so the face looks pushed in.
      top = mix_rgb(c, kDeep, 0.12f), bottom = mix_rgb(c, kWhite, 0.04f), glow = 0;
      break;
    // Every remaining status shares the resting look.
    default:
      top = mix_rgb(c, kWhite, 0.24f), bottom = mix_rgb(c, kDeep, 0.1f), glow = 0.42f;
      break;
  }
  ButtonStyle s;
  ui::Gradient g(std::numbers::pi_v<float>);
  g.add_stop(0, top).add_stop(1, bottom);
  s.background = g;
  // `mix_rgb` keeps c's alpha, so the border fades together with the face.
  s.border = {mix_rgb(c, kDeep, 0.35f), 1, ui::Radius(r)};
  // The glow fades with the colour: a button on a card still fading in (or
  // out) must not leave its halo behind.
  s.shadow = {Color::rgba(c.r, c.g, c.b, glow * c.a), {0, 3}, 14};
  return s;
}

ui::ButtonStyleFn primary_button(Color c) {
  return [c](const ui::Theme&, ButtonStatus st) { return accent_look(c, st, 8); };
}

ui::ButtonStyleFn secondary_button(Color bc, Color hc) {
  return [bc, hc](const ui::Theme&, ButtonStatus st) {
    return framed(st == ButtonStatus::Hovered ? std::optional(hc) : std::nullopt, bc, 1, 8);
  };
}

ui::ButtonStyleFn text_button() {
  return [](const ui::Theme&, ButtonStatus) { return ButtonStyle{}; };
}

ui::ButtonStyleFn danger_button() {
  return [](const ui::Theme&, ButtonStatus) {
    return framed(Color::rgba(0.7529412f, 0.22352941f, 0.16862746f, 1), Color::transparent(), 0, 8);
  };
}

ui::ButtonStyleFn ghost_button(Color c, float r) {
  return [c, r](const ui::Theme&, ButtonStatus st) {
    return framed(st == ButtonStatus::Hovered ? std::optional(c) : std::nullopt, Color::transparent(), 0, r);
  };
}

// `tc` is the text colour while hovered, `c` the one at rest, and `hc` the fill that appears on
// hover.
ui::ButtonStyleFn breadcrumb_link(Color tc, Color c, Color hc) {
  return [tc, c, hc](const ui::Theme&, ButtonStatus st) {
    const bool hovered = st == ButtonStatus::Hovered;
    ButtonStyle s = framed(hovered ? std::optional(hc) : std::nullopt, Color::transparent(), 0, 5);
    s.text_color = hovered ? tc : c;
    return s;
  };
}

// `t` scales fill and border alike, so the arrow fades as a whole: hovered at 0.5 the fill's alpha
// is 0.3 and the border's 0.09; at 0 nothing is visible.
ui::ButtonStyleFn media_arrow(float t) {
  return [t](const ui::Theme&, ButtonStatus st) {
    const float a = st == ButtonStatus::Hovered ? 0.6f : 0.4f;
    return framed(Color::rgba(0, 0, 0, a * t), Color::rgba(1, 1, 1, 0.18f * t), 1, 22);
  };
}

// Same as `secondary_button`, but with a free corner radius.
ui::ButtonStyleFn outline_button(Color bc, Color hc, float r) {
  return [bc, hc, r](const ui::Theme&, ButtonStatus st) {
    return framed(st == ButtonStatus::Hovered ? std::optional(hc) : std::nullopt, bc, 1, r);
  };
}

ui::ButtonStyleFn inverse_button(Color c) {
  return [c](const ui::Theme&, ButtonStatus st) {
    return framed(st == ButtonStatus::Hovered ? c.scale_alpha(0.85f) : c, Color::transparent(), 0, 9);
  };
}

// `f` scales only the fill: at 0.5 its factor is 0.3 at rest and 0.45 hovered. The border is used
// as given, so a caller fading the card must fade `bc` too.
ui::ButtonStyleFn list_card_button(Color c, Color bc, float f) {
  return [c, bc, f](const ui::Theme&, ButtonStatus st) {
    return framed(c.scale_alpha((st == ButtonStatus::Hovered ? 0.9f : 0.6f) * f), bc, 1, 9);
  };
}

}  // namespace style
