#pragma once
// UTF-8 encoding and validation shared by every module that reads outside text.
#include <string>
#include <string_view>

namespace text {

// Appends the code point `c` (at most U+10FFFF) encoded as UTF-8.
void append_utf8(std::string& out, char32_t c);

// Length of the well-formed sequence at `i` (1 to 4), or 0 with `bad` set to
// the length of the maximal ill-formed subpart to replace.
size_t sequence_at(std::string_view s, size_t i, size_t& bad);
// The code point of the well-formed sequence of `len` bytes at `i`.
char32_t decode_at(std::string_view s, size_t i, size_t len);

bool is_valid_utf8(std::string_view bytes);
// The bytes as UTF-8, each invalid sequence replaced by U+FFFD.
std::string decode_lossy(std::string_view bytes);
// Bytes of code page 437 (the old ZIP name encoding) as UTF-8.
std::string from_cp437(std::string_view bytes);

}  // namespace text
