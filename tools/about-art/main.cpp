// Draws the About page's logo, a fan of nine upright quills, into a 500 x 499
// RGBA PNG whose alpha is all the text art uses:
//   about-art <file.png>   (the committed copy is assets/about/quills.png)
// The seventh quill is laid along the ray's slant, and its cells are kept to
// the stretch of the ray's sweep that the hit window is made from; the tool
// prints what the art derives from the picture so a change can be checked.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

#include "about/grid.h"
#include "ui/canvas/picture.h"
#include "ui/render/image_codec.h"

namespace {

using namespace ui;
constexpr float pi = std::numbers::pi_v<float>;
constexpr std::uint32_t width = 500, height = 499;
constexpr Point pivot{364, 492};

struct Quill {
  float degrees;  // from upright, negative leans left
  float length;
  float half_width;
};
constexpr Quill quills[] = {{-78, 300, 14}, {-67, 330, 15},    {-56, 360, 15},  {-45, 390, 16}, {-34, 415, 16},
                            {-24, 440, 16}, {-12.6f, 458, 22}, {4.5f, 440, 17}, {16, 405, 16}};

Point along(const Quill& q, float distance, float side) {
  const float a = q.degrees * pi / 180;
  const Vector axis{std::sin(a), -std::cos(a)}, normal{std::cos(a), std::sin(a)};
  return {pivot.x + axis.x * distance + normal.x * side, pivot.y + axis.y * distance + normal.y * side};
}

// The vane: narrow at its foot, widest a third of the way up, a point at the tip.
float vane_width(const Quill& q, float s) {
  const float peak = std::pow(0.35f, 0.35f) * std::pow(0.65f, 0.6f);
  return q.half_width * std::pow(s, 0.35f) * std::pow(1 - s, 0.6f) / peak;
}

void draw_quill(canvas::Frame& frame, const Quill& q) {
  const float foot = q.length * 0.2f;
  canvas::Path vane;
  constexpr int steps = 48;
  for (int i = 0; i <= steps; ++i) {
    const float s = static_cast<float>(i) / steps;
    const Point p = along(q, foot + s * (q.length - foot), -vane_width(q, s));
    i == 0 ? vane.move_to(p) : vane.line_to(p);
  }
  for (int i = steps; i >= 0; --i) {
    const float s = static_cast<float>(i) / steps;
    vane.line_to(along(q, foot + s * (q.length - foot), vane_width(q, s)));
  }
  vane.close();
  frame.fill(vane, canvas::Fill{Color::rgba(0.1f, 0.1f, 0.1f, 1)});
  canvas::Path shaft;
  shaft.move_to(along(q, 0, 0));
  shaft.line_to(along(q, foot + 12, 0));
  frame.stroke(shaft, canvas::Stroke().with_color(Color::rgba(0.1f, 0.1f, 0.1f, 1)).with_width(4));
}

// Clears the cells of the seventh quill's band that lie outside the sweep
// between its two anchor cells, so the hit window stays where it was designed.
void keep_quill_in_window(ImageHandle::Rgba& picture, const about::Grid& grid) {
  const float cw = width * 0.015625f, ch = (12 * cw) / 6.05f;
  const float lo = about::ray_coordinate(grid, 40, 22), hi = about::ray_coordinate(grid, 38, 8);
  for (std::uint32_t r = 3; r <= 22; ++r)
    for (std::uint32_t c = about::band(r); c <= 44; ++c) {
      const float u = about::ray_coordinate(grid, c, r);
      if (u >= lo && u <= hi) continue;
      const auto y0 = static_cast<std::uint32_t>(std::trunc(r * ch)),
                 y1 = static_cast<std::uint32_t>(std::trunc((r + 1) * ch));
      const auto x0 = static_cast<std::uint32_t>(std::trunc(c * cw)),
                 x1 = static_cast<std::uint32_t>(std::trunc((c + 1) * cw));
      for (std::uint32_t y = y0; y < std::min(y1, height); ++y)
        for (std::uint32_t x = x0; x < std::min(x1, width); ++x) picture.pixels[(y * width + x) * 4 + 3] = 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: about-art <file.png>\n");
    return 2;
  }
  auto picture = canvas::render_picture(
      width, height,
      [](canvas::Frame& frame) {
        for (const Quill& q : quills) draw_quill(frame, q);
      },
      canvas::Alpha::Straight);
  if (!picture) {
    std::fprintf(stderr, "The picture could not be drawn.\n");
    return 1;
  }
  const ImageHandle handle = std::move(*picture).into_handle();
  ImageHandle::Rgba rgba = std::get<ImageHandle::Rgba>(*handle.source());
  keep_quill_in_window(rgba, about::grid_from_rgba(rgba.pixels, width, height));
  const about::Grid grid = about::grid_from_rgba(rgba.pixels, width, height);

  std::uint32_t cells = 0;
  float lo = 9, hi = -9;
  for (std::uint32_t r = 3; r <= 22; ++r)
    for (std::uint32_t c = about::band(r); c <= 44; ++c)
      if (about::is_quill_cell(grid, c, r)) {
        ++cells;
        lo = std::min(lo, about::ray_coordinate(grid, c, r));
        hi = std::max(hi, about::ray_coordinate(grid, c, r));
      }
  const about::Centre centre = about::quill_centre(grid);
  std::printf("rows %u, quill cells %u, window %.4f..%.4f, centre (%.2f, %.2f)\n", grid.rows, cells, lo - 0.06f,
              hi + 0.06f, centre.row, centre.column);
  for (std::uint32_t r = 0; r < grid.rows; ++r) {
    for (std::uint32_t c = 0; c < about::columns; ++c) std::putchar(" .:-=+*#%@"[grid.level(c, r)]);
    std::putchar('\n');
  }
  auto png = encode_image(rgba, "png");
  if (!png) return 1;
  std::ofstream(argv[1], std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
  return 0;
}
