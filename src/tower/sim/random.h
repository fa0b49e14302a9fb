#pragma once
// The runs' random generator (wyrand) over a bare 64-bit state, so that each
// of a run's streams is a plain field written back after every draw and a
// seed always replays the same run.
#include <cstdint>

namespace tower::sim::rng {

inline std::uint64_t draw(std::uint64_t& state) {
  state += 0x2d358dccaa6c78a5ull;
  const unsigned __int128 product =
      static_cast<unsigned __int128>(state) * static_cast<unsigned __int128>(state ^ 0x8bb84b93962eacc9ull);
  return static_cast<std::uint64_t>(product >> 64) ^ static_cast<std::uint64_t>(product);
}

// Uniform in [0, 1): the float of the top 63 bits, drawn again when it rounds up to 1.
inline float unit(std::uint64_t& state) {
  for (;;) {
    const float u = static_cast<float>(draw(state) >> 1) * 0x1p-63f;
    if (u < 1.0f) return u;
  }
}

// Uniform in 0 .. n - 1 for n >= 1, by multiplication with rejection.
inline std::uint64_t below(std::uint64_t& state, std::uint64_t n) {
  const std::uint64_t threshold = (0 - n) % n;
  for (;;) {
    const unsigned __int128 m = static_cast<unsigned __int128>(draw(state)) * n;
    if (static_cast<std::uint64_t>(m) >= threshold) return static_cast<std::uint64_t>(m >> 64);
  }
}

inline bool coin(std::uint64_t& state) { return (draw(state) & 1) != 0; }

}  // namespace tower::sim::rng
