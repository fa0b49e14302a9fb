#include "transfer/text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "text/utf8.h"

namespace transfer::text {

std::string path_text(const std::filesystem::path& p) {
#ifdef _WIN32
  const std::wstring& w = p.native();
  std::string out;
  for (size_t i = 0; i < w.size(); ++i) {
    char32_t c = w[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (w[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    ::text::append_utf8(out, c);
  }
  return out;
#else
  return ::text::decode_lossy(p.native());
#endif
}

std::filesystem::path to_path(std::string_view utf8) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;

std::uint64_t word_at(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// The last `n` (< 8) bytes of a text from `p` in one word, zeros above.
std::uint64_t tail_at(const char* p, size_t n) {
  std::uint64_t w = 0;
  for (size_t i = 0; i < n; ++i) w |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
  return w;
}

// The word's ASCII capitals turned into small letters, eight bytes at once:
// a byte is a capital when its high bit is clear and it lies in 'A'..'Z'.
std::uint64_t fold_word(std::uint64_t x) {
  const std::uint64_t low7 = x & (0x7F * kOnes);
  const std::uint64_t from_a = low7 + (0x80 - 'A') * kOnes;      // high bit set from 'A' up
  const std::uint64_t past_z = low7 + (0x80 - 'Z' - 1) * kOnes;  // high bit set past 'Z'
  const std::uint64_t capital = from_a & ~past_z & ~x & (0x80 * kOnes);
  return x | (capital >> 2);
}

// Calls `each` with words that together cover `s` once or, for the last
// word of a text of eight bytes or more, overlapping the word before: the
// same text always gives the same words.
template <typename F>
void for_each_word(std::string_view s, F&& each) {
  if (s.size() < 8) {
    if (!s.empty()) each(tail_at(s.data(), s.size()));
    return;
  }
  size_t i = 0;
  for (; i + 8 < s.size(); i += 8) each(word_at(s.data() + i));
  each(word_at(s.data() + s.size() - 8));
}

}  // namespace

bool iequals_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.size() < 8) return fold_word(tail_at(a.data(), a.size())) == fold_word(tail_at(b.data(), b.size()));
  for (size_t i = 0; i + 8 < a.size(); i += 8)
    if (fold_word(word_at(a.data() + i)) != fold_word(word_at(b.data() + i))) return false;
  return fold_word(word_at(a.data() + a.size() - 8)) == fold_word(word_at(b.data() + b.size() - 8));
}

std::uint64_t iequals_ascii_hash(std::string_view s) {
  std::uint64_t h = s.size() * 0x9E3779B97F4A7C15ull;
  for_each_word(s, [&h](std::uint64_t w) {
    h = (h ^ fold_word(w)) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  });
  // Every bit of the result depends on every byte: tables index by the low
  // bits, and names often differ only in their last bytes, which the
  // multiplications above carry only into the high bits.
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

bool is_ascii(std::string_view s) {
  std::uint64_t any = 0;
  for_each_word(s, [&any](std::uint64_t w) { any |= w; });
  return (any & (0x80 * kOnes)) == 0;
}

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

std::string error_text(const std::error_code& ec) {
  return ec.message() + " (os error " + std::to_string(ec.value()) + ")";
}

}  // namespace transfer::text
