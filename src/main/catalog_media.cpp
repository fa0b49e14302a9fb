#include "main/catalog_media.h"

#include "catalog/helpers.h"
#include "catalog/parse.h"

namespace catalog {

void extend_checklist_urls(std::vector<std::string>& urls, const std::vector<ChecklistRef>& refs) {
  for (const auto& ref : refs) {
    urls.push_back(ref.url);
    if (ref.hero) urls.push_back(*ref.hero);
  }
}

MediaWaves media_urls(std::string_view body) {
  auto doc = parse(body);
  if (!doc) return {};
  auto batches = media_batches(*doc);
  return {std::move(batches.first), std::move(batches.later)};
}

}  // namespace catalog
