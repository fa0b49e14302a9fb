#pragma once
// The game's twenty airports, in the order the title card cycles through them,
// the menu picks at random and thumbnails are asked for.
#include <array>
#include <string_view>

namespace tower {

inline constexpr std::array<std::string_view, 20> AIRPORT_LIST = {
    "LFKJ", "KBOS", "KMDW", "KEDW", "LXGB", "VHHH", "LOWI", "PAJN", "EGLL", "KLAX",
    "LFPM", "KJFK", "LFMN", "LICJ", "TNCM", "NZQN", "SBGL", "KSFO", "RJTT", "KDCA",
};

// Whether `icao` is one of the game's own airports (scores may hold others).
constexpr bool is_listed_airport(std::string_view icao) {
  for (auto code : AIRPORT_LIST) {
    if (code == icao) return true;
  }
  return false;
}

}  // namespace tower
