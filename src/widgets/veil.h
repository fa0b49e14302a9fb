#pragma once
// The contrast veil under a translucent card: per band of the card, just the
// extra opacity the window picture beneath needs for the text to stay readable.
#include <memory>
#include <variant>
#include <vector>

#include "blur/picture.h"
#include "ui/canvas/frame.h"
#include "ui/widget/canvas.h"

namespace widgets {

// Where a canvas lies inside the snapshot's area.
struct VeilAnchor {
  enum class Kind : std::uint8_t { Center, CenterOffset, TopLeft, TopRight, BottomLeft, BottomRight };
  Kind kind = Kind::Center;
  ui::Vector offset;

  static VeilAnchor center() { return {}; }
  static VeilAnchor center_offset(ui::Vector v) { return {Kind::CenterOffset, v}; }
  static VeilAnchor top_left(ui::Vector v) { return {Kind::TopLeft, v}; }
  static VeilAnchor top_right(ui::Vector v) { return {Kind::TopRight, v}; }
  static VeilAnchor bottom_left(ui::Vector v) { return {Kind::BottomLeft, v}; }
  static VeilAnchor bottom_right(ui::Vector v) { return {Kind::BottomRight, v}; }

  // Top-left corner of a canvas of `canvas` size in an area of `area` size.
  ui::Point place(ui::Size area, ui::Size canvas) const;
};

using SharedSnapshot = std::shared_ptr<const blur::WindowSnapshot>;

class ContrastVeil : public ui::canvas::Program<std::monostate> {
 public:
  ui::Color color;
  SharedSnapshot snapshot;
  float radius = 14;
  float base_alpha = 0.5f;
  float strength = 1;
  VeilAnchor anchor;
  bool dark = false;

  std::vector<ui::canvas::Geometry> draw(const State&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override;
  std::vector<ui::canvas::Geometry> draw_at(ui::Size size) const;
  // The widened opacity each band of a canvas of `size` needs (before `strength`).
  std::vector<float> band_opacities(ui::Size size) const;
};

// The coverage a band of brightness `b` (0..1) needs, and what is left of it
// under a layer of opacity `base_alpha`.
float veil_coverage(float b, bool dark);
float veil_alpha(float coverage, float base_alpha);

}  // namespace widgets
