#pragma once
// Blurred pictures as the screens keep them: picture files blurred for
// backdrops and cards, and the frosted window picture under modal cards.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "ui/core/geometry.h"
#include "ui/core/image.h"

namespace blur {

struct BlurredPicture {
  ui::ImageHandle image;  // the shrunk, blurred pixels; a new identity each time
  ui::Size source_size;   // the decoded source picture, before shrinking, in pixels
};

struct WindowSnapshot {
  ui::ImageHandle image;                                  // blurred and graded, columns by rows pixels
  std::shared_ptr<const std::vector<std::uint8_t>> luma;  // brightness of each pixel of `image`, row after row
  std::uint32_t columns = 0;                              // luma cells per row
  ui::Size pixel_size;                                    // the source area in physical pixels
  ui::Size logical_size;                                  // the same area in logical units
};

// Decodes the picture file (its format taken from the name's extension),
// shrinks it by `factor` and blurs it; nothing when the file cannot be read or
// decoded.
std::optional<BlurredPicture> load_blurred(const std::filesystem::path& path, std::uint32_t factor, unsigned radius);

// A frosted picture of a rendered picture (the tower menu's map): dimmed for
// the theme, shrunk by 4, blurred with radius 6 and graded.
WindowSnapshot backdrop_from_pixels(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> pixels,
                                    float view_width, float view_height, bool dark);

// Height of the window's title strip in logical units; the window snapshot
// leaves it out.
inline constexpr float title_strip_height = 38;

// The frosted picture of a screenshot of the window (physical pixels, `scale`
// physical pixels per logical one), without the title strip: shrunk by 4,
// blurred with radius 6 and graded.
WindowSnapshot window_snapshot(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height,
                               float scale);

}  // namespace blur
