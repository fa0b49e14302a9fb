#pragma once
// The About picture as text art: the embedded logo turned once into 64
// columns of coverage levels, and the rules that tie the seventh quill of the
// logo to the sweeping ray (the games' hidden door).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace about {

inline constexpr std::uint32_t columns = 64;
inline constexpr float column_pitch = 6.05f;  // drawn width of one column
inline constexpr float row_height = 12;       // drawn height of one row

struct Grid {
  std::vector<std::uint8_t> cells;  // level 0..9, row after row, 64 a row
  std::uint32_t rows = 0;
  std::uint8_t level(std::uint32_t column, std::uint32_t row) const { return cells[row * columns + column]; }
  friend bool operator==(const Grid&, const Grid&) = default;
};

// The grid of a PNG picture's alpha channel; none when it does not decode.
std::optional<Grid> ascii_art(std::span<const std::uint8_t> png);
// The grid of the embedded logo.
std::optional<Grid> ascii_art();
// The same conversion from straight RGBA pixels (tests build these by hand).
Grid grid_from_rgba(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height);

// First column of the seventh quill's band on a row.
std::uint32_t band(std::uint32_t row);
bool is_quill_cell(const Grid& grid, std::uint32_t column, std::uint32_t row);
// The ray coordinate of a cell: 0 at the bottom left, 1 at the top right.
float ray_coordinate(const Grid& grid, std::uint32_t column, std::uint32_t row);
// Where the ray stands `seconds` after the page opened (runs from 1.6 s on).
float ray_position(float seconds);

// Whether a quill cell lies on the pressed cell or one of its neighbours'
// columns on `row`.
bool cell_lit(std::uint32_t column, const Grid& grid, std::uint32_t row);
// A press on (column, row) `seconds` after opening hits the seventh quill
// while the ray crosses it.
bool ray_hit(const Grid& grid, std::uint32_t column, std::uint32_t row, float seconds);

struct Centre {
  float row = 12, column = 38;
};
// The mean cell of the seventh quill; (12, 38) without one.
Centre quill_centre(const Grid& grid);

}  // namespace about
