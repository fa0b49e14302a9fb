#pragma once
// The library's state as the rest of the window sees it: the catalog's
// products, what the account owns, the add-on folders of each simulator, the
// "since your last visit" lines and the pictures the library pages draw.
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blur/picture.h"
#include "catalog/simulator.h"
#include "checklists/summary.h"
#include "product/order.h"
#include "product/product.h"
#include "ui/core/image.h"

namespace library {

enum class VisitKind : std::uint8_t { News, Product, Articles, App };

// One line of the "since your last visit" summary.
struct VisitNote {
  std::string text;
  VisitKind kind = VisitKind::News;
  std::optional<std::string> key;
  friend bool operator==(const VisitNote&, const VisitNote&) = default;
};

// A simulator's folders: where add-ons are kept, and its Community folder.
struct SimFolders {
  std::optional<std::filesystem::path> addons;
  std::optional<std::filesystem::path> community;
};

struct LibraryState {
  std::vector<product::Product> products;      // catalog order
  std::optional<std::set<std::string>> owned;  // none: nothing is known to be owned
  std::optional<std::chrono::steady_clock::time_point> catalog_confirmed_at;
  std::vector<VisitNote> since_last_visit;

  std::array<SimFolders, 2> folders;
  std::optional<std::filesystem::path> second_folder;  // the 2024 simulator's plain Community folder
  bool folders_known = false;
  std::array<bool, 2> hidden{false, false};
  std::map<std::pair<std::uint8_t, std::string>, std::filesystem::path> product_folders;
  bool demo = false;

  std::map<std::string, ui::ImageHandle> preview_pictures;  // video previews by video id
  std::map<std::filesystem::path, blur::BlurredPicture> blurred_covers;
  std::map<std::string, checklists::ChecklistSummary> checklist_summaries;  // by checklist key

  void set_products(std::vector<product::Product> list) { products = std::move(list); }
  void set_owned(std::optional<std::set<std::string>> keys) { owned = std::move(keys); }
  void set_folders(std::array<SimFolders, 2> both);
  const product::Product* product(std::string_view key) const;
  std::vector<std::reference_wrapper<const product::Product>> sorted_products(catalog::Sort sort) const;
  bool has_folder(Simulator sim) const;
  // Installed in either simulator, or owned once the account's list has arrived.
  bool knows(std::string_view slug) const;

  void store_picture(std::string key, ui::ImageHandle picture) { preview_pictures[std::move(key)] = picture; }
  void store_blurred_picture(std::filesystem::path path, blur::BlurredPicture picture) {
    blurred_covers.insert_or_assign(std::move(path), std::move(picture));
  }
};

// The library at start: the embedded demo catalog, or the cached one with real data.
LibraryState demo_installed(bool real_data);

}  // namespace library
