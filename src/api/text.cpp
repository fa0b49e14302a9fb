/*
 * Trims white space and counts characters directly on UTF-8 bytes, without decoding them. Both
 * ends of trim rely on space_at_start, the back by way of space_at_end, so one set of encodings
 * decides for both.
 */
#include "api/text.h"

namespace api {

namespace {
// Length of the Unicode white-space character that starts `v`, or 0.
std::size_t space_at_start(std::string_view v) {
  if (v.empty()) return 0;
  const auto c = static_cast<unsigned char>(v[0]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  if (v.starts_with("\xC2\x85") || v.starts_with("\xC2\xA0")) return 2;
  if (v.size() < 3) return 0;
  const auto c2 = static_cast<unsigned char>(v[2]);
  if (v.starts_with("\xE2\x80") && ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3;
  if (v.starts_with("\xE1\x9A\x80") || v.starts_with("\xE2\x81\x9F") || v.starts_with("\xE3\x80\x80")) return 3;
  return 0;
}

std::size_t space_at_end(std::string_view v) {
  // Tries the last one, two and three bytes. After "a", the bytes C2 A0 fail as A0 alone and match
  // at n = 2. The match must fill the whole tail, or " x" would count as ending in a space.
  for (std::size_t n = 1; n <= 3 && n <= v.size(); ++n)
    if (space_at_start(v.substr(v.size() - n)) == n) return n;
  return 0;
}
}  // namespace

std::string_view trim(std::string_view v) {
  while (std::size_t n = space_at_start(v)) v.remove_prefix(n);
  while (std::size_t n = space_at_end(v)) v.remove_suffix(n);
  // Still a view into the caller's text, which has to outlive it.
  return v;
}

std::size_t code_points(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace api
