#pragma once
// The catalog page's filter and its five orders.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "product/product.h"

namespace catalog {

struct FilterAll {
  friend bool operator==(const FilterAll&, const FilterAll&) = default;
};
struct FilterType {
  std::string key;  // compared exactly with the product's `type`
  friend bool operator==(const FilterType&, const FilterType&) = default;
};
struct FilterReal {
  friend bool operator==(const FilterReal&, const FilterReal&) = default;
};
struct FilterFictional {
  friend bool operator==(const FilterFictional&, const FilterFictional&) = default;
};
struct FilterFree {
  friend bool operator==(const FilterFree&, const FilterFree&) = default;
};
struct FilterComing {
  friend bool operator==(const FilterComing&, const FilterComing&) = default;
};
using Filter = std::variant<FilterAll, FilterType, FilterReal, FilterFictional, FilterFree, FilterComing>;

enum class Sort : std::uint8_t { Featured = 0, Newest = 1, RecentlyUpdated = 2, Name = 3, Price = 4 };

std::string_view sort_label(Sort sort);  // the sort menu's text

bool matches_filter(const product::Product& product, const Filter& filter);

// Seconds since 1970 now (0 before 1970); the clock the Price order reads.
std::int64_t unix_now();

// The price a product sorts and shows at: 0 for freeware, the regular price
// once a promotion has ended, the highest value without a price.
std::uint32_t effective_price(const product::Product& product, std::int64_t now);

// Every product, in the chosen order; equal products keep catalog order.
std::vector<std::reference_wrapper<const product::Product>> sorted_products(
    const std::vector<product::Product>& products, Sort sort, const std::function<std::int64_t()>& now = unix_now);

// The slug of a hovered catalog card: the text after "cat:".
std::optional<std::string> hovered_catalog_slug(const std::optional<std::string>& hovered_key);

}  // namespace catalog
