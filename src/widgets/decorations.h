#pragma once
// Canvas decorations of cards, progress lines and waiting screens.
#include <variant>
#include <vector>

#include "ui/canvas/frame.h"
#include "ui/widget/canvas.h"

namespace widgets {

ui::canvas::Path polygon_path(const std::vector<ui::Point>& points);
// `quad` clipped by the convex `polygon` (Sutherland-Hodgman); an empty
// polygon leaves the quad as it is.
std::vector<ui::Point> clip_polygon(const std::vector<ui::Point>& quad, const std::vector<ui::Point>& polygon);
// 44 points of a rounded rectangle at the origin, clockwise from the top-right arc.
std::vector<ui::Point> rounded_rect_points(float width, float height, float radius);

using Layers = std::vector<ui::canvas::Geometry>;

// The coloured left edge of a rounded card.
class EdgeStripe : public ui::canvas::Program<std::monostate> {
 public:
  EdgeStripe(ui::Color color, float radius) : color(color), radius(radius) {}
  ui::Color color;
  float radius;
  Layers draw(const State&, const ui::Theme&, const ui::Rect& bounds, const ui::Cursor&) const override;
  Layers draw_at(ui::Size size) const;
  std::vector<ui::Point> outline(ui::Size size) const;
};

// A striped progress bar over a rounded track.
class Hatch : public ui::canvas::Program<std::monostate> {
 public:
  Hatch(ui::Color bar, ui::Color track, float progress, float offset)
      : bar(bar), track(track), progress(progress), offset(offset) {}
  ui::Color bar, track;
  float progress, offset;
  Layers draw(const State&, const ui::Theme&, const ui::Rect& bounds, const ui::Cursor&) const override;
  Layers draw_at(ui::Size size) const;
  // The stripes' colour: darker on an opaque light track.
  ui::Color stripe_color() const;
  // Where the stripe pattern starts within one period.
  static float phase(float offset, float period);
};

// Diagonal stripes over an area with rounded top corners.
class CardStripes : public ui::canvas::Program<std::monostate> {
 public:
  CardStripes(ui::Color color, float radius) : color(color), radius(radius) {}
  ui::Color color;
  float radius;
  Layers draw(const State&, const ui::Theme&, const ui::Rect& bounds, const ui::Cursor&) const override;
  Layers draw_at(ui::Size size) const;
};

// A ring that grows and fades around a waiting element, once every 2.2 s;
// every pulse of the window beats together.
class Pulse : public ui::canvas::Program<std::monostate> {
 public:
  explicit Pulse(ui::Color color) : color(color) {}
  ui::Color color;
  Layers draw(const State&, const ui::Theme&, const ui::Rect& bounds, const ui::Cursor&) const override;
  Layers draw_at(ui::Size size, float seconds) const;
  struct Ring {
    float radius, width, alpha;
  };
  static Ring ring(ui::Size size, float seconds, float alpha);
};

}  // namespace widgets
