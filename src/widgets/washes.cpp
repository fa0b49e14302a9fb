/*
 * Builds gradient backgrounds from the caller's colours and wraps each as a fixed style. Most
 * differ only in direction, stop offsets and the factors applied to the colour. Offsets are
 * fractions of the container, so lengths in pixels have to be converted first, as the two fades
 * do.
 */
#include "widgets/washes.h"

#include <numbers>

#include "widgets/colour_ops.h"

namespace style {

using namespace paint;
using ui::Border;
using ui::Color;
using ui::Gradient;
using ui::Shadow;

namespace {
constexpr float pi = std::numbers::pi_v<float>;
// The corner angle is 150 degrees, between down (180) and across (90), so it runs mainly downwards
// and leans to the right.
constexpr float down = pi, across = pi / 2, corner = 5 * pi / 6;
const Color transparent = Color::transparent();
}  // namespace

ui::ContainerStyleFn corner_glow(Color c, float x) {
  return fixed(record(Gradient(corner).add_stop(0, times(c, 0.16f * x)).add_stop(0.45f, clear(c))));
}
ui::ContainerStyleFn corner_wash(Color c) {
  return fixed(record(Gradient(corner).add_stop(0, c).add_stop(0.5f, clear(c))));
}
ui::ContainerStyleFn page_wash(Color c) {
  return fixed(record(Gradient(down)
                          .add_stop(0, times(c, 0.5f))
                          .add_stop(0.34f, times(c, 0.74f))
                          .add_stop(0.62f, times(c, 0.93f))
                          .add_stop(0.88f, c)));
}
// Uses the same offsets as page_wash with higher factors in the first three stops, so the two
// differ most at the top.
ui::ContainerStyleFn backdrop_wash(Color c) {
  return fixed(record(Gradient(down)
                          .add_stop(0, times(c, 0.55f))
                          .add_stop(0.34f, times(c, 0.78f))
                          .add_stop(0.62f, times(c, 0.94f))
                          .add_stop(0.88f, c)));
}
ui::ContainerStyleFn panel_wash(Color c) {
  return fixed(record(Gradient(down).add_stop(0, times(c, 0.5f)).add_stop(0.6f, times(c, 0.82f)).add_stop(1, c)));
}
// The middle stop may land on an end; the gradient's own rule (a stop at an
// existing offset replaces it) then decides which colour stays.
ui::ContainerStyleFn top_fade(Color c, float x) {
  // The offset turns x pixels into a fraction of a container 140 + x tall. For x = 60 it is 0.3,
  // leaving 0.7 of 200, or 140 pixels, for the fade.
  return fixed(record(
      Gradient(down).add_stop(0, times(c, 0.72f)).add_stop(x / (140 + x), times(c, 0.6f)).add_stop(1, clear(c))));
}
ui::ContainerStyleFn side_fade(Color c, float x) {
  // Here the fade comes first: x = 60 puts the middle stop at 140 / 200 = 0.7, and the remaining
  // 60 pixels stay almost even. The 140 holds only if the container is 140 + x wide.
  return fixed(record(
      Gradient(across).add_stop(0, clear(c)).add_stop(140 / (x + 140), times(c, 0.8f)).add_stop(1, times(c, 0.86f))));
}
// x weakens the first two stops but not the last: with x = 0.5 the factors are 0.15 and 0.5, and
// the bottom still has c in full.
ui::ContainerStyleFn header_wash(Color c, float x) {
  return fixed(record(Gradient(down).add_stop(0, times(c, 0.3f * x)).add_stop(0.55f, times(c, x)).add_stop(1, c)));
}
ui::ContainerStyleFn edge_fade(Color c) {
  return fixed(record(Gradient(across).add_stop(0.55f, clear(c)).add_stop(1, c)));
}
// Two transparent stops keep the top 30 percent clear, so the darkening begins below them. The
// radii belong to the border, which has no width and serves only to shape the corners.
ui::ContainerStyleFn card_scrim(Color c, ui::Radius radii, float x) {
  return fixed(record(Gradient(down)
                          .add_stop(0, transparent)
                          .add_stop(0.3f, transparent)
                          .add_stop(0.62f, times(c, 0.42f * x))
                          .add_stop(1, times(c, 0.9f * x)),
                      Border{transparent, 0, radii}));
}
std::vector<ui::ColorStop> cover_scrim_stops(Color c, float x) {
  return {{0, transparent}, {0.3f, transparent}, {0.6f, times(c, 0.35f * x)}, {1, times(c, x)}};
}
ui::ContainerStyleFn cover_scrim(Color c, float x) {
  Gradient g(down);
  // Taking the stops from cover_scrim_stops keeps this style in step with a band drawn elsewhere
  // from the same list.
  for (const ui::ColorStop& stop : cover_scrim_stops(c, x)) g.add_stop(stop.offset, stop.color);
  return fixed(record(g));
}
// Two equal stops hold c0 evenly over the left 45 percent before it turns into c1. highlighted
// changes only the border's width; a different colour or shadow has to come from the caller.
ui::ContainerStyleFn app_card(Color c0, Color c1, Color bc, Color sc, float y, float b, bool highlighted) {
  return fixed(record(Gradient(across).add_stop(0, c0).add_stop(0.45f, c0).add_stop(1, c1),
                      Border{bc, highlighted ? 1.5f : 1.f, 14}, Shadow{sc, {0, y}, b}));
}
ui::ContainerStyleFn chat_card(Color c0, Color c1, float x) {
  return fixed(record(Gradient(across).add_stop(0, c0).add_stop(0.5f, c0).add_stop(1, c1),
                      Border{Color::rgba(0.345f, 0.396f, 0.949f, 0.55f * x), 1, 12}));
}
ui::ContainerStyleFn given_background(ui::Background background) { return fixed(record(std::move(background))); }
// Rounds the top corners only, for a background that ends in a straight lower edge.
ui::ContainerStyleFn given_background_top(ui::Background background) {
  return fixed(record(std::move(background), Border{transparent, 0, ui::Radius(14, 14, 0, 0)}));
}

}  // namespace style
