/*
 * Trims Unicode white space from the ends of UTF-8 text. The results are views into the caller's
 * bytes, so they last no longer than that text. The strict forms step with sequence_at and
 * decode_at, the lenient ones with the local decode, which tests only bit patterns; both ask
 * is_white_space.
 */
#include "text/white_space.h"

#include "text/utf8.h"

namespace text {

namespace {

// Decodes one character starting at `i`; invalid bytes read as themselves
// (they are never white space).
char32_t decode(std::string_view s, std::size_t i, std::size_t& length) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The bounds test makes a sequence cut off by the end of the text fall through to the one-byte
  // case.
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
  // Length 1 keeps the callers' loops moving, and U+FFFD is not white space.
  length = 1;
  return 0xfffd;
}

}  // namespace

// Takes code points, not bytes: 0x85 and 0xA0 also occur as continuation bytes, so text must be
// decoded first.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_start(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    size_t bad;
    size_t len = sequence_at(s, i, bad);
    if (len == 0 || !is_white_space(decode_at(s, i, len))) break;
    i += len;
  }
  return s.substr(i);
}

std::string_view trim_end(std::string_view s) {
  size_t end = s.size();
  while (end > 0) {
    // Step back to the start of the last code point.
    size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    size_t bad;
    size_t len = sequence_at(s, start, bad);
    // The sequence must fill the whole step back. For 20 80 the step reaches the space, but its
    // length is 1 and not 2, so trimming stops.
    if (len != end - start || !is_white_space(decode_at(s, start, len))) break;
    end = start;
  }
  return s.substr(0, end);
}

std::string_view trim_start_lenient(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t length = 1;
    if (!is_white_space(decode(text, start, length))) break;
    start += length;
  }
  return text.substr(start);
}

std::string_view trim_end_lenient(std::string_view text) {
  // Walk forward to find where the trailing run of white space begins.
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    const char32_t c = decode(text, i, length);
    i += length;
    // For "a b " `end` becomes 1, then 3, and the last space leaves it there; text of white space
    // alone leaves it 0.
    if (!is_white_space(c)) end = i;
  }
  return text.substr(0, end);
}

}  // namespace text
