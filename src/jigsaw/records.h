#pragma once
// The plain records the page's messages carry besides picture handles: a
// grid cell, an offset on the table, a decoded picture, a piece's bitmap and
// the demo board. Light on purpose: the application's message includes it.
#include <array>
#include <compare>
#include <cstdint>
#include <vector>

#include "ui/core/image.h"

namespace jigsaw {

// A cell of the grid; ordered by row, then column.
struct Cell {
  std::uint16_t row = 0;
  std::uint16_t col = 0;
  friend auto operator<=>(const Cell&, const Cell&) = default;
};

using Offset = std::array<float, 2>;

}  // namespace jigsaw

namespace jigsaw::pieces {

// Straight-alpha RGBA rows; `scale` pixels per board unit.
struct Picture {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  float scale = 1;
};

struct PieceBitmap {
  ui::ImageHandle piece;
  ui::ImageHandle shadow;  // a quarter of the piece's resolution, drawn over the rect
  std::uint32_t shadow_w = 0, shadow_h = 0;
  float x = 0, y = 0, width = 0, height = 0;  // board units, the group at home
  // Where the piece image lies, in board units: the rect less the fully
  // transparent border around the outline, which the image does not keep
  // (for a single piece that border is about half of the rect's area).
  float piece_x = 0, piece_y = 0, piece_w = 0, piece_h = 0;
};

}  // namespace jigsaw::pieces

namespace jigsaw::demo {

struct DemoBoard {
  ui::ImageHandle picture;
  std::vector<pieces::PieceBitmap> pieces;  // row-major
};

}  // namespace jigsaw::demo
