#pragma once
// What the transfer needs of the service client: the token, the cache
// folder, file-name sanitising, and the download-link request.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "transfer/job.h"

namespace transfer {

struct Link {
  std::string version;
  std::string filename;
  std::uint64_t size = 0;
  std::string url;
};

// The Link record of a JSON text; nothing when a key is missing or of the
// wrong type (a negative or fractional size included).
std::optional<Link> read_link(std::string_view json);

// The token for downloads: TARNWICK_TOKEN when set, else the stored sign-in.
std::optional<std::string> download_token();

// Asks the service for the download link of the request's build.
std::variant<Link, Outcome> request_link(const Request& request, const std::string& token);

namespace service {
std::string base_url();
std::optional<std::filesystem::path> cache_dir();
std::string sanitize_file_name(std::string_view s);
void sanitize_file_name_chars(std::string_view s, std::string& out);
}  // namespace service

}  // namespace transfer
