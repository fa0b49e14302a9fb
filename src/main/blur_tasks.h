#pragma once
// Tasks that blur a picture file of the media cache on a worker thread for a
// backdrop or a card. They share one worker and differ in shrink factor, blur
// radius, what they keep for the answer and how the answer is made: each takes
// the constructor of its answer, called with the payload in order. A missing
// or undecodable file and a worker that died both answer without a picture.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "blur/picture.h"
#include "tasks/run_blocking.h"

namespace tasks {

inline std::optional<blur::BlurredPicture> blur_worker(const std::filesystem::path& path, std::uint32_t factor,
                                                       unsigned radius) {
  return blur::load_blurred(path, factor, radius);
}

namespace detail {

using Blurred = std::optional<blur::BlurredPicture>;

// The worker's picture, absent also when the worker died.
inline Blurred picture_of(std::optional<Blurred> result) { return result ? std::move(*result) : std::nullopt; }
inline std::optional<ui::ImageHandle> image_of(std::optional<Blurred> result) {
  Blurred picture = picture_of(std::move(result));
  if (!picture) return std::nullopt;
  return std::move(picture->image);
}

template <class Make>
auto blur_file_task(std::filesystem::path path, std::uint32_t factor, unsigned radius, Make answer) {
  return blocking_task([path = std::move(path), factor, radius] { return blur_worker(path, factor, radius); },
                       std::move(answer));
}

}  // namespace detail

// The catalog's featured backdrop of a product (2, 3); answers with the image
// handle and the product's slug: make(optional<ui::ImageHandle>, std::string).
template <class Make>
auto blur_backdrop_task(std::string slug, std::filesystem::path path, Make make) {
  return detail::blur_file_task(std::move(path), 2, 3,
                                [slug = std::move(slug), make = std::move(make)](std::optional<detail::Blurred> r) {
                                  return make(detail::image_of(std::move(r)), std::string(slug));
                                });
}

// A product's cover (3, 6): make(optional<blur::BlurredPicture>, std::filesystem::path).
template <class Make>
auto blur_cover_task(std::filesystem::path path, Make make) {
  std::filesystem::path key = path;
  return detail::blur_file_task(std::move(path), 3, 6,
                                [key = std::move(key), make = std::move(make)](std::optional<detail::Blurred> r) {
                                  return make(detail::picture_of(std::move(r)), std::filesystem::path(key));
                                });
}

// A product's backdrop file (8, 6): make(optional<blur::BlurredPicture>, std::filesystem::path).
template <class Make>
auto blur_backdrop_file_task(std::filesystem::path path, Make make) {
  std::filesystem::path key = path;
  return detail::blur_file_task(std::move(path), 8, 6,
                                [key = std::move(key), make = std::move(make)](std::optional<detail::Blurred> r) {
                                  return make(detail::picture_of(std::move(r)), std::filesystem::path(key));
                                });
}

// One media picture of the backdrop product (8, 6):
// make(optional<blur::BlurredPicture>, std::string slug, std::uint64_t media_index).
template <class Make>
auto blur_backdrop_media_task(std::string slug, std::uint64_t media_index, std::filesystem::path path, Make make) {
  return detail::blur_file_task(
      std::move(path), 8, 6,
      [slug = std::move(slug), media_index, make = std::move(make)](std::optional<detail::Blurred> r) {
        return make(detail::picture_of(std::move(r)), std::string(slug), media_index);
      });
}

// The first screenshot of a companion app (6, 6): make(optional<ui::ImageHandle>, std::string key).
template <class Make>
auto blur_app_shot_task(std::string key, std::filesystem::path path, Make make) {
  return detail::blur_file_task(std::move(path), 6, 6,
                                [key = std::move(key), make = std::move(make)](std::optional<detail::Blurred> r) {
                                  return make(detail::image_of(std::move(r)), std::string(key));
                                });
}

// A news item's cover (2, 3): make(optional<ui::ImageHandle>, std::string id).
template <class Make>
auto blur_news_picture_task(std::string id, std::filesystem::path path, Make make) {
  return detail::blur_file_task(std::move(path), 2, 3,
                                [id = std::move(id), make = std::move(make)](std::optional<detail::Blurred> r) {
                                  return make(detail::image_of(std::move(r)), std::string(id));
                                });
}

// An article's cover (4, 6): make(optional<blur::BlurredPicture>, std::string slug).
template <class Make>
auto blur_article_picture_task(std::string slug, std::filesystem::path path, Make make) {
  return detail::blur_file_task(std::move(path), 4, 6,
                                [slug = std::move(slug), make = std::move(make)](std::optional<detail::Blurred> r) {
                                  return make(detail::picture_of(std::move(r)), std::string(slug));
                                });
}

}  // namespace tasks
