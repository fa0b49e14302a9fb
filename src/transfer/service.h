#pragma once
// The download-link request and the token it is sent with.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "api/records.h"
#include "transfer/job.h"

namespace transfer {

using Link = api::Link;

// The Link record of a JSON text; nothing when a key is missing or of the
// wrong type (a negative or fractional size included).
std::optional<Link> read_link(std::string_view json);

// The token for downloads: TARNWICK_TOKEN when set, else the stored sign-in.
std::optional<std::string> download_token();

// Asks the service for the download link of the request's build.
std::variant<Link, Outcome> request_link(const Request& request, const std::string& token);

namespace service {
// Appends each character of `s` to `out`: ASCII letters, digits, ".", "_"
// and "-" as they are, any other character (non-ASCII ones whole) as "_".
void sanitize_file_name_chars(std::string_view s, std::string& out);
}  // namespace service

}  // namespace transfer
