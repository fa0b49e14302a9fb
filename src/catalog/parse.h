#pragma once
// Whole documents of the catalog: the catalog feed (or its cached or embedded
// copy) and the program's own release notes. Both are read straight from
// text, so a key given twice fails.
#include <string_view>
#include <vector>

#include "catalog/records.h"
#include "json/fields.h"

namespace catalog {

json::Result<Doc> parse(std::string_view bytes);

// The release notes: a JSON array of releases, newest first.
json::Result<std::vector<Release>> parse_release_notes(std::string_view bytes);

// The documents compiled into the program: the demo catalog
// ("fixtures/catalog.json") and the program's own release notes.
std::string_view demo_catalog_bytes();
std::string_view release_notes_bytes();

// The program's release notes; empty when they do not read.
std::vector<Release> release_notes();

}  // namespace catalog
