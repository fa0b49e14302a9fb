/*
 * Parses a feed text, refusing repeated keys, and presents the embedded demonstration feed as text
 * without copying its bytes.
 */
#include "news/records.h"

#include "json/read.h"
#include "tw_news_fixtures_embedded.h"

namespace news {

json::Result<Doc> Doc::from_json(std::string_view bytes) { return json::parse<Doc>(bytes, json::Duplicates::Fail); }

std::string_view demo_document() {
  const auto bytes = news_fixtures::embedded("fixtures/news.json");
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace news
