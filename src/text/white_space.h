#pragma once
// Unicode White_Space trimming of UTF-8 text.
#include <string_view>

namespace text {

bool is_white_space(char32_t c);

// Strict forms: only well-formed sequences count, so trimming stops at the
// first invalid byte from either end.
std::string_view trim_start(std::string_view s);
std::string_view trim_end(std::string_view s);
inline std::string_view trim(std::string_view s) { return trim_end(trim_start(s)); }

// Lenient forms for text that is valid or nearly so: a lead byte with its
// continuation bytes reads as the character it spells (even when overlong),
// a stray byte as a non-space.
std::string_view trim_start_lenient(std::string_view s);
std::string_view trim_end_lenient(std::string_view s);
inline std::string_view trim_lenient(std::string_view s) { return trim_end_lenient(trim_start_lenient(s)); }

}  // namespace text
