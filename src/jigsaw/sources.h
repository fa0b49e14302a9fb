#pragma once
// The bytes of a box's picture and thumbnail: the media cache's copy (fetched
// when missing and the service is reachable), else, for the boxes the program
// ships with, the pictures compiled into it. Blocking: worker threads only.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/core/image.h"

namespace jigsaw {

std::optional<std::vector<std::uint8_t>> picture_bytes(std::size_t index);
std::optional<std::vector<std::uint8_t>> thumb_bytes(std::size_t index);
// As thumb_bytes, but only the copy already cached: never downloads.
std::optional<std::vector<std::uint8_t>> cached_thumb_bytes(std::size_t index);

// The thumbnail as a handle the renderer decodes itself, so no pixels are
// kept here: the cached file by its path, else the compiled-in copy; with
// the bytes, for the pictures made from it.
struct Thumb {
  ui::ImageHandle handle;
  std::vector<std::uint8_t> bytes;
};
std::optional<Thumb> thumb_of(std::size_t index);

// The compiled-in pictures of the built-in boxes, by slug; empty when none.
std::span<const std::uint8_t> builtin_picture(std::string_view slug);
std::span<const std::uint8_t> builtin_thumb(std::string_view slug);

}  // namespace jigsaw
