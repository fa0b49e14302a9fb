#pragma once
// Colours are straight-alpha RGBA floats in 0..1.
#include <algorithm>
#include <cstdint>

namespace ui {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color rgb(float r, float g, float b) { return {r, g, b, 1}; }
  static constexpr Color rgba(float r, float g, float b, float a) { return {r, g, b, a}; }
  static constexpr Color rgb8(std::uint8_t r, std::uint8_t g, std::uint8_t b, float a = 1) {
    return {r / 255.f, g / 255.f, b / 255.f, a};
  }
  static constexpr Color from_hex(std::uint32_t rgb, float a = 1) {
    return rgb8((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, a);
  }
  static constexpr Color transparent() { return {0, 0, 0, 0}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }

  // Same colour with its alpha multiplied (the `c x a` of the styles).
  constexpr Color scale_alpha(float f) const { return {r, g, b, a * f}; }
  constexpr Color with_alpha(float na) const { return {r, g, b, na}; }
  constexpr bool is_transparent() const { return a <= 0; }
  // 8-bit channel with rounding, clamped.
  static constexpr std::uint8_t to8(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
  }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace ui
