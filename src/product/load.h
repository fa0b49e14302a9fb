#pragma once
// Catalog bytes to the list of in-memory products: a fresh feed answer, the
// cached copy of the feed, or the demo catalog compiled into the program.
#include <optional>
#include <string_view>
#include <vector>

#include "product/product.h"
#include "product/sources.h"

namespace catalog {

// Every record of a document converted in order; none when it does not parse.
std::optional<std::vector<product::Product>> products_from_bytes(std::string_view bytes,
                                                                 const product::Sources& sources);

// The same from a text.
inline std::optional<std::vector<product::Product>> parse_products(std::string_view text,
                                                                   const product::Sources& sources) {
  return products_from_bytes(text, sources);
}

// The cached catalog when allowed and readable, else the demo catalog. Never fails.
std::vector<product::Product> load(bool use_cache, const product::Sources& sources);

}  // namespace catalog
