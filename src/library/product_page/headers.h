#pragma once
// The two headers of the product page: the dashboard header of a product the
// user has, and the taller showcase header with the facts, the price and the
// other shops of one the user does not have yet.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/product_page/header_parts.h"

namespace product {

// A shop that also sells the product, as the showcase header links it.
struct StoreLink {
  std::string label;
  std::string url;
};
// "Marketplace" from "MSFS Marketplace" and from "Marketplace (Xbox)".
std::string store_label(std::string_view name);
// The other shops for the selected simulator's build, one per label.
std::vector<StoreLink> store_links(const Product& product, bool fs2024);

// "v1.4.2" for the selected simulator's build; none without a real version.
std::optional<std::string> version_chip_text(const Product& product, bool fs2024);
// "Released Mar 5, 2025" or "Coming {placeholder}"; none when neither applies.
std::optional<std::string> release_text(const Product& product);

// The price block sits on the showcase panel only for a product on sale.
bool price_shown(const Product& product);
Element price_block(const Product& product, const Palette& palette, bool signed_in, PurchaseWait purchase);

Element dashboard_header(const PageInputs& in, float width);
Element showcase_header(const PageInputs& in, float width);

}  // namespace product
