#pragma once
// Stored geometry reused while the canvas size stays the same; `clear()` (for
// example from a program's update when its picture changes) forces a redraw.
#include <functional>
#include <optional>

#include "ui/canvas/frame.h"

namespace ui::canvas {

class Cache {
 public:
  // The stored geometry when it was drawn at `size`, else draws it anew.
  Geometry draw(Size size, const std::function<void(Frame&)>& draw) const;
  void clear() const { stored_.reset(); }
  bool has(Size size) const { return stored_ && stored_->size() == size; }

 private:
  mutable std::optional<Geometry> stored_;
};

}  // namespace ui::canvas
