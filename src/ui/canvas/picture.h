#pragma once
// Offscreen pictures drawn with the canvas API, usable on any thread: map
// renders, blurred backdrops, puzzle piece masks.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/canvas/frame.h"

namespace ui::canvas {

enum class Alpha : std::uint8_t { Premultiplied, Straight };

struct Picture {
  std::uint32_t width = 0, height = 0;
  Alpha alpha = Alpha::Premultiplied;
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows packed

  std::uint8_t* pixel(std::uint32_t x, std::uint32_t y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
  const std::uint8_t* pixel(std::uint32_t x, std::uint32_t y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
  // The same picture with the other alpha convention.
  Picture converted(Alpha to) const;
  // A handle for widgets and canvases (straight alpha); the pixels move in.
  ImageHandle into_handle() &&;
};

// Largest side and pixel count accepted (a bigger request fails).
inline constexpr std::uint32_t kMaxPictureSide = 16384;
inline constexpr std::uint64_t kMaxPicturePixels = 64ull << 20;

// A transparent W x H picture with `draw` painted into it (antialiased,
// source-over, 1 frame unit = 1 pixel). Nothing when a side is 0 or the
// picture would be too large.
std::optional<Picture> render_picture(std::uint32_t width, std::uint32_t height,
                                      const std::function<void(Frame&)>& draw, Alpha alpha = Alpha::Premultiplied);
// Recorded geometry replayed into a picture of its size scaled by `scale`.
std::optional<Picture> render_picture(const Geometry& geometry, float scale = 1, Alpha alpha = Alpha::Premultiplied);

enum class Composite : std::uint8_t {
  SourceOver,      // paint `source` over the target
  DestinationIn,   // keep the target where `source` covers it (a mask)
  DestinationOut,  // cut the target where `source` covers it
};

struct CompositeOptions {
  float opacity = 1;
  FilterMethod filter = FilterMethod::Nearest;
  Composite mode = Composite::SourceOver;
  std::optional<Size> size;  // drawn size; the source's own size when absent
};

// Composites `source` onto `target` with its top-left at `at` (target pixels).
void composite(Picture& target, const Picture& source, Point at, const CompositeOptions& options = {});

}  // namespace ui::canvas
