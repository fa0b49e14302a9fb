#pragma once
// The seeded random source of the cut, the deal and the demo puzzle. The same
// seed gives the same numbers on every build, so a box always yields the same
// pieces and the same first deal.
#include <cstdint>

namespace jigsaw {

struct Wyrand {
  std::uint64_t state = 0;

  std::uint64_t next() {
    state += 0x2d358dccaa6c78a5ull;
    const unsigned __int128 t = static_cast<unsigned __int128>(state) * (state ^ 0x8bb84b93962eacc9ull);
    return static_cast<std::uint64_t>(t >> 64) ^ static_cast<std::uint64_t>(t);
  }

  // In [0, 1): a draw that rounds up to 1.0 in a float is drawn again.
  float unit() {
    for (;;) {
      const float f = static_cast<float>(next() >> 1) * 0x1p-63f;
      if (f < 1.0f) return f;
    }
  }

  // Uniform in 0 .. n - 1 (n > 0), by the multiply-high method.
  std::uint64_t below(std::uint64_t n) {
    unsigned __int128 m = static_cast<unsigned __int128>(next()) * n;
    if (static_cast<std::uint64_t>(m) < n) {
      const std::uint64_t t = (0 - n) % n;
      while (static_cast<std::uint64_t>(m) < t) m = static_cast<unsigned __int128>(next()) * n;
    }
    return static_cast<std::uint64_t>(m >> 64);
  }

  bool coin() { return (next() & 1) != 0; }
};

}  // namespace jigsaw
