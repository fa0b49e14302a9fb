#pragma once
// The opaque-bounds scans the sprite loader trims each sprite picture with.
#include <cstdint>
#include <span>

namespace tower::sprites {

// One alpha byte per pixel, row-major.
struct SpriteMask {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> alpha;
};

// The largest alpha down column `x` over the rows y0 + i for i in [lo, hi],
// or `start` if larger; pixels outside the mask are skipped.
std::uint8_t column_alpha_max(const SpriteMask& mask, int x, int y0, int lo, int hi, std::uint8_t start);
// The same along row `y` over the columns x0 + i.
std::uint8_t row_alpha_max(const SpriteMask& mask, int y, int x0, int lo, int hi, std::uint8_t start);

}  // namespace tower::sprites
