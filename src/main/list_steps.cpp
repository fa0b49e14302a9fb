#include "main/list_steps.h"

namespace text {

namespace {
// Length of the UTF-8 sequence starting at s[0]; 1 for a byte that starts none.
std::size_t sequence_length(std::string_view s) {
  auto c = static_cast<unsigned char>(s[0]);
  std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
  if (n > s.size()) return 1;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return 1;
  return n;
}
}  // namespace

bool next_char_string(std::string_view& text, std::string& out) {
  if (text.empty()) return false;
  std::size_t n = sequence_length(text);
  out.assign(text.substr(0, n));
  text.remove_prefix(n);
  return true;
}

std::vector<std::string> char_strings(std::string_view text) {
  std::vector<std::string> out;
  std::string one;
  while (next_char_string(text, one)) out.push_back(one);
  return out;
}

}  // namespace text
