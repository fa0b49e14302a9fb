// One frame of the picture: the build-up, the ray, the burst and the shake.
#include "about/art.h"

#include <gtest/gtest.h>

namespace {

using about::Clock;

about::Grid full_grid(std::uint8_t level) {
  about::Grid g;
  g.rows = 33;
  g.cells.assign(33 * 64, level);
  return g;
}

std::size_t glyphs(const std::vector<about::RowLayers>& rows, std::size_t layer) {
  std::size_t n = 0;
  for (const auto& row : rows)
    for (char ch : row.layers[layer]) n += ch != ' ';
  return n;
}

TEST(AboutArt, BuildsUpFromNothing) {
  const about::Grid g = full_grid(9);
  // At the start only the bottom centre is arriving, as noise in the accent layer.
  const auto start = about::frame_rows(g, Clock{0, std::nullopt});
  for (std::size_t layer : {0u, 2u, 3u, 4u, 5u}) EXPECT_EQ(glyphs(start, layer), 0u);
  EXPECT_GT(glyphs(start, 1), 0u);
  for (std::uint32_t r = 0; r < 20; ++r) EXPECT_EQ(start[r].layers[1].find_first_not_of(' '), std::string::npos) << r;
  // After 1.5 s every cell has arrived; before the ray starts, all but the
  // rare flicker are level glyphs in the base layer.
  const auto settled = about::frame_rows(g, Clock{1.55f, std::nullopt});
  EXPECT_GT(glyphs(settled, 0), 64u * 33u - 10u);
  for (const auto& row : settled) EXPECT_EQ(row.shift, 0);
}

TEST(AboutArt, EmptyCellsStayBlank) {
  const about::Grid g = full_grid(0);
  for (float t : {0.5f, 3.0f}) {
    const auto rows = about::frame_rows(g, Clock{t, 0.2f});
    for (std::size_t layer = 0; layer < about::layer_count; ++layer) EXPECT_EQ(glyphs(rows, layer), 0u);
  }
}

TEST(AboutArt, TheRayLightsASlantedStripe) {
  const about::Grid g = full_grid(5);
  // At 1.6 + 4.5 * (0.8 / 1.6) s the ray stands at 0.5.
  const auto rows = about::frame_rows(g, Clock{3.85f, std::nullopt});
  const auto lit = [&](std::uint32_t c, std::uint32_t r) { return rows[r].layers[1][c] == '#'; };  // level 5 + 2
  EXPECT_TRUE(lit(36, 21));                                                                        // u ≈ 0.51
  EXPECT_FALSE(lit(5, 21));                                                                        // u ≈ 0.14
  EXPECT_FALSE(lit(60, 2));                                                                        // u ≈ 0.93
}

TEST(AboutArt, ABurstShakesRowsAndEndsOnTime) {
  const about::Grid g = full_grid(9);
  const auto early = about::frame_rows(g, Clock{5, 0.3f});
  bool shaken = false;
  for (const auto& row : early) {
    shaken |= row.shift != 0;
    EXPECT_GE(row.shift, -3);
    EXPECT_LE(row.shift, 3);
  }
  EXPECT_TRUE(shaken);
  for (const auto& row : about::frame_rows(g, Clock{5, 1.5f})) EXPECT_EQ(row.shift, 0);
  // After 2.1 s the burst is over and the ray runs again.
  const auto after = about::frame_rows(g, Clock{5, 2.2f});
  EXPECT_EQ(glyphs(after, 3) + glyphs(after, 4) + glyphs(after, 5), 0u);
}

TEST(AboutArt, PressesMapToCellsOfTheCentredGrid) {
  const about::Grid g = full_grid(1);
  const ui::Size bounds{about::art_width + 100, 33 * 12 + 40};
  // The grid starts 50 px in and 20 px down.
  ASSERT_TRUE(about::cell_at(g, {50, 20}, bounds));
  EXPECT_EQ(about::cell_at(g, {50 + 6.05f * 38 + 1, 20 + 12 * 12 + 1}, bounds)->column, 38u);
  EXPECT_EQ(about::cell_at(g, {50 + 6.05f * 38 + 1, 20 + 12 * 12 + 1}, bounds)->row, 12u);
  EXPECT_FALSE(about::cell_at(g, {49, 30}, bounds));
  EXPECT_FALSE(about::cell_at(g, {50 + about::art_width + 1, 30}, bounds));
  EXPECT_FALSE(about::cell_at(g, {60, 20 + 33 * 12 + 1}, bounds));
}

}  // namespace
