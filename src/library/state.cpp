#include "library/state.h"

#include "checklists/doc.h"
#include "product/load.h"
#include "product/service_sources.h"

namespace library {

void LibraryState::set_folders(std::array<SimFolders, 2> both) {
  folders = std::move(both);
  folders_known = true;
}

const product::Product* LibraryState::product(std::string_view key) const {
  return product::find_product(products, key);
}

std::vector<std::reference_wrapper<const product::Product>> LibraryState::sorted_products(catalog::Sort sort) const {
  return catalog::sorted_products(products, sort);
}

bool LibraryState::has_folder(Simulator sim) const { return folders[static_cast<std::size_t>(sim)].addons.has_value(); }

bool LibraryState::knows(std::string_view slug) const {
  for (const auto& [key, path] : product_folders)
    if (key.second == slug) return true;
  return owned && owned->contains(std::string(slug));
}

LibraryState demo_installed(bool real_data) {
  LibraryState state;
  state.products = catalog::load(real_data, product::service_sources(checklists::read_checklist));
  return state;
}

}  // namespace library
