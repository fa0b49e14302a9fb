#pragma once
// The catalog page: filter chips, the sort menu and a grid of product cards.
// It reads the library state and changes nothing; every control sends a
// library message.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/view.h"

namespace catalog {

// The type words of the cards (singular) and the chips (plural); any other
// type key is shown unchanged.
std::string type_word(std::string_view type, bool plural);
// "$19.99" from 1999 cents.
std::string dollars(std::uint32_t cents);
// The promotion has not ended (or its end does not read as a date).
bool promo_running(const product::Product& p, std::int64_t now);
// The price the card's chip shows: the regular price once a promotion ended.
std::uint32_t shown_price(const product::Product& p, std::int64_t now);
// Released within 59 days of `today` (or later): the "New" badge.
bool is_new(const product::Product& p, std::int64_t today);
// Cards per row for a page width: 2 to 4.
std::size_t catalog_columns(float width);

struct ChipSpec {
  std::string label;
  std::size_t count = 0;
  Filter filter;
};
// "All" and every other chip that selects at least 2 products but not all.
std::vector<ChipSpec> visible_chips(const std::vector<product::Product>& products);

library::Element badge(library::Element content, ui::Color background, std::optional<ui::Color> border);
library::Element chip(const std::string& label, std::size_t count, const Filter& filter, bool selected,
                      const Palette& palette);
library::Element product_card(const library::LibraryState& state, const product::Product& p, Simulator sim,
                              const Palette& palette);
std::vector<ui::AnyElement> product_cards(const std::vector<std::reference_wrapper<const product::Product>>& list,
                                          const library::LibraryState& state, Simulator sim, const Palette& palette);
library::Element page_view(const library::LibraryState& state, const Palette& palette, Simulator sim, float width);

}  // namespace catalog
