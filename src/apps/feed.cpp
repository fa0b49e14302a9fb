/*
 * Reads feed documents, hands out the bytes of the embedded one and searches an app's texts for
 * its runtime.
 */
#include "apps/feed.h"

#include "json/read.h"
#include "tw_apps_fixtures_embedded.h"

namespace apps {

// Stricter than the service records, where the last of repeated keys wins.
json::Result<Doc> read_doc(std::string_view text) { return json::parse<Doc>(text, json::Duplicates::Fail); }

std::string_view builtin_feed_bytes() {
  const auto bytes = apps_fixtures::embedded("fixtures/apps.json");
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool needs_dotnet9(const std::vector<std::string>& requirements, const std::vector<std::string>& tags) {
  constexpr std::string_view runtime = ".NET 9";
  // Matches anywhere in a line, so "Needs .NET 9.0" counts.
  for (const auto* list : {&requirements, &tags})
    for (const auto& line : *list)
      if (line.find(runtime) != std::string::npos) return true;
  return false;
}

}  // namespace apps
