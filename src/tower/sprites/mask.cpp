/*
 * Finds the largest alpha along a stretch of one column or row of a sprite mask, reading through
 * one helper that bounds each access.
 */
#include "tower/sprites/mask.h"

#include <algorithm>

namespace tower::sprites {

namespace {

// Outside the picture, or past the end of a short alpha buffer, a pixel counts as 0 and so never
// raises the maximum.
std::uint8_t at(const SpriteMask& m, long x, long y) {
  if (x < 0 || y < 0 || x >= m.width || y >= m.height) return 0;
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(m.width) + static_cast<std::size_t>(x);
  return i < m.alpha.size() ? m.alpha[i] : 0;
}

}  // namespace

std::uint8_t column_alpha_max(const SpriteMask& mask, int x, int y0, int lo, int hi, std::uint8_t start) {
  std::uint8_t best = start;
  for (long i = lo; i <= hi; ++i) best = std::max(best, at(mask, x, long(y0) + i));
  return best;
}

std::uint8_t row_alpha_max(const SpriteMask& mask, int y, int x0, int lo, int hi, std::uint8_t start) {
  std::uint8_t best = start;
  for (long i = lo; i <= hi; ++i) best = std::max(best, at(mask, long(x0) + i, y));
  return best;
}

}  // namespace tower::sprites
