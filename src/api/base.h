#pragma once
// Where the service lives: the base address, its host, and the product's
// User-Agent. Read from the environment on every call.
#include <optional>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace api {

inline constexpr const char* user_agent = "Tarnwick/" TARNWICK_VERSION;

// TARNWICK_API with a "/" appended unless it ends in one; the built-in
// address when the variable is unset or not valid UTF-8.
std::string base_url();
// The built-in address, ending in "api/v1/".
std::string builtin_base_url();
// The text after the base address's first "//" up to the next "/" (port
// included); none when the address has no "//".
std::optional<std::string> service_host();
std::optional<std::string> host_of(const std::string& base);
// The host name of the built-in address, named in the error sentences.
std::string site_host();

inline bool valid_utf8(std::string_view text) { return text::is_valid_utf8(text); }

}  // namespace api
