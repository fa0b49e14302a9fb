// Renders the radar backdrop of the screenshot seed at common window sizes in
// both themes into PNG files, as the window shows it over the page background.
//   radar-shots <folder> [seed]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "atc/render.h"
#include "palette/palette.h"
#include "ui/render/image_codec.h"

namespace {

// Renders one generated scene at three window sizes in two themes and saves three PNG files per
// combination: the picture flattened onto the theme's background, the raw picture with its alpha,
// and an enlarged detail around the scene's centre. The scene is generated once from the seed, so
// the pictures differ only in size, scale and palette. The detail is cut from a flattened copy, so
// it is opaque too.
struct Theme {
  const char* name;
  const Palette& palette;
};

// The picture laid over an opaque background colour.
std::vector<std::uint8_t> over(const ui::ImageHandle::Rgba& picture, ui::Color background) {
  std::vector<std::uint8_t> out(picture.pixels.size());
  const float bg[3] = {background.r * 255, background.g * 255, background.b * 255};
  for (std::size_t i = 0; i < out.size(); i += 4) {
    const float a = picture.pixels[i + 3] / 255.f;
    // Blends straight alpha; the added 0.5 turns the cast's truncation into rounding. A value of
    // 200 at alpha 128 over a background of 100 sums to 150.69 and is stored as 150.
    for (int c = 0; c < 3; ++c)
      out[i + c] = static_cast<std::uint8_t>(picture.pixels[i + c] * a + bg[c] * (1 - a) + 0.5f);
    out[i + 3] = 255;
  }
  return out;
}

// A part of the picture around `centre`, enlarged twice, for a close look.
ui::ImageHandle::Rgba detail(const ui::ImageHandle::Rgba& picture, ui::Point centre) {
  // A picture smaller than 480 x 300 shrinks the crop, so the unsigned subtractions below cannot
  // wrap.
  const std::uint32_t w = std::min(480u, picture.width), h = std::min(300u, picture.height);
  // The clamp slides the crop back inside the picture: a centre at x = 100 with w = 480 would
  // start at -140 and starts at 0 instead.
  const auto x0 = static_cast<std::uint32_t>(std::clamp(centre.x - w / 2.f, 0.f, float(picture.width - w)));
  const auto y0 = static_cast<std::uint32_t>(std::clamp(centre.y - h / 2.f, 0.f, float(picture.height - h)));
  ui::ImageHandle::Rgba out{w * 2, h * 2, std::vector<std::uint8_t>(std::size_t(w) * h * 16)};
  // Halving x and y repeats each source pixel as a 2 x 2 block, without blending neighbours.
  for (std::uint32_t y = 0; y < h * 2; ++y)
    for (std::uint32_t x = 0; x < w * 2; ++x)
      std::memcpy(&out.pixels[(std::size_t(y) * w * 2 + x) * 4],
                  &picture.pixels[(std::size_t(y0 + y / 2) * picture.width + x0 + x / 2) * 4], 4);
  return out;
}

bool write(const std::filesystem::path& path, const ui::ImageHandle::Rgba& picture) {
  auto png = ui::encode_image(picture, "png");
  if (!png) return false;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: radar-shots <folder> [seed]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const std::uint64_t seed = argc > 2 ? std::stoull(argv[2]) : 2026;
  const atc::Scene scene = atc::generate(seed);
  const Theme themes[] = {{"light", Palette::light()}, {"dark", Palette::dark_table()}};
  const struct { float w, h, scale; } sizes[] = {{1920, 1080, 1}, {1280, 720, 1}, {1280, 720, 2}};
  for (const auto& theme : themes) {
    for (const auto& size : sizes) {
      // The backdrop lies under the 38-pixel title strip.
      const float height = std::max(size.h - 38, 1.f);
      auto picture = atc::render(scene, size.w, height, size.scale, theme.palette);
      if (!picture) {
        std::fprintf(stderr, "no picture at %gx%g\n", size.w, height);
        return 1;
      }
      const auto& rgba = std::get<ui::ImageHandle::Rgba>(*picture->source());
      // The name carries the full window height, not the reduced one: 1280 x 720 at scale 2 in
      // dark gives radar-1280x720@2x-dark.
      const std::string stem = "radar-" + std::to_string(int(size.w)) + "x" + std::to_string(int(size.h)) +
                               (size.scale == 1 ? "" : "@" + std::to_string(int(size.scale)) + "x") + "-" + theme.name;
      write(folder / (stem + ".png"), {rgba.width, rgba.height, over(rgba, theme.palette[0])});
      write(folder / (stem + "-alpha.png"), rgba);
      // Must take the same size and scale as the render call above, or the detail would be cut
      // around the wrong spot.
      const atc::Transform tr = atc::cover_transform(size.w, height, size.scale);
      write(folder / (stem + "-detail.png"),
            detail({rgba.width, rgba.height, over(rgba, theme.palette[0])}, tr(scene.centre)));
      std::printf("%s\n", (folder / (stem + ".png")).c_str());
    }
  }
  return 0;
}
