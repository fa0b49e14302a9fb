/*
 * Looks up two embedded JSON documents by name and hands them out as views of the embedded bytes,
 * without copying the text.
 */
#include "articles/demo.h"

#include "tw_articles_fixtures_embedded.h"

namespace articles {

namespace {

std::string_view text_of(std::string_view name) {
  auto bytes = articles_fixtures::embedded(name);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string_view demo_list_bytes() { return text_of("fixtures/articles.json"); }
std::string_view demo_bodies_bytes() { return text_of("fixtures/article-bodies.json"); }

}  // namespace articles
