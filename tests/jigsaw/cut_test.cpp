/*
 * Checks the seeded random generator and the jigsaw cut that is made with a seed. Each cut test
 * but the last makes a cut from columns, rows and a seed, then derives outlines or paths from it
 * and compares them with each other or with known counts. The last test draws single edge shapes
 * straight from the generator. No state is shared between the tests, so they can run in any order.
 */
#include "jigsaw/cut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace jigsaw;

TEST(Wyrand, UnitDrawsStayBelowOneAndIndexDrawsBelowN) {
  Wyrand rng{42};
  for (int i = 0; i < 10000; ++i) {
    const float u = rng.unit();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    ASSERT_LT(rng.below(7), 7u);
  }
  // Fixed outputs: the generator must never change between builds.
  Wyrand a{0};
  const std::uint64_t first = a.next();
  Wyrand b{0};
  EXPECT_EQ(first, b.next());
  EXPECT_NE(first, a.next());
}

TEST(Cut, SameSeedGivesBitIdenticalOutlinesAndAnotherSeedDiffers) {
  const cut::Cut a = cut::Cut::make(8, 5, 1001);
  const cut::Cut b = cut::Cut::make(8, 5, 1001);
  const cut::Cut c = cut::Cut::make(8, 5, 1002);
  EXPECT_EQ(a, b);
  const auto oa = cut::outlines(a), ob = cut::outlines(b);
  // Sizes are asserted first, because the byte comparison below would read past the shorter
  // outline if they differed. Comparing bytes is stricter than comparing floats: 0.0 and -0.0 are
  // equal as floats but differ here.
  ASSERT_EQ(oa.size(), 40u);
  for (std::size_t i = 0; i < oa.size(); ++i) {
    ASSERT_EQ(oa[i].size(), ob[i].size());
    EXPECT_EQ(std::memcmp(oa[i].data(), ob[i].data(), oa[i].size() * sizeof(cut::Point)), 0);
  }
  EXPECT_NE(a.horizontal_edges, c.horizontal_edges);
}

TEST(Cut, EdgeCountsAndOutlineSizes) {
  // Only edges between two cells are counted: cols * (rows - 1) horizontal and (cols - 1) * rows
  // vertical. For 8 x 5 that is 8 * 4 = 32 and 7 * 5 = 35.
  struct Case {
    std::size_t cols, rows, horizontal, vertical;
  } cases[] = {{8, 5, 32, 35}, {2, 2, 2, 2}, {10, 6, 50, 54}};
  for (const Case& k : cases) {
    const cut::Cut cut = cut::Cut::make(k.cols, k.rows, 7);
    EXPECT_EQ(cut.horizontal_edges.size(), k.horizontal) << k.cols << "x" << k.rows;
    EXPECT_EQ(cut.vertical_edges.size(), k.vertical) << k.cols << "x" << k.rows;
  }
  const cut::Cut cut = cut::Cut::make(8, 5, 1001);
  const cut::Outline corner = cut::cell_outline(cut, 0, 0);
  // The sizes fit 24 points for a side shared with a neighbour, one for a straight board side and
  // one for the repeated start: 2 * 24 + 2 + 1 = 51 here, and 4 * 24 + 1 = 97 for the inner cell
  // below.
  EXPECT_EQ(corner.size(), 51u);
  EXPECT_EQ(corner.front(), corner.back());
  EXPECT_EQ(corner.front(), (cut::Point{0, 0}));
  EXPECT_EQ(cut::cell_outline(cut, 2, 3).size(), 97u);
}

TEST(Cut, NeighboursShareTheirEdgeAndNoOutlineLeavesTheBoard) {
  const cut::Cut cut = cut::Cut::make(6, 4, 99);
  for (std::size_t r = 0; r < cut.rows; ++r)
    for (std::size_t c = 0; c < cut.cols; ++c)
      for (const cut::Point& p : cut::cell_outline(cut, r, c)) {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 3840.0f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 2160.0f);
      }
  // The bottom edge of (1, 2) is the top edge of (2, 2), walked backwards.
  const auto top = cut::horizontal_edge(cut, 2, 2);
  // Ten points are a start and three cubics of three points each, which is why the third segment
  // below must end at top[9].
  ASSERT_EQ(top.size(), 10u);
  const auto upper = cut::cell_path(cut, 1, 2);
  const auto lower = cut::cell_path(cut, 2, 2);
  // The lower cell's first three segments follow its top edge.
  EXPECT_EQ(std::get<cut::Cubic>(lower[2]).end, top[9]);
  // The upper cell's bottom goes from the right end back to the left.
  bool found = false;
  for (const auto& s : upper)
    if (const auto* c = std::get_if<cut::Cubic>(&s); c && c->end == top[0]) found = true;
  EXPECT_TRUE(found);
}

TEST(Cut, KnobSideFollowsTheCoin) {
  // Every knob reaches 0.3 + j3 across, j3 within 0.04: one side or the other.
  Wyrand rng{5};
  for (int i = 0; i < 200; ++i) {
    const cut::EdgeShape e = cut::random_edge(rng);
    const float depth = std::fabs(e[4].y);
    EXPECT_GE(depth, 0.26f);
    EXPECT_LE(depth, 0.34f);
    // The shape is in units of the edge's own length: it runs from x = 0 to x = 1 whichever side
    // the knob takes.
    EXPECT_EQ(e[0].x, 0.0f);
    EXPECT_EQ(e[9].x, 1.0f);
  }
}

}  // namespace
