#pragma once
// Whole-file reads and writes for the cache.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace api {

std::optional<std::string> read_file(const std::filesystem::path& path);
// The cache's files are written as durably as the state files: see
// platform::write_file_durably.
bool write_state_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace api
