#pragma once
// Recorded canvas drawing. A Frame records commands into a Geometry; the
// painter replays it (Painter::draw_geometry), and so does the offscreen
// picture target. Copies share the recorded commands.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ui/canvas/path.h"
#include "ui/canvas/style.h"
#include "ui/core/image.h"
#include "ui/core/text.h"
#include "ui/render/painter.h"

namespace ui::canvas {

// Text anchored at `position`: align_x picks which edge (or the centre) of the
// text lies on x, align_y which edge of the line boxes lies on y.
struct Text {
  std::string content;
  Point position;
  float size = 16;
  Color color = Color::black();
  Font font;
  Horizontal align_x = Horizontal::Left;
  Vertical align_y = Vertical::Top;
  LineHeight line_height;
  float max_width = kUnbounded;  // wraps at words when bounded
};

struct Image {
  ImageHandle handle;
  float opacity = 1;
  float rotation = 0;  // radians, clockwise, about the centre of the bounds
  Radius radius;
  FilterMethod filter = FilterMethod::Linear;
  // Round the bounds to whole device pixels (sprites want false: they move smoothly).
  bool snap = false;
  std::optional<Rect> crop;  // source pixels; the whole picture when absent
};

namespace op {
struct FillPath {
  Path path;
  Fill fill;
};
struct StrokePath {
  Path path;
  Stroke stroke;
};
struct FillText {
  Text text;
};
struct DrawImage {
  Rect bounds;
  Image image;
};
struct DrawSvg {
  SvgHandle svg;
  Rect bounds;
  std::optional<Color> tint;
  float opacity = 1;
};
struct Save {};
struct Restore {};
struct Translate {
  Vector by;
};
struct Rotate {
  float radians;  // clockwise on screen
};
struct Scale {
  float x, y;
};
struct Clip {  // intersects with the current clip, in the current transform
  Rect rect;
};
}  // namespace op

using Command = std::variant<op::FillPath, op::StrokePath, op::FillText, op::DrawImage, op::DrawSvg, op::Save,
                             op::Restore, op::Translate, op::Rotate, op::Scale, op::Clip>;

class Geometry {
 public:
  Geometry() = default;
  Geometry(Size size, std::vector<Command> commands)
      : size_(size), commands_(std::make_shared<const std::vector<Command>>(std::move(commands))) {}
  Size size() const { return size_; }
  const std::vector<Command>& commands() const {
    static const std::vector<Command> none;
    return commands_ ? *commands_ : none;
  }
  bool empty() const { return !commands_ || commands_->empty(); }
  // Same recording (copies of one geometry compare equal).
  bool same_as(const Geometry& o) const { return commands_ == o.commands_; }

 private:
  Size size_;
  std::shared_ptr<const std::vector<Command>> commands_;
};

}  // namespace ui::canvas
