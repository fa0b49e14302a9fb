#pragma once
// Whole-file reads and writes for the cache.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace api {

std::optional<std::string> read_file(const std::filesystem::path& path);
// Creates the parent folders (a failure there is ignored), writes the bytes to
// the path with ".tmp" added to its name and renames that over the path; true
// when both the write and the rename succeeded.
bool write_state_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace api
