/*
 * Turns free text into a three-number version: parse cuts at the dots and read_piece reads what
 * lies between.
 */
#include "catalog/version.h"

#include <charconv>

#include "catalog/unicode.h"

namespace catalog {

namespace {

std::uint32_t read_piece(std::string_view piece) {
  piece = trim_white_space(piece);
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return 0;
  for (char c : piece) {
    if (c < '0' || c > '9') return 0;
  }
  std::uint32_t value = 0;
  // A number above 4294967295 fails here, so its piece gives 0.
  auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  if (error != std::errc() || end != piece.data() + piece.size()) return 0;
  return value;
}

}  // namespace

Version Version::parse(std::string_view text) {
  std::uint32_t parts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const std::size_t dot = text.find('.');
    parts[i] = read_piece(text.substr(0, dot));
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return {parts[0], parts[1], parts[2]};
}

std::string Version::to_string() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

}  // namespace catalog
