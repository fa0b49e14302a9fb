#pragma once
// The page's background work, each run on a thread of its own and answered
// with one message: piece rendering of an opened box, merged-group bitmaps,
// the thumbnails of the box list, the progress previews, the full picture.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "jigsaw/state.h"

namespace jigsaw::jobs {

// Decodes the box picture (75 % of the board's size below 500 cells), its
// peek copy and one bitmap per cell, row-major.
std::optional<RenderedPieces> render_pieces(std::size_t box, std::shared_ptr<const cut::Cut> cut);

// The thumbnail of every box, and its card picture for the theme, in box
// order; a box whose thumbnail can't be had has neither.
msg::ThumbsReady thumbnails(std::size_t count, bool dark);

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
// The picture of each request's play drawn over its cached thumbnail, one
// entry per request in their order; none for a box whose thumbnail isn't
// cached or doesn't decode.
msg::PreviewsReady previews(std::vector<PreviewRequest> requests);

}  // namespace jigsaw::jobs

namespace jigsaw {

// The window backdrop of the box with `slug` for the theme, as
// jobs::backdrop_picture makes it from the box picture (fetched when
// missing), answered with the slug; nothing when no box has that slug or the
// picture can't be had.
std::optional<std::pair<std::string, ui::ImageHandle>> load_picture(const std::string& slug, bool dark);

// The picture a locked box's tile shows: the thumbnail at 320 x 180, blurred
// (sigma 7), at 45 % of its saturation and darkened toward the theme's page
// colour; nothing when the bytes don't decode.
std::optional<ui::ImageHandle> card_picture(std::span<const std::uint8_t> thumbnail, bool dark);
// The card picture's tint alone, on straight RGBA pixels.
void tint_card(std::span<std::uint8_t> rgba, bool dark);

}  // namespace jigsaw
