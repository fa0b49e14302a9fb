#include "catalog/unicode.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdint>

namespace catalog {

namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

// Decodes one character starting at `i`; invalid bytes read as themselves
// (they are never white space).
char32_t decode(std::string_view s, std::size_t i, std::size_t& length) {
  const auto b = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xc0) == 0x80; };
  auto bits = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3f); };
  if (b < 0x80) {
    length = 1;
    return b;
  }
  if ((b & 0xe0) == 0xc0 && cont(1)) {
    length = 2;
    return (static_cast<char32_t>(b & 0x1f) << 6) | bits(1);
  }
  if ((b & 0xf0) == 0xe0 && cont(1) && cont(2)) {
    length = 3;
    return (static_cast<char32_t>(b & 0x0f) << 12) | (bits(1) << 6) | bits(2);
  }
  if ((b & 0xf8) == 0xf0 && cont(1) && cont(2) && cont(3)) {
    length = 4;
    return (static_cast<char32_t>(b & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
  }
  length = 1;
  return 0xfffd;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t length = 1;
    if (!is_white_space(decode(text, start, length))) break;
    start += length;
  }
  text.remove_prefix(start);
  // Walk forward to find where the trailing run of white space begins.
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    const char32_t c = decode(text, i, length);
    i += length;
    if (!is_white_space(c)) end = i;
  }
  return text.substr(0, end);
}

std::string to_upper(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

std::string to_lower(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

}  // namespace catalog
