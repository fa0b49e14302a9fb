#pragma once
// The product page's two bodies: the dashboard column (what the user can do
// with the add-on now, what to read before flying, resources, version
// history) and the showcase view (about, gallery, key features, videos, and
// a side column of resources and details). Both read the library state and
// send library messages.
#include <optional>
#include <string>
#include <vector>

#include "library/view.h"

namespace product {

// One resource as a clickable row that opens its address.
library::Element resource_list(const catalog::Resource& resource, const Palette& palette);
std::vector<const catalog::Resource*> plain_resources(const std::vector<catalog::Resource>& resources);
std::vector<const catalog::Resource*> related_resources(const std::vector<catalog::Resource>& resources);
std::optional<library::Element> resources_card(const Product& p, const Palette& palette);
// "Mar 2025" from a year-month-day text; empty without one.
std::string date_text(const std::optional<std::string>& date);
library::Element description_block(const rich::RichBlock& block, const Palette& palette);

}  // namespace product

namespace showcase {

// The newest releases of the serving build as a timeline, with the
// installed one marked; none when that build has no changelog.
std::optional<library::Element> version_history(const library::LibraryState& state, const product::Product& p,
                                                Simulator sim, const Palette& palette);
library::Element dashboard_column(const library::LibraryState& state, const product::Product& p, Simulator sim,
                                  const Palette& palette, bool wide);
library::Element view(const library::LibraryState& state, const product::Product& p, Simulator sim,
                      const Palette& palette, bool wide);

}  // namespace showcase
