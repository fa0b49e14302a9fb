#pragma once
// A number eased from one value to another over 0.3 s, a pure function of the
// instant it started and the instant asked about (the simulator switch's thumb).
#include <chrono>

namespace widgets {

struct Tween {
  std::chrono::steady_clock::time_point start;
  float from = 0;
  float to = 0;

  static constexpr std::chrono::nanoseconds duration{300'000'000};

  // The eased value at `now`: `from` up to the start, `to` from 0.3 s after it.
  float value(std::chrono::steady_clock::time_point now) const;
};

// Cubic ease-in-out of t in 0..1.
float ease_in_out_cubic(float t);

}  // namespace widgets
