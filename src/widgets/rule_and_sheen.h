#pragma once
// The dotted underline of links and the animated face of the call to action.
#include <variant>
#include <vector>

#include "ui/canvas/frame.h"
#include "ui/widget/canvas.h"

namespace widgets {

// 1 x 1 dots every 3 units along the top row of the canvas.
class DottedRule : public ui::canvas::Program<std::monostate> {
 public:
  explicit DottedRule(ui::Color color) : color(color) {}
  ui::Color color;
  std::vector<ui::canvas::Geometry> draw(const State&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override;
  std::vector<ui::canvas::Geometry> draw_at(ui::Size size) const;
};

// A rounded face in shades of `color` with a lighter band sweeping across and
// back every 6 s and a faint drifting light spot.
class Shine : public ui::canvas::Program<std::monostate> {
 public:
  Shine(ui::Color color, float radius) : color(color), radius(radius) {}
  ui::Color color;
  float radius;
  std::vector<ui::canvas::Geometry> draw(const State&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override;
  ui::canvas::Action<std::monostate> update(State&, const ui::Event& event, const ui::Rect&,
                                            const ui::Cursor&) override;
  std::vector<ui::canvas::Geometry> draw_at(ui::Size size, float seconds) const;
  // The face's gradient at `seconds` (its line and stops).
  ui::canvas::LinearGradient gradient(ui::Size size, float seconds) const;
  ui::Point spot_centre(ui::Size size, float seconds) const;
};

}  // namespace widgets
