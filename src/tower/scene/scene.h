#pragma once
// The tower game's scene: the airport board, the aircraft with their routes,
// rings and callouts, the holding stacks, runway markings, order hints and
// banners, drawn over the map picture; and what the pointer is over.
#include <cstdint>
#include <optional>
#include <string>

#include "tower/game/hit.h"
#include "tower/sim/model.h"
#include "ui/canvas/frame.h"
#include "ui/core/color.h"
#include "ui/core/geometry.h"

namespace tower::scene {

struct ScenePalette {
  bool dark = false;
  ui::Color outline, glint, taxiway, pad_fill, pad_ink, shadow_tint;
  float shadow_alpha = 0;
  ui::Color board_ink, chip;
  float pad_glow_alpha = 0;
  ui::Color flash, streak, veil, fog, ring, stack_line, base;
  static const ScenePalette& light();
  static const ScenePalette& dark_palette();
  static const ScenePalette& of(bool dark) { return dark ? dark_palette() : light(); }
};

// One frame of the scene as a canvas draws it.
struct View {
  std::optional<std::uint32_t> selected;
  Hit hover;
  const sim::Sim* sim = nullptr;
  float width = 0, height = 0;
  float cx = 0, cy = 0;
  float scale = 1;  // pixels per metre
  float ui = 1;     // size factor of symbols, 0.65 to 1.7
  const ScenePalette* palette = nullptr;
  float clock = 0;
  float ui_scale = 1;
};

// Fits the airport's frame into the playfield (compact: the title board).
View make_view(const sim::Sim& sim, float width, float height, bool compact);

ui::Point project(const View& v, sim::Point p);

enum class Layer : std::uint8_t { Board = 0, Sprites = 1, Overlay = 2, Selected = 3, Labels = 4 };
void draw(const View& v, ui::canvas::Frame& frame, Layer layer);
// All five layers, bottom first.
void draw_all(const View& v, ui::canvas::Frame& frame);

// What a click at `pointer` would act on.
Hit hit_test(const View& v, ui::Point pointer);

// "1 500" style number text of the scene.
std::string thousands(float value);

}  // namespace tower::scene
