/*
 * Pins the made-up data the captures show: the account and its purchases, the folder chosen for
 * one product, and the order in which jigsaw cells are placed. Each test calls one fixture
 * function and compares the result with literal values, so a change to a fixture has to be made
 * here too.
 */
#include "capture/fixtures.h"

#include <gtest/gtest.h>

#include <set>

TEST(CaptureFixtures, FakeAccountOwnsSixAddOnsWithTwoAddresses) {
  const api::Me me = capture::fake_account();
  EXPECT_EQ(me.email, capture::address_a);
  const std::vector<api::Owned> owned = {
      {"corvane", capture::address_a}, {"vantor", capture::address_b},     {"merrow", capture::address_a},
      {"dunmore", capture::address_a}, {"747-tallow", capture::address_b}, {"brisk-field", capture::address_a},
  };
  EXPECT_EQ(me.owned, owned);
  // Each address's count matches what it bought.
  ASSERT_EQ(me.emails.size(), 2u);
  // Counted from the list above rather than written down: four add-ons were bought with address_a
  // and two with address_b.
  for (const api::Email& e : me.emails) {
    const auto bought =
        std::count_if(owned.begin(), owned.end(), [&](const auto& o) { return o.bought_with == e.email; });
    EXPECT_EQ(e.owned, std::uint64_t(bought)) << e.email;
  }
  EXPECT_TRUE(me.emails[0].primary);
  EXPECT_FALSE(me.emails[1].primary);
  // Stops the test on a wrong count, since the lines below index the list directly.
  ASSERT_EQ(me.devices.size(), 3u);
  EXPECT_EQ(me.devices[0], (api::Device{"app", "1", "Tarnwick on DESKTOP-7Q2K", "2026-10-29", "2026-10-29", true}));
  EXPECT_EQ(me.devices[1], (api::Device{"browser", "x", "Firefox on Windows", "2026-10-12", "2026-10-28", false}));
  EXPECT_EQ(me.devices[2], (api::Device{"app", "2", "Tarnwick on LAPTOP-SIM", "2026-09-30", "2026-10-20", false}));
  EXPECT_TRUE(me.notices);
  ASSERT_TRUE(me.polar_portal.has_value());
  // rfind from position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(me.polar_portal->rfind("https://", 0), 0u);
  // Example addresses only, all different.
  for (auto a : {capture::address_a, capture::address_b, capture::address_c})
    EXPECT_NE(std::string(a).find("@example."), std::string::npos) << a;
  // A set drops duplicates, so three entries mean three different addresses.
  EXPECT_EQ(std::set<std::string>({capture::address_a, capture::address_b, capture::address_c}).size(), 3u);
}

TEST(CaptureFixtures, FolderStepPicksAFolderFor747OnFs2024) {
  const Message m = capture::folder_step();
  const auto* picked = std::get_if<msg::ProductFolderPicked>(&m);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked->product, "747-tallow");
  ASSERT_TRUE(picked->path.has_value());
  EXPECT_EQ(picked->path->string(), R"(D:\MSFS Addons\Big Birds)");
  EXPECT_EQ(picked->sim, Simulator::fs2024);
}

TEST(CaptureFixtures, JigsawCellsAreTheEdgesThenTheInnerCells) {
  const auto cells = capture::jigsaw_cells();
  // 34 is 7 on the left edge, 11 more on top, 2 on the right, 7 at the bottom and 7 inner cells.
  ASSERT_EQ(cells.size(), 34u);
  // Holds when the room is reserved once at the exact size; growing step by step could leave spare
  // capacity.
  EXPECT_EQ(cells.capacity(), 34u);
  using Cell = std::pair<std::uint16_t, std::uint16_t>;
  // Left edge top to bottom, then the top edge, then down the right edge.
  for (std::uint16_t r = 0; r < 7; ++r) EXPECT_EQ(cells[r], Cell(r, 0));
  // Starts at column 1 because the left edge already placed the corner (0, 0). Indices run from 7
  // to 17, ending on the corner (0, 11).
  for (std::uint16_t c = 1; c < 12; ++c) EXPECT_EQ(cells[6 + c], Cell(0, c));
  EXPECT_EQ(cells[18], Cell(1, 11));
  EXPECT_EQ(cells[19], Cell(2, 11));
  // Indices 20 to 26 are the bottom edge from (6, 1) to (6, 7); (6, 0) came with the left edge.
  for (std::uint16_t c = 1; c <= 7; ++c) EXPECT_EQ(cells[19 + c], Cell(6, c));
  const std::vector<Cell> tail = {{1, 1}, {1, 2}, {2, 1}, {5, 1}, {5, 2}, {4, 1}, {1, 10}};
  EXPECT_EQ(std::vector<Cell>(cells.end() - 7, cells.end()), tail);
  // Every cell is on the 7 x 12 board and placed once.
  EXPECT_EQ(std::set<Cell>(cells.begin(), cells.end()).size(), cells.size());
  for (const auto& [r, c] : cells) {
    EXPECT_LT(r, 7);
    EXPECT_LT(c, 12);
  }
}
