/*
 * Fetches a box's picture, saves it under the roaming profile and hands the saved file to the
 * desktop. The first step that fails ends the run with its text, so the desktop is asked to change
 * only after the picture has been written.
 */
#include "jigsaw/wallpaper.h"

#include <string_view>
#include <system_error>

#include "api/cache.h"
#include "jigsaw/list/list.h"
#include "jigsaw/sources.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/wallpaper.h"

namespace jigsaw {

WrittenFile store_wallpaper(const std::filesystem::path& folder, const std::string& slug,
                            const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return {std::nullopt, ec.message()};
  const std::filesystem::path file = folder / (api::sanitize_file_name(slug) + ".jpg");
  // A view over the same bytes, not a copy.
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (auto error = platform::write_file_synced(file, data)) return {std::nullopt, *error};
  return {file, {}};
}

std::optional<std::string> set_wallpaper(std::size_t index) {
  const auto boxes = list::boxes();
  // Checked before the fetch because the slug is taken from `boxes[index]` later; with 10 boxes,
  // index 10 already ends here.
  if (index >= boxes.size()) return "The picture couldn't be downloaded.";
  auto bytes = picture_bytes(index);
  if (!bytes) return "The picture couldn't be downloaded.";
  auto roaming = platform::roaming_app_data();
  if (!roaming) return "No profile folder.";
  const auto written = store_wallpaper(*roaming / "Quillmoor" / "Tarnwick" / "wallpapers", boxes[index].slug, *bytes);
  if (!written.path) return written.error;
  return platform::set_desktop_wallpaper(std::filesystem::absolute(*written.path));
}

}  // namespace jigsaw
