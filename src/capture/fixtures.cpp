/*
 * Builds the fixed account, folder message and board cells that scenarios share. Each function
 * returns a fresh value and depends on no other, so a caller may change its copy freely.
 */
#include "capture/fixtures.h"

namespace capture {

api::Me fake_account() {
  api::Me me;
  me.email = address_a;
  me.owned = {
      {"corvane", address_a}, {"vantor", address_b},     {"merrow", address_a},
      {"dunmore", address_a}, {"747-tallow", address_b}, {"brisk-field", address_a},
  };
  // The counts must agree with the list above: four add-ons under address_a, two under address_b.
  me.emails = {{address_a, true, 4}, {address_b, false, 2}};
  me.devices = {
      {"app", "1", "Tarnwick on DESKTOP-7Q2K", "2026-10-29", "2026-10-29", true},
      {"browser", "x", "Firefox on Windows", "2026-10-12", "2026-10-28", false},
      {"app", "2", "Tarnwick on LAPTOP-SIM", "2026-09-30", "2026-10-20", false},
  };
  me.notices = true;
  me.polar_portal = TARNWICK_CUSTOMER_PORTAL;
  return me;
}

Message folder_step() {
  return msg::ProductFolderPicked{"747-tallow", std::filesystem::path(R"(D:\MSFS Addons\Big Birds)"),
                                  Simulator::fs2024};
}

std::vector<std::pair<std::uint16_t, std::uint16_t>> jigsaw_cells() {
  // Left column, top row, right edge, bottom row and inner cells: 34 in all.
  constexpr std::size_t count = 7 + 11 + 2 + 7 + 7;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> cells;
  cells.reserve(count);
  // Takes both left corners, so the top and bottom loops start at column 1 and no cell appears
  // twice.
  for (std::uint16_t r = 0; r <= 6; ++r) cells.emplace_back(r, 0);
  for (std::uint16_t c = 1; c <= 11; ++c) cells.emplace_back(0, c);
  cells.emplace_back(1, 11);
  cells.emplace_back(2, 11);
  for (std::uint16_t c = 1; c <= 7; ++c) cells.emplace_back(6, c);
  for (auto cell : {std::pair<std::uint16_t, std::uint16_t>{1, 1}, {1, 2}, {2, 1}, {5, 1}, {5, 2}, {4, 1}, {1, 10}})
    cells.push_back(cell);
  return cells;
}

}  // namespace capture
