/*
 * Computes a window's corrected rectangle, centring it when either side has to shrink and
 * otherwise sliding it no further than needed.
 */
#include "placement/clamp.h"

#include <algorithm>
#include <cstdint>

namespace placement {

std::optional<Rect> clamp_rect(Rect window, Rect work) {
  const std::int32_t ww = work.width(), wh = work.height();
  const auto maxw = static_cast<std::int32_t>(static_cast<float>(ww) * max_share);
  const auto maxh = static_cast<std::int32_t>(static_cast<float>(wh) * max_share);
  const std::int32_t w = window.width(), h = window.height();
  const std::int32_t nw = std::min(w, maxw), nh = std::min(h, maxh);
  std::int32_t x, y;
  if (w > maxw || h > maxh) {
    x = work.left + (ww - nw) / 2;
    y = work.top + (wh - nh) / 2;
  } else {
    // In a work area from 0 to 1000, a window 300 wide at 900 moves to 700. The inner max keeps
    // the upper bound from dropping below the lower one, which std::clamp requires.
    x = std::clamp(window.left, work.left, std::max(work.left, work.right - nw));
    y = std::clamp(window.top, work.top, std::max(work.top, work.bottom - nh));
  }
  if (x == window.left && y == window.top && nw == w && nh == h) return std::nullopt;
  return Rect{x, y, x + nw, y + nh};
}

}  // namespace placement
