/*
 * Reads the list document for two uses: converted articles to show, and bare slugs and picture
 * addresses to fetch or keep. Each function parses the text afresh and keeps nothing between
 * calls; a document that does not parse gives an empty answer instead of an error.
 */
#include "articles/list.h"

#include <algorithm>

#include "api/cache.h"
#include "articles/body.h"
#include "articles/demo.h"

namespace articles {

std::optional<std::vector<Article>> read_list(std::string_view json) {
  auto doc = ListDoc::from_json(json);
  if (!doc) return std::nullopt;
  return convert_list(std::move(doc->articles));
}

std::optional<std::vector<Article>> stored_list(bool real_data) {
  if (!real_data) return read_list(demo_list_bytes());
  auto text = api::read_cache("articles");
  if (!text) return std::nullopt;
  return read_list(*text);
}

std::vector<std::string> list_slugs(std::string_view json) {
  std::vector<std::string> slugs;
  auto doc = ListDoc::from_json(json);
  if (!doc) return slugs;
  for (auto& raw : doc->articles) slugs.push_back(std::move(raw.slug));
  return slugs;
}

std::pair<std::vector<std::string>, std::vector<std::string>> media_urls(std::string_view json) {
  std::vector<std::string> urls;
  auto doc = ListDoc::from_json(json);
  if (!doc) return {};
  for (auto& raw : doc->articles) {
    if (raw.author_avatar) urls.push_back(std::move(*raw.author_avatar));
    if (raw.cover) urls.push_back(std::move(*raw.cover));
  }
  std::sort(urls.begin(), urls.end());
  // unique drops only equal neighbours, so the sort must come first: b, a, b becomes a, b, b and
  // then a, b.
  urls.erase(std::unique(urls.begin(), urls.end()), urls.end());
  return {std::move(urls), {}};
}

std::vector<std::string> body_media_urls(std::string_view json) {
  std::vector<std::string> urls;
  auto doc = ListDoc::from_json(json);
  if (!doc) return urls;
  for (const auto& raw : doc->articles) {
    auto text = api::cached_article(raw.slug);
    // An article whose body is not cached or does not parse is passed over, and the others still
    // give their addresses.
    if (!text) continue;
    auto body = parse_body(*text);
    if (!body) continue;
    urls.insert(urls.end(), body->second.images.begin(), body->second.images.end());
  }
  return urls;
}

}  // namespace articles
