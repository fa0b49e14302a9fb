/*
 * Turns article documents, from the cache or the built-in demo set, into rich-text blocks and a
 * list of picture addresses. Both sources go through body_of, and the resulting maps are keyed by
 * the slug found inside each document.
 */
#include "articles/body.h"

#include "api/cache.h"
#include "articles/demo.h"
#include "rich/parse.h"

namespace articles {

ArticleBody body_of(const Raw& raw) {
  ArticleBody body;
  rich::RichDoc doc = rich::parse(raw.body_html ? std::string_view(*raw.body_html) : std::string_view());
  body.blocks = std::move(doc.blocks);
  for (const auto& block : body.blocks) {
    // Only top-level blocks are checked, so a figure nested in another block adds nothing. The
    // addresses are copied; the blocks keep their own.
    if (const auto* figure = std::get_if<rich::Figure>(&block))
      body.images.insert(body.images.end(), figure->images.begin(), figure->images.end());
  }
  return body;
}

std::optional<std::pair<std::string, ArticleBody>> parse_body(std::string_view json) {
  auto doc = OneDoc::from_json(json);
  if (!doc) return std::nullopt;
  return std::pair{doc->article.slug, body_of(doc->article)};
}

Bodies cached_bodies(const std::vector<Article>& list) {
  Bodies bodies;
  for (const auto& article : list) {
    auto text = api::cached_article(article.slug);
    // An article without a cached or readable document gets no entry, so look-ups must expect a
    // missing slug.
    if (!text) continue;
    if (auto body = parse_body(*text)) bodies.insert_or_assign(std::move(body->first), std::move(body->second));
  }
  return bodies;
}

Bodies demo_bodies() {
  Bodies bodies;
  auto docs = OneDoc::list_from_json(demo_bodies_bytes());
  if (!docs) return bodies;
  for (const auto& doc : *docs) bodies.insert_or_assign(doc.article.slug, body_of(doc.article));
  return bodies;
}

std::optional<std::pair<std::size_t, std::string>> heading_text(const std::vector<rich::RichBlock>& blocks,
                                                                std::size_t index) {
  // at() throws std::out_of_range for an index past the end.
  const auto* heading = std::get_if<rich::Heading>(&blocks.at(index));
  if (!heading) return std::nullopt;
  std::string text;
  for (const auto& span : heading->spans)
    if (const auto* t = std::get_if<rich::Text>(&span)) text += t->text;
  // A heading without Text spans gives an empty string, not none.
  return std::pair{index, std::move(text)};
}

}  // namespace articles
