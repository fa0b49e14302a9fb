// The outline of a group shows only its outer sides, one open subpath each,
// and the hatching of a buried group lies on its diagonals.
#include "jigsaw/outline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace jigsaw;
using Verb = ui::canvas::Path::Verb;

std::size_t subpaths(const ui::canvas::Path& path) {
  std::size_t n = 0;
  for (const auto& e : path.elements()) {
    EXPECT_NE(e.verb, Verb::Close);
    if (e.verb == Verb::Move) ++n;
  }
  return n;
}

const cut::Cut& board() {
  static const cut::Cut cut = cut::Cut::make(8, 5, 1001);
  return cut;
}

// A camera at zoom 1 centred on the board in a board-sized view: board
// points and canvas points coincide.
const Camera identity{cut::board_width / 2, cut::board_height / 2, 1};
const ui::Size whole{cut::board_width, cut::board_height};

TEST(GroupOutline, DrawsOnlyTheSidesAGroupShows) {
  struct Case {
    const char* name;
    CellList cells;
    std::size_t subpaths;
  } cases[] = {
      {"one piece", {{2, 3}}, 4},
      {"two side by side", {{2, 3}, {2, 4}}, 6},
      {"a corner piece", {{0, 0}}, 4},
      {"3 x 3 without its centre", {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}, 16},
  };
  for (const Case& c : cases) {
    Group g;
    g.cells = c.cells;
    EXPECT_EQ(subpaths(group_outline(board(), g, identity, whole)), c.subpaths) << c.name;
  }
}

TEST(GroupOutline, OnePieceTracesItsWholeOutlineShiftedByItsOffsetTimesTheZoom) {
  Group g;
  g.cells = {{2, 3}};
  const auto at_home = group_outline(board(), g, identity, whole);
  // The four subpaths join end to start and close the piece.
  const auto& e = at_home.elements();
  ASSERT_FALSE(e.empty());
  const ui::Point start = e.front().p[0];
  EXPECT_FLOAT_EQ(start.x, 3 * board().cell_w);
  EXPECT_FLOAT_EQ(start.y, 2 * board().cell_h);
  const auto end = e.back().verb == Verb::Cubic ? e.back().p[2] : e.back().p[0];
  EXPECT_NEAR(end.x, start.x, 1e-3);
  EXPECT_NEAR(end.y, start.y, 1e-3);
  // Moved by (10, -5) board units at zoom 2: the outline moves by (20, -10).
  g.off = {10, -5};
  const Camera zoomed{identity.x, identity.y, 2};
  const auto home2 = group_outline(board(), Group{{{2, 3}}, {0, 0}, false}, zoomed, whole);
  const auto moved = group_outline(board(), g, zoomed, whole);
  ASSERT_EQ(home2.elements().size(), moved.elements().size());
  EXPECT_NEAR(moved.elements().front().p[0].x - home2.elements().front().p[0].x, 20, 1e-2);
  EXPECT_NEAR(moved.elements().front().p[0].y - home2.elements().front().p[0].y, -10, 1e-2);
}

TEST(Hatch, LinesFallOnTheDiagonalsOfThePhase) {
  const std::vector<ui::Point> square{{0, 0}, {18, 0}, {18, 18}, {0, 18}};
  const auto lines = hatch(square, 0);
  // K = 0 touches only a corner; K = 9, 18 and 27 cross two edges each.
  ASSERT_EQ(lines.elements().size(), 6u);
  for (std::size_t i = 0; i < 6; i += 2) {
    const ui::Point a = lines.elements()[i].p[0], b = lines.elements()[i + 1].p[0];
    EXPECT_FLOAT_EQ(a.x + a.y, 9.0f * static_cast<float>(i / 2 + 1));
    EXPECT_FLOAT_EQ(b.x + b.y, a.x + a.y);
    EXPECT_LT(a.x - a.y, b.x - b.y);
  }
  const auto shifted = hatch(square, 3);
  ASSERT_EQ(shifted.elements().size(), 8u);
  for (const auto& e : shifted.elements()) {
    const float k = e.p[0].x + e.p[0].y;
    EXPECT_NEAR(std::remainder(k - 3, 9.0f), 0, 1e-3);
  }
}

}  // namespace

namespace {

// Every point of a piece's outline lies near its cell: within the tabs'
// reach, never off across the board.
TEST(GroupOutline, StaysWithinTheReachOfItsTabs) {
  const cut::Cut& cut = board();
  for (std::uint16_t r = 0; r < cut.rows; ++r)
    for (std::uint16_t c = 0; c < cut.cols; ++c) {
      Group g;
      g.cells = {{r, c}};
      const auto path = group_outline(cut, g, identity, whole);
      for (const auto& e : path.elements()) {
        const int n = e.verb == ui::canvas::Path::Verb::Cubic ? 3 : 1;
        for (int k = 0; k < n; ++k) {
          EXPECT_NEAR(e.p[k].x, (c + 0.5f) * cut.cell_w, cut.cell_w) << r << "," << c;
          EXPECT_NEAR(e.p[k].y, (r + 0.5f) * cut.cell_h, cut.cell_h) << r << "," << c;
        }
      }
    }
}

}  // namespace

namespace {

TEST(Hatch, StaysInsideEachPiece) {
  const cut::Cut& cut = board();
  const auto outlines = cut::outlines(cut);
  for (std::uint16_t r = 0; r < cut.rows; ++r)
    for (std::uint16_t c = 0; c < cut.cols; ++c) {
      std::vector<ui::Point> polygon;
      for (const cut::Point& p : outlines[std::size_t(r) * cut.cols + c]) polygon.push_back({p.x / 4, p.y / 4});
      const auto lines = hatch(polygon, 3);
      EXPECT_FALSE(lines.empty());
      for (const auto& e : lines.elements()) {
        EXPECT_NEAR(e.p[0].x, (c + 0.5f) * cut.cell_w / 4, cut.cell_w / 4) << r << "," << c;
        EXPECT_NEAR(e.p[0].y, (r + 0.5f) * cut.cell_h / 4, cut.cell_h / 4) << r << "," << c;
      }
    }
}

}  // namespace
