/*
 * Draws one random knob shape per inner edge, keeps it in cell units, and turns it into board-unit
 * geometry on request. Cut::make comes first; the edge functions then look up a shape by line and
 * cell, scale it, and pass the points through append_edge, which makes lines or cubics of them.
 * The two cells beside an inner edge read the same stored shape, one of them backwards, so their
 * borders match exactly.
 */
#include "jigsaw/cut.h"

#include <algorithm>

namespace jigsaw::cut {

// The five unit draws come before the coin, and changing their order or number changes every later
// edge of the same seed. A draw in 0 .. 1 becomes a jitter of -0.04 .. 0.04: 0.75 gives (1.5 - 1)
// * 0.04 = 0.02. The coin sets g, which mirrors the knob to the other side of the edge.
EdgeShape random_edge(Wyrand& rng) {
  float u[5];
  for (float& v : u) v = rng.unit();
  const float g = rng.coin() ? -1.0f : 1.0f;
  float j[5];
  for (int k = 0; k < 5; ++k) j[k] = (u[k] + u[k] - 1.0f) * 0.04f;
  const float j1 = j[0], j2 = j[1], j3 = j[2], j4 = j[3], j5 = j[4];
  // Without jitter the neck spans 0.4 to 0.6 along the edge, and the controls at 0.3 pull the head
  // out to 0.25 of a cell. j2 slides the knob along the edge, j3 moves it across, and j4 skews the
  // head against the neck controls.
  return EdgeShape{{
      {0.0f, 0.0f * g},
      {0.2f, j1 * g},
      {(0.5f + j2) + j4, (j3 - 0.1f) * g},
      {0.4f + j2, (j3 + 0.1f) * g},
      {(j2 + 0.3f) - j4, (j3 + 0.3f) * g},
      {(0.7f + j2) - j4, (j3 + 0.3f) * g},
      {j2 + 0.6f, (j3 + 0.1f) * g},
      {(0.5f + j2) + j4, (j3 - 0.1f) * g},
      {0.8f, j5 * g},
      {1.0f, 0.0f * g},
  }};
}

Cut Cut::make(std::size_t cols, std::size_t rows, std::uint64_t seed) {
  Cut cut;
  cut.cols = cols;
  cut.rows = rows;
  Wyrand rng{seed};
  // The counts are unsigned, so zero is caught before the subtraction can wrap. An 8 x 5 cut gets
  // 4 * 8 = 32 horizontal shapes and then, from the same generator, 7 * 5 = 35 vertical ones.
  const std::size_t inner_rows = rows == 0 ? 0 : rows - 1;
  const std::size_t inner_cols = cols == 0 ? 0 : cols - 1;
  cut.horizontal_edges.reserve(inner_rows * cols);
  for (std::size_t i = 0; i < inner_rows * cols; ++i) cut.horizontal_edges.push_back(random_edge(rng));
  cut.vertical_edges.reserve(inner_cols * rows);
  for (std::size_t i = 0; i < inner_cols * rows; ++i) cut.vertical_edges.push_back(random_edge(rng));
  cut.cell_w = board_width / static_cast<float>(cols);
  cut.cell_h = board_height / static_cast<float>(rows);
  return cut;
}

std::vector<Point> horizontal_edge(const Cut& cut, std::size_t line, std::size_t col) {
  const float a = static_cast<float>(line), c = static_cast<float>(col);
  if (line != 0 && line != cut.rows) {
    const EdgeShape& shape = cut.horizontal_edges[(line - 1) * cut.cols + col];
    std::vector<Point> out;
    out.reserve(10);
    for (const Point& p : shape) out.push_back({(p.x + c) * cut.cell_w, p.y * cut.cell_h + a * cut.cell_h});
    return out;
  }
  return {{c * cut.cell_w, a * cut.cell_h}, {(c + 1) * cut.cell_w, a * cut.cell_h}};
}

std::vector<Point> vertical_edge(const Cut& cut, std::size_t row, std::size_t line) {
  const float r = static_cast<float>(row), b = static_cast<float>(line);
  if (line != 0 && line != cut.cols) {
    const EdgeShape& shape = cut.vertical_edges[(line - 1) * cut.rows + row];
    std::vector<Point> out;
    out.reserve(10);
    // The axes are swapped to turn the shape upright: its across value moves the point sideways
    // and its along value runs down the cell.
    for (const Point& p : shape) out.push_back({p.y * cut.cell_w + b * cut.cell_w, (p.x + r) * cut.cell_h});
    return out;
  }
  return {{b * cut.cell_w, r * cut.cell_h}, {b * cut.cell_w, (r + 1) * cut.cell_h}};
}

namespace {

void append_edge(std::vector<Segment>& out, const std::vector<Point>& edge) {
  if (edge.size() == 2) {
    out.push_back(Line{edge[1]});
    return;
  }
  // The first point is skipped because the path already stands there, so ten points give cubics at
  // k = 1, 4 and 7.
  for (std::size_t k = 1; k + 2 < edge.size(); k += 3) out.push_back(Cubic{edge[k], edge[k + 1], edge[k + 2]});
}

}  // namespace

std::array<std::vector<Segment>, 4> cell_sides(const Cut& cut, std::size_t row, std::size_t col) {
  std::array<std::vector<Segment>, 4> out;
  append_edge(out[0], horizontal_edge(cut, row, col));
  append_edge(out[1], vertical_edge(cut, row, col + 1));
  auto bottom = horizontal_edge(cut, row + 1, col);
  // Reversing keeps the walk clockwise. Segment ends sit at 0, 3, 6 and 9, so a reversed shape
  // still splits into the same three cubics.
  std::reverse(bottom.begin(), bottom.end());
  append_edge(out[2], bottom);
  auto left = vertical_edge(cut, row, col);
  std::reverse(left.begin(), left.end());
  append_edge(out[3], left);
  return out;
}

std::vector<Segment> cell_path(const Cut& cut, std::size_t row, std::size_t col) {
  std::vector<Segment> out;
  out.reserve(12);
  append_edge(out, horizontal_edge(cut, row, col));
  append_edge(out, vertical_edge(cut, row, col + 1));
  auto bottom = horizontal_edge(cut, row + 1, col);
  std::reverse(bottom.begin(), bottom.end());
  append_edge(out, bottom);
  auto left = vertical_edge(cut, row, col);
  std::reverse(left.begin(), left.end());
  append_edge(out, left);
  return out;
}

Outline cell_outline(const Cut& cut, std::size_t row, std::size_t col) {
  Outline out;
  out.reserve(97);
  Point p0{cut.cell_w * static_cast<float>(col), cut.cell_h * static_cast<float>(row)};
  out.push_back(p0);
  for (const Segment& s : cell_path(cut, row, col)) {
    if (const auto* line = std::get_if<Line>(&s)) {
      out.push_back(line->end);
      p0 = line->end;
      continue;
    }
    const Cubic& c = std::get<Cubic>(s);
    for (int j = 1; j <= 8; ++j) {
      // At j = 8, t is 1 and u is 0, so the last sample is exactly the segment's end and the
      // outline closes on its first point.
      const float t = static_cast<float>(j) / 8.0f, u = 1.0f - t;
      auto at = [&](float a, float b, float cc, float d) {
        return t * t * t * d + (3 * u * t * t * cc + (3 * u * u * t * b + u * u * u * a));
      };
      out.push_back({at(p0.x, c.c1.x, c.c2.x, c.end.x), at(p0.y, c.c1.y, c.c2.y, c.end.y)});
    }
    p0 = c.end;
  }
  return out;
}

std::vector<Outline> outlines(const Cut& cut) {
  std::vector<Outline> out;
  out.reserve(cut.cols * cut.rows);
  for (std::size_t r = 0; r < cut.rows; ++r)
    for (std::size_t c = 0; c < cut.cols; ++c) out.push_back(cell_outline(cut, r, c));
  return out;
}

}  // namespace jigsaw::cut
