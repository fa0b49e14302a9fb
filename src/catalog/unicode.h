#pragma once
// The few Unicode operations the catalog needs on UTF-8 text.
#include <string>
#include <string_view>

namespace catalog {

// Unicode White_Space characters removed from both ends.
std::string_view trim_white_space(std::string_view text);

// Full Unicode case mapping (a character may become several).
std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

}  // namespace catalog
