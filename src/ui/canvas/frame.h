#pragma once
// The drawing surface of a canvas: the canvas size, origin top-left, y down.
#include <functional>
#include <vector>

#include "ui/canvas/geometry.h"

namespace ui::canvas {

class Frame {
 public:
  explicit Frame(Size size) : size_(size) {}
  // Room for `commands` draws ahead (large boards know their piece count).
  void reserve(std::size_t commands) { commands_.reserve(commands); }

  Size size() const { return size_; }
  float width() const { return size_.width; }
  float height() const { return size_.height; }
  Point center() const { return {size_.width / 2, size_.height / 2}; }

  void fill(const Path& path, Fill fill);
  void fill_rectangle(Point top_left, Size size, Fill fill);
  void stroke(const Path& path, Stroke stroke);
  void stroke_rectangle(Point top_left, Size size, Stroke stroke);
  void fill_text(Text text);
  void draw_image(const Rect& bounds, Image image);
  void draw_svg(const SvgHandle& svg, const Rect& bounds, std::optional<Color> tint = std::nullopt, float opacity = 1);

  // Transforms apply to everything drawn after them until the enclosing
  // with_save ends.
  void translate(Vector by);
  void rotate(float radians);
  void scale(float factor) { scale(factor, factor); }
  void scale(float x, float y);

  // Runs `draw` with the transform and clip restored afterwards.
  void with_save(const std::function<void(Frame&)>& draw);
  // Runs `draw` clipped to `rect` (in the current transform, so a clip in a
  // rotated frame is rotated too).
  void with_clip(const Rect& rect, const std::function<void(Frame&)>& draw);

  Geometry into_geometry() &&;
  std::size_t command_count() const { return commands_.size(); }

 private:
  Size size_;
  std::vector<Command> commands_;
};

}  // namespace ui::canvas
