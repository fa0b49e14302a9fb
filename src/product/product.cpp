/*
 * Builds products from raw catalog records and answers questions about them. The simulator queries
 * rest on two members: sims, looked up by simulator code, and builds. version_for relies on
 * build_for, and sims_line on sim_label, which asks supports and level, so a change in those two
 * reaches the displayed text. The pointers returned by build_for, find_product and trailer point
 * into the product or list they were given and last only as long as it stays unchanged.
 */
#include "product/product.h"

#include "catalog/helpers.h"
#include "product/media.h"
#include "rich/parse.h"

namespace product {

Product Product::from_raw(catalog::Raw raw, const Sources& sources) {
  Product p;
  p.description = rich::parse(raw.description_html, sources.site_origin);

  if (raw.media.cover) p.cover_path = cached_file(sources, *raw.media.cover);
  p.hero_paths = cached_hero_paths(sources, raw.media.heroes);
  if (p.cover_path) p.cover = ui::ImageHandle::from_path(*p.cover_path);
  // The first cached hero picture is preferred, then the cover; with neither, the backdrop stays
  // empty.
  if (!p.hero_paths.empty()) {
    p.backdrop_path = p.hero_paths.front();
  } else if (p.cover_path) {
    p.backdrop_path = p.cover_path;
  }
  p.heroes.reserve(p.hero_paths.size());
  // Follows hero_paths one for one, so the same index means the same picture in both lists.
  for (const auto& path : p.hero_paths) p.heroes.push_back(ui::ImageHandle::from_path(path));
  for (const auto& [thumb, full] : cached_gallery(sources, raw.media.gallery)) {
    p.gallery.push_back({ui::ImageHandle::from_path(thumb), ui::ImageHandle::from_path(full)});
  }
  p.checklists = loaded_checklists(sources, raw.checklists);
  p.color = catalog::parse_hex_color(raw.color);
  // An empty address is dropped here, so a buy_url that is present can be used without a further
  // test.
  if (raw.buy_url && !raw.buy_url->empty()) p.buy_url = std::move(raw.buy_url);

  // raw is this function's own value, so its members can be moved out; a moved member must not be
  // read afterwards.
  p.slug = std::move(raw.slug);
  p.name = std::move(raw.name);
  p.title_font = std::move(raw.title_font);
  p.subtitle = std::move(raw.subtitle);
  p.available = raw.available;
  p.fictional = raw.fictional;
  p.category = std::move(raw.category);
  p.type = std::move(raw.type);
  p.featured = raw.featured;
  p.price_cents = raw.price_cents;
  p.promo = std::move(raw.promo);
  p.released = std::move(raw.released);
  p.release_placeholder = std::move(raw.release_placeholder);
  p.features = std::move(raw.features);
  p.videos = std::move(raw.videos);
  p.other_stores = std::move(raw.other_stores);
  p.resources = std::move(raw.resources);
  p.builds = std::move(raw.builds);
  p.sims = std::move(raw.sims);
  return p;
}

const catalog::Build* Product::build_for(Simulator sim) const {
  if (builds.empty()) return nullptr;
  if (auto entry = sims.find(std::string(catalog::sim_code(sim))); entry != sims.end()) {
    for (const auto& build : builds) {
      if (build.sim == entry->second.build) return &build;
    }
  }
  // Used both when the simulator has no entry and when its entry names a build that is not in the
  // list. With builds "A" and "B", an entry naming "B" gives the second and one naming "C" gives
  // the first, so a result does not prove support.
  return &builds.front();
}

SimLevel Product::level(Simulator sim) const {
  auto entry = sims.find(std::string(catalog::sim_code(sim)));
  if (entry == sims.end()) return SimLevel::Unlisted;
  const std::string& level = entry->second.level;
  if (level == "native") return SimLevel::Native;
  if (level == "full") return SimLevel::Full;
  if (level == "partial") return SimLevel::Partial;
  // The texts are matched exactly, so an unknown level or one in other case, such as "Full",
  // counts as unlisted.
  return SimLevel::Unlisted;
}

catalog::Version Product::version_for(Simulator sim) const {
  const catalog::Build* build = build_for(sim);
  if (!build || !build->version) return {};
  return catalog::Version::parse(*build->version);
}

bool Product::supports(Simulator sim) const {
  if (level(sim) != SimLevel::Unlisted) return true;
  // Before release the builds tell where the product will run.
  if (builds.empty()) return false;
  for (const auto& build : builds) {
    // A single build with a version is enough to end the guess from builds; from then on only the
    // entries in sims decide.
    if (build.version) return false;
  }
  const std::string code(catalog::sim_code(sim));
  for (const auto& build : builds) {
    if (build.sim == code || build.runs_in.contains(code)) return true;
  }
  return false;
}

std::optional<std::string> Product::sim_label(Simulator sim) const {
  if (!supports(sim)) return std::nullopt;
  std::string label(catalog::sim_short(sim));
  // A product supported only through its builds has level Unlisted and so gets the plain name.
  if (level(sim) == SimLevel::Partial) label += " partly";
  return label;
}

std::string Product::sims_line() const {
  std::string line;
  for (Simulator sim : {Simulator::fs2020, Simulator::fs2024}) {
    if (auto label = sim_label(sim)) {
      // The separator goes in only before a second label, so a product for one simulator shows
      // that label alone.
      if (!line.empty()) line += " \u00b7 ";
      line += *label;
    }
  }
  return line;
}

namespace {

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded; bytes of other letters must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> Product::sim_of_package(std::string_view folder) const {
  for (const auto& build : builds) {
    for (const auto& package : build.packages) {
      // If two builds list the same package, the earlier one wins.
      if (equal_ignoring_ascii_case(package, folder)) return build.sim;
    }
  }
  return std::nullopt;
}

catalog::TitleText Product::title_text(std::string_view text) const { return catalog::title_text(title_font, text); }

const Product* find_product(const std::vector<Product>& products, std::string_view slug) {
  for (const auto& p : products) {
    if (p.slug == slug) return &p;
  }
  return nullptr;
}

const catalog::Video* trailer(const Product& product) {
  const catalog::Video* first = nullptr;
  for (const auto& video : product.videos) {
    if (video.type != "Trailers") continue;
    // A featured trailer ends the search at once, while a plain one is only remembered: for a
    // plain trailer followed by a featured one, the second is returned. Without any trailer the
    // result is null.
    if (video.featured) return &video;
    if (!first) first = &video;
  }
  return first;
}

}  // namespace product
