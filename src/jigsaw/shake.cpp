/*
 * Detects a shake by comparing pointer samples with the last accepted one and keeping the times of
 * recent direction reversals.
 */
#include "jigsaw/shake.h"

#include <algorithm>
#include <cmath>

namespace jigsaw {

bool ShakeDetector::feed(ui::Point p, std::chrono::steady_clock::time_point now) {
  if (!last) {
    last = p;
    return false;
  }
  const float dx = p.x - last->x, dy = p.y - last->y;
  // Returning before `last` moves lets small steps add up: two moves of 4 pixels count as one of
  // 8.
  if (std::fabs(dx) < 7 && std::fabs(dy) < 7) return false;
  last = p;
  auto turn = [&](float d, std::int8_t& dir) {
    if (std::fabs(d) < 7) return;
    const std::int8_t s = d < 0 ? -1 : 1;
    if (dir != 0 && dir != s) reversals.push_back(now);
    dir = s;
  };
  turn(dx, dir_x);
  turn(dy, dir_y);
  std::erase_if(reversals, [&](auto t) { return now - t >= std::chrono::milliseconds(500); });
  if (reversals.size() >= 3) {
    reversals.clear();
    return true;
  }
  return false;
}

}  // namespace jigsaw
