/*
 * Draws the scope picture first and the scene's labels above it. Labels are given in scene units
 * and pass through one SceneFit, so positions and text sizes scale alike. Without a valid picture
 * the labels are still drawn.
 */
#include "widgets/radar_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace widgets {

// Taking the larger scale makes the scene cover the canvas and overflow on the other axis: 1600 ×
// 900 gives scale 1.6 and offset (0, -350), cutting 350 off the top and bottom.
SceneFit fit_scene(float w, float h) {
  const float sx = w / 1000, sy = h / 1000;
  const float s = std::isnan(sy) ? sx : std::max(sx, sy);
  return {s, {(w - 1000 * s) / 2, (h - 1000 * s) / 2}};
}

void radar_label(ui::canvas::Frame& frame, const SceneFit& fit, ui::Point point, std::string_view text, float size,
                 float factor, ui::Color colour) {
  ui::canvas::Text label;
  label.content = std::string(text);
  label.position = {fit.offset.x + fit.scale * point.x, fit.offset.y + fit.scale * point.y};
  label.size = fit.scale * size;
  // Scales the colour's own alpha; a factor of 0.8 leaves 14.4 % of it.
  label.color = colour.with_alpha(colour.a * 0.18f * factor);
  label.font.family = "Courier New";
  label.font.weight = ui::Weight::Bold;
  label.align_y = ui::Vertical::Bottom;
  label.line_height = ui::LineHeight::relative(1.2f);
  frame.fill_text(std::move(label));
}

void draw_radar_backdrop(ui::canvas::Frame& frame, const atc::Scene& scene, const ui::ImageHandle* picture,
                         const Palette& palette) {
  const float w = frame.width(), h = frame.height();
  if (picture && picture->valid()) {
    ui::canvas::Image image;
    image.handle = *picture;
    frame.draw_image({0, 0, w, h}, image);
  }
  const SceneFit fit = fit_scene(w, h);
  const ui::Color ink = palette[15];
  for (const atc::Fix& fix : scene.fixes) radar_label(frame, fit, {fix.x + 8, fix.y + 5}, fix.name, 9, 1.0f, ink);
  for (const atc::Traffic& plane : scene.traffic) {
    radar_label(frame, fit, {plane.x + 8, plane.y + 5}, plane.callsign, 9, 1.0f, ink);
    // Sits 10 scene units below the callsign, smaller and fainter, as a second line of the same
    // tag.
    radar_label(frame, fit, {plane.x + 8, plane.y + 15}, plane.label, 8, 0.8f, ink);
  }
}

}  // namespace widgets
