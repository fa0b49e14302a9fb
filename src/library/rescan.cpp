// Rebuilding the installed map from the simulators' folders.
#include <algorithm>

#include "library/state.h"
#include "transfer/sims.h"
#include "transfer/text.h"

namespace library {

namespace {

struct ScanHit {
  FoundPackage found;
  Simulator sim;
  CommunityLink link;
};

struct Match {
  const product::Product* product = nullptr;
  const catalog::Build* build = nullptr;
};

Match find_match(const std::vector<product::Product>& products, std::string_view name) {
  for (const product::Product& p : products)
    for (const catalog::Build& b : p.builds)
      for (const std::string& package : b.packages)
        if (transfer::text::iequals_ascii(package, name)) return {&p, &b};
  return {};
}

// The first build (in build order) of the product that lists the name.
const catalog::Build* build_listing(const product::Product& p, std::string_view name) {
  for (const catalog::Build& b : p.builds)
    for (const std::string& package : b.packages)
      if (transfer::text::iequals_ascii(package, name)) return &b;
  return nullptr;
}

bool names_product_package(const product::Product& p, std::string_view link_name) {
  return build_listing(p, link_name) != nullptr;
}

CommunityLink judge(const std::vector<fs::path>& loaded, const std::vector<FolderLink>& links,
                    const product::Product& p, const catalog::Build& hit, const fs::path& path) {
  if (loaded.empty()) return {};
  for (const fs::path& folder : loaded)
    if (sims::is_loaded_path(folder, links, path)) return CommunityLink{LinkKind::Loaded, {}, {}};
  CommunityLink state{LinkKind::NotLoaded, {}, {}};
  for (const FolderLink& l : links) {
    if (l.target_exists || !names_product_package(p, l.name)) continue;
    state.dead_link = l.name;
    break;
  }
  for (const FolderLink& l : links) {
    if (!l.target_exists) continue;
    const catalog::Build* owner = build_listing(p, l.name);
    if (owner && owner->sim != hit.sim) {
      state.other_build_link = l.name;
      break;
    }
  }
  return state;
}

bool serves(const product::Product& p, Simulator sim, const Installed& record) {
  const catalog::Build* s = p.build_for(sim);
  return s && s->sim == record.build;
}

}  // namespace

void add_found(std::vector<FoundPackage>& list, std::vector<FoundPackage> found) {
  for (FoundPackage& f : found) {
    const bool duplicate = std::any_of(list.begin(), list.end(),
                                       [&](const FoundPackage& had) { return sims::same_path(had.path, f.path); });
    if (!duplicate) list.push_back(std::move(f));
  }
}

void LibraryState::rescan() {
  std::map<InstalledKey, Installed> fresh;
  std::vector<ScanHit> hits;
  const sims::NameTest test = [this](std::string_view name) { return is_package_name(products, name); };

  for (Simulator sim : sims::kAll) {
    std::vector<fs::path> loaded;
    if (const auto& c = community(sim)) loaded.push_back(*c);
    if (sim == Simulator::fs2024 && second_folder) loaded.push_back(*second_folder);

    std::vector<FoundPackage> found;
    if (const auto& root = install_root(sim)) add_found(found, sims::collect_packages(*root, test));
    for (const auto& [key, folder] : product_folders)
      if (key.first == static_cast<std::uint8_t>(sim)) add_found(found, sims::collect_packages(folder, test));
    for (const fs::path& folder : loaded) add_found(found, sims::scan_folder(folder, test));

    std::vector<FolderLink> sim_links = sims::collect_links_all(loaded);
    for (FoundPackage& f : found) {
      const Match m = find_match(products, f.name);
      if (!m.product) continue;
      CommunityLink link = judge(loaded, sim_links, *m.product, *m.build, f.path);
      hits.push_back(ScanHit{std::move(f), sim, std::move(link)});
    }
    links[index(sim)] = std::move(sim_links);
  }

  for (ScanHit& hit : hits) {
    const Match m = find_match(products, hit.found.name);
    if (!m.product) continue;
    Installed record{m.product->sim_of_package(hit.found.name).value_or(std::string{}), hit.found.path, hit.link,
                     hit.found.version};
    InstalledKey key{hit.sim, m.product->slug};
    auto it = fresh.find(key);
    if (it == fresh.end()) {
      fresh.emplace(std::move(key), std::move(record));
      continue;
    }
    const bool new_serves = serves(*m.product, hit.sim, record);
    const bool old_serves = serves(*m.product, hit.sim, it->second);
    if (new_serves != old_serves) {
      if (new_serves) it->second = std::move(record);
      continue;
    }
    if (it->second.link.kind == LinkKind::NotLoaded && record.link.kind != LinkKind::NotLoaded)
      it->second = std::move(record);
  }

  if (newcomer_stash) {
    newcomer_stash->first = std::move(fresh);
    installed_map.clear();
  } else {
    installed_map = std::move(fresh);
  }
}

}  // namespace library
