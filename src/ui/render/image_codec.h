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

// A picture of one 16-bit grey channel (elevation grids), rows from the top.
struct Gray16 {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint16_t> samples;
};

// The first frame of `bytes`, its format recognised from the content, brought
// to one 16-bit grey channel (other pictures through the decoder's standard
// conversion); nothing when the bytes are not a picture. Safe on any thread.
std::optional<Gray16> decode_gray16(std::span<const std::uint8_t> bytes);

// `picture` encoded as `format` ("png", "jpg", "webp"); nothing when the
// format cannot be written or the picture is empty.
std::optional<std::vector<std::uint8_t>> encode_image(const ImageHandle::Rgba& picture, std::string_view format);

}  // namespace ui
