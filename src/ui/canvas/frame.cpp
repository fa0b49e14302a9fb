/*
 * Records drawing calls as an ordered list of commands instead of painting them. Shapes, text and
 * pictures that have nothing to show, such as an empty path or zero opacity, are dropped first,
 * while transforms are recorded as given. Order carries the meaning: a transform or clip acts on
 * the commands after it, up to the enclosing Restore. Turning the frame into a Geometry moves the
 * list out and ends the recording.
 */
#include "ui/canvas/frame.h"

namespace ui::canvas {

void Frame::fill(const Path& path, Fill fill) {
  if (path.empty()) return;
  commands_.push_back(op::FillPath{path, std::move(fill)});
}

void Frame::fill_rectangle(Point top_left, Size size, Fill fill) {
  if (size.width <= 0 || size.height <= 0) return;
  commands_.push_back(op::FillPath{Path::make_rectangle(top_left, size), std::move(fill)});
}

void Frame::stroke(const Path& path, Stroke stroke) {
  if (path.empty() || stroke.width <= 0) return;
  commands_.push_back(op::StrokePath{path, std::move(stroke)});
}

void Frame::stroke_rectangle(Point top_left, Size size, Stroke stroke) {
  // Unlike fill_rectangle, this does not test the size: a rectangle of zero height still yields a
  // non-empty path, so its outline is recorded.
  this->stroke(Path::make_rectangle(top_left, size), std::move(stroke));
}

void Frame::fill_text(Text text) {
  if (text.content.empty()) return;
  commands_.push_back(op::FillText{std::move(text)});
}

void Frame::draw_image(const Rect& bounds, Image image) {
  if (!image.handle.valid() || image.opacity <= 0) return;
  commands_.push_back(op::DrawImage{bounds, std::move(image)});
}

void Frame::draw_svg(const SvgHandle& svg, const Rect& bounds, std::optional<Color> tint, float opacity) {
  if (!svg.valid() || opacity <= 0) return;
  commands_.push_back(op::DrawSvg{svg, bounds, tint, opacity});
}

void Frame::translate(Vector by) { commands_.push_back(op::Translate{by}); }
void Frame::rotate(float radians) { commands_.push_back(op::Rotate{radians}); }
void Frame::scale(float x, float y) { commands_.push_back(op::Scale{x, y}); }

void Frame::with_save(const std::function<void(Frame&)>& draw) {
  commands_.push_back(op::Save{});
  draw(*this);
  commands_.push_back(op::Restore{});
}

void Frame::with_clip(const Rect& rect, const std::function<void(Frame&)>& draw) {
  commands_.push_back(op::Save{});
  // The clip must follow Save, so that the Restore below undoes it.
  commands_.push_back(op::Clip{rect});
  draw(*this);
  commands_.push_back(op::Restore{});
}

Geometry Frame::into_geometry() && { return Geometry(size_, std::move(commands_)); }

}  // namespace ui::canvas
