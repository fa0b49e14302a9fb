#pragma once
// The shake gesture of a dragged selection: quick changes of direction of the
// pointer. Steps under 7 pixels on both axes are ignored; three reversals
// (of either axis) younger than half a second make a shake.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/core/geometry.h"

namespace jigsaw {

struct ShakeDetector {
  std::vector<std::chrono::steady_clock::time_point> reversals;
  std::optional<ui::Point> last;
  std::int8_t dir_x = 0;
  std::int8_t dir_y = 0;

  void reset() { *this = ShakeDetector{}; }
  // True when this sample completes a shake; the reversals then start over.
  bool feed(ui::Point pointer, std::chrono::steady_clock::time_point now);
};

}  // namespace jigsaw
