#pragma once
// Small text rules the service client and its screens share.
#include <cstddef>
#include <string>
#include <string_view>

namespace api {

// The text without leading and trailing Unicode white space.
std::string_view trim(std::string_view text);
// True when nothing but Unicode white space is left.
inline bool blank(std::string_view text) { return trim(text).empty(); }
// Unicode code points of valid UTF-8 text (each lead byte counts one).
std::size_t code_points(std::string_view text);

}  // namespace api
