#pragma once
// Where the cache lives and which local file holds the copy of a media
// address. Pure: nothing here touches the disk.
//
// Cache folder: local application data (LOCALAPPDATA; on Linux without it the
// XDG cache folder), then "Quillmoor", "Tarnwick", "cache" and the service
// host. Media files lie under its "media" folder in folders that follow the
// address's path; only addresses on the service host are cached, and a path
// part that is ".." or holds a backslash or a colon is refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace media {

std::optional<std::filesystem::path> cache_dir();
std::optional<std::filesystem::path> dir();

// The local file of a media address, or nothing when it is foreign or unsafe.
std::optional<std::filesystem::path> path_for_url(std::string_view url);
// One path part with its %XX escapes decoded; invalid UTF-8 becomes U+FFFD.
std::string percent_decode(std::string_view part);
// The non-empty parts of a URL path, each decoded.
std::vector<std::string> decoded_segments(std::string_view path);

// Mirror mode (screenshot runs): addresses of any host map onto the mirror
// root and nothing is downloaded or pruned. Set once at start, before any
// window opens. The root is TARNWICK_MEDIA; without it "W:\" on Windows and,
// elsewhere, the demo fixtures the program is built with.
void set_mirror_mode(bool on);
bool mirror_mode();
std::filesystem::path mirror_root();
// The "assets/fixtures" folder (the one holding "media") of the first of the
// executable's folders and their parents that has one.
std::optional<std::filesystem::path> fixtures_near(const std::filesystem::path& executable);

}  // namespace media
