#pragma once
// The radar scene's random generator (wyrand): small, fast and the same on
// every build, so a fixed seed always gives the same scene.
#include <cstdint>

namespace atc {

class Wyrand {
 public:
  explicit Wyrand(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    state_ += 0x2d358dccaa6c78a5ull;
    const unsigned __int128 product =
        static_cast<unsigned __int128>(state_) * static_cast<unsigned __int128>(state_ ^ 0x8bb84b93962eacc9ull);
    return static_cast<std::uint64_t>(product >> 64) ^ static_cast<std::uint64_t>(product);
  }
  std::uint32_t next_u32() { return static_cast<std::uint32_t>(next()); }

  // Uniform in 0 .. n - 1 for 1 <= n <= 2^32, by multiplication with rejection.
  std::uint32_t below(std::uint64_t n) {
    std::uint64_t m = std::uint64_t(next_u32()) * n;
    const std::uint32_t threshold = static_cast<std::uint32_t>((std::uint64_t(1) << 32) % n);
    while (static_cast<std::uint32_t>(m) < threshold) m = std::uint64_t(next_u32()) * n;
    return static_cast<std::uint32_t>(m >> 32);
  }
  // Uniform in a .. b inclusive.
  std::int64_t in(std::int64_t a, std::int64_t b) { return a + below(static_cast<std::uint64_t>(b - a + 1)); }

 private:
  std::uint64_t state_;
};

}  // namespace atc
