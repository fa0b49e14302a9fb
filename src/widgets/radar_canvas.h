#pragma once
// The radar backdrop under the pages: the rendered scope picture stretched
// over the canvas, with the fix names and aircraft tags written over it in a
// faint monospace, since the offscreen picture carries no text.
#include <optional>
#include <string_view>
#include <vector>

#include "atc/scene.h"
#include "palette/palette.h"
#include "ui/canvas/cache.h"
#include "ui/canvas/frame.h"
#include "ui/core/image.h"
#include "ui/widget/canvas.h"

namespace widgets {

// Scene units to canvas pixels: the scene's square covers the canvas, centred.
struct SceneFit {
  float scale = 1;
  ui::Vector offset;
};
SceneFit fit_scene(float w, float h);

// One label at `point` (scene units) in colour 15 at 18 % times `factor`.
void radar_label(ui::canvas::Frame& frame, const SceneFit& fit, ui::Point point, std::string_view text, float size,
                 float factor, ui::Color colour);

// Picture (when there is one) and every label, laid out for a w × h canvas.
void draw_radar_backdrop(ui::canvas::Frame& frame, const atc::Scene& scene, const ui::ImageHandle* picture,
                         const Palette& palette);

template <class M>
struct RadarBackdrop : ui::canvas::Program<M> {
  const atc::Scene* scene;
  const ui::canvas::Cache* cache;
  const ui::ImageHandle* picture;  // null until the first render
  Palette palette;

  RadarBackdrop(const atc::Scene& s, const ui::canvas::Cache& c, const ui::ImageHandle* pic, Palette p)
      : scene(&s), cache(&c), picture(pic), palette(p) {}

  std::vector<ui::canvas::Geometry> draw(const std::monostate&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override {
    std::vector<ui::canvas::Geometry> out;
    out.push_back(cache->draw(bounds.size(),
                              [&](ui::canvas::Frame& frame) { draw_radar_backdrop(frame, *scene, picture, palette); }));
    return out;
  }
};

}  // namespace widgets
