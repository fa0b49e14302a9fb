#pragma once
// Shrinking, box blur, colour grade and brightness of RGBA pictures: the soft
// pictures that lie under pages, panels and modal cards. Pure functions, safe
// on any thread.
#include <cstdint>
#include <span>
#include <vector>

namespace blur {

// An RGBA picture: 4 bytes a pixel (red, green, blue, alpha), rows top to bottom.
struct Rgba {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

// Drops `top` rows, averages factor-by-factor blocks (edges repeat the last row
// and column; bytes past the end of `pixels` read as 0) and blurs the result
// with three rounds of box passes of the given radius. Each side of the result
// is at least 1. `factor` must be at least 1.
Rgba shrink_blur(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height, std::uint32_t top,
                 std::uint32_t factor, unsigned radius);

// One running-sum box blur of width 2r + 1 along rows (horizontal) or columns
// of a picture of 4 floats a pixel; edge pixels repeat outward.
std::vector<float> box_pass(std::span<const float> source, unsigned width, unsigned height, bool horizontal,
                            int radius);

// Rounds each float (halves away from zero) and clamps it to 0..255.
std::vector<std::uint8_t> floats_to_rgba8(std::vector<float>&& floats);

// Saturation 1.4, gain 1.12 and lift 6 on every whole pixel; alpha kept.
void grade(std::span<std::uint8_t> pixels);

// The brightness 0.299 R + 0.587 G + 0.114 B of every whole pixel, one byte each.
std::vector<std::uint8_t> to_luma(std::span<const std::uint8_t> pixels);

}  // namespace blur
