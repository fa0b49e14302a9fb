#pragma once
// Unicode lower-casing with the system's own tables.
#include <string>
#include <string_view>

namespace platform {

// The UTF-8 text lower-cased with the full Unicode mapping; the text must be
// valid UTF-8 (invalid bytes pass through unchanged).
std::string to_lower(std::string_view utf8);

}  // namespace platform
