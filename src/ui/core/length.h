#pragma once
#include <cstdint>
#include <limits>
#include <variant>

#include "ui/core/geometry.h"

namespace ui {

// How a widget asks for space on one axis.
struct Length {
  enum class Kind : std::uint8_t { Shrink, Fill, Fixed };
  Kind kind = Kind::Shrink;
  float value = 0;            // Fixed: logical pixels
  std::uint16_t portion = 0;  // Fill: the fill factor (0 allowed: takes nothing)

  static constexpr Length shrink() { return {Kind::Shrink, 0, 0}; }
  static constexpr Length fill() { return {Kind::Fill, 0, 1}; }
  static constexpr Length fill_portion(std::uint16_t p) { return {Kind::Fill, 0, p}; }
  static constexpr Length fixed(float v) { return {Kind::Fixed, v, 0}; }

  constexpr bool is_fill() const { return kind == Kind::Fill; }
  constexpr bool is_fixed() const { return kind == Kind::Fixed; }
  constexpr bool is_shrink() const { return kind == Kind::Shrink; }
  // The share of remaining space this length takes on a main axis.
  constexpr std::uint16_t fill_factor() const { return kind == Kind::Fill ? portion : 0; }
  friend constexpr bool operator==(const Length&, const Length&) = default;
};

inline constexpr float kUnbounded = std::numeric_limits<float>::infinity();

enum class Alignment : std::uint8_t { Start, Center, End };
enum class Horizontal : std::uint8_t { Left, Center, Right };
enum class Vertical : std::uint8_t { Top, Center, Bottom };

// Placement of `inner` within `outer` along one axis.
inline float align_offset(Alignment a, float outer, float inner) {
  switch (a) {
    case Alignment::Start:
      return 0;
    case Alignment::Center:
      return (outer - inner) / 2;
    case Alignment::End:
      return outer - inner;
  }
  return 0;
}

}  // namespace ui
