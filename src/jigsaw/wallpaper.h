#pragma once
// A box picture as the desktop wallpaper: copied byte for byte into the
// program's "wallpapers" folder under the box's slug, then handed to the
// desktop. Blocking: a worker thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace jigsaw {

// Nothing on success, else the sentence for the user.
std::optional<std::string> set_wallpaper(std::size_t index);

// Writes `bytes` as "{slug}.jpg" (the slug reduced to a plain file name)
// into `folder`, creating it; the file, or the error's text.
struct WrittenFile {
  std::optional<std::filesystem::path> path;
  std::string error;
};
WrittenFile store_wallpaper(const std::filesystem::path& folder, const std::string& slug,
                            const std::vector<std::uint8_t>& bytes);

}  // namespace jigsaw
