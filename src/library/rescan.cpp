// Rebuilding the installed map from the simulators' folders.
#include <algorithm>
#include <cstdint>

#include "library/state.h"
#include "platform/text_case.h"
#include "transfer/sims.h"
#include "transfer/text.h"

namespace library {

namespace {

struct Match {
  const product::Product* product = nullptr;
  const catalog::Build* build = nullptr;
};

// Package names to the first product (catalog order) and build listing
// them, built once per rescan so that matching a folder costs one look-up
// without a lower-cased copy of its name. An open-addressing table whose
// names are copied side by side into one text: the look-ups then stay in
// a few cache lines instead of chasing every product's strings.
class NameIndex {
 public:
  explicit NameIndex(const std::vector<product::Product>& products) {
    std::size_t count = 0, bytes = 0;
    for (const product::Product& p : products)
      for (const catalog::Build& b : p.builds)
        for (const std::string& package : b.packages) {
          ++count;
          bytes += package.size();
        }
    std::size_t size = 8;
    while (size < 2 * count) size *= 2;
    slots_.resize(size);
    text_.reserve(bytes);
    for (const product::Product& p : products)
      for (const catalog::Build& b : p.builds)
        for (const std::string& package : b.packages) insert(package, Match{&p, &b});
  }
  Match find(std::string_view name) const {
    const std::uint64_t hash = transfer::text::iequals_ascii_hash(name);
    for (std::size_t i = hash & mask(); slots_[i].match.product; i = (i + 1) & mask())
      if (slots_[i].hash == hash && transfer::text::iequals_ascii(name_of(slots_[i]), name)) return slots_[i].match;
    return {};
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::size_t at = 0, size = 0;  // the name in `text_`
    Match match;                   // no product: the slot is free
  };
  std::size_t mask() const { return slots_.size() - 1; }
  std::string_view name_of(const Slot& s) const { return std::string_view(text_).substr(s.at, s.size); }
  // The first product and build that list a name keep it.
  void insert(std::string_view name, Match match) {
    const std::uint64_t hash = transfer::text::iequals_ascii_hash(name);
    std::size_t i = hash & mask();
    for (; slots_[i].match.product; i = (i + 1) & mask())
      if (slots_[i].hash == hash && transfer::text::iequals_ascii(name_of(slots_[i]), name)) return;
    slots_[i] = Slot{hash, text_.size(), name.size(), match};
    text_ += name;
  }
  std::vector<Slot> slots_;
  std::string text_;
};

// The last part of a folder as `sims::same_path` compares it (the display
// text lower-cased, empty and "." parts skipped), hashed. Two spellings of
// one folder give the same key, so only folders whose keys meet need the
// full comparison; it copies nothing for a valid UTF-8 ASCII name.
std::uint64_t last_part_key(const fs::path& p) {
#ifdef _WIN32
  const std::string text = transfer::text::path_text(p);
  std::string_view s = text;
#else
  std::string_view s = p.native();
#endif
  if (s.starts_with("\\\\?\\")) s.remove_prefix(4);
  const auto separator = [](char c) { return c == '/' || c == '\\'; };
  std::size_t end = s.size();
  std::string_view part;
  while (end > 0) {
    while (end > 0 && separator(s[end - 1])) --end;
    std::size_t begin = end;
    while (begin > 0 && !separator(s[begin - 1])) --begin;
    part = s.substr(begin, end - begin);
    if (!part.empty() && part != ".") break;
    part = {};
    end = begin;
  }
  if (part.empty()) {
    std::size_t lead = 0;
    while (lead < s.size() && separator(s[lead])) ++lead;
    part = lead == 0 ? "" : lead == 1 ? "/" : "//";
  }
  if (transfer::text::is_ascii(part)) return transfer::text::iequals_ascii_hash(part);
  const std::string lossy =
      transfer::text::is_valid_utf8(part) ? std::string(part) : transfer::text::decode_lossy(part);
  return transfer::text::iequals_ascii_hash(platform::to_lower(lossy));
}

// One simulator's found folders in the order found, each folder once. The
// records' positions are kept in an open-addressing table by the key of
// their last part.
class FoundList {
 public:
  explicit FoundList(std::vector<FoundPackage> list = {}) : list_(std::move(list)) { keep_unique_from(0); }
  void add(std::vector<FoundPackage> found) {
    const std::size_t first = list_.size();
    if (list_.empty())
      list_ = std::move(found);
    else
      list_.insert(list_.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    keep_unique_from(first);
  }
  std::vector<FoundPackage>& records() { return list_; }

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::size_t index = kFree;
  };
  static constexpr std::size_t kFree = static_cast<std::size_t>(-1);
  std::size_t mask() const { return slots_.size() - 1; }
  bool listed(std::uint64_t key, const fs::path& path) const {
    if (slots_.empty()) return false;
    for (std::size_t i = key & mask(); slots_[i].index != kFree; i = (i + 1) & mask())
      if (slots_[i].key == key && sims::same_path(list_[slots_[i].index].path, path)) return true;
    return false;
  }
  // Drops each record from `first` on whose folder an earlier record has,
  // closing the gaps.
  void keep_unique_from(std::size_t first) {
    room_for(list_.size());
    std::size_t kept = first;
    for (std::size_t i = first; i < list_.size(); ++i) {
      const std::uint64_t key = last_part_key(list_[i].path);
      if (listed(key, list_[i].path)) continue;
      if (kept != i) list_[kept] = std::move(list_[i]);
      remember(key, kept++);
    }
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(kept), list_.end());
  }
  void remember(std::uint64_t key, std::size_t index) {
    room_for(used_ + 1);
    place(Slot{key, index});
    ++used_;
  }
  // At most half the slots in use, so that probes stay short.
  void room_for(std::size_t count) {
    if (2 * count <= slots_.size()) return;
    std::size_t size = std::max<std::size_t>(16, slots_.size());
    while (size < 2 * count) size *= 2;
    std::vector<Slot> old(size);
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.index != kFree) place(s);
  }
  void place(Slot s) {
    std::size_t i = s.key & mask();
    while (slots_[i].index != kFree) i = (i + 1) & mask();
    slots_[i] = s;
  }
  std::vector<FoundPackage> list_;
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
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

// Files one find into the map being built, deciding between it and an
// earlier find of the same add-on in the same simulator.
void settle(std::map<InstalledKey, Installed>& fresh, std::map<InstalledKey, Installed>& last, Simulator sim,
            const Match& m, FoundPackage&& found, CommunityLink link) {
  InstalledKey key{sim, m.product->slug};
  auto it = fresh.lower_bound(key);
  if (it == fresh.end() || it->first != key) {
    auto node = last.extract(key);
    if (node.empty()) {
      fresh.emplace_hint(it, std::move(key),
                         Installed{m.build->sim, std::move(found.path), std::move(link), found.version});
      return;
    }
    Installed& record = node.mapped();
    record.build = m.build->sim;
    if (!record.folder || record.folder->native() != found.path.native()) record.folder = std::move(found.path);
    record.link = std::move(link);
    record.version = found.version;
    fresh.insert(it, std::move(node));
    return;
  }
  Installed record{m.build->sim, std::move(found.path), std::move(link), found.version};
  const bool new_serves = serves(*m.product, sim, record);
  const bool old_serves = serves(*m.product, sim, it->second);
  if (new_serves != old_serves) {
    if (new_serves) it->second = std::move(record);
    return;
  }
  // The version plays no part: a newer copy found later does not replace an
  // earlier one of equal standing.
  if (it->second.link.kind == LinkKind::NotLoaded && record.link.kind != LinkKind::NotLoaded)
    it->second = std::move(record);
}

}  // namespace

void add_found(std::vector<FoundPackage>& list, std::vector<FoundPackage> found) {
  FoundList all(std::move(list));
  all.add(std::move(found));
  list = std::move(all.records());
}

void LibraryState::rescan() {
  // The nodes of the last map are taken over by the add-ons found again, and
  // an unchanged folder keeps its path, so that a rescan finding what the
  // last one found allocates and frees little.
  std::map<InstalledKey, Installed>& last = newcomer_stash ? newcomer_stash->first : installed_map;
  std::map<InstalledKey, Installed> fresh;
  const NameIndex names(products);
  const sims::NameTest test = [&names](std::string_view name) { return names.find(name).product != nullptr; };

  // All fs2020 finds are settled before the fs2024 ones; within a simulator
  // the order is the order found.
  for (Simulator sim : sims::kAll) {
    std::vector<fs::path> loaded;
    if (const auto& c = community(sim)) loaded.push_back(*c);
    if (sim == Simulator::fs2024 && second_folder) loaded.push_back(*second_folder);

    FoundList found;
    if (const auto& root = install_root(sim)) found.add(sims::collect_packages(*root, test));
    for (const auto& [key, folder] : product_folders)
      if (key.first == static_cast<std::uint8_t>(sim)) found.add(sims::collect_packages(folder, test));
    for (const fs::path& folder : loaded) found.add(sims::scan_folder(folder, test));

    std::vector<FolderLink> sim_links = sims::collect_links_all(loaded);
    for (FoundPackage& f : found.records()) {
      const Match m = names.find(f.name);
      if (!m.product) continue;
      CommunityLink link = judge(loaded, sim_links, *m.product, *m.build, f.path);
      settle(fresh, last, sim, m, std::move(f), std::move(link));
    }
    links[index(sim)] = std::move(sim_links);
  }

  last = std::move(fresh);
  if (newcomer_stash) installed_map.clear();
}

}  // namespace library
