/*
 * Does the blocking half of the media tasks: downloads, reads from the mirror and copies out of
 * the cache, meant for a worker thread. Failures come back as an absent value or a `Failed`
 * outcome with its reason.
 */
#include "main/media_tasks.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "api/client.h"
#include "media/fetch.h"
#include "media/paths.h"
#include "platform/paths.h"
#include "transfer/sims.h"

namespace tasks {

std::string video_preview_url(std::string_view video_id) {
  // Trailing slashes are cut from the host because the path joined below begins with one.
  std::string host = platform::env("TARNWICK_PREVIEW_HOST").value_or("https://img.youtube.com");
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + "/vi/" + std::string(video_id) + "/mqdefault.jpg";
}

std::optional<std::vector<std::uint8_t>> get_bytes_worker(const std::string& url) {
  if (media::mirror_mode()) {
    auto path = media::path_for_url(url);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  auto body = api::get_bytes(url);
  if (!body) return std::nullopt;
  return std::vector<std::uint8_t>(body->begin(), body->end());
}

std::uint64_t fetch_media_list_worker(std::vector<std::string> urls) { return media::fetch_all(std::move(urls)); }

SavedPicture save_picture_worker(const std::string& url, const std::filesystem::path& to) {
  auto cached = media::fetch(url);
  if (!cached) return {SavedPicture::Kind::Failed, "The picture couldn't be downloaded."};
  std::error_code ec;
  // The picture is copied, so the cache keeps its own file. With `ec` passed in, a full disk or a
  // denied folder becomes the message shown instead of an exception.
  std::filesystem::copy_file(*cached, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return {SavedPicture::Kind::Failed, ec.message()};
  return {SavedPicture::Kind::Saved, sims::display_text(to)};
}

}  // namespace tasks
