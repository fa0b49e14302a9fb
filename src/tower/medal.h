#pragma once
// The medal a finished service earns.
#include <cstdint>

namespace tower {

enum class Medal : std::uint8_t {
  BRONZE = 0,   // completed with two strikes or more
  SILVER = 1,   // completed with one strike
  GOLD = 2,     // completed without a strike
  DIAMOND = 3,  // completed without a strike in new game plus
};

}  // namespace tower
