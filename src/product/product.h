#pragma once
// The in-memory product: one per catalog record, built once by
// `Product::from_raw` and then only read by every screen.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalog/records.h"
#include "catalog/simulator.h"
#include "catalog/title_font.h"
#include "catalog/version.h"
#include "product/sources.h"
#include "rich/doc.h"
#include "ui/core/color.h"
#include "ui/core/image.h"

namespace product {

// How well a product runs in one simulator.
enum class SimLevel : std::uint8_t { Native, Full, Partial, Unlisted };

struct Checklist {
  std::string key;  // the reference's aircraft, else the file name of its address
  std::string title;
  std::shared_ptr<const checklists::ChecklistDoc> doc;  // at least one phase
  std::optional<std::string> tagline;
  std::optional<std::filesystem::path> hero;
};

struct GalleryShot {
  ui::ImageHandle thumb;
  ui::ImageHandle full;
};

struct Product {
  std::string slug;
  std::string name;
  std::string title_font;
  std::optional<std::string> subtitle;
  ui::Color color;
  bool available = false;
  bool fictional = false;
  std::string category;
  std::string type;
  std::optional<std::uint32_t> featured;
  std::optional<std::uint32_t> price_cents;
  std::optional<catalog::Promo> promo;
  std::optional<std::string> buy_url;  // never empty
  std::optional<std::string> released;
  std::optional<std::string> release_placeholder;
  rich::RichDoc description;
  std::vector<std::string> features;
  std::vector<catalog::Video> videos;
  std::vector<catalog::Store> other_stores;
  std::vector<catalog::Resource> resources;
  std::vector<catalog::Build> builds;
  std::unordered_map<std::string, catalog::SimEntry> sims;
  std::vector<Checklist> checklists;
  std::optional<std::filesystem::path> cover_path;
  std::optional<ui::ImageHandle> cover;
  std::vector<std::filesystem::path> hero_paths;
  std::vector<ui::ImageHandle> heroes;
  std::vector<GalleryShot> gallery;
  std::optional<std::filesystem::path> backdrop_path;

  // Never fails and never downloads: pictures and checklists come only from
  // files already in the media cache.
  static Product from_raw(catalog::Raw raw, const Sources& sources);

  // ---- Queries: what the product offers in each simulator ----

  const catalog::Build* build_for(Simulator sim) const;
  SimLevel level(Simulator sim) const;
  catalog::Version version_for(Simulator sim) const;  // 0.0.0 without a versioned build
  bool supports(Simulator sim) const;
  std::optional<std::string> sim_label(Simulator sim) const;
  std::string sims_line() const;
  // The `sim` of the build owning a package folder (ASCII case ignored).
  std::optional<std::string> sim_of_package(std::string_view folder) const;
  catalog::TitleText title_text(std::string_view text) const;
};

const Product* find_product(const std::vector<Product>& products, std::string_view slug);

// The product's trailer: the first featured "Trailers" video, else the first
// "Trailers" video.
const catalog::Video* trailer(const Product& product);

}  // namespace product
