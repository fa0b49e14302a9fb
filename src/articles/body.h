#pragma once
// Article bodies: the HTML of a one-article document as rich text, with the
// addresses of its pictures. Built once when a body document is read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "articles/article.h"
#include "articles/records.h"
#include "rich/doc.h"

namespace articles {

struct ArticleBody {
  std::vector<rich::RichBlock> blocks;  // shown whole: the fold is not kept
  std::vector<std::string> images;      // figure pictures, in block order
  friend bool operator==(const ArticleBody&, const ArticleBody&) = default;
};

using Bodies = std::unordered_map<std::string, ArticleBody>;

// The body of a record (an empty body without "body_html").
ArticleBody body_of(const Raw& raw);

// A one-article document's own slug and its body; none when it does not read.
std::optional<std::pair<std::string, ArticleBody>> parse_body(std::string_view json);

// The cached body of every listed article that has a readable one, keyed by
// the slug inside the document (a later document replaces an earlier one).
Bodies cached_bodies(const std::vector<Article>& list);

// The bodies of the demo documents, by slug; empty when they do not read.
Bodies demo_bodies();

// The text of a contents entry: the Text spans of a heading block joined;
// none for any other block.
std::optional<std::pair<std::size_t, std::string>> heading_text(const std::vector<rich::RichBlock>& blocks,
                                                                std::size_t index);

}  // namespace articles
