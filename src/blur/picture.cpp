/*
 * Turns picture files and raw RGBA pixels into small blurred pictures for use behind other
 * content. All paths run through shrink_blur; load_blurred stops there and answers nothing at the
 * first step that fails, while the two snapshot builders go on to graded_snapshot, which grades
 * the colours and measures brightness. The sizes stored beside an image describe the source area,
 * not the shrunk pixels.
 */
#include "blur/picture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "blur/blur.h"
#include "ui/render/image_codec.h"

namespace blur {

namespace {

// An empty file gives an empty vector, not nullopt, so it still goes on to decode_image.
std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<char> buffer(8 * 1024);
  in.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

WindowSnapshot graded_snapshot(Rgba shrunk, ui::Size pixel_size, ui::Size logical_size) {
  grade(shrunk.pixels);
  WindowSnapshot snapshot;
  // Taken after grade, so the brightness matches the image shown, and before the pixels are moved
  // away below.
  snapshot.luma = std::make_shared<const std::vector<std::uint8_t>>(to_luma(shrunk.pixels));
  snapshot.columns = shrunk.width;
  snapshot.image = ui::ImageHandle::from_rgba(shrunk.width, shrunk.height, std::move(shrunk.pixels));
  snapshot.pixel_size = pixel_size;
  snapshot.logical_size = logical_size;
  return snapshot;
}

// A float to u32 as a saturating cast: negative and NaN give 0.
std::uint32_t to_u32_saturating(float v) {
  // The negated test also catches NaN, which fails every comparison.
  if (!(v > 0)) return 0;
  // 2^32 is the first float too large for the type, and casting it would be undefined behaviour.
  if (v >= 4294967296.f) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(v);
}

}  // namespace

std::optional<BlurredPicture> load_blurred(const std::filesystem::path& path, std::uint32_t factor, unsigned radius) {
  std::string extension = path.extension().string();
  // The extension includes its dot, so a shorter one is missing or a bare dot; ".png" becomes
  // "png" below. An unknown format is refused before the file is read.
  if (extension.size() < 2) return std::nullopt;
  extension.erase(0, 1);
  if (!ui::knows_image_format(extension)) return std::nullopt;
  auto bytes = read_file(path);
  if (!bytes) return std::nullopt;
  auto decoded = ui::decode_image(*bytes, extension);
  if (!decoded) return std::nullopt;
  Rgba shrunk = shrink_blur(decoded->pixels, decoded->width, decoded->height, 0, factor, radius);
  BlurredPicture picture;
  picture.image = ui::ImageHandle::from_rgba(shrunk.width, shrunk.height, std::move(shrunk.pixels));
  picture.source_size = {static_cast<float>(decoded->width), static_cast<float>(decoded->height)};
  return picture;
}

WindowSnapshot backdrop_from_pixels(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> pixels,
                                    float view_width, float view_height, bool dark) {
  const float f = dark ? 0.55f : 0.72f;
  // Rounded down to whole pixels, so the loop's i + 3 stays inside `pixels`; 10 bytes give 8.
  std::vector<std::uint8_t> dimmed(pixels.size() / 4 * 4);
  auto dim = [f](std::uint8_t c) -> std::uint8_t {
    // Fractions are cut off: a channel of 200 becomes 110 in dark and 144 in light.
    return static_cast<std::uint8_t>(std::clamp(static_cast<float>(c) * f, 0.f, 255.f));
  };
  for (std::size_t i = 0; i < dimmed.size(); i += 4) {
    dimmed[i] = dim(pixels[i]);
    dimmed[i + 1] = dim(pixels[i + 1]);
    dimmed[i + 2] = dim(pixels[i + 2]);
    dimmed[i + 3] = 255;
  }
  return graded_snapshot(shrink_blur(dimmed, width, height, 0, 4, 6),
                         {static_cast<float>(width), static_cast<float>(height)}, {view_width, view_height});
}

WindowSnapshot window_snapshot(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                               float scale) {
  // At scale 1.5 the strip is 57 rows, so a 1080-row screenshot keeps 1023 rows, 682 logical
  // units.
  const std::uint32_t top = to_u32_saturating(scale * title_strip_height);
  // The test keeps the unsigned subtraction from wrapping when the strip is taller than the
  // picture.
  const std::uint32_t rows = top > height ? 0 : height - top;
  const ui::Size pixel_size{static_cast<float>(width), static_cast<float>(rows)};
  const ui::Size logical_size{pixel_size.width / scale, pixel_size.height / scale};
  return graded_snapshot(shrink_blur(pixels, width, height, top, 4, 6), pixel_size, logical_size);
}

}  // namespace blur
