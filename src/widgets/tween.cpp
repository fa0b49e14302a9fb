/*
 * Computes an eased value from two instants without keeping state, so the same pair gives the same
 * result.
 */
#include "widgets/tween.h"

#include <algorithm>
#include <cstdint>

namespace widgets {

float ease_in_out_cubic(float t) {
  // The halves mirror each other and meet at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
  if (t < 0.5f) return 4 * t * t * t;
  const float u = 2 - 2 * t;
  return 1 - u * u * u / 2;
}

float Tween::value(std::chrono::steady_clock::time_point now) const {
  using namespace std::chrono;
  // An instant before the start counts as zero elapsed time, which yields from.
  const auto elapsed = now > start ? duration_cast<nanoseconds>(now - start) : nanoseconds{0};
  // Whole seconds plus the nanoseconds, so long waits stay exact enough.
  const auto whole = duration_cast<seconds>(elapsed);
  const auto rest = static_cast<std::uint32_t>((elapsed - whole).count());
  const float d = static_cast<float>(whole.count()) + static_cast<float>(rest) / 1e9f;
  const float t = std::min(d / 0.3f, 1.f);
  return from + (to - from) * ease_in_out_cubic(t);
}

}  // namespace widgets
