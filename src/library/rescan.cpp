// Rebuilding the installed map from the simulators' folders.
#include <algorithm>
#include <unordered_map>

#include "library/state.h"
#include "platform/text_case.h"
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

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Package names to the first product (catalog order) and build listing
// them, built once per rescan so that matching a folder costs one look-up.
class NameIndex {
 public:
  explicit NameIndex(const std::vector<product::Product>& products) {
    for (const product::Product& p : products)
      for (const catalog::Build& b : p.builds)
        for (const std::string& package : b.packages) names_.try_emplace(ascii_lower(package), Match{&p, &b});
  }
  Match find(std::string_view name) const {
    auto it = names_.find(ascii_lower(name));
    return it == names_.end() ? Match{} : it->second;
  }

 private:
  std::unordered_map<std::string, Match> names_;
};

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
  // Two paths of one folder end in the same name, so only records whose last
  // names meet need the full comparison.
  const auto last_name = [](const fs::path& p) { return platform::to_lower(p.filename().string()); };
  std::unordered_multimap<std::string, std::size_t> by_name;
  for (std::size_t i = 0; i < list.size(); ++i) by_name.emplace(last_name(list[i].path), i);
  for (FoundPackage& f : found) {
    std::string name = last_name(f.path);
    auto [from, to] = by_name.equal_range(name);
    const bool duplicate =
        std::any_of(from, to, [&](const auto& entry) { return sims::same_path(list[entry.second].path, f.path); });
    if (duplicate) continue;
    by_name.emplace(std::move(name), list.size());
    list.push_back(std::move(f));
  }
}

void LibraryState::rescan() {
  std::map<InstalledKey, Installed> fresh;
  std::vector<ScanHit> hits;
  const NameIndex names(products);
  const sims::NameTest test = [&names](std::string_view name) { return names.find(name).product != nullptr; };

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
      const Match m = names.find(f.name);
      if (!m.product) continue;
      CommunityLink link = judge(loaded, sim_links, *m.product, *m.build, f.path);
      hits.push_back(ScanHit{std::move(f), sim, std::move(link)});
    }
    links[index(sim)] = std::move(sim_links);
  }

  for (ScanHit& hit : hits) {
    const Match m = names.find(hit.found.name);
    if (!m.product) continue;
    Installed record{m.build->sim, hit.found.path, hit.link, hit.found.version};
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
