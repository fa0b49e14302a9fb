#pragma once
// Tasks that fill the media cache: a list of addresses fetched four files at
// a time, and a picture saved to a place the user picks.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/dialog_tasks.h"
#include "tasks/run_blocking.h"

namespace tasks {

// The worker: `media::fetch_all` of the list (nothing in mirror mode).
std::uint64_t fetch_media_list_worker(std::vector<std::string> urls);

// Downloads every missing media file of `urls` and answers `make(count)`
// with how many were downloaded (0 when the worker died).
template <class Make>
auto fetch_media_list_task(std::vector<std::string> urls, Make make) {
  return blocking_task([urls = std::move(urls)]() mutable { return fetch_media_list_worker(std::move(urls)); },
                       [make = std::move(make)](std::optional<std::uint64_t> n) { return make(n.value_or(0)); });
}

// The address of a video's preview picture on the video host (a setting:
// TARNWICK_PREVIEW_HOST, else the video service's own picture host).
std::string video_preview_url(std::string_view video_id);

// The worker: the bytes at `url` by a plain GET, the media cache neither read
// nor written; in mirror mode the mirror's copy, never the network. Nothing
// on any failure (no answer, an error status, a body over 10 MiB).
std::optional<std::vector<std::uint8_t>> get_bytes_worker(const std::string& url);

// Downloads the bytes at `url` and answers `make(key, bytes)`; the bytes are
// absent when the download failed or the worker died.
template <class Make>
auto get_bytes_task(std::string key, std::string url, Make make) {
  return blocking_task(
      [url = std::move(url)] { return get_bytes_worker(url); },
      [key = std::move(key), make = std::move(make)](std::optional<std::optional<std::vector<std::uint8_t>>> bytes) {
        return make(std::string(key), bytes ? std::move(*bytes) : std::nullopt);
      });
}

// The outcome of saving a picture: saved (the path as shown), failed (the
// reason), or nothing saved (no file chosen, or screenshot mode).
struct SavedPicture {
  enum class Kind : std::uint8_t { Saved = 0, Failed = 1, Nothing = 2 };
  Kind kind = Kind::Nothing;
  std::string text;
  friend bool operator==(const SavedPicture&, const SavedPicture&) = default;
};

struct SavePictureRequest {
  std::string suggested_name;  // "Quillmoor - {title}.jpg"
  std::string url;
  bool screenshot_mode = false;
};

// Fetches the picture into the media cache if needed and copies it to `to`.
SavedPicture save_picture_worker(const std::string& url, const std::filesystem::path& to);

// Shows the save dialog "Save the picture" (JPEG picture, *.jpg) and saves
// the picture there; no dialog in screenshot mode.
template <class Make>
auto save_picture_task(SavePictureRequest request, Make make) {
  platform::SaveDialog dialog{"Save the picture", request.suggested_name, "JPEG picture", "jpg"};
  bool skip = request.screenshot_mode;
  return blocking_task(
      [dialog = std::move(dialog), url = std::move(request.url), skip]() -> SavedPicture {
        if (skip) return {};
        auto path = platform::pick_save_file(dialog);
        if (!path) return {};
        return save_picture_worker(url, *path);
      },
      [make = std::move(make)](std::optional<SavedPicture> r) { return make(r.value_or(SavedPicture{})); });
}

}  // namespace tasks
