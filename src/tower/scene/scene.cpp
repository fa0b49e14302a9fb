/*
 * Fits the airport into the canvas and draws a frame in five layers. make_view sets the geometry
 * and the sim pointer only; selection, hover, palette and clock keep their defaults until the
 * caller fills them in. The View does not own the sim, which must outlive it. Projection goes
 * through the same to_screen as picking, so drawing and pointer tests agree.
 */
#include "tower/scene/scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tower/scene/draw_kit.h"
#include "tower/scene/picking.h"

namespace tower::scene {

namespace {
using ui::Color;
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

const ScenePalette& ScenePalette::light() {
  // Values follow the member order of ScenePalette. Swapping two colour members there would still
  // compile and silently swap their colours here.
  static const ScenePalette p{
      false,
      Color::rgb8(0, 0, 0, 0),
      Color::rgb8(255, 255, 255, 0.28f),
      Color::rgb8(183, 182, 176),
      Color::rgb8(67, 70, 78),
      Color::rgb8(255, 255, 255),
      Color::rgb8(30, 35, 50),
      0.22f,
      Color::rgb8(38, 39, 44),
      Color::rgb8(22, 22, 26, 0.9f),
      0.5f,
      Color::rgb8(110, 90, 210, 0.26f),
      Color::rgb8(255, 255, 255, 0.75f),
      Color::rgb8(28, 30, 36, 0.25f),
      Color::rgb8(244, 243, 239),
      Color::rgb8(38, 39, 44, 0.18f),
      Color::rgb8(38, 39, 44, 0.45f),
      Color::rgb8(220, 219, 208),
  };
  return p;
}

const ScenePalette& ScenePalette::dark_palette() {
  static const ScenePalette p{
      true,
      Color::rgb8(255, 255, 255, 0.3f),
      Color::rgb8(255, 255, 255, 0.09f),
      Color::rgb8(75, 76, 79),
      Color::rgb8(18, 19, 22),
      Color::rgb8(232, 230, 223),
      Color::rgb8(0, 0, 0),
      0.42f,
      Color::rgb8(236, 235, 230),
      Color::rgb8(14, 14, 16, 0.94f),
      0.7f,
      Color::rgb8(150, 130, 255, 0.28f),
      Color::rgb8(255, 255, 255, 0.22f),
      Color::rgb8(28, 30, 36, 0.25f),
      Color::rgb8(138, 140, 144),
      Color::rgb8(255, 255, 255, 0.16f),
      Color::rgb8(255, 255, 255, 0.3f),
      Color::rgb8(47, 48, 44),
  };
  return p;
}

View make_view(const sim::Sim& sim, float width, float height, bool compact) {
  View v;
  v.sim = &sim;
  v.width = width;
  v.height = height;
  const auto& frame = sim.data().frame;
  // The margins leave at least 100 px, so a tiny canvas still gives a positive size.
  const float uw = std::max(width - (compact ? 40.f : 72.f), 100.f);
  const float uh = std::max(height - (compact ? 34.f : 112.f), 100.f);
  v.cx = width / 2;
  // Of the 112 px taken from the height, 76 go above the field and 36 below; compact splits 34
  // into 14 and 20.
  v.cy = uh / 2 + (compact ? 14.f : 76.f);
  float s = uw / (2 * frame.half_w);
  const float t = uh / (2 * frame.half_h);
  // The tighter axis wins. A 1280 by 720 field with half_w 1000 and half_h 500 gives min(0.64,
  // 0.72) = 0.64, and `ui` becomes 1. A NaN height ratio is left out, and a NaN width ratio falls
  // back to 0.0001.
  if (!std::isnan(t)) s = std::min(s, t);
  v.scale = std::max(std::isnan(s) ? 0.0001f : s, 0.0001f);
  v.ui = std::clamp(2 * frame.half_w * v.scale / 1280, 0.65f, 1.7f);
  return v;
}

SceneView scene_view(const View& v) { return {v.cx, v.cy, v.scale, v.ui}; }

ui::Point project(const View& v, sim::Point p) { return to_screen(scene_view(v), p); }

std::string thousands(float value) {
  double r = std::round(static_cast<double>(value));
  // Negative values and NaN become 0; the cap below keeps the conversion within 64 bits.
  if (!(r > 0)) r = 0;
  const auto n = static_cast<std::uint64_t>(std::min(r, 1.8e19));
  if (n < 1000) return std::to_string(n);
  char buf[40];
  // Only the last three digits are split off: 1005 gives "1 005", 1234567 gives "1234 567".
  std::snprintf(buf, sizeof buf, "%llu %03llu", static_cast<unsigned long long>(n / 1000),
                static_cast<unsigned long long>(n % 1000));
  return buf;
}

void draw(const View& v, ui::canvas::Frame& frame, Layer layer) {
  switch (layer) {
    case Layer::Board:
      draw_board(v, frame);
      break;
    case Layer::Sprites:
      for (const auto& a : v.sim->aircraft)
        if (v.selected != a.id && has_sprite(a.kind) && !lifted_over_highlights(v, a)) draw_sprite(v, frame, a);
      break;
    case Layer::Overlay:
      draw_overlay(v, frame);
      break;
    case Layer::Selected:
      if (const sim::Aircraft* a = selected_aircraft(v); a && has_sprite(a->kind)) draw_sprite(v, frame, *a);
      break;
    case Layer::Labels:
      draw_labels(v, frame);
      break;
  }
}

void draw_all(const View& v, ui::canvas::Frame& frame) {
  for (auto l : {Layer::Board, Layer::Sprites, Layer::Overlay, Layer::Selected, Layer::Labels}) draw(v, frame, l);
}

}  // namespace tower::scene
