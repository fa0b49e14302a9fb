#pragma once
// The rules of a board in play: the first deal over the table, the hit test,
// raising groups, snapping and merging, the coverage check of a saved game,
// buried pieces and the tidy-up. Pure functions of the groups and the cut.
//
// Invariants kept: every cell of the grid is in exactly one group; a merged
// group's cells are sorted; at most one group is placed, at offset (0, 0),
// first in the list (drawn under everything).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "jigsaw/cut.h"
#include "jigsaw/saves.h"

namespace jigsaw {

using Selection = std::set<Cell>;

// The table around the board, in board units.
inline constexpr float table_left = -0.33f * cut::board_width;
inline constexpr float table_right = 1.33f * cut::board_width;
inline constexpr float table_top = -0.15f * cut::board_height;
inline constexpr float table_bottom = 1.99f * cut::board_height;

}  // namespace jigsaw

namespace jigsaw::play {

// The slots a fresh deal puts piece centres on, before shuffling.
std::vector<cut::Point> deal_slots(const cut::Cut& cut);

// The deal of a fresh board from the box's seed: one unplaced group per cell.
Play scatter(const cut::Cut& cut, std::uint64_t seed);

// The top-most group whose true outline (knobs in, blanks out) holds (x, y).
std::optional<std::size_t> hit_test(const std::vector<Group>& groups, const cut::Cut& cut,
                                    const std::vector<cut::Outline>& outlines, float x, float y);

// Moves the group to the end of the list; its new index.
std::size_t bring_to_top(std::vector<Group>& groups, std::size_t index);

// The unplaced groups whose first cell is selected, and all others; both
// keep their order.
std::pair<std::vector<Group>, std::vector<Group>> split_by_selection(std::vector<Group> groups,
                                                                     const Selection& selection);
// Moves the selected unplaced groups to the end, keeping both orders.
void raise_selected(std::vector<Group>& groups, const Selection& selection);

// Joins the group at `index` with every neighbour whose offset lies strictly
// within `distance`, then snaps it to the board when it has a border cell;
// the number of joins (a board snap counts one). `index` follows the group.
std::size_t snap(std::vector<Group>& groups, std::size_t& index, float distance, std::size_t cols, std::size_t rows);

// Whether the groups cover the cols x rows grid exactly once.
bool covers_grid(const std::vector<Group>& groups, std::size_t cols, std::size_t rows);

// The group holding `cell`.
std::optional<std::size_t> group_of_cell(const std::vector<Group>& groups, Cell cell);
// The group whose first cell is `cell`.
std::optional<std::size_t> group_by_first(const std::vector<Group>& groups, Cell cell);
// Whether a group holds exactly these cells in this order.
bool has_group_with_cells(const std::vector<Group>& groups, const std::vector<Cell>& cells);

// Solved: one placed group holding every cell.
bool is_solved(const std::vector<Group>& groups, std::size_t cols, std::size_t rows);
// Cells of placed groups.
std::size_t placed_cells(const std::vector<Group>& groups);

struct Rect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// The home square of each cell moved by the group's offset (no knobs).
std::vector<Rect> cell_rects(const Group& group, float cell_w, float cell_h);

// Unplaced groups at least 90 % hidden under unplaced groups of two or more
// cells drawn above them, in list order.
std::vector<std::size_t> buried_groups(const std::vector<Group>& groups, const cut::Cut& cut);

// The tidy-up: a group's bounding box on the table, in its top-left corner
// and its size in cells.
struct GroupBox {
  float x = 0, y = 0;
  float w = 0, h = 0;
};
GroupBox group_box(const Group& group, float cell_w, float cell_h);
// New top-left corners, in input order, packing the boxes in rows into a
// near-square block centred on the target, 0.16 cell apart.
std::vector<cut::Point> tidy_layout(const std::vector<GroupBox>& boxes, float cell_w, float cell_h, float target_x,
                                    float target_y);

}  // namespace jigsaw::play
