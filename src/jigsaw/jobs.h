#pragma once
// The page's background work, each run on a thread of its own and answered
// with one message: piece rendering of an opened box, merged-group bitmaps,
// the thumbnails of the box list, the progress previews, the full picture.
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "jigsaw/state.h"

namespace jigsaw::jobs {

// Decodes the box picture (75 % of the board's size below 500 cells), its
// peek copy and one bitmap per cell, row-major.
std::optional<RenderedPieces> render_pieces(std::size_t box, std::shared_ptr<const cut::Cut> cut);

// The thumbnail of every box, and the dimmed, blurred copy a locked tile
// shows (320 x 180).
msg::ThumbsReady thumbnails(std::size_t count);
ui::ImageHandle::Rgba locked_copy(const ui::ImageHandle::Rgba& thumb);

// The window backdrop made of a box picture: the picture at 960 x 540 (any
// size stretched), blurred (sigma 2.5), keeping 80 % of its saturation and
// mixed 70 % (dark) or 76 % (light) toward the page colour of the theme.
std::optional<ui::ImageHandle::Rgba> backdrop_picture(std::span<const std::uint8_t> bytes, bool dark);
// The tint alone, on straight RGBA pixels.
void tint_backdrop(std::span<std::uint8_t> rgba, bool dark);

struct PreviewRequest {
  std::size_t box = 0;
  std::size_t cols = 0, rows = 0;
  std::uint64_t seed = 0;
  std::vector<Group> groups;
};
msg::PreviewsReady previews(std::vector<PreviewRequest> requests);

}  // namespace jigsaw::jobs
