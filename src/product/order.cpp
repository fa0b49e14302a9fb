/*
 * Filters products and puts them in the order chosen on the catalog page. sorted_products sorts
 * references with compare, which walks a chain of keys for each order: a helper returns -1, 0 or
 * 1, and 0 hands over to the next key. The references point into the caller's vector, which must
 * outlive the list and must not be reallocated meanwhile.
 */
#include "product/order.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "catalog/unicode.h"
#include "dates/dates.h"

namespace catalog {

using product::Product;

std::string_view sort_label(Sort sort) {
  switch (sort) {
    case Sort::Featured:
      return "Featured";
    case Sort::Newest:
      return "Newest";
    case Sort::RecentlyUpdated:
      return "Recently updated";
    case Sort::Name:
      return "Name";
    case Sort::Price:
      return "Price";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from a number.
  return "Featured";
}

bool matches_filter(const Product& p, const Filter& filter) {
  struct Test {
    const Product& p;
    bool operator()(const FilterAll&) const { return true; }
    bool operator()(const FilterType& f) const { return p.type == f.key; }
    bool operator()(const FilterReal&) const { return !p.fictional; }
    bool operator()(const FilterFictional&) const { return p.fictional; }
    // Freeware that is not available yet fails here and matches FilterComing instead.
    bool operator()(const FilterFree&) const { return p.category == "freeware" && p.available; }
    bool operator()(const FilterComing&) const { return !p.available; }
  };
  // std::visit needs an overload for each alternative, so a filter type added to the variant must
  // get one in Test.
  return std::visit(Test{p}, filter);
}

std::int64_t unix_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  return seconds < 0 ? 0 : seconds;
}

std::uint32_t effective_price(const Product& p, std::int64_t now) {
  if (p.category == "freeware") return 0;
  if (!p.price_cents) return std::numeric_limits<std::uint32_t>::max();
  if (p.promo && p.promo->ends_at) {
    // The end moment itself counts as ended: with a price of 1900, a regular price of 2500 and an
    // end at 1000, now = 999 gives 1900 and now = 1000 gives 2500. An end date that does not parse
    // leaves the current price in force.
    if (auto end = parse_datetime(*p.promo->ends_at); end && now >= *end) return p.promo->regular_cents;
  }
  return *p.price_cents;
}

namespace {

// Available first; true when a goes before b on availability alone.
int availability(const Product& a, const Product& b) { return a.available == b.available ? 0 : (a.available ? -1 : 1); }

// Newest release date first; a missing date counts as the empty text.
int released_desc(const Product& a, const Product& b) {
  // Dates are compared as text, which follows time only for fixed-width, year-first forms:
  // "2024-03-10" goes before "2023-12-31", and a missing date goes last.
  const std::string_view ra = a.released ? std::string_view(*a.released) : std::string_view();
  const std::string_view rb = b.released ? std::string_view(*b.released) : std::string_view();
  const int c = ra.compare(rb);
  return c == 0 ? 0 : (c > 0 ? -1 : 1);
}

// The newest dated first changelog entry over the builds.
std::optional<std::string_view> update_date(const Product& p) {
  std::optional<std::string_view> best;
  for (const auto& build : p.builds) {
    // Only the first entry is looked at; if it has no date, the build is skipped even when later
    // entries have one.
    if (build.changelog.empty() || !build.changelog.front().date) continue;
    const std::string_view date = *build.changelog.front().date;
    if (!best || date > *best) best = date;
  }
  return best;
}

int compare(const Product& a, const Product& b, Sort sort, const std::function<std::int64_t()>& now) {
  switch (sort) {
    case Sort::Featured: {
      // A product without a rank gets the highest value and so follows the ranked ones; two
      // without a rank tie and go on to availability.
      const std::uint32_t fa = a.featured.value_or(std::numeric_limits<std::uint32_t>::max());
      const std::uint32_t fb = b.featured.value_or(std::numeric_limits<std::uint32_t>::max());
      if (fa != fb) return fa < fb ? -1 : 1;
      if (int c = availability(a, b)) return c;
      return released_desc(a, b);
    }
    case Sort::Newest:
      if (int c = availability(a, b)) return c;
      return released_desc(a, b);
    case Sort::RecentlyUpdated: {
      if (int c = availability(a, b)) return c;
      const auto da = update_date(a), db = update_date(b);
      if (da && db) return *da == *db ? 0 : (*da > *db ? -1 : 1);
      // At most one date is present here, so a difference means exactly one product has it, and
      // that one goes first.
      if (da != db) return da ? -1 : 1;
      return 0;
    }
    case Sort::Name: {
      // Names that differ only in case tie, and the stable sort then keeps their catalog order.
      const std::string la = to_lower(a.name), lb = to_lower(b.name);
      const int c = la.compare(lb);
      return c == 0 ? 0 : (c < 0 ? -1 : 1);
    }
    case Sort::Price: {
      if (int c = availability(a, b)) return c;
      const std::uint32_t pa = effective_price(a, now()), pb = effective_price(b, now());
      // Free products have price 0 and lead their availability group, while those without a price
      // close it.
      if (pa != pb) return pa < pb ? -1 : 1;
      const int c = a.name.compare(b.name);
      return c == 0 ? 0 : (c < 0 ? -1 : 1);
    }
  }
  return 0;
}

}  // namespace

std::vector<std::reference_wrapper<const Product>> sorted_products(const std::vector<Product>& products, Sort sort,
                                                                   const std::function<std::int64_t()>& now) {
  std::vector<std::reference_wrapper<const Product>> list(products.begin(), products.end());
  std::stable_sort(list.begin(), list.end(),
                   [&](const Product& a, const Product& b) { return compare(a, b, sort, now) < 0; });
  return list;
}

std::optional<std::string> hovered_catalog_slug(const std::optional<std::string>& hovered_key) {
  if (!hovered_key || !hovered_key->starts_with("cat:")) return std::nullopt;
  // Drops the four characters of "cat:", so "cat:abc" gives "abc" and a bare "cat:" gives an empty
  // slug, not none.
  return hovered_key->substr(4);
}

}  // namespace catalog
