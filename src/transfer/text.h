#pragma once
// UTF-8 helpers for names and texts that come from disk and archives.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "text/utf8.h"
#include "text/white_space.h"

namespace transfer::text {

using ::text::decode_lossy;
using ::text::from_cp437;
using ::text::is_valid_utf8;

// A path as UTF-8 text; what cannot be represented becomes U+FFFD.
std::string path_text(const std::filesystem::path& p);
// A UTF-8 text as a path.
std::filesystem::path to_path(std::string_view utf8);

using ::text::trim;
using ::text::trim_end;
using ::text::trim_start;

bool iequals_ascii(std::string_view a, std::string_view b);
// A hash under which texts that `iequals_ascii` holds equal are equal.
std::uint64_t iequals_ascii_hash(std::string_view s);
bool is_ascii(std::string_view s);
// A text as a double-quoted literal: backslash before quotes and
// backslashes, control characters escaped.
std::string quoted(std::string_view s);
// The system's description of an error, as it is shown to the user.
std::string error_text(const std::error_code& ec);

}  // namespace transfer::text
