#include "main/media_tasks.h"

#include <system_error>

#include "media/fetch.h"

namespace tasks {

std::uint64_t fetch_media_list_worker(std::vector<std::string> urls) { return media::fetch_all(std::move(urls)); }

SavedPicture save_picture_worker(const std::string& url, const std::filesystem::path& to) {
  auto cached = media::fetch(url);
  if (!cached) return {SavedPicture::Kind::Failed, "The picture couldn't be downloaded."};
  std::error_code ec;
  std::filesystem::copy_file(*cached, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return {SavedPicture::Kind::Failed, ec.message()};
  return {SavedPicture::Kind::Saved, to.string()};
}

}  // namespace tasks
