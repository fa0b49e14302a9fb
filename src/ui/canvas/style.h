/*
 * Describes the paint and outline settings that Frame stores with each recorded shape. A paint is
 * either one colour or a gradient, and fills and strokes share that choice. These are plain
 * values: setters change the object in place and return it, so calls can be chained.
 */
#pragma once
// How canvas shapes are filled and stroked.
#include <cstdint>
#include <variant>
#include <vector>

#include "ui/core/color.h"
#include "ui/core/geometry.h"
#include "ui/style/background.h"

namespace ui::canvas {

// A linear gradient between two points of the frame.
struct LinearGradient {
  Point start, end;
  std::vector<ColorStop> stops;
  LinearGradient& add_stop(float offset, Color color) {
    // Written as a negated range test so that NaN is rejected too.
    if (!(offset >= 0.f && offset <= 1.f)) return *this;
    auto it = stops.begin();
    while (it != stops.end() && it->offset < offset) ++it;
    // Stops stay sorted with one per offset. With stops at 0 and 1, adding 0.5 inserts between
    // them, and adding 0.5 again only replaces its colour.
    if (it != stops.end() && it->offset == offset)
      it->color = color;
    else
      stops.insert(it, {offset, color});
    return *this;
  }
  friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

using Paint = std::variant<Color, LinearGradient>;

enum class FillRule : std::uint8_t { NonZero, EvenOdd };

struct Fill {
  Paint style = Color::black();
  FillRule rule = FillRule::NonZero;
  Fill() = default;
  // Implicit, so a bare colour or gradient can be passed where a Fill is expected.
  Fill(Color c) : style(c) {}
  Fill(LinearGradient g) : style(std::move(g)) {}
  Fill(Paint p, FillRule r) : style(std::move(p)), rule(r) {}
};

enum class LineCap : std::uint8_t { Butt, Square, Round };
enum class LineJoin : std::uint8_t { Miter, Round, Bevel };

// Dash lengths in layout units (on, off, on, ...), starting `offset` units in.
struct LineDash {
  std::vector<float> segments;
  float offset = 0;
};

struct Stroke {
  Paint style = Color::black();
  float width = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  float miter_limit = 4;
  LineDash dash;

  // The comma operator assigns first, then yields the stroke itself.
  Stroke& with_color(Color c) { return style = c, *this; }
  Stroke& with_width(float w) { return width = w, *this; }
  Stroke& with_cap(LineCap c) { return cap = c, *this; }
  Stroke& with_join(LineJoin j) { return join = j, *this; }
  Stroke& with_dash(std::vector<float> segments, float offset = 0) {
    dash = {std::move(segments), offset};
    return *this;
  }
};

}  // namespace ui::canvas
