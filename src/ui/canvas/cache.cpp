/*
 * Returns stored geometry when its size matches, otherwise runs the callback and replaces what was
 * stored.
 */
#include "ui/canvas/cache.h"

namespace ui::canvas {

Geometry Cache::draw(Size size, const std::function<void(Frame&)>& draw) const {
  if (stored_ && stored_->size() == size) return *stored_;
  Frame frame(size);
  draw(frame);
  stored_ = std::move(frame).into_geometry();
  return *stored_;
}

}  // namespace ui::canvas
