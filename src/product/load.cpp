/*
 * Turns catalog bytes into products, parsing the whole document before converting any record. load
 * tries the cached bytes first and falls through to the built-in ones when the cache is not
 * allowed, absent or does not parse.
 */
#include "product/load.h"

#include <cstdio>
#include <cstdlib>

#include "catalog/parse.h"

namespace catalog {

namespace {

std::vector<product::Product> convert(Doc doc, const product::Sources& sources) {
  std::vector<product::Product> products;
  products.reserve(doc.products.size());
  for (auto& raw : doc.products) products.push_back(product::Product::from_raw(std::move(raw), sources));
  return products;
}

}  // namespace

std::optional<std::vector<product::Product>> products_from_bytes(std::string_view bytes,
                                                                 const product::Sources& sources) {
  auto doc = parse(bytes);
  if (!doc) return std::nullopt;
  return convert(std::move(*doc), sources);
}

std::vector<product::Product> load(bool use_cache, const product::Sources& sources) {
  // An empty read_cache would throw when called, so it is tested first.
  if (use_cache && sources.read_cache) {
    if (auto cached = sources.read_cache("catalog")) {
      // Only a failed parse falls through; a cached document with no records returns an empty
      // list.
      if (auto products = products_from_bytes(*cached, sources)) return std::move(*products);
    }
  }
  auto demo = products_from_bytes(demo_catalog_bytes(), sources);
  if (!demo) {
    // The demo catalog is part of the program; one that does not read is a build fault.
    std::fputs("fixtures/catalog.json\n", stderr);
    std::abort();
  }
  return std::move(*demo);
}

}  // namespace catalog
