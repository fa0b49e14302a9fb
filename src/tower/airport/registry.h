#pragma once
// The twenty airport documents and elevation pictures built into the program.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tower::airport {

struct Files {
  std::string_view document;              // UTF-8 JSON
  std::span<const std::uint8_t> picture;  // 16-bit grey PNG
};

// The files of a registered code, compared byte for byte ("EGLL", never
// "egll"); nothing for any other text.
std::optional<Files> registered(std::string_view code);

}  // namespace tower::airport
