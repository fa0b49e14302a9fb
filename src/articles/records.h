#pragma once
// The article documents of the service as they are read: the list of every
// published article (no bodies) and the one-article document that carries a
// body. Both are read straight from text, so a key given twice refuses the
// document, and one bad article refuses the whole list.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/fields.h"

namespace articles {

// What an article is about: a product or a companion app.
struct RawSubject {
  std::string type;
  std::string key;
  std::string name;
  std::optional<std::string> color;  // "#RRGGBB", checked by the conversion
  friend bool operator==(const RawSubject&, const RawSubject&) = default;
};

struct Raw {
  std::string slug;
  std::string title;
  std::optional<std::string> excerpt;
  std::string author;
  std::optional<std::string> author_avatar;
  std::optional<std::string> date;  // RFC 3339 in UTC, read by the conversion
  std::uint32_t reading_time = 0;   // minutes; 0 is shown as 1
  std::optional<std::string> cover;
  std::string url;
  std::optional<RawSubject> subject;
  std::optional<std::string> body_html;  // only in one-article documents
  friend bool operator==(const Raw&, const Raw&) = default;
};

struct ListDoc {
  std::vector<Raw> articles;

  static json::Result<ListDoc> from_json(std::string_view text);
  friend bool operator==(const ListDoc&, const ListDoc&) = default;
};

struct OneDoc {
  Raw article;

  static json::Result<OneDoc> from_json(std::string_view text);
  // A JSON array of one-article documents (the demo bodies), in array order.
  static json::Result<std::vector<OneDoc>> list_from_json(std::string_view text);
  friend bool operator==(const OneDoc&, const OneDoc&) = default;
};

// ---- Keys, in declaration order (the order of the array forms) ----------

constexpr auto json_fields(const RawSubject*) {
  return std::tuple{json::required("type", &RawSubject::type), json::required("key", &RawSubject::key),
                    json::required("name", &RawSubject::name), json::optional("color", &RawSubject::color)};
}
constexpr auto json_fields(const Raw*) {
  return std::tuple{json::required("slug", &Raw::slug),
                    json::required("title", &Raw::title),
                    json::optional("excerpt", &Raw::excerpt),
                    json::required("author", &Raw::author),
                    json::optional("author_avatar", &Raw::author_avatar),
                    json::optional("date", &Raw::date),
                    json::required("reading_time", &Raw::reading_time),
                    json::optional("cover", &Raw::cover),
                    json::required("url", &Raw::url),
                    json::optional("subject", &Raw::subject),
                    json::optional("body_html", &Raw::body_html)};
}
constexpr auto json_fields(const ListDoc*) { return std::tuple{json::required("articles", &ListDoc::articles)}; }
constexpr auto json_fields(const OneDoc*) { return std::tuple{json::required("article", &OneDoc::article)}; }

}  // namespace articles
