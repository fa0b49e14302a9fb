/*
 * Extracts a program path from registry text by trimming Unicode white space, then cutting at a
 * quote or comma. The cuts can search plain bytes because neither character occurs inside a
 * multi-byte UTF-8 sequence.
 */
#include "setup/registry_path.h"

#include <cstdint>
#include <string>

namespace {

// Decodes one UTF-8 character at `i`; invalid bytes count as one character
// that is not white space.
std::uint32_t decode_at(std::string_view s, std::size_t i, std::size_t& len) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    len = 1;
    return c;
  }
  std::size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
  // A stray byte or a sequence cut off by the end advances by one, so the callers' loops keep
  // moving.
  if (n == 1 || i + n > s.size()) {
    len = 1;
    return 0xFFFD;
  }
  // The shift leaves the lead byte's payload bits: E3 80 80 gives 3, then 0xC0, then 0x3000, which
  // is a space.
  std::uint32_t cp = c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  len = n;
  return cp;
}

bool is_space(std::uint32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

std::string_view trim_unicode(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t len = 1;
    if (!is_space(decode_at(s, begin, len))) break;
    begin += len;
  }
  std::size_t end = begin, last_end = begin;
  while (end < s.size()) {
    std::size_t len = 1;
    bool space = is_space(decode_at(s, end, len));
    end += len;
    // Moves only past non-space characters, so trailing space is found without decoding backwards.
    if (!space) last_end = end;
  }
  return s.substr(begin, last_end - begin);
}

}  // namespace

namespace setup {
std::string registry_program_text(std::string_view command) {
  auto s = trim_unicode(command);
  if (!s.empty() && s.front() == '"') {
    auto rest = s.substr(1);
    // Without a closing quote the whole rest is kept.
    return std::string(rest.substr(0, rest.find('"')));
  }
  return std::string(s.substr(0, s.find(',')));
}
}  // namespace setup

std::filesystem::path registry_program_path(std::string_view command) {
  auto text = setup::registry_program_text(command);
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
