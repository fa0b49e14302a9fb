#pragma once
// The frosted pane under a glass card: the window's blurred picture shifted
// to line up with the window, and colour washes given in window coordinates.
#include <vector>

#include "ui/style/background.h"
#include "widgets/veil.h"

namespace widgets {

struct GradientBand {
  ui::Point start, end;  // in the area's coordinates
  std::vector<ui::ColorStop> stops;
};

class FrostedPane : public ui::canvas::Program<std::monostate> {
 public:
  std::vector<GradientBand> bands;
  SharedSnapshot snapshot;
  ui::Size picture_size;  // pixels
  ui::Size area_size;     // logical units
  VeilAnchor anchor;
  float radius = 0;
  float opacity = 1;

  std::vector<ui::canvas::Geometry> draw(const State&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override;
  std::vector<ui::canvas::Geometry> draw_at(ui::Size size) const;
  // Where the picture goes in canvas coordinates.
  ui::Rect picture_rect(ui::Size size) const;
};

}  // namespace widgets
