/*
 * Builds two kinds of path: the visible edge of a piece group in screen coordinates, and the
 * diagonal hatching of a polygon. group_outline walks the sides of each cell and emits those
 * without a neighbour in the group; hatch cuts parallel lines with the polygon's edges and joins
 * the cuts in pairs.
 */
#include "jigsaw/outline.h"

#include <algorithm>
#include <cmath>

namespace jigsaw {

ui::canvas::Path group_outline(const cut::Cut& cut, const Group& group, const Camera& camera, ui::Size view) {
  ui::canvas::Path path;
  const auto map = [&](cut::Point p) {
    return table_to_screen(camera, view, {p.x + group.off[0], p.y + group.off[1]});
  };
  const auto has = [&](std::int32_t r, std::int32_t c) {
    // Tested before the narrowing cast, where -1 would become 65535 and could name another cell.
    if (r < 0 || c < 0 || r > 0xFFFF || c > 0xFFFF) return false;
    return std::binary_search(group.cells.begin(), group.cells.end(),
                              Cell{static_cast<std::uint16_t>(r), static_cast<std::uint16_t>(c)});
  };
  for (const Cell& cell : group.cells) {
    if (cell.row >= cut.rows || cell.col >= cut.cols) continue;
    const std::int32_t r = cell.row, c = cell.col;
    // Top, right, bottom, left: the order must match that of `sides`, which is read with the same
    // index.
    const bool shared[4] = {r > 0 && has(r - 1, c), has(r, c + 1), has(r + 1, c), c > 0 && has(r, c - 1)};
    const auto sides = cut::cell_sides(cut, cell.row, cell.col);
    cut::Point at{static_cast<float>(c) * cut.cell_w, static_cast<float>(r) * cut.cell_h};
    for (int k = 0; k < 4; ++k) {
      const auto end_of = [](const cut::Segment& s) { return std::visit([](const auto& seg) { return seg.end; }, s); };
      if (!shared[k]) {
        path.move_to(map(at));
        for (const cut::Segment& s : sides[k]) {
          if (const auto* line = std::get_if<cut::Line>(&s))
            path.line_to(map(line->end));
          else {
            const auto& cubic = std::get<cut::Cubic>(s);
            path.bezier_to(map(cubic.c1), map(cubic.c2), map(cubic.end));
          }
        }
      }
      // Moves on past a shared side too, since the next side starts where this one ends.
      if (!sides[k].empty()) at = end_of(sides[k].back());
    }
  }
  return path;
}

}  // namespace jigsaw

namespace jigsaw {

ui::canvas::Path hatch(const std::vector<ui::Point>& polygon, float phase) {
  ui::canvas::Path path;
  if (polygon.size() < 2) return path;
  const auto s = [](ui::Point p) { return p.x + p.y; };
  float lo = s(polygon.front()), hi = lo;
  for (const ui::Point& p : polygon) lo = std::min(lo, s(p)), hi = std::max(hi, s(p));
  std::vector<ui::Point> crossings;
  // Starts at the first line at or above lo: with lo = 20 and phase = 4, ceil(16 / 9) * 9 + 4 =
  // 22.
  for (float k = std::ceil((lo - phase) / 9) * 9 + phase; k < hi; k += 9) {
    crossings.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const ui::Point p = polygon[i], q = polygon[(i + 1) % polygon.size()];
      // A corner exactly on the line counts as above it, so the crossings of the closed polygon
      // come in pairs; an edge that passes has s(p) != s(q), so the division below is never by
      // zero.
      if ((s(p) < k) == (s(q) < k)) continue;
      const float t = (k - s(p)) / (s(q) - s(p));
      crossings.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
    }
    // On one line x + y is fixed, so x - y gives the order along it, and each pair then spans one
    // inside stretch of a concave polygon too.
    std::sort(crossings.begin(), crossings.end(), [](ui::Point a, ui::Point b) { return a.x - a.y < b.x - b.y; });
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) path.move_to(crossings[i]).line_to(crossings[i + 1]);
  }
  return path;
}

}  // namespace jigsaw
