#include "articles/records.h"

#include "json/read.h"

namespace articles {

namespace {

// The byte-order mark is a caller's business (the state-file reader skips
// it); in a document of the service it is a stray character.
bool starts_with_bom(std::string_view text) { return text.substr(0, 3) == "\xEF\xBB\xBF"; }

template <class T>
json::Result<T> read_document(std::string_view text, std::string_view record) {
  if (starts_with_bom(text)) return {std::nullopt, std::string(record) + ": byte-order mark before the document"};
  auto r = json::parse<T>(text, json::Duplicates::Fail);
  if (!r) r.error = std::string(record) + ": " + r.error;
  return r;
}

}  // namespace

json::Result<ListDoc> ListDoc::from_json(std::string_view text) {
  return read_document<ListDoc>(text, "struct ListDoc");
}

json::Result<OneDoc> OneDoc::from_json(std::string_view text) { return read_document<OneDoc>(text, "struct OneDoc"); }

json::Result<std::vector<OneDoc>> OneDoc::list_from_json(std::string_view text) {
  return read_document<std::vector<OneDoc>>(text, "struct OneDoc");
}

}  // namespace articles
