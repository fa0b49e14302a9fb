/*
 * Answers the library's questions about which add-ons are installed, owned, outdated or kept in a
 * folder of their own, and takes in new products, ownership and folders. The setters replace parts
 * of LibraryState and call rescan once the folders are known, so the queries work on whatever
 * products, installed_map, owned and product_folders hold at that moment. Version checks build on
 * one another: update_available compares a record with the catalog, can_update adds ownership, and
 * has_update, update_state and update_count summarise the result. Folder questions prefer an
 * installed record's real location, then the add-on's own folder, then the simulator's install
 * root. The free functions at the end handle package paths and build the demo state.
 */
#include "library/state.h"

#include <algorithm>

#include "checklists/doc.h"
#include "product/load.h"
#include "product/service_sources.h"
#include "transfer/sims.h"
#include "transfer/text.h"

namespace library {

namespace {

// A null build or one without a version gives a default Version, which update_available then
// compares the installed version with.
catalog::Version build_version(const catalog::Build* build) {
  return build && build->version ? catalog::Version::parse(*build->version) : catalog::Version{};
}

// Returns an empty string when there is no build, changelog or date. Empty text compares below any
// other text, so installed_list puts such products last.
std::string first_release_date(const product::Product& p, Simulator sim) {
  const catalog::Build* b = p.build_for(sim);
  if (!b || b->changelog.empty() || !b->changelog.front().date) return {};
  return *b->changelog.front().date;
}

}  // namespace

// Replacing the list invalidates every product pointer or reference handed out earlier. Before the
// folders are known the rescan is left to set_folders.
void LibraryState::set_products(std::vector<product::Product> list) {
  products = std::move(list);
  products_at = Clock::now();
  if (folders_known) rescan();
}

// No value means ownership is unknown, which is different from an empty set: both leave nothing
// owned, but only the first clears owned_known.
void LibraryState::set_owned(std::optional<std::set<std::string>> keys) {
  owned_known = keys.has_value();
  std::set<std::string> set = keys ? std::move(*keys) : std::set<std::string>{};
  // During the newcomer view the real set goes into the stash, so the view keeps showing nothing
  // owned and turning it off brings back the latest set.
  if (newcomer_stash) {
    newcomer_stash->second = std::move(set);
    owned.clear();
  } else {
    owned = std::move(set);
  }
}

void LibraryState::set_folders(std::array<SimFolders, 2> both) {
  folders = std::move(both);
  folders_known = true;
  rescan();
}

// Unlike set_folders, this neither rescans nor touches folders_known, so installed_map stays as it
// is.
void LibraryState::clear_folders(Simulator sim) { folders[index(sim)] = SimFolders{}; }

void LibraryState::set_newcomer_view(bool on) {
  if (on) {
    // Stashing a second time would overwrite the real data with the emptied containers.
    if (newcomer_stash) return;
    newcomer_stash.emplace(std::move(installed_map), std::move(owned));
    // A moved-from container has an unspecified content, so both are cleared explicitly.
    installed_map.clear();
    owned.clear();
    return;
  }
  if (!newcomer_stash) return;
  installed_map = std::move(newcomer_stash->first);
  owned = std::move(newcomer_stash->second);
  newcomer_stash.reset();
  // The restored records date from when the view was turned on, and the folders or products may
  // have been replaced since.
  if (folders_known) rescan();
}

const product::Product* LibraryState::product(std::string_view key) const {
  return product::find_product(products, key);
}

std::vector<std::reference_wrapper<const product::Product>> LibraryState::sorted_products(catalog::Sort s) const {
  return catalog::sorted_products(products, s);
}

bool LibraryState::has_folder(Simulator sim) const { return folders[index(sim)].addons.has_value(); }

// The pointer leads into installed_map and is valid only while that entry stays there; null means
// not installed in this simulator.
const Installed* LibraryState::installed(Simulator sim, std::string_view slug) const {
  auto it = installed_map.find(InstalledKey{sim, std::string(slug)});
  return it == installed_map.end() ? nullptr : &it->second;
}

bool LibraryState::knows(std::string_view slug) const {
  return installed(Simulator::fs2020, slug) || installed(Simulator::fs2024, slug) || owns(slug);
}

bool LibraryState::update_available(Simulator sim, const product::Product& p) const {
  const Installed* record = installed(sim, p.slug);
  const catalog::Build* build = p.build_for(sim);
  // A record from another build counts as outdated whatever its version: with "fs2020" installed
  // and "fs2024" serving this simulator, 3.0.0 against 3.0.0 is still an update.
  if (record && build && record->build != build->sim) return true;
  if (!record) return false;
  return record->version < build_version(build);
}

bool LibraryState::can_update(Simulator sim, const product::Product& p) const {
  if (!update_available(sim, p)) return false;
  // Unknown ownership doesn't block an update here, whereas has_update_filter demands that it is
  // known.
  return !owned_known || owned.contains(p.slug);
}

// No value means the product is unknown or installed in neither simulator; otherwise one simulator
// with an allowed update is enough for true.
std::optional<bool> LibraryState::has_update(std::string_view slug) const {
  const product::Product* p = product(slug);
  if (!p) return std::nullopt;
  bool any = false;
  bool result = false;
  for (Simulator sim : sims::kAll) {
    if (!installed(sim, slug)) continue;
    any = true;
    result = result || can_update(sim, *p);
  }
  if (!any) return std::nullopt;
  return result;
}

widgets::UpdateState LibraryState::update_state(std::string_view slug) const {
  const std::optional<bool> update = has_update(slug);
  if (!update) return widgets::UpdateState::NotInstalled;
  return *update ? widgets::UpdateState::UpdateAvailable : widgets::UpdateState::UpToDate;
}

std::vector<std::reference_wrapper<const product::Product>> LibraryState::installed_list(Simulator sim) const {
  // Dates are compared as text, which works because the year comes first: "2025-03-01" sorts
  // before "2024-11-20" in the descending order.
  std::vector<std::pair<std::string, std::reference_wrapper<const product::Product>>> keyed;
  for (const product::Product& p : products)
    if (installed(sim, p.slug)) keyed.emplace_back(first_release_date(p, sim), p);
  // Newest first release first; equal dates keep catalog order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::reference_wrapper<const product::Product>> list;
  list.reserve(keyed.size());
  for (auto& [date, p] : keyed) list.push_back(p);
  return list;
}

std::size_t LibraryState::update_count(Simulator sim) const {
  std::size_t n = 0;
  for (const product::Product& p : installed_list(sim))
    if (can_update(sim, p)) ++n;
  return n;
}

// The order of the tests decides which overlay wins when several are set. A running move counts
// only while moving_shown is on, and the prefix keeps two overlays of one add-on apart, as in
// "confirm:corvane" and "manage:corvane".
std::optional<std::string> LibraryState::overlay_key() const {
  if (move_dialog) return "move:" + move_dialog->slug;
  if (moving && moving_shown) return "moving:" + moving->slug;
  if (confirm) return "confirm:" + *confirm;
  if (changelog) return "changelog:" + *changelog;
  if (viewer) return "viewer:" + *viewer;
  if (manage) return "manage:" + *manage;
  return std::nullopt;
}

CommunityLink LibraryState::link_state(Simulator sim, std::string_view slug) const {
  const Installed* record = installed(sim, slug);
  return record ? record->link : CommunityLink{};
}

std::optional<fs::path> LibraryState::addon_folder(Simulator sim, std::string_view slug) const {
  auto it = product_folders.find({static_cast<std::uint8_t>(sim), std::string(slug)});
  if (it == product_folders.end()) return std::nullopt;
  return it->second;
}

std::string LibraryState::shown_text(const fs::path& path) const {
  // The first matching pair wins, so a nested folder must be listed before the one that contains
  // it.
  for (const auto& [real, shown] : shown_folders) {
    if (!sims::starts_with_path(path, real)) continue;
    // With /tmp/disk shown as E:\Repo, /tmp/disk/corvane leaves "corvane" and reads
    // E:\Repo\corvane. The folder itself leaves "." and gives the shown name alone.
    const fs::path rest = sims::display_path(path).lexically_relative(sims::display_path(real));
    const std::string base = sims::display_text(shown);
    if (rest.empty() || rest == ".") return base;
    // The shown folder keeps its own separators (a demo disk's are Windows').
    const char separator = base.find('\\') != std::string::npos ? '\\' : '/';
    std::string tail;
    for (const fs::path& part : rest)
      tail += (tail.empty() ? "" : std::string(1, separator)) + sims::display_text(part);
    return base + separator + tail;
  }
  // A folder written the Windows way (the demo disk's, or one typed so) and
  // joined here with '/' reads with its own separator throughout.
  std::string text = sims::display_text(path);
  if (text.find('\\') != std::string::npos) std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

fs::path LibraryState::folder_path(std::string_view slug, Simulator sim) const {
  if (const Installed* record = installed(sim, slug); record && record->folder) return *record->folder;
  // For an add-on that isn't on disk the path is a prediction: the first package name of the
  // serving build, or the slug when there is none.
  std::string name(slug);
  if (const product::Product* p = product(slug))
    if (const catalog::Build* b = p->build_for(sim); b && !b->packages.empty()) name = b->packages.front();
  std::optional<fs::path> base = addon_folder(sim, slug);
  if (!base) base = install_root(sim);
  // Without an own folder or an install root, the result is a bare relative name.
  if (!base) return fs::path(name);
  return *base / name;
}

std::string LibraryState::folder_text(std::string_view slug, Simulator sim) const {
  return shown_text(folder_path(slug, sim));
}

std::optional<std::string> LibraryState::claim_link(const product::Product& p) const {
  if (!owned_known || owned.contains(p.slug) || !p.available) return std::nullopt;
  // A missing price isn't treated as free; only an explicit 0 together with a purchase address
  // gives a link.
  if (!p.price_cents || *p.price_cents != 0 || !p.buy_url) return std::nullopt;
  return p.buy_url;
}

std::optional<fs::path> LibraryState::chosen_folder(Simulator sim, std::string_view slug,
                                                    const fs::path& picked) const {
  // Stripping comes first so that picking the package folder inside the install root also counts
  // as the root. No value then means that no own folder is needed.
  fs::path folder = strip_package_folder(products, slug, picked);
  if (const auto& root = install_root(sim); root && sims::same_path(*root, folder)) return std::nullopt;
  return folder;
}

bool LibraryState::has_own_folder(Simulator sim, std::string_view slug) const {
  const auto& root = install_root(sim);
  if (!root) return false;
  std::optional<fs::path> folder;
  // Where the add-on really lies outranks the folder set for it, so a setting that differs from
  // the disk doesn't count.
  if (const Installed* record = installed(sim, slug); record && record->folder) {
    folder = installed_parent(*record);
    if (!folder) return false;
  } else if (auto own = addon_folder(sim, slug)) {
    folder = own;
  } else {
    folder = root;
  }
  return !sims::same_path(*folder, *root);
}

std::optional<fs::path> LibraryState::custom_folder_of(Simulator sim, std::string_view slug) const {
  if (hidden[index(sim)]) return std::nullopt;
  const Simulator other = sim == Simulator::fs2020 ? Simulator::fs2024 : Simulator::fs2020;
  // A simulator without an install root reports nothing while the other one has a root.
  if (!install_root(sim) && install_root(other)) return std::nullopt;
  if (const Installed* record = installed(sim, slug)) {
    if (!has_own_folder(sim, slug)) return std::nullopt;
    if (auto parent = installed_parent(*record)) return parent;
    // Reached by records without a folder, such as the demo's.
    if (auto own = addon_folder(sim, slug)) return own;
    return install_root(sim);
  }
  // Nothing is installed yet, so the folder set for the add-on is reported without comparing it
  // with the install root.
  return addon_folder(sim, slug);
}

bool is_package_name(const std::vector<product::Product>& products, std::string_view name) {
  for (const product::Product& p : products)
    if (p.sim_of_package(name)) return true;
  return false;
}

fs::path strip_package_folder(const std::vector<product::Product>& products, std::string_view slug,
                              const fs::path& picked) {
  const product::Product* p = product::find_product(products, slug);
  if (!p) return picked;
  // A path ending in a separator has an empty file name, so trailing separators are dropped before
  // the name is tested. The has_relative_path check ends the loop at a root, whose parent is
  // itself.
  fs::path trimmed = picked;
  while (trimmed.has_relative_path() && trimmed.filename().empty()) trimmed = trimmed.parent_path();
  const std::string last = transfer::text::path_text(trimmed.filename());
  if (!p->sim_of_package(last)) return picked;
  fs::path parent = trimmed.parent_path();
  // A bare package name has no parent to return, so the pick is kept.
  if (parent.empty() || parent == trimmed) return picked;
  return parent;
}

std::optional<fs::path> installed_parent(const Installed& record) {
  if (!record.folder) return std::nullopt;
  fs::path parent = record.folder->parent_path();
  // A root is its own parent, and a single name has an empty one; neither gives a usable folder.
  if (parent.empty() || parent == *record.folder) return std::nullopt;
  return parent;
}

bool owned_not_installed(const LibraryState& state, Simulator sim, const product::Product& p) {
  // Needs no owned_known test, because set_owned empties the set when ownership is unknown.
  return state.owned.contains(p.slug) && !state.installed(sim, p.slug);
}

bool has_update_filter(const LibraryState& state, Simulator sim, const product::Product& p) {
  return state.update_available(sim, p) && state.owned_known && state.owned.contains(p.slug);
}

bool loads_folder(const LibraryState& state, Simulator sim, const fs::path& folder) {
  const auto& links = state.links[LibraryState::index(sim)];
  if (const auto& c = state.community(sim); c && sims::is_loaded_path(*c, links, folder)) return true;
  // The 2024 simulator can have a second Community folder, tested against the same links.
  if (sim == Simulator::fs2024 && state.second_folder && sims::is_loaded_path(*state.second_folder, links, folder))
    return true;
  return false;
}

std::vector<CustomFolderRow> custom_folders(const LibraryState& state) {
  std::vector<CustomFolderRow> rows;
  for (const product::Product& p : state.products) {
    auto a = state.custom_folder_of(Simulator::fs2020, p.slug);
    auto b = state.custom_folder_of(Simulator::fs2024, p.slug);
    if (a || b) rows.push_back({p.slug, p.name, std::move(a), std::move(b)});
  }
  return rows;
}

std::shared_ptr<mover::Job> start_mover(const fs::path& from, const fs::path& to) { return mover::start(from, to); }

LibraryState demo_installed(bool real_data) {
  LibraryState state;
  state.products = catalog::load(real_data, product::service_sources(checklists::read_checklist));
  const auto add = [&](Simulator sim, const char* slug, const char* version) {
    // Demo records have no folder, so folder_path works theirs out from the settings below. Their
    // build id is "fs2020" in both simulators, which update_available compares with the serving
    // build.
    state.installed_map.emplace(InstalledKey{sim, slug},
                                Installed{"fs2020", std::nullopt, CommunityLink{}, catalog::Version::parse(version)});
  };
  // The embedded catalog's builds list each of these versions among their
  // releases, so every card reads as a real step ("2.4.1 → 2.5.0").
  add(Simulator::fs2024, "corvane", "3.0.0");
  add(Simulator::fs2024, "vantor", "1.1.0");
  add(Simulator::fs2024, "merrow", "2.1.0");
  add(Simulator::fs2024, "dunmore", "2.5.0");
  add(Simulator::fs2020, "corvane", "3.0.0");
  add(Simulator::fs2020, "dunmore", "2.4.1");
  add(Simulator::fs2020, "merrow", "2.1.0");
  state.owned = {"corvane", "vantor", "merrow", "dunmore", "747-tallow", "brisk-field"};
  state.owned_known = true;
  // Assigned directly rather than through set_folders, so folders_known stays false and
  // set_products doesn't rescan over the demo records.
  state.folders[0] = SimFolders{fs::path("E:\\Flight Simulator Data\\Addons Repo"), std::nullopt};
  state.folders[1] = SimFolders{fs::path("E:\\FS24 Data\\Repo\\Aircraft"), fs::path("E:\\FS24 Data\\Community")};
  return state;
}

}  // namespace library
