#pragma once
// Container styles with a linear-gradient background: washes and fades over
// the blurred backdrops, corner glows, scrims under pictures' captions, and
// the gradient cards. θ = π runs top to bottom, π/2 left to right.
#include <vector>

#include "ui/style/container.h"

namespace style {

ui::ContainerStyleFn corner_glow(ui::Color c, float x);
ui::ContainerStyleFn corner_wash(ui::Color c);
ui::ContainerStyleFn page_wash(ui::Color c);
ui::ContainerStyleFn backdrop_wash(ui::Color c);
ui::ContainerStyleFn panel_wash(ui::Color c);
// x: the length that does not fade; the fade itself is always 140 pixels.
ui::ContainerStyleFn top_fade(ui::Color c, float x);
ui::ContainerStyleFn side_fade(ui::Color c, float x);
ui::ContainerStyleFn header_wash(ui::Color c, float x);
ui::ContainerStyleFn edge_fade(ui::Color c);
ui::ContainerStyleFn card_scrim(ui::Color c, ui::Radius radii, float x);
ui::ContainerStyleFn cover_scrim(ui::Color c, float x);
// The same stops, for a gradient band drawn elsewhere (the frosted pane's).
std::vector<ui::ColorStop> cover_scrim_stops(ui::Color c, float x);
ui::ContainerStyleFn app_card(ui::Color c0, ui::Color c1, ui::Color bc, ui::Color sc, float y, float b,
                              bool highlighted);
ui::ContainerStyleFn chat_card(ui::Color c0, ui::Color c1, float x);
ui::ContainerStyleFn given_background(ui::Background background);
ui::ContainerStyleFn given_background_top(ui::Background background);

}  // namespace style
