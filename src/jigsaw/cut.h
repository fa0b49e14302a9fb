#pragma once
// The geometry of a box's pieces. Every board is 3840 x 2160 board units
// (y down) split into cols x rows equal cells; every inner edge gets a knob
// shape from one seeded generator, border edges stay straight, so the same
// (cols, rows, seed) always gives exactly the same pieces.
#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "jigsaw/wyrand.h"

namespace jigsaw::cut {

inline constexpr float board_width = 3840.0f;
inline constexpr float board_height = 2160.0f;

struct Point {
  float x = 0;
  float y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Ten (along, across) points in cell units: the two ends and the control and
// end points of three cubic segments (1, 2, 3), (4, 5, 6), (7, 8, 9).
using EdgeShape = std::array<Point, 10>;

struct Line {
  Point end;
};
struct Cubic {
  Point c1, c2, end;
};
using Segment = std::variant<Line, Cubic>;

// A closed polygon in board units at the cell's home; first point = last.
using Outline = std::vector<Point>;

struct Cut {
  std::vector<EdgeShape> horizontal_edges;  // (rows - 1) x cols, entry (r - 1) * cols + c
  std::vector<EdgeShape> vertical_edges;    // (cols - 1) x rows, entry (c - 1) * rows + r
  std::size_t cols = 0;
  std::size_t rows = 0;
  float width = board_width;
  float height = board_height;
  float cell_w = 0;
  float cell_h = 0;

  static Cut make(std::size_t cols, std::size_t rows, std::uint64_t seed);
  friend bool operator==(const Cut&, const Cut&) = default;
};

EdgeShape random_edge(Wyrand& rng);

// The edge on row line `line` (0 .. rows) above cell (line, col), left to
// right: 10 points inside, 2 on the border.
std::vector<Point> horizontal_edge(const Cut& cut, std::size_t line, std::size_t col);
// The edge on column line `line` (0 .. cols) left of cell (row, line), top to
// bottom.
std::vector<Point> vertical_edge(const Cut& cut, std::size_t row, std::size_t line);

// The cell's closed outline, clockwise on screen from its top-left corner.
std::vector<Segment> cell_path(const Cut& cut, std::size_t row, std::size_t col);
// The cell's four sides in the order top (left to right), right (top to
// bottom), bottom (right to left), left (bottom to top); each starts where
// the one before ended.
std::array<std::vector<Segment>, 4> cell_sides(const Cut& cut, std::size_t row, std::size_t col);
// The same flattened with 8 points per cubic: 97 points inside, 51 at a corner.
Outline cell_outline(const Cut& cut, std::size_t row, std::size_t col);
// Every cell's outline, row-major.
std::vector<Outline> outlines(const Cut& cut);

}  // namespace jigsaw::cut
