/*
 * Supplies box pictures and thumbnails as encoded bytes, preferring the file behind a box's URL
 * and falling back to data embedded in the program. Callers pass an index into the current box
 * list, which is turned into a slug to find the embedded copy. An empty optional means that
 * neither source had any bytes.
 */
#include "jigsaw/sources.h"

#include <fstream>
#include <iterator>

#include "jigsaw/list/list.h"
#include "jigsaw/pictures.h"
#include "media/fetch.h"
#include "media/paths.h"
#include "tw_jigsaw_art_embedded.h"

namespace jigsaw {

namespace {

std::optional<std::vector<std::uint8_t>> read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty file counts as unreadable, so callers go on to the embedded copy.
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

std::optional<std::vector<std::uint8_t>> from(const std::string& url, std::span<const std::uint8_t> builtin) {
  if (!url.empty())
    if (auto path = media::fetch(url))
      if (auto bytes = read_all(*path)) return bytes;
  if (builtin.empty()) return std::nullopt;
  return std::vector<std::uint8_t>(builtin.begin(), builtin.end());
}

std::string_view slug_of(std::size_t index) {
  const auto boxes = list::boxes();
  // An index past the end of the list gives an empty slug instead of an out-of-range read.
  return index < boxes.size() ? std::string_view(boxes[index].slug) : std::string_view();
}

}  // namespace

std::span<const std::uint8_t> builtin_picture(std::string_view slug) {
  // Only slugs in the built-in list reach the embedded lookup; others give an empty span.
  for (const auto& box : list::builtin())
    if (box.slug == slug) return jigsaw_art::embedded(std::string(slug));
  return {};
}

std::span<const std::uint8_t> builtin_thumb(std::string_view slug) {
  for (const auto& box : list::builtin())
    if (box.slug == slug) return jigsaw_art::embedded("thumb-" + std::string(slug));
  return {};
}

std::optional<std::vector<std::uint8_t>> picture_bytes(std::size_t index) {
  return from(image_url(index), builtin_picture(slug_of(index)));
}

std::optional<std::vector<std::uint8_t>> thumb_bytes(std::size_t index) {
  return from(thumb_url(index), builtin_thumb(slug_of(index)));
}

std::optional<std::vector<std::uint8_t>> cached_thumb_bytes(std::size_t index) {
  const std::string url = thumb_url(index);
  // Looks up the URL's local path and reads it without calling fetch, unlike thumb_bytes.
  if (!url.empty())
    if (auto path = media::path_for_url(url))
      if (auto bytes = read_all(*path)) return bytes;
  const auto builtin = builtin_thumb(slug_of(index));
  if (builtin.empty()) return std::nullopt;
  return std::vector<std::uint8_t>(builtin.begin(), builtin.end());
}

std::optional<Thumb> thumb_of(std::size_t index) {
  const std::string url = thumb_url(index);
  if (!url.empty())
    if (auto path = media::fetch(url))
      if (auto bytes = read_all(*path)) return Thumb{ui::ImageHandle::from_path(*path), std::move(*bytes)};
  const auto builtin = builtin_thumb(slug_of(index));
  if (builtin.empty()) return std::nullopt;
  return Thumb{ui::ImageHandle::from_static_bytes(builtin), std::vector<std::uint8_t>(builtin.begin(), builtin.end())};
}

}  // namespace jigsaw
