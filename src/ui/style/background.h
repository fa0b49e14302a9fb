#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "ui/core/color.h"
#include "ui/core/geometry.h"

namespace ui {

struct ColorStop {
  float offset = 0;  // 0..1 along the gradient line
  Color color;
  friend bool operator==(const ColorStop&, const ColorStop&) = default;
};

// A linear gradient by angle: the line runs through the centre of the bounds
// along (sin a, -cos a) with half-length max(|sin a| w/2, |cos a| h/2), so
// pi/2 runs left to right and pi top to bottom. At most 8 stops, kept sorted.
struct Gradient {
  float angle = 0;  // radians
  std::vector<ColorStop> stops;

  explicit Gradient(float radians = 0) : angle(radians) {}
  // Out-of-range offsets are dropped and a stop at an existing offset
  // replaces it; past 8 stops further ones are ignored.
  Gradient& add_stop(float offset, Color color) {
    if (!(offset >= 0.f && offset <= 1.f)) return *this;
    for (auto& s : stops)
      if (s.offset == offset) {
        s.color = color;
        return *this;
      }
    if (stops.size() >= 8) return *this;
    auto it = stops.begin();
    while (it != stops.end() && it->offset < offset) ++it;
    stops.insert(it, {offset, color});
    return *this;
  }
  // Start and end points of the gradient line for the given bounds.
  std::array<Point, 2> line(const Rect& bounds) const;
  Gradient scale_alpha(float f) const {
    Gradient g = *this;
    for (auto& s : g.stops) s.color = s.color.scale_alpha(f);
    return g;
  }
  friend bool operator==(const Gradient&, const Gradient&) = default;
};

// No background, a colour, or a gradient. "No background" and a transparent
// colour both draw nothing.
using Background = std::variant<std::monostate, Color, Gradient>;

inline bool draws_nothing(const Background& b) {
  if (std::holds_alternative<std::monostate>(b)) return true;
  if (auto c = std::get_if<Color>(&b)) return c->a <= 0;
  return std::get<Gradient>(b).stops.empty();
}

struct Border {
  Color color = Color::transparent();
  float width = 0;
  Radius radius;
  friend bool operator==(const Border&, const Border&) = default;
};

struct Shadow {
  Color color = Color::transparent();
  Vector offset;
  float blur_radius = 0;
  friend bool operator==(const Shadow&, const Shadow&) = default;
};

}  // namespace ui
