#pragma once
// File operations that must survive a crash or a power cut half-way.
// Linux: write + fsync, rename, fsync of the folder; links are symbolic links.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Creates or truncates `path`, writes `bytes` and flushes them to the disk
// before returning; the system's error text on failure.
std::optional<std::string> write_file_synced(const std::filesystem::path& path, std::string_view bytes);
// Renames `from` to `to`, replacing `to`, and makes the rename itself durable;
// the system's error text on failure.
std::optional<std::string> replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes `bytes` through "<name>.tmp" and a rename, creating missing parent
// folders first (a failure there is ignored). A failed write removes the
// temporary file; after a failed rename it stays with the bytes. True when
// the file now holds exactly `bytes`.
bool write_file_durably(const std::filesystem::path& path, std::string_view bytes);

// Whether `path` itself is a link (on Windows a symbolic link or a junction),
// judged without following it; false when nothing can be examined there.
bool is_link(const std::filesystem::path& path);
// The target a link stores, as stored (possibly relative); nothing when
// `path` is no link or its target cannot be read.
std::optional<std::filesystem::path> link_target(const std::filesystem::path& path);

}  // namespace platform
