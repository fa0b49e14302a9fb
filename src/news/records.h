#pragma once
// The news feed as the service publishes it: a list of posts, each with an
// HTML body, a picture gallery and, for some, the product or companion app it
// is about. Read straight from text (a key given twice fails) and converted
// once into the items the page shows.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/fields.h"

namespace news {

// What a post is about. Articles carry the same record.
struct RawSubject {
  std::string type;  // "app" for a companion app; any other kind is a product
  std::string key;
  std::string name;
  std::optional<std::string> color;  // "#" and six hexadecimal digits, read by the conversion
  friend bool operator==(const RawSubject&, const RawSubject&) = default;
};

struct RawImage {
  std::string url;
  std::optional<std::string> thumb;  // a smaller rendition, preferred where pictures are fetched ahead
  friend bool operator==(const RawImage&, const RawImage&) = default;
};

// One post. Ids are texts compared byte for byte, never numbers.
struct Raw {
  std::string id;
  std::string label;
  std::optional<RawSubject> subject;
  std::optional<std::string> cover;
  std::optional<std::string> discord_url;
  std::string content_html;
  std::vector<RawImage> images;          // a missing key is an empty gallery; null fails
  std::optional<std::string> posted_at;  // RFC 3339 in UTC, kept as text
  friend bool operator==(const Raw&, const Raw&) = default;
};

// The feed document, posts in document order (nothing sorts them).
struct Doc {
  std::vector<Raw> news;

  // The whole text of a feed; no byte-order mark is skipped.
  static json::Result<Doc> from_json(std::string_view bytes);
  friend bool operator==(const Doc&, const Doc&) = default;
};

// The demonstration feed compiled into the program ("fixtures/news.json").
std::string_view demo_document();

constexpr auto json_fields(const RawSubject*) {
  return std::tuple{json::required("type", &RawSubject::type), json::required("key", &RawSubject::key),
                    json::required("name", &RawSubject::name), json::optional("color", &RawSubject::color)};
}
constexpr auto json_fields(const RawImage*) {
  return std::tuple{json::required("url", &RawImage::url), json::optional("thumb", &RawImage::thumb)};
}
constexpr auto json_fields(const Raw*) {
  return std::tuple{json::required("id", &Raw::id),
                    json::required("label", &Raw::label),
                    json::optional("subject", &Raw::subject),
                    json::optional("cover", &Raw::cover),
                    json::optional("discord_url", &Raw::discord_url),
                    json::required("content_html", &Raw::content_html),
                    json::defaulted("images", &Raw::images),
                    json::optional("posted_at", &Raw::posted_at)};
}
constexpr auto json_fields(const Doc*) { return std::tuple{json::required("news", &Doc::news)}; }

}  // namespace news
