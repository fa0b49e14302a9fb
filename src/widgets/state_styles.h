#pragma once
// Container styles whose look follows a state or an animation value the
// screen passes in (a highlight strength t, flags, an optional colour); the
// screen rebuilds the view when the state changes.
#include <optional>

#include "palette/palette.h"
#include "ui/style/container.h"

namespace style {

ui::ContainerStyle lift_card_record(ui::Color c, float t, const Palette& palette, float r);
ui::ContainerStyleFn lift_card(ui::Color c, float t, const Palette& palette, float r);
ui::ContainerStyle lift_outline_record(ui::Color c, float t, const Palette& palette);
ui::ContainerStyleFn lift_outline(ui::Color c, float t, const Palette& palette);

struct Glow {
  ui::Color colour;
  float strength = 0;
};
ui::ContainerStyleFn glow_card(ui::Color c0, ui::Color c1, std::optional<Glow> glow);
ui::ContainerStyleFn choice_tile(ui::Color c0, ui::Color c1, ui::Color c2, bool chosen, bool hovered);
ui::ContainerStyleFn phase_row(ui::Color c0, ui::Color c1, ui::Color c2, bool active);
ui::ContainerStyleFn check_box(ui::Color c0, ui::Color c1, ui::Color c2, bool checked, bool hovered, float r);
ui::ContainerStyleFn badge(ui::Color c, std::optional<ui::Color> bc, float r);
ui::ContainerStyleFn selection_ring(ui::Color c, bool selected, float r);
// The side column's page dots, and the brighter ones of the product header.
ui::ContainerStyleFn dot(bool on);
ui::ContainerStyleFn header_dot(bool on);
ui::ContainerStyleFn fill_choice(ui::Color c0, ui::Color c1, bool flag);
ui::ContainerStyleFn level_bar(ui::Color c, float level);
ui::ContainerStyleFn overlay_dim(float t, bool suppressed, bool dark);

}  // namespace style
