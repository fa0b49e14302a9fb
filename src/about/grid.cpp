/*
 * Averages a picture's alpha into a 64-column grid of levels, then answers whether a press lands
 * on one slanted region of it while a moving ray passes. The region is rows 3 to 22, columns
 * band(row) to 44, where the level is not zero. is_quill_cell, cell_lit, ray_hit and quill_centre
 * each spell out those bounds, so they must change together. Grid::level does no range check, so
 * each of them tests the row against grid.rows before reading.
 */
#include "about/grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/render/image_codec.h"

namespace about {
namespace {

// Converting an out-of-range float to an integer is undefined, so both ends are cut off first. The
// negated test also sends NaN to 0.
std::uint32_t saturate_u32(float v) {
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0f) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(v);
}

}  // namespace

Grid grid_from_rgba(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float cw = w * 0.015625f;
  // Cells keep the drawn proportions of 12 to 6.05. A 640 by 640 picture gives cw 10 and ch about
  // 19.83, so 33 rows.
  const float ch = (12.0f * cw) / 6.05f;
  Grid grid;
  // A zero width makes ch zero; the test then yields no rows instead of dividing by it.
  grid.rows = ch > 0 ? saturate_u32(std::ceil(h / ch)) : 0;
  grid.cells.assign(static_cast<std::size_t>(grid.rows) * columns, 0);
  for (std::uint32_t r = 0; r < grid.rows; ++r) {
    const std::uint32_t y0 = saturate_u32(std::trunc(static_cast<float>(r) * ch));
    // The row count was rounded up, so the last row can reach past the picture and is cut at its
    // height.
    const std::uint32_t y1 = std::min(height, saturate_u32(std::trunc(static_cast<float>(r + 1) * ch)));
    for (std::uint32_t c = 0; c < columns; ++c) {
      const std::uint32_t x0 = saturate_u32(std::trunc(static_cast<float>(c) * cw));
      const std::uint32_t x1 = std::min(width, saturate_u32(std::trunc(static_cast<float>(c + 1) * cw)));
      // Below 64 pixels wide, some cells cover no pixel: at width 32, column 0 spans 0 to 0. They
      // keep level 0, and n below is never zero.
      if (y0 >= y1 || x0 >= x1) continue;
      std::uint32_t sum = 0;
      for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x = x0; x < x1; ++x) sum += rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
      const float n = static_cast<float>((x1 - x0) * (y1 - y0));
      // Mean alpha scaled to 0..9: a mean of 128 gives 4.52, stored as 5.
      const float level = std::round(static_cast<float>(sum) / (n * 255.0f) * 9.0f);
      grid.cells[r * columns + c] = static_cast<std::uint8_t>(std::clamp(level, 0.0f, 255.0f));
    }
  }
  return grid;
}

std::optional<Grid> ascii_art(std::span<const std::uint8_t> png) {
  auto picture = ui::decode_image(png, "png");
  if (!picture) return std::nullopt;
  return grid_from_rgba(picture->pixels, picture->width, picture->height);
}

std::uint32_t band(std::uint32_t row) {
  // Row 3 gives 33 and row 22 gives 40 (40.98 floored), so the band narrows downwards but stays
  // left of column 44.
  return static_cast<std::uint32_t>(std::floor((static_cast<float>(row) - 3.0f) * 0.42f + 33.0f));
}

bool is_quill_cell(const Grid& grid, std::uint32_t column, std::uint32_t row) {
  return row >= 3 && row <= 22 && row < grid.rows && column >= band(row) && column <= 44 &&
         grid.level(column, row) != 0;
}

float ray_coordinate(const Grid& grid, std::uint32_t column, std::uint32_t row) {
  const float rows = static_cast<float>(grid.rows);
  return (static_cast<float>(column) / 64.0f) * 0.75f + (1.0f - static_cast<float>(row) / rows) * 0.25f;
}

float ray_position(float seconds) { return std::fmod(seconds - 1.6f, 4.5f) / 4.5f * 1.6f - 0.3f; }

bool cell_lit(std::uint32_t column, const Grid& grid, std::uint32_t row) {
  if (row < 3 || row > 22 || row >= grid.rows) return false;
  // Column 0 has no left neighbour, and the unsigned subtraction would wrap.
  const std::uint32_t first = column > 0 ? column - 1 : column;
  for (std::uint32_t x = first; x <= column + 1; ++x)
    if (x <= 44 && x >= band(row) && grid.level(x, row) != 0) return true;
  return false;
}

bool ray_hit(const Grid& grid, std::uint32_t column, std::uint32_t row, float seconds) {
  bool near = false;
  const std::uint32_t first = row > 0 ? row - 1 : row;
  // With cell_lit's own column margin this accepts a press within one cell of the quill, diagonals
  // included.
  for (std::uint32_t r = first; r <= row + 1 && !near; ++r) near = cell_lit(column, grid, r);
  if (!(seconds > 1.6f) || !near) return false;
  if (grid.rows == 0 || grid.rows - 1 < 3) return false;
  float lo = std::numeric_limits<float>::infinity(), hi = -lo;
  const std::uint32_t last = std::min(grid.rows - 1, 22u);
  // The ray is compared with the extent of the whole quill, not with the pressed cell, so lo and
  // hi are gathered over all its cells.
  for (std::uint32_t r = 3; r <= last; ++r)
    for (std::uint32_t c = band(r); c <= 44; ++c)
      if (grid.level(c, r) != 0) {
        const float u = ray_coordinate(grid, c, r);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
      }
  // Without a quill cell lo stays at infinity and hi at minus infinity.
  if (lo > hi) return false;
  lo -= 0.06f;
  hi += 0.06f;
  const float p = ray_position(seconds);
  return lo <= p && p <= hi;
}

Centre quill_centre(const Grid& grid) {
  double rows = 0, cols = 0;
  std::uint32_t n = 0;
  for (std::uint32_t r = 3; r <= 22 && r < grid.rows; ++r)
    for (std::uint32_t c = band(r); c <= 44; ++c)
      if (grid.level(c, r) != 0) {
        rows += r;
        cols += c;
        ++n;
      }
  if (n == 0) return {};
  return {static_cast<float>(rows / n), static_cast<float>(cols / n)};
}

}  // namespace about
