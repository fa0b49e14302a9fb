#pragma once
// The space a parent offers a child during layout.
#include "ui/core/geometry.h"
#include "ui/core/length.h"

namespace ui {

// `compress_*` marks an axis whose parent shrinks to its content: a Fill
// child there takes its intrinsic size instead of the whole maximum.
struct Limits {
  Size min{0, 0};
  Size max{kUnbounded, kUnbounded};
  bool compress_width = false;
  bool compress_height = false;

  static Limits exact(Size s) { return {s, s, false, false}; }
  static Limits up_to(Size s) { return {{0, 0}, s, false, false}; }

  Limits width(Length w) const;
  Limits height(Length h) const;
  Limits min_width(float v) const;
  Limits min_height(float v) const;
  Limits max_width(float v) const;
  Limits max_height(float v) const;
  Limits shrink(const Padding& p) const;
  Limits loose() const {
    Limits l = *this;
    l.min = {0, 0};
    return l;
  }
  // Fill takes the maximum (intrinsic when compressed or unbounded), Fixed is
  // clamped, Shrink takes the intrinsic size clamped.
  Size resolve(Length w, Length h, Size intrinsic) const;
  float resolve_width(Length w, float intrinsic) const;
  float resolve_height(Length h, float intrinsic) const;
};

// The size hints of a widget: a parent copies them (a row holding a Fill
// child fills too).
struct SizeHint {
  Length width = Length::shrink();
  Length height = Length::shrink();
};

// Shrink grows to Fill when it encloses a filling child; other lengths stay.
inline Length enclose(Length self, Length child) {
  if (self.is_shrink() && child.is_fill()) return Length::fill();
  return self;
}

}  // namespace ui
