#include "jigsaw/play.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace jigsaw;

Group one(std::uint16_t r, std::uint16_t c, float x, float y, bool placed = false) {
  return Group{{{r, c}}, {x, y}, placed};
}

TEST(Scatter, SameBoxDealsTheSameWayAndCoversTheGrid) {
  const cut::Cut cut = cut::Cut::make(12, 7, 1003);
  const Play a = play::scatter(cut, 1003), b = play::scatter(cut, 1003), c = play::scatter(cut, 1004);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.groups, c.groups);
  EXPECT_TRUE(play::covers_grid(a.groups, 12, 7));
  EXPECT_EQ(a.elapsed, 0.0f);
  EXPECT_FALSE(a.cam.has_value());
}

TEST(Scatter, SlotCountsPickTheSpacing) {
  struct Case {
    std::size_t cols, rows, slots;
  } cases[] = {{2, 2, 3}, {8, 5, 44}, {10, 6, 63}};
  for (const Case& k : cases)
    EXPECT_EQ(play::deal_slots(cut::Cut::make(k.cols, k.rows, 1)).size(), k.slots) << k.cols << "x" << k.rows;
}

TEST(Scatter, NoSlotOverTheBoardTheTopStripOrTheCorner) {
  const cut::Cut cut = cut::Cut::make(8, 5, 1);
  const float dx = cut.cell_w * 1.10f, dy = cut.cell_h * 1.10f;
  for (const cut::Point& s : play::deal_slots(cut)) {
    EXPECT_FALSE(dx * -0.7f < s.x && s.x < dx * 0.7f + 3840 && s.y < dy * 0.7f + 2160) << s.x << "," << s.y;
    EXPECT_GT(s.y, dy * 0.5f);
  }
}

TEST(Scatter, TwoByTwoReusesTheFirstSlot) {
  const cut::Cut cut = cut::Cut::make(2, 2, 3);
  const Play p = play::scatter(cut, 3);
  ASSERT_EQ(p.groups.size(), 4u);
  // Pieces 0 and 3 share a slot: their centres differ only by their jitters,
  // the same fraction on both axes.
  auto centre = [&](const Group& g) {
    return std::array<float, 2>{g.off[0] + (g.cells[0].col + 0.5f) * cut.cell_w,
                                g.off[1] + (g.cells[0].row + 0.5f) * cut.cell_h};
  };
  const auto a = centre(p.groups[0]), b = centre(p.groups[3]);
  EXPECT_NEAR((a[0] - b[0]) / cut.cell_w, (a[1] - b[1]) / cut.cell_h, 1e-3f);
  EXPECT_LT(std::abs(a[0] - b[0]), 0.25f * cut.cell_w);
}

TEST(HitTest, KnobsBelongToThePieceAndTheTopGroupWins) {
  const cut::Cut cut = cut::Cut::make(2, 1, 11);
  const auto outlines = cut::outlines(cut);
  std::vector<Group> groups{one(0, 0, 0, 0), one(0, 1, 0, 0)};
  // The edge between the two cells bulges one way: a point just inside the
  // bulge belongs to the piece with the knob.
  const auto edge = cut::vertical_edge(cut, 0, 1);
  const float knob_x = edge[4].x, knob_y = (edge[4].y + edge[5].y) / 2;
  const bool knob_right = knob_x > 1920;
  const float probe_x = knob_right ? 1920 + (knob_x - 1920) * 0.5f : 1920 - (1920 - knob_x) * 0.5f;
  const auto hit = play::hit_test(groups, cut, outlines, probe_x, knob_y);
  ASSERT_TRUE(hit);
  EXPECT_EQ(groups[*hit].cells[0].col, knob_right ? 0 : 1);
  // Overlapping groups: the later one is on top.
  groups[1].off = {-1920, 0};
  EXPECT_EQ(play::hit_test(groups, cut, outlines, 900, 1000), 1u);
  EXPECT_FALSE(play::hit_test(groups, cut, outlines, 5000, 5000));
}

TEST(Snap, JoinsNeighboursWithinTheStrictDistanceOnly) {
  struct Case {
    const char* what;
    Group other;
    std::size_t joins;
  } cases[] = {
      {"neighbour inside", one(1, 2, 105, 100), 1},
      {"neighbour at exactly the distance", one(1, 2, 116, 100), 0},
      {"diagonal with equal offset", one(2, 2, 100, 100), 0},
  };
  for (const Case& k : cases) {
    std::vector<Group> groups{one(1, 1, 100, 100), k.other};
    std::size_t index = 0;
    EXPECT_EQ(play::snap(groups, index, 16, 4, 4), k.joins) << k.what;
    EXPECT_EQ(groups.size(), 2 - k.joins) << k.what;
  }
}

TEST(Snap, ChainJoinsAllInOneDropAndSortsCells) {
  std::vector<Group> groups{one(1, 3, 50, 50), one(1, 1, 50, 50), one(1, 2, 52, 50)};
  std::size_t index = 1;
  EXPECT_EQ(play::snap(groups, index, 16, 6, 6), 2u);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].cells, (std::vector<Cell>{{1, 1}, {1, 2}, {1, 3}}));
  EXPECT_EQ(index, 0u);
}

TEST(Snap, OnlyBorderGroupsLockInAndInnerPiecesJoinThePlacedGroup) {
  // An inner piece at home does not place itself.
  std::vector<Group> groups{one(1, 1, 0, 0)};
  std::size_t index = 0;
  EXPECT_EQ(play::snap(groups, index, 16, 3, 3), 0u);
  EXPECT_FALSE(groups[0].placed);
  // A border piece near home snaps and goes first.
  groups = {one(1, 1, 300, 300), one(0, 0, 5, 5)};
  index = 1;
  EXPECT_EQ(play::snap(groups, index, 16, 3, 3), 1u);
  EXPECT_TRUE(groups[0].placed);
  EXPECT_EQ(groups[0].off, (Offset{0, 0}));
  EXPECT_EQ(index, 0u);
  // A second border piece far from the first joins the placed group.
  groups.push_back(one(2, 2, 3, -4));
  index = 2;
  EXPECT_EQ(play::snap(groups, index, 16, 3, 3), 1u);
  EXPECT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].cells, (std::vector<Cell>{{0, 0}, {2, 2}}));
  // The inner piece dropped at home joins the placed group by adjacency? No:
  // (1, 1) touches neither (0, 0) nor (2, 2).
  groups[1].off = {0, 0};
  index = 1;
  EXPECT_EQ(play::snap(groups, index, 16, 3, 3), 0u);
}

TEST(Snap, LastPieceSolvesTheBoard) {
  std::vector<Group> groups{Group{{{0, 0}, {0, 1}, {1, 0}}, {0, 0}, true}, one(1, 1, 4, 4)};
  std::size_t index = 1;
  EXPECT_EQ(play::snap(groups, index, 16, 2, 2), 1u);
  EXPECT_TRUE(play::is_solved(groups, 2, 2));
}

TEST(CoversGrid, RefusesDuplicatedMissingOrOutsideCells) {
  const std::vector<Group> good{one(0, 0, 0, 0), one(0, 1, 0, 0), one(1, 0, 0, 0), one(1, 1, 0, 0)};
  EXPECT_TRUE(play::covers_grid(good, 2, 2));
  auto dup = good;
  dup[3].cells[0] = {0, 0};
  EXPECT_FALSE(play::covers_grid(dup, 2, 2));
  auto missing = good;
  missing.pop_back();
  EXPECT_FALSE(play::covers_grid(missing, 2, 2));
  auto outside = good;
  outside[3].cells[0] = {1, 2};
  EXPECT_FALSE(play::covers_grid(outside, 2, 2));
}

TEST(Raise, SelectedUnplacedGroupsMoveUpKeepingOrder) {
  std::vector<Group> groups{Group{{{0, 0}}, {0, 0}, true}, one(0, 1, 1, 1), one(0, 2, 2, 2), one(0, 3, 3, 3)};
  play::raise_selected(groups, {{0, 0}, {0, 1}, {0, 3}});
  std::vector<Cell> firsts;
  for (const Group& g : groups) firsts.push_back(g.cells[0]);
  EXPECT_EQ(firsts, (std::vector<Cell>{{0, 0}, {0, 2}, {0, 1}, {0, 3}}));
  EXPECT_EQ(play::bring_to_top(groups, 0), 3u);
  EXPECT_EQ(groups.back().cells[0], (Cell{0, 0}));
}

TEST(Buried, OnlyGroupsOfTwoOrMoreCellsBury) {
  const cut::Cut cut = cut::Cut::make(4, 4, 1);
  const float w = cut.cell_w, h = cut.cell_h;
  // A piece at home (0, 0) moved onto the pair (2, 2)-(2, 3) at its place.
  Group pair{{{2, 2}, {2, 3}}, {0, 0}, false};
  Group under = one(0, 0, 2 * w, 2 * h);
  EXPECT_EQ(play::buried_groups({under, pair}, cut), std::vector<std::size_t>{0});
  // Drawn above instead of below: not buried.
  EXPECT_TRUE(play::buried_groups({pair, under}, cut).empty());
  // Under a single piece: never.
  EXPECT_TRUE(play::buried_groups({under, one(2, 2, 0, 0)}, cut).empty());
  // Placed groups are never buried; 80 % covered is not enough.
  EXPECT_TRUE(play::buried_groups({Group{{{0, 0}}, {2 * w, 2 * h}, true}, pair}, cut).empty());
  EXPECT_TRUE(play::buried_groups({one(0, 0, 2 * w - 0.2f * w, 2 * h), pair}, cut).empty());
}

TEST(Tidy, SingleBoxCentresOnTargetAndRowsBreakBeforeOverflow) {
  EXPECT_TRUE(play::tidy_layout({}, 10, 10, 0, 0).empty());
  const auto one_box = play::tidy_layout({{0, 0, 2, 1}}, 100, 50, 1000, 500);
  ASSERT_EQ(one_box.size(), 1u);
  EXPECT_FLOAT_EQ(one_box[0].x + 100, 1000);  // 2 cells wide: centre 1 cell in
  EXPECT_FLOAT_EQ(one_box[0].y + 25, 500);
  // Four single pieces: a 2 x 2 block in reading order of their positions.
  const auto four = play::tidy_layout({{300, 0, 1, 1}, {0, 0, 1, 1}, {0, 500, 1, 1}, {300, 510, 1, 1}}, 100, 100, 0, 0);
  EXPECT_LT(four[1].x, four[0].x);
  EXPECT_FLOAT_EQ(four[1].y, four[0].y);
  EXPECT_LT(four[0].y, four[2].y);
  EXPECT_FLOAT_EQ(four[0].x - four[1].x, 116);
}

}  // namespace
