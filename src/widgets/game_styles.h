#pragma once
// The looks of the two mini-games and their cards on the games page:
// night-or-day panels, the amber-edged banner, and the cyan and pink glows.
#include <optional>

#include "palette/palette.h"
#include "ui/style/container.h"

namespace style {

ui::ContainerStyleFn game_panel(const Palette& palette);
ui::ContainerStyleFn game_faint(const Palette& palette);
ui::ContainerStyleFn game_toggle(const Palette& palette, bool on);
// Radius 10 casts the deeper shadow; any other radius the shallower one.
ui::ContainerStyleFn game_frame(const Palette& palette, float radius);
ui::ContainerStyleFn game_card(const Palette& palette);
ui::ContainerStyleFn game_choice(const Palette& palette, std::optional<ui::Color> bc);
ui::ContainerStyleFn wave_banner(const Palette& palette);

ui::ContainerStyleFn radar_card(float h, float o);
ui::ContainerStyleFn side_glow(ui::Color c);
ui::ContainerStyleFn neon_glow(ui::Color c, float h, float o);
ui::ContainerStyleFn radar_outline(float x);

}  // namespace style
