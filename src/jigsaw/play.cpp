/*
 * Runs the puzzle's moves on a list of groups. The list is also the stacking order, last on top:
 * hit_test searches from the back, and snap puts placed groups at the front. A group's offset is
 * its shift from the solved position, so groups with equal offsets fit together and (0, 0) is
 * home. scatter deals the pieces onto the slots of deal_slots; raising and snapping then rearrange
 * the list until is_solved finds one placed group of full size. snap keeps the cells of joined
 * groups sorted, because other functions know a group by its first cell.
 */
#include "jigsaw/play.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace jigsaw::play {

namespace {

template <class T>
void shuffle(std::vector<T>& list, Wyrand& rng) {
  // Fisher-Yates from the front: item i changes places with one of the items 0 to i, which may be
  // itself.
  for (std::size_t i = 1; i < list.size(); ++i) {
    const std::size_t k = static_cast<std::size_t>(rng.below(i + 1));
    std::swap(list[i], list[k]);
  }
}

bool neighbours(const Group& a, const Group& b) {
  for (const Cell& p : a.cells)
    for (const Cell& q : b.cells) {
      const int dr = std::abs(int(p.row) - int(q.row)), dc = std::abs(int(p.col) - int(q.col));
      // Cells that share a side differ by 1 in total; diagonal ones differ by 2 and do not count.
      if (dr + dc == 1) return true;
    }
  return false;
}

bool on_border(const Group& g, std::size_t cols, std::size_t rows) {
  return std::any_of(g.cells.begin(), g.cells.end(), [&](const Cell& c) {
    // Adding 1 to the cell, instead of taking 1 from the grid size, avoids wrapping when the size
    // is 0.
    return c.row == 0 || c.col == 0 || c.row + 1u == rows || c.col + 1u == cols;
  });
}

float distance_between(const Offset& a, const Offset& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

}  // namespace

// Lays a grid of slots over an area larger than the board, leaves out the board and some other
// zones, and tightens the spacing until there are enough slots. Even the tightest grid may fall
// short; scatter then uses slots more than once.
std::vector<cut::Point> deal_slots(const cut::Cut& cut) {
  const float W = cut.width, H = cut.height;
  const float x_min = -0.33f * W, x_max = 1.33f * W, y_min = -0.15f * H, y_max = 1.99f * H;
  // Start of the bottom right corner that is kept free. With W = 1000, x runs from -330 to 1330
  // and the corner begins at 1330 - 0.24 * 1660 = 931.6.
  const float x_corner = (x_max - x_min) * -0.24f + x_max;
  const float y_corner = (y_max - y_min) * -0.22f + y_max;
  const std::size_t needed = cut.cols * cut.rows;
  std::vector<cut::Point> slots;
  for (float f : {1.18f, 1.10f, 1.03f, 0.97f}) {
    const float dy = cut.cell_h * f, dx = cut.cell_w * f;
    slots.clear();
    for (float y = dy * 0.6f + y_min; y < y_max - dy * 0.5f; y += dy) {
      for (float x = dx * 0.6f + x_min; x < dx * -0.5f + x_max; x += dx) {
        // There is no lower limit on y, so the space straight above the board is left out too. The
        // 0.7 of a step exceeds half a cell plus scatter's shift, which keeps a piece's cell off
        // the board.
        const bool over_board = dx * -0.7f < x && x < dx * 0.7f + W && y < dy * 0.7f + H;
        const bool top_strip = y <= dy * 0.5f;
        const bool corner = x > x_corner && y > y_corner;
        if (!over_board && !top_strip && !corner) slots.push_back({x, y});
      }
    }
    if (slots.size() >= needed) break;
  }
  return slots;
}

// All chance comes from one generator, drawn on for the slots, then the cells, then one shift per
// piece. Changing that order or the number of draws changes the deal a seed gives.
Play scatter(const cut::Cut& cut, std::uint64_t seed) {
  Wyrand rng{seed ^ 0x5eedull};
  std::vector<cut::Point> slots = deal_slots(cut);
  shuffle(slots, rng);
  std::vector<Cell> cells;
  cells.reserve(cut.cols * cut.rows);
  for (std::size_t r = 0; r < cut.rows; ++r)
    for (std::size_t c = 0; c < cut.cols; ++c)
      cells.push_back({static_cast<std::uint16_t>(r), static_cast<std::uint16_t>(c)});
  shuffle(cells, rng);
  Play play;
  play.groups.reserve(cells.size());
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const Cell cell = cells[k];
    const cut::Point slot = slots.empty() ? cut::Point{} : slots[k % slots.size()];
    // One draw serves both axes, so a piece shifts along a diagonal; for unit() from 0 to 1 that
    // is up to 12 % of a cell either way.
    const float j = (rng.unit() - 0.5f) * 0.24f;
    Group g;
    g.cells = {cell};
    // The slot marks the cell's centre, so the centre's home position is taken off. Without the
    // shift, column 2 of cells 100 wide in a slot at x = 900 gets the offset 900 - 250 = 650.
    g.off = {(slot.x + j * cut.cell_w) - (static_cast<float>(cell.col) + 0.5f) * cut.cell_w,
             (slot.y + j * cut.cell_h) - (static_cast<float>(cell.row) + 0.5f) * cut.cell_h};
    play.groups.push_back(std::move(g));
  }
  return play;
}

// Searches from the top of the stack down. The point is moved into each group's home space, so the
// outlines are used unshifted; they have to be in row by row order.
std::optional<std::size_t> hit_test(const std::vector<Group>& groups, const cut::Cut& cut,
                                    const std::vector<cut::Outline>& outlines, float x, float y) {
  for (std::size_t i = groups.size(); i-- > 0;) {
    const Group& g = groups[i];
    const float px = x - g.off[0], py = y - g.off[1];
    for (const Cell& cell : g.cells) {
      const std::size_t index = std::size_t(cell.row) * cut.cols + cell.col;
      if (index >= outlines.size()) continue;
      const cut::Outline& poly = outlines[index];
      bool inside = false;
      // Even-odd test with a ray to the right, each crossed edge flipping `inside`. p trails k and
      // starts at the last point, which closes the polygon.
      for (std::size_t k = 0, p = poly.size() - 1; k < poly.size(); p = k++) {
        const cut::Point a = poly[k], b = poly[p];
        // Also rules out level edges, so the division below never has a zero divisor.
        if ((py < a.y) != (py < b.y)) {
          const float x_cross = (py - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
          if (x_cross > px) inside = !inside;
        }
      }
      if (inside) return i;
    }
  }
  return std::nullopt;
}

// The others keep their order, but those above `index` move down by one, so indices held elsewhere
// have to be renewed. `index` must be in range.
std::size_t bring_to_top(std::vector<Group>& groups, std::size_t index) {
  Group g = std::move(groups[index]);
  groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(index));
  groups.push_back(std::move(g));
  return groups.size() - 1;
}

std::pair<std::vector<Group>, std::vector<Group>> split_by_selection(std::vector<Group> groups,
                                                                     const Selection& selection) {
  std::vector<Group> chosen, others;
  for (Group& g : groups) {
    // Only the first cell is looked up, so a selection has to name groups by it. Placed and empty
    // groups count as not chosen.
    const bool selected = !g.cells.empty() && selection.contains(g.cells.front()) && !g.placed;
    (selected ? chosen : others).push_back(std::move(g));
  }
  return {std::move(chosen), std::move(others)};
}

void raise_selected(std::vector<Group>& groups, const Selection& selection) {
  auto [chosen, others] = split_by_selection(std::move(groups), selection);
  groups = std::move(others);
  for (Group& g : chosen) groups.push_back(std::move(g));
}

// Joins the group at `index` with neighbours whose offsets differ by less than `distance`, then
// tries to fix it to the board. `index` must be valid on entry and follows the group through the
// changes. The result counts the joins, with fixing to the board as one more.
std::size_t snap(std::vector<Group>& groups, std::size_t& index, float distance, std::size_t cols, std::size_t rows) {
  std::size_t joins = 0;
  // Each join starts the scan again: the larger group may touch new neighbours, and the erasures
  // make the references and j stale.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t j = 0; j < groups.size(); ++j) {
      if (j == index) continue;
      Group& a = groups[index];
      const Group& b = groups[j];
      if (!(distance > distance_between(b.off, a.off)) || !neighbours(a, b)) continue;
      Group merged;
      merged.cells = a.cells;
      merged.cells.insert(merged.cells.end(), b.cells.begin(), b.cells.end());
      std::sort(merged.cells.begin(), merged.cells.end());
      // A placed group stays where it is. Otherwise the group at `index` jumps to the other one's
      // offset.
      merged.off = a.placed ? a.off : b.off;
      merged.placed = a.placed || b.placed;
      const std::size_t hi = std::max(index, j), lo = std::min(index, j);
      // The higher index goes first, as erasing the lower one would shift it.
      groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(hi));
      groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(lo));
      if (merged.placed) {
        groups.insert(groups.begin(), std::move(merged));
        index = 0;
      } else {
        groups.push_back(std::move(merged));
        index = groups.size() - 1;
      }
      ++joins;
      joined = true;
      break;
    }
  }
  Group& g = groups[index];
  // The length of the offset is the distance from home. A group without a border cell is placed
  // only by joining a placed one above.
  if (on_border(g, cols, rows) && !g.placed && distance > std::hypot(g.off[0], g.off[1])) {
    Group moved = std::move(g);
    moved.off = {0, 0};
    moved.placed = true;
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(index));
    // A newly placed group is merged into the one already placed even if they do not touch, so a
    // placed group can consist of separate parts.
    auto placed = std::find_if(groups.begin(), groups.end(), [](const Group& x) { return x.placed; });
    if (placed != groups.end()) {
      Group base = std::move(*placed);
      groups.erase(placed);
      base.cells.insert(base.cells.end(), moved.cells.begin(), moved.cells.end());
      std::sort(base.cells.begin(), base.cells.end());
      groups.insert(groups.begin(), std::move(base));
    } else {
      groups.insert(groups.begin(), std::move(moved));
    }
    index = 0;
    ++joins;
  }
  return joins;
}

// With cells outside the grid and duplicates refused, a count equal to the grid's size proves that
// no cell is missing.
bool covers_grid(const std::vector<Group>& groups, std::size_t cols, std::size_t rows) {
  std::vector<bool> seen(cols * rows, false);
  std::size_t marked = 0;
  for (const Group& g : groups)
    for (const Cell& c : g.cells) {
      if (c.row >= rows || c.col >= cols) return false;
      const std::size_t i = std::size_t(c.row) * cols + c.col;
      if (seen[i]) return false;
      seen[i] = true;
      ++marked;
    }
  return marked == cols * rows;
}

std::optional<std::size_t> group_of_cell(const std::vector<Group>& groups, Cell cell) {
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (std::find(groups[i].cells.begin(), groups[i].cells.end(), cell) != groups[i].cells.end()) return i;
  return std::nullopt;
}

std::optional<std::size_t> group_by_first(const std::vector<Group>& groups, Cell cell) {
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (!groups[i].cells.empty() && groups[i].cells.front() == cell) return i;
  return std::nullopt;
}

// The cells are compared in order, so `cells` has to be sorted as the groups' own are.
bool has_group_with_cells(const std::vector<Group>& groups, const std::vector<Cell>& cells) {
  return std::any_of(groups.begin(), groups.end(), [&](const Group& g) { return g.cells == cells; });
}

// Goes by the number of cells and not by which they are, so it relies on a list without
// duplicates.
bool is_solved(const std::vector<Group>& groups, std::size_t cols, std::size_t rows) {
  return groups.size() == 1 && groups[0].placed && groups[0].cells.size() == cols * rows;
}

std::size_t placed_cells(const std::vector<Group>& groups) {
  std::size_t n = 0;
  for (const Group& g : groups)
    if (g.placed) n += g.cells.size();
  return n;
}

std::vector<Rect> cell_rects(const Group& group, float cell_w, float cell_h) {
  std::vector<Rect> out;
  out.reserve(group.cells.size());
  for (const Cell& c : group.cells) {
    const float x0 = static_cast<float>(c.col) * cell_w + group.off[0];
    const float y0 = static_cast<float>(c.row) * cell_h + group.off[1];
    out.push_back({x0, y0, x0 + cell_w, y0 + cell_h});
  }
  return out;
}

// Finds loose groups at least 90 % hidden by loose groups of two or more cells lying above them.
// Cells count as plain rectangles, without the curves of their outlines.
std::vector<std::size_t> buried_groups(const std::vector<Group>& groups, const cut::Cut& cut) {
  std::vector<std::vector<Rect>> rects;
  std::vector<Rect> bounds;
  rects.reserve(groups.size());
  for (const Group& g : groups) {
    rects.push_back(cell_rects(g, cut.cell_w, cut.cell_h));
    Rect b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const Rect& r : rects.back()) {
      b.x0 = std::min(b.x0, r.x0), b.y0 = std::min(b.y0, r.y0);
      b.x1 = std::max(b.x1, r.x1), b.y1 = std::max(b.y1, r.y1);
    }
    bounds.push_back(b);
  }
  std::vector<std::size_t> out;
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].placed || groups[i].cells.empty()) continue;
    candidates.clear();
    const Rect& bi = bounds[i];
    // Only later groups are drawn above group i. The test of the bounds keeps the costly point
    // test to those that can overlap.
    for (std::size_t j = i + 1; j < groups.size(); ++j) {
      const Rect& bj = bounds[j];
      if (groups[j].placed || groups[j].cells.size() < 2) continue;
      if (bi.x1 > bj.x0 && bj.x1 > bi.x0 && bi.y1 > bj.y0 && bj.y1 > bi.y0) candidates.push_back(j);
    }
    if (candidates.empty()) continue;
    std::size_t covered = 0, total = 0;
    for (const Rect& cell : rects[i])
      for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b) {
          // Tests 5 x 5 points per cell, each in the middle of its fifth. A single piece has 25,
          // so 23 must be covered to reach 22.5.
          const float px = cell.x0 + (static_cast<float>(a) + 0.5f) / 5.0f * cut.cell_w;
          const float py = cell.y0 + (static_cast<float>(b) + 0.5f) / 5.0f * cut.cell_h;
          ++total;
          const bool hit = std::any_of(candidates.begin(), candidates.end(), [&](std::size_t j) {
            return std::any_of(rects[j].begin(), rects[j].end(),
                               [&](const Rect& r) { return r.x0 <= px && px < r.x1 && r.y0 <= py && py < r.y1; });
          });
          if (hit) ++covered;
        }
    if (static_cast<float>(covered) >= 0.9f * static_cast<float>(total)) out.push_back(i);
  }
  return out;
}

// x and y are in board units, but width and height are in cells, the mix tidy_layout works with.
// The group needs at least one cell, or the start values would go into the result.
GroupBox group_box(const Group& group, float cell_w, float cell_h) {
  std::uint16_t r0 = UINT16_MAX, c0 = UINT16_MAX, r1 = 0, c1 = 0;
  for (const Cell& c : group.cells) {
    r0 = std::min(r0, c.row), c0 = std::min(c0, c.col);
    r1 = std::max(r1, c.row), c1 = std::max(c1, c.col);
  }
  return {static_cast<float>(c0) * cell_w + group.off[0], static_cast<float>(r0) * cell_h + group.off[1],
          static_cast<float>(c1 - c0 + 1), static_cast<float>(r1 - r0 + 1)};
}

// Packs the boxes in rows into a roughly square block centred on the target. It works in cells,
// with gaps of 0.16, and returns top left corners in board units, in the order of the input.
std::vector<cut::Point> tidy_layout(const std::vector<GroupBox>& boxes, float cell_w, float cell_h, float target_x,
                                    float target_y) {
  std::vector<cut::Point> out(boxes.size());
  if (boxes.empty()) return out;
  std::vector<std::size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // Rounding to whole cell rows lets pieces that lie slightly uneven keep their order from left
    // to right.
    const float ra = std::round(boxes[a].y / cell_h), rb = std::round(boxes[b].y / cell_h);
    if (ra != rb) return ra < rb;
    return boxes[a].x < boxes[b].x;
  });
  float area = 0, widest = 0;
  for (const GroupBox& b : boxes) {
    area += (b.w + 0.16f) * (b.h + 0.16f);
    widest = std::max(widest, b.w + 0.16f);
  }
  // Never narrower than the widest box, with a little slack for float error. Four 1 x 1 boxes have
  // an area of 5.38 and a limit of 2.32: the second ends at 2.16 and fits, the third would end at
  // 3.32 and wraps, giving 2 x 2.
  const float limit = std::max(std::sqrt(area), widest) + 0.001f;
  float x = 0, y = 0, row_h = 0, right = 0;
  std::vector<cut::Point> at(boxes.size());
  for (std::size_t i : order) {
    const GroupBox& b = boxes[i];
    if (x > 0 && x + b.w > limit) {
      y = y + (row_h + 0.16f);
      x = 0;
      row_h = 0;
    }
    at[i] = {x, y};
    x = (b.w + 0.16f) + x;
    row_h = std::max(row_h, b.h);
    // Leaves out the gap after the last box, which would pull the block off centre.
    right = std::max(right, x - 0.16f);
  }
  const cut::Point c{right * 0.5f, (y + row_h) * 0.5f};
  for (std::size_t i = 0; i < boxes.size(); ++i)
    out[i] = {(at[i].x - c.x) * cell_w + target_x, (at[i].y - c.y) * cell_h + target_y};
  return out;
}

}  // namespace jigsaw::play
