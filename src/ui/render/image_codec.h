#pragma once
// Decoding and encoding of picture files as straight-alpha RGBA bytes, for code
// above the toolkit that works on pixels (blurs, thumbnails, rendered pictures).
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/core/image.h"

namespace ui {

// Whether `format` (a file name's extension without the dot, any case, such as
// "png", "jpg", "webp" or "gif") names a picture format the decoder reads.
bool knows_image_format(std::string_view format);

// The first frame of `bytes` decoded as `format`; nothing when the format is
// unknown or the bytes are not a picture of that format. Safe on any thread.
std::optional<ImageHandle::Rgba> decode_image(std::span<const std::uint8_t> bytes, std::string_view format);

// `picture` encoded as `format` ("png", "jpg", "webp"); nothing when the
// format cannot be written or the picture is empty.
std::optional<std::vector<std::uint8_t>> encode_image(const ImageHandle::Rgba& picture, std::string_view format);

}  // namespace ui
