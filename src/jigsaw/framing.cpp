/*
 * Sizes the gallery picture and computes crops by limiting and truncating a window in board units
 * before to_pixels scales it to the picture.
 */
#include "jigsaw/framing.h"

#include <algorithm>
#include <cmath>

#include "jigsaw/cut.h"

namespace jigsaw {

namespace {

constexpr float W = cut::board_width;
constexpr float H = cut::board_height;

ui::Rect to_pixels(ui::Rect board, ui::Size pixels) {
  const float kx = pixels.width / W, ky = pixels.height / H;
  return {board.x * kx, board.y * ky, board.width * kx, board.height * ky};
}

}  // namespace

ui::Size gallery_picture_size(ui::Size page) {
  const float aw = std::max(page.width - 168, 0.0f), ah = std::max(page.height - 28 - 88 - 48, 0.0f);
  // Testing ah first avoids a division by zero. A 1968 x 1064 page leaves 1800 x 900, which is too
  // wide, so the picture becomes 1600 x 900.
  if (ah > 0 && aw / ah > 16.0f / 9.0f) return {ah * 16 / 9, ah};
  return {aw, aw * 9 / 16};
}

ui::Rect gallery_crop(float zoom, std::array<float, 2> centre, ui::Size pixels) {
  const float z = std::max(zoom, 1.0f);
  const float w = W / z, h = H / z;
  // Keeps the window on the board: at zoom 2 and centre 0.9, 3456 - 960 = 2496 is capped at 3840 -
  // 1920 = 1920.
  const float left = std::min(W - w, std::max(0.0f, centre[0] * W - w / 2));
  const float top = std::min(H - h, std::max(0.0f, centre[1] * H - h / 2));
  return to_pixels({std::trunc(left), std::trunc(top), std::trunc(w), std::trunc(h)}, pixels);
}

ui::Rect preview_crop(float zoom, std::array<float, 2> focus, ui::Size pixels) {
  const float z = std::max(zoom, 1.0f);
  const auto whole = [](float v) { return v > 0 ? std::trunc(v) : 0.0f; };
  return to_pixels({whole((W - W / z) * focus[0]), whole((H - H / z) * focus[1]), whole(W / z), whole(H / z)}, pixels);
}

}  // namespace jigsaw
