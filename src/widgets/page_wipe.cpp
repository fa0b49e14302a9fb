/*
 * Computes where the slanted front stands at a given moment and draws both halves of the effect
 * from it. The picture and the bars call the same wipe_front and use the same slant of 0.6 times
 * the height, which keeps them aligned as long as both canvases have the same size and are given
 * the same time.
 */
#include "widgets/page_wipe.h"

#include <algorithm>
#include <array>

namespace widgets {

namespace {

constexpr float strip = 16;
// The widths sum to 252 and the 12 gaps to 384, together 636, which is twice wipe_half_band;
// change them together.
constexpr std::array<float, 13> bar_widths = {4, 7, 11, 17, 25, 36, 52, 36, 25, 17, 11, 7, 4};
constexpr float bar_gap = 32;

float eased(float p) {
  if (p < 0.5f) return 4 * p * p * p;
  const float q = 2 - 2 * p;
  return 1 - q * q * q / 2;
}

}  // namespace

float wipe_front(const PageTransition& transition, std::chrono::steady_clock::time_point now, float w, float h) {
  const auto elapsed = std::max(now - transition.start, std::chrono::steady_clock::duration::zero());
  const float seconds = std::chrono::duration<float>(elapsed).count();
  const float e = eased(std::min(seconds / wipe_seconds, 1.f));
  const float k = 0.6f * h;
  // Both ends put the whole comb outside the canvas. For 1000 × 500, k is 300 and the front runs
  // from 1318 to -618, where even the bars' bottom edges, shifted right by k, have passed x = 0.
  float from = w + wipe_half_band, to = -wipe_half_band - k;
  if (transition.reverse) std::swap(from, to);
  return from + e * (to - from);
}

ui::canvas::Path wipe_bar_path(float x, float width, float slant, float height) {
  return ui::canvas::Path()
      .move_to({x, 0})
      .line_to({x + width, 0})
      .line_to({x + width + slant, height})
      .line_to({x + slant, height})
      .close();
}

void draw_page_wipe(ui::canvas::Frame& frame, const PageTransition& transition,
                    std::chrono::steady_clock::time_point now) {
  // The clamp below needs an upper bound that is not under 0.
  const float w = std::max(frame.width(), 0.f), h = frame.height();
  const float front = wipe_front(transition, now, w, h);
  const float k = 0.6f * h;
  ui::canvas::Image image;
  image.handle = transition.picture;
  for (float y = 0; y < h;) {
    const float s = std::min(h - y, strip);
    // The slanted edge is approximated by 16-high steps, each cut at the front's x halfway down
    // the strip; the last strip takes the remaining height.
    const float f = std::clamp((y + s / 2) * k / h + front, 0.f, w);
    const ui::Rect kept = transition.reverse ? ui::Rect{f, y, w - f, s} : ui::Rect{0, y, f, s};
    if (kept.width > 0)
      frame.with_clip(kept, [&](ui::canvas::Frame& f2) { f2.draw_image(transition.picture_rect, image); });
    y += s;
  }
}

void draw_wipe_bars(ui::canvas::Frame& frame, const PageTransition& transition,
                    std::chrono::steady_clock::time_point now) {
  const float h = frame.height();
  const float k = 0.6f * h;
  float x = wipe_front(transition, now, std::max(frame.width(), 0.f), h) - wipe_half_band;
  for (float b : bar_widths) {
    frame.fill(wipe_bar_path(x, b, k, h), transition.colour);
    x += b + bar_gap;
  }
}

}  // namespace widgets
