#pragma once
// A PNG file of one 16-bit grey channel holding only the header, data and
// end chunks.
#include <cstdint>
#include <vector>

namespace author {

std::vector<std::uint8_t> encode_gray16_png(std::uint32_t width, std::uint32_t height,
                                            const std::vector<std::uint16_t>& samples);

}  // namespace author
