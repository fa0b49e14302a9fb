// The picture grid and the seventh quill's hit test, on hand-made pixels and
// on the shipped logo.
#include "about/grid.h"

#include <gtest/gtest.h>

namespace {

using about::Grid;

// A 64-pixel-wide picture with one alpha value per pixel column band.
std::vector<std::uint8_t> rgba(std::uint32_t w, std::uint32_t h, std::uint8_t alpha) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = alpha;
  return px;
}

TEST(AboutGrid, LevelsFollowTheAlphaCoverage) {
  struct Case {
    std::uint8_t alpha;
    std::uint8_t level;
  };
  for (const Case c : {Case{0, 0}, Case{255, 9}, Case{128, 5}, Case{14, 0}, Case{15, 1}}) {
    const Grid g = about::grid_from_rgba(rgba(128, 100, c.alpha), 128, 100);
    EXPECT_EQ(g.rows, 26u) << "ceil(100 / (2 * 12 / 6.05))";
    EXPECT_EQ(g.level(10, 3), c.level) << int(c.alpha);
  }
}

TEST(AboutGrid, ATinyPictureLeavesEmptyCellsAtZero) {
  // Ten pixels for 64 columns: most cells have no pixel at all.
  const Grid g = about::grid_from_rgba(rgba(10, 10, 255), 10, 10);
  ASSERT_GT(g.rows, 0u);
  EXPECT_EQ(g.level(1, 0), 0);
  EXPECT_EQ(g.cells.size(), g.rows * 64);
}

TEST(AboutGrid, UndecodableBytesGiveNoGrid) {
  const std::uint8_t junk[] = {1, 2, 3, 4};
  EXPECT_FALSE(about::ascii_art(junk));
}

TEST(AboutGrid, BandOfTheSeventhQuill) {
  EXPECT_EQ(about::band(3), 33u);
  EXPECT_EQ(about::band(10), 35u);
  EXPECT_EQ(about::band(22), 40u);
}

class ShippedLogo : public ::testing::Test {
 protected:
  void SetUp() override {
    auto g = about::ascii_art();
    ASSERT_TRUE(g);
    grid = *g;
  }
  Grid grid;
};

TEST_F(ShippedLogo, HasTheRowsAndQuillTheArtIsMadeFor) {
  EXPECT_EQ(grid.rows, 33u);
  std::size_t cells = 0;
  for (std::uint32_t r = 0; r < grid.rows; ++r)
    for (std::uint32_t c = 0; c < 64; ++c) cells += about::is_quill_cell(grid, c, r);
  EXPECT_GT(cells, 70u);
  EXPECT_LT(cells, 100u);
  const about::Centre centre = about::quill_centre(grid);
  EXPECT_NEAR(centre.row, 12, 2);
  EXPECT_NEAR(centre.column, 38, 1.5);
}

// A press on the quill counts while the ray crosses it: about 2.23 s to
// 2.80 s into each 4.5-second sweep, the first from about 3.83 s.
TEST_F(ShippedLogo, PressesHitOnlyWhileTheRayCrossesTheQuill) {
  struct Case {
    std::uint32_t column, row;
    float seconds;
    bool hit;
  };
  const Case cases[] = {
      {38, 12, 1.5f, false},  // the ray has not started
      {38, 12, 4.0f, true},   // first crossing
      {38, 12, 3.7f, false},  // just before it
      {38, 12, 4.5f, false},  // just after it
      {38, 12, 8.5f, true},   // the next sweep
      {38, 12, 2.0f, false},  // the ray elsewhere
      {30, 12, 4.0f, false},  // two cells left of every quill cell
      {38, 30, 4.0f, false},  // below the quill
      {0, 0, 4.0f, false},   {63, 32, 4.0f, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(about::ray_hit(grid, c.column, c.row, c.seconds), c.hit)
        << c.column << "," << c.row << " at " << c.seconds;
}

TEST_F(ShippedLogo, ANeighbourOfAQuillCellIsNear) {
  // Row 2 lies above the band, but a press there reaches row 3's tip.
  ASSERT_TRUE(about::cell_lit(34, grid, 3));
  EXPECT_FALSE(about::cell_lit(34, grid, 2));
  EXPECT_TRUE(about::ray_hit(grid, 34, 2, 4.0f));
}

TEST(AboutGrid, NoQuillNoHit) {
  Grid empty;
  empty.rows = 33;
  empty.cells.assign(33 * 64, 0);
  EXPECT_FALSE(about::ray_hit(empty, 38, 12, 4.0f));
  const about::Centre c = about::quill_centre(empty);
  EXPECT_EQ(c.row, 12);
  EXPECT_EQ(c.column, 38);
  Grid short_grid;
  short_grid.rows = 3;
  short_grid.cells.assign(3 * 64, 9);
  EXPECT_FALSE(about::ray_hit(short_grid, 38, 2, 4.0f));
}

}  // namespace
