#pragma once
// UTF-8 helpers for names and texts that come from disk and archives.
#include <filesystem>
#include <string>
#include <string_view>

namespace transfer::text {

bool is_valid_utf8(std::string_view bytes);
// The bytes as UTF-8, each invalid sequence replaced by U+FFFD.
std::string decode_lossy(std::string_view bytes);
// Bytes of code page 437 (the old ZIP name encoding) as UTF-8.
std::string from_cp437(std::string_view bytes);
// A path as UTF-8 text; what cannot be represented becomes U+FFFD.
std::string path_text(const std::filesystem::path& p);
// A UTF-8 text as a path.
std::filesystem::path to_path(std::string_view utf8);

// Unicode White_Space trimming.
std::string_view trim_start(std::string_view s);
std::string_view trim_end(std::string_view s);
inline std::string_view trim(std::string_view s) { return trim_end(trim_start(s)); }

bool iequals_ascii(std::string_view a, std::string_view b);
// A text as a double-quoted literal: backslash before quotes and
// backslashes, control characters escaped.
std::string quoted(std::string_view s);
// The system's description of an error, as it is shown to the user.
std::string error_text(const std::error_code& ec);

}  // namespace transfer::text
