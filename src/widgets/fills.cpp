/*
 * Makes surface styles by joining a background, a border and sometimes a shadow into one record
 * that is returned for whatever theme arrives. Plain fills carry a transparent border of width 0
 * just to hold the corner radius. Alphas passed through times scale the colour's own alpha, while
 * with_alpha replaces it, so swapping one for the other changes how translucent inputs look.
 */
#include "widgets/fills.h"

#include "widgets/colour_ops.h"

namespace style {

using namespace paint;
using ui::Border;
using ui::Color;
using ui::Shadow;

ui::ContainerStyleFn fill(Color c, float r) { return fixed(record(c, Border{Color::transparent(), 0, r})); }
ui::ContainerStyleFn fill_corners(Color c, ui::Radius radii) {
  return fixed(record(c, Border{Color::transparent(), 0, radii}));
}
// Radii run clockwise from the top left, so the two 14s round the right side.
ui::ContainerStyleFn fill_right_rounded(Color c) { return fill_corners(c, ui::Radius(0, 14, 14, 0)); }

// A colour at alpha 0.5 with k = 0.2 ends at 0.1.
ui::ContainerStyleFn tint(Color c, float k, float r) { return fill(times(c, k), r); }
// Ends at alpha 0.25 even when c is more transparent than that.
ui::ContainerStyleFn faint_fill(Color c) { return fill(c.with_alpha(0.25f), 2); }
ui::ContainerStyleFn fill_mix(Color c0, Color c1) { return fill(blend(c0, c1, 0.08f), 0); }
ui::ContainerStyleFn shade(float a) { return fill(Color::rgba(0, 0, 0, a), 8); }

ui::ContainerStyleFn solid(Solid which) {
  switch (which) {
    case Solid::BoxListVeil:
      return fill(Color::rgba(0, 0, 0, 0.5f), 0);
    case Solid::MenuShade:
      return fill(Color::rgba(0, 0, 0, 0.65f), 6);
    case Solid::HeaderSheen:
      return fill(Color::rgba(1, 1, 1, 0.14f), 0);
    case Solid::HudGold:
      return fill(amber_edge, 5);
  }
  // Reached only by a value outside the enumerators; it yields an invisible fill.
  return fill(Color::transparent(), 0);
}

ui::ContainerStyleFn bordered(Color c, Color bc, float r) { return fixed(record(c, Border{bc, 1, r})); }
ui::ContainerStyleFn floating_panel(Color c, Color bc) {
  return fixed(record(c, Border{bc, 1, 8}, Shadow{Color::rgba(0, 0, 0, 0.35f), {0, 8}, 24}));
}
ui::ContainerStyleFn floating_card(Color c, Color bc) {
  return fixed(record(c, Border{bc, 1, 14}, Shadow{Color::rgba(0, 0, 0, 0.3f), {0, 8}, 40}));
}
ui::ContainerStyleFn raised_card(const Palette& palette) { return bordered(palette[2], palette[6], 8); }

ui::ContainerStyleFn outline(Color c, float r) { return fixed(record({}, Border{c, 1, r})); }
ui::ContainerStyleFn soft_outline(Color c, float k) {
  return fixed(record(Color::transparent(), Border{times(c, k), 1, 6}));
}

// k weighs the fill only; the line keeps 0.45 of the colour's own alpha, so it stays visible over
// a very weak tint.
ui::ContainerStyleFn tinted(Color c, float k, float r) {
  return fixed(record(times(c, k), Border{times(c, 0.45f), 1, r}));
}
// x fades the line alone: at 0 the frame disappears while the mixed fill, 8% of the way from c0 to
// c1, remains.
ui::ContainerStyleFn tinted_mix(Color c0, Color c1, float x) {
  return fixed(record(blend(c0, c1, 0.08f), Border{times(c1, 0.45f * x), 1, 10}));
}
ui::ContainerStyleFn tinted_panel(Color c, Color bc, float k, float r) {
  return fixed(record(times(c, k), Border{bc, 1, r}));
}
ui::ContainerStyleFn reader_bar(Color c, Color bc) {
  // The colour's alpha counts twice, so translucent input thins quickly: 1 gives 0.97, but 0.5
  // gives 0.2425.
  return fixed(record(c.with_alpha(0.97f * c.a * c.a), Border{bc, 1, 0}));
}
ui::ContainerStyleFn dark_panel(Color bc) {
  return fixed(record(Color::rgba(0.07f, 0.07f, 0.08f, 0.88f), Border{bc, 1, 16}));
}
ui::ContainerStyleFn menu_panel(Color bc) { return fixed(record(Color::rgba(0, 0, 0, 0.6f), Border{bc, 1, 6})); }

ui::ContainerStyleFn dark_glass(bool lighter, float r) {
  return fixed(
      record(Color::rgba(0.05f, 0.05f, 0.06f, lighter ? 0.32f : 0.55f), Border{Color::rgba(1, 1, 1, 0.18f), 1, r}));
}
ui::ContainerStyleFn reader_toolbar(bool dimmed, float x) {
  // Dimming folds into the fade, so fill and line weaken together: at x = 1 they drop from 0.48
  // and 0.18 to about 0.30 and 0.11.
  const float y = dimmed ? 0.62f * x : x;
  return fixed(record(Color::rgba(0.08f, 0.08f, 0.094f, 0.48f * y), Border{Color::rgba(1, 1, 1, 0.18f * y), 1, 14}));
}
ui::ContainerStyleFn shade_badge(float x) {
  return fixed(record(Color::rgba(0, 0, 0, 0.45f * x), Border{Color::rgba(1, 1, 1, 0.2f * x), 1, 8}));
}
// Radius 19 gives a true circle only on a 38 by 38 box.
ui::ContainerStyleFn glass_circle(float x) {
  return fixed(record(Color::rgba(1, 1, 1, 0.14f * x), Border{Color::rgba(1, 1, 1, 0.3f * x), 1, 19}));
}
ui::ContainerStyleFn thumb_frame(float r, bool chosen) {
  const Border border = chosen ? Border{Color::rgb8(194, 153, 30), 1.5f, r} : Border{Color::rgba(1, 1, 1, 0.22f), 1, r};
  return fixed(record(Color::rgba(0, 0, 0, 0.4f), border));
}
// a sets the panel's alpha only; the shadow keeps the alpha that sc brings, so a caller fading the
// panel must fade sc as well.
ui::ContainerStyleFn shadow_panel(Color sc, float a, float r) {
  return fixed(
      record(Color::rgba(0.047f, 0.047f, 0.055f, a), Border{Color::transparent(), 0, r}, Shadow{sc, {0, 14}, 40}));
}

}  // namespace style
