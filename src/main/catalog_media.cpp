/*
 * Parses a catalog body and passes on its two batches of picture addresses, `later` becoming the
 * second wave.
 */
#include "main/catalog_media.h"

#include "catalog/helpers.h"
#include "catalog/parse.h"

namespace catalog {

MediaWaves media_urls(std::string_view body) {
  auto doc = parse(body);
  if (!doc) return {};
  auto batches = media_batches(*doc);
  return {std::move(batches.first), std::move(batches.later)};
}

}  // namespace catalog
