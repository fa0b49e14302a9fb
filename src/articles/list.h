#pragma once
// The article list document as the screen and the media cache use it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "articles/article.h"

namespace articles {

// The converted list of a list document; none when it does not read.
std::optional<std::vector<Article>> read_list(std::string_view json);

// The stored list: the cached feed "articles" with real data, else the demo
// list; none when it is missing or does not read.
std::optional<std::vector<Article>> stored_list(bool real_data);

// The slugs of a list document in order; empty when it does not read.
std::vector<std::string> list_slugs(std::string_view json);

// The author-picture and cover addresses of a list document, in byte order
// without repeats; the second list is always empty. Both empty when the
// document does not read.
std::pair<std::vector<std::string>, std::vector<std::string>> media_urls(std::string_view json);

// The figure addresses of the cached body of every listed article, in list
// order; empty when the document does not read.
std::vector<std::string> body_media_urls(std::string_view json);

}  // namespace articles
