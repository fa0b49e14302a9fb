/*
 * Narrows the space offered to a widget and turns a requested length plus a content size into a
 * final size. The modifiers work on a copy and return it, so calls can be chained and each one
 * clamps against the result of the one before. A parent applies them on the way down, and resolve
 * picks the size once the content has been measured.
 */
#include "ui/layout/limits.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// The lower bound is applied last, so it wins if the bounds ever cross.
float clamp_to(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }
}  // namespace

Limits Limits::width(Length w) const {
  Limits l = *this;
  switch (w.kind) {
    case Length::Kind::Shrink:
      l.compress_width = true;
      break;
    case Length::Kind::Fill:  // a fill inside a shrinking parent still shrinks
      break;
    case Length::Kind::Fixed: {
      float v = clamp_to(w.value, min.width, max.width);
      // Both bounds become the same value: a fixed 500 offered 0 to 300 gives exactly 300.
      // Compression is cleared because the size no longer depends on content.
      l.min.width = l.max.width = v;
      l.compress_width = false;
      break;
    }
  }
  return l;
}

Limits Limits::height(Length h) const {
  Limits l = *this;
  switch (h.kind) {
    case Length::Kind::Shrink:
      l.compress_height = true;
      break;
    case Length::Kind::Fill:
      break;
    case Length::Kind::Fixed: {
      float v = clamp_to(h.value, min.height, max.height);
      l.min.height = l.max.height = v;
      l.compress_height = false;
      break;
    }
  }
  return l;
}

Limits Limits::min_width(float v) const {
  Limits l = *this;
  l.min.width = clamp_to(v, min.width, max.width);
  return l;
}
Limits Limits::min_height(float v) const {
  Limits l = *this;
  l.min.height = clamp_to(v, min.height, max.height);
  return l;
}
Limits Limits::max_width(float v) const {
  Limits l = *this;
  // Clamping to the current range means a cap can only tighten: 500 on a maximum of 300 leaves
  // 300, and so does kUnbounded.
  l.max.width = clamp_to(v, min.width, max.width);
  return l;
}
Limits Limits::max_height(float v) const {
  Limits l = *this;
  l.max.height = clamp_to(v, min.height, max.height);
  return l;
}

Limits Limits::shrink(const Padding& p) const {
  Limits l = *this;
  // Padding larger than the space leaves 0, not a negative size; an unbounded maximum stays
  // unbounded.
  l.min = {std::max(0.f, min.width - p.horizontal()), std::max(0.f, min.height - p.vertical())};
  l.max = {std::max(0.f, max.width - p.horizontal()), std::max(0.f, max.height - p.vertical())};
  return l;
}

float Limits::resolve_width(Length w, float intrinsic) const {
  switch (w.kind) {
    case Length::Kind::Fill:
      // With content of 80 and a maximum of 300, Fill gives 300, but 80 when the axis is
      // compressed.
      if (!compress_width && std::isfinite(max.width)) return max.width;
      [[fallthrough]];
    case Length::Kind::Shrink:
      return clamp_to(intrinsic, min.width, max.width);
    case Length::Kind::Fixed:
      return clamp_to(w.value, min.width, max.width);
  }
  return intrinsic;
}

float Limits::resolve_height(Length h, float intrinsic) const {
  switch (h.kind) {
    case Length::Kind::Fill:
      if (!compress_height && std::isfinite(max.height)) return max.height;
      [[fallthrough]];
    case Length::Kind::Shrink:
      return clamp_to(intrinsic, min.height, max.height);
    case Length::Kind::Fixed:
      return clamp_to(h.value, min.height, max.height);
  }
  return intrinsic;
}

Size Limits::resolve(Length w, Length h, Size intrinsic) const {
  return {resolve_width(w, intrinsic.width), resolve_height(h, intrinsic.height)};
}

}  // namespace ui
