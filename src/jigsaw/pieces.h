#pragma once
// Everything the board draws, made from a box picture: the picture decoded at
// board resolution, a pale half-size copy for peeking, one bitmap per piece
// (or merged group) with a bevelled rim and a soft shadow, the thumbnail of a
// game in progress, and the drawing of a piece on the table.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "jigsaw/cut.h"
#include "jigsaw/records.h"
#include "jigsaw/saves.h"
#include "ui/canvas/frame.h"
#include "ui/canvas/path.h"
#include "ui/core/image.h"

namespace jigsaw::pieces {

// The piece image's place when the bitmap's rect is drawn at `at`.
ui::Rect piece_place(const PieceBitmap& bitmap, const ui::Rect& at);

// Decodes picture bytes (any format the toolkit reads) and brings them to the
// board with `fit_to_board`.
std::optional<Picture> decode_picture(std::span<const std::uint8_t> bytes, float scale);
std::optional<Picture> decode_picture(const std::filesystem::path& path, float scale);
// How a resize weighs the source pixels: Catmull-Rom keeps a board picture
// sharp; the triangle (bilinear) is enough for the pictures blurred after it.
enum class Filter : std::uint8_t { CatmullRom, Triangle };

// Every box picture spans the board's 3840 x 2160 units whatever its pixel
// size: the picture is stretched to round(3840 scale) x round(2160 scale)
// pixels, so that `scale` is pixels per board unit and a piece takes the
// pixels under its cell. A picture already that size is kept as it is.
std::optional<Picture> fit_to_board(Picture picture, float scale, Filter filter = Filter::CatmullRom);
// Decodes without resizing; scale = width / board width.
std::optional<Picture> decode_unscaled(std::span<const std::uint8_t> bytes, float board_width = cut::board_width);

// The resize on its own (straight alpha).
std::vector<std::uint8_t> resize(std::span<const std::uint8_t> rgba, std::uint32_t w, std::uint32_t h, std::uint32_t nw,
                                 std::uint32_t nh, Filter filter);
inline std::vector<std::uint8_t> resize_cubic(std::span<const std::uint8_t> rgba, std::uint32_t w, std::uint32_t h,
                                              std::uint32_t nw, std::uint32_t nh) {
  return resize(rgba, w, h, nw, nh, Filter::CatmullRom);
}

// Half size, every second pixel, keeping 25 % of the saturation.
// A straight RGBA picture handed to the renderer premultiplied, so it is drawn
// from these pixels and not kept a second time.
ui::ImageHandle premultiplied_handle(const ui::ImageHandle::Rgba& picture);
ui::ImageHandle::Rgba peek_image(const Picture& picture);

// The outlines of `cells` in pixel space relative to the origin.
std::optional<ui::canvas::Path> outline_path(const cut::Cut& cut, std::span<const Cell> cells, float scale,
                                             float origin_x, float origin_y);
// Coverage 0 .. 1 per pixel of the path filled non-zero, antialiased.
std::optional<std::vector<float>> coverage_mask(const ui::canvas::Path& path, std::uint32_t width,
                                                std::uint32_t height);

// One piece or a merged group in one image.
std::optional<PieceBitmap> render_piece(const Picture& picture, const cut::Cut& cut, std::span<const Cell> cells);

// The groups painted at their positions over a transparent picture-sized
// image (pieces off the board are not drawn).
std::optional<ui::ImageHandle::Rgba> render_layout(const Picture& picture, const cut::Cut& cut,
                                                   const std::vector<Group>& groups);

struct Accumulators {
  std::vector<float> colour;  // 3 per pixel
  std::vector<float> alpha;
};
std::vector<std::uint8_t> layout_to_rgba(const Accumulators& acc);

// The table camera and canvas size a piece is drawn with.
struct View {
  float cx = 0, cy = 0, zoom = 1;
  float width = 0, height = 0;
};
struct PieceLook {
  bool placed = false;
  bool held = false;
  bool grown = false;  // drawn 3 % larger (a held group being dragged)
};
void draw_piece(ui::canvas::Frame& frame, const PieceBitmap& bitmap, const std::array<float, 2>& off,
                const PieceLook& look, const View& view, float base_shadow_opacity);

}  // namespace jigsaw::pieces
