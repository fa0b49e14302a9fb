#pragma once
// The radar backdrop picture: the scene's shapes drawn once into a picture at
// window size; the fix names, callsigns and labels are drawn over it apart.
#include <optional>
#include <utility>

#include "atc/scene.h"
#include "ui/canvas/frame.h"
#include "ui/core/color.h"
#include "ui/core/image.h"

namespace atc {

// The two theme colours the picture is drawn in: lines and symbols (Palette
// colour 15) and the weather's dots (Palette colour 16).
struct Inks {
  ui::Color lines;
  ui::Color weather;
};

// Scene units to picture pixels: the scene's square covers the picture,
// centred, and overflows it on the longer side.
struct Transform {
  float k = 1, ox = 0, oy = 0;
  ui::Point operator()(ui::Point p) const { return {p.x * k + ox, p.y * k + oy}; }
};

// Transform for a picture of width x height logical pixels at `scale`.
Transform cover_transform(float width, float height, float scale);

// The picture for a window area of width x height logical pixels at `scale`
// physical pixels per logical one; nothing when it comes out 0 pixels or too
// large to draw.
std::optional<ui::ImageHandle> render(const Scene& scene, float width, float height, float scale, const Inks& inks);

// The same with the theme's colours taken from a palette indexed by colour.
template <class Palette>
std::optional<ui::ImageHandle> render(const Scene& scene, float width, float height, float scale,
                                      const Palette& palette) {
  return render(scene, width, height, scale, Inks{palette[15], palette[16]});
}

// A straight line from p0 to p1 (scene units) in the line colour with its
// alpha times `alpha_factor`, `width_factor` scene units wide, dashed by
// (on, off) scene units when a dash is given.
void stroke_segment(const Transform& transform, ui::Color line_ink, ui::canvas::Frame& layer, ui::Point p0,
                    ui::Point p1, float width_factor, std::optional<std::pair<float, float>> dash, float alpha_factor);

// Even-odd test of a point against a closed polygon.
bool inside(const std::vector<ui::Point>& polygon, ui::Point p);

}  // namespace atc
