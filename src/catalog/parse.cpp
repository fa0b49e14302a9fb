/*
 * Reads the catalog and the release notes through the same strict JSON reader, and gives the
 * copies compiled into the program as views of their bytes, with no text copied.
 */
#include "catalog/parse.h"

#include "json/read.h"
#include "tw_catalog_fixtures_embedded.h"

namespace catalog {

json::Result<Doc> parse(std::string_view bytes) { return json::parse<Doc>(bytes, json::Duplicates::Fail); }

json::Result<std::vector<Release>> parse_release_notes(std::string_view bytes) {
  return json::parse<std::vector<Release>>(bytes, json::Duplicates::Fail);
}

namespace {

std::string_view embedded_text(std::string_view name) {
  const auto bytes = catalog_fixtures::embedded(name);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string_view demo_catalog_bytes() { return embedded_text("fixtures/catalog.json"); }
std::string_view release_notes_bytes() { return embedded_text("release-notes.json"); }

// A failed read becomes an empty list, so callers cannot tell it from a document without releases.
std::vector<Release> release_notes() {
  auto notes = parse_release_notes(release_notes_bytes());
  return notes ? std::move(*notes) : std::vector<Release>{};
}

}  // namespace catalog
