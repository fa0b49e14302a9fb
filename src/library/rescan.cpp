// Rebuilding the installed map from the simulators' folders.
#include <algorithm>
#include <cstdint>

#include "library/state.h"
#include "platform/text_case.h"
#include "transfer/sims.h"
#include "transfer/text.h"

namespace library {

namespace {

// A folder's text in the form the file system keeps it.
using PathText = std::basic_string_view<fs::path::value_type>;

struct Match {
  const product::Product* product = nullptr;
  const catalog::Build* build = nullptr;
  std::string_view slug, build_id;  // copies kept by the index, read without touching the product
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
          bytes += package.size() + p.slug.size() + b.sim.size();
        }
    std::size_t size = 8;
    while (size < 2 * count) size *= 2;
    slots_.resize(size);
    text_.reserve(bytes);
    for (const product::Product& p : products)
      for (const catalog::Build& b : p.builds)
        for (const std::string& package : b.packages) insert(package, p, b);
  }
  Match find(std::string_view name) const {
    const std::uint64_t hash = transfer::text::iequals_ascii_hash(name);
    for (std::size_t i = hash & mask(); slots_[i].product; i = (i + 1) & mask()) {
      const Slot& s = slots_[i];
      if (s.hash == hash && transfer::text::iequals_ascii(text(s.name), name))
        return Match{s.product, s.build, text(s.slug), text(s.build_id)};
    }
    return {};
  }

 private:
  struct Span {
    std::size_t at = 0, size = 0;  // a piece of `text_`
  };
  struct Slot {
    std::uint64_t hash = 0;
    Span name, slug, build_id;
    const product::Product* product = nullptr;  // none: the slot is free
    const catalog::Build* build = nullptr;
  };
  std::size_t mask() const { return slots_.size() - 1; }
  std::string_view text(Span s) const { return std::string_view(text_).substr(s.at, s.size); }
  Span append(std::string_view piece) {
    Span s{text_.size(), piece.size()};
    text_ += piece;
    return s;
  }
  // The first product and build that list a name keep it.
  void insert(std::string_view name, const product::Product& p, const catalog::Build& b) {
    const std::uint64_t hash = transfer::text::iequals_ascii_hash(name);
    std::size_t i = hash & mask();
    for (; slots_[i].product; i = (i + 1) & mask())
      if (slots_[i].hash == hash && transfer::text::iequals_ascii(text(slots_[i].name), name)) return;
    const Span n = append(name), slug = append(p.slug), id = append(b.sim);
    slots_[i] = Slot{hash, n, slug, id, &p, &b};
  }
  std::vector<Slot> slots_;
  std::string text_;
};

// The last part of a folder as `sims::same_path` compares it (the display
// text lower-cased, empty and "." parts skipped), hashed. Two spellings of
// one folder give the same key, so only folders whose keys meet need the
// full comparison; it copies nothing for a valid UTF-8 ASCII name.
std::uint64_t last_part_key(PathText native) {
#ifdef _WIN32
  const std::string text = transfer::text::path_text(fs::path(native));
  std::string_view s = text;
#else
  std::string_view s = native;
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

// The folders one simulator's scan has found, each once. Their texts are kept
// side by side in one string, and their positions in an open-addressing
// table by the key of their last part, so that a find costs no path copy
// and only finds whose keys meet need the full comparison.
class SeenFolders {
 public:
  // Whether the folder was found before; if not, it is now.
  bool seen_or_add(PathText folder) {
    const std::uint64_t key = last_part_key(folder);
    if (!slots_.empty())
      for (std::size_t i = key & mask(); slots_[i].used; i = (i + 1) & mask())
        if (slots_[i].key == key && sims::same_path(fs::path(text_of(slots_[i])), fs::path(folder))) return true;
    room_for(used_ + 1);
    place(Slot{key, text_.size(), folder.size(), true});
    text_ += folder;
    ++used_;
    return false;
  }
  // Room for `count` folders without growing.
  void room_for(std::size_t count) {
    if (2 * count <= slots_.size()) return;
    std::size_t size = std::max<std::size_t>(16, slots_.size());
    while (size < 2 * count) size *= 2;
    std::vector<Slot> old(size);
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.used) place(s);
  }

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::size_t at = 0, size = 0;  // the folder's text in `text_`
    bool used = false;
  };
  std::size_t mask() const { return slots_.size() - 1; }
  fs::path::string_type text_of(const Slot& s) const { return text_.substr(s.at, s.size); }
  void place(Slot s) {
    std::size_t i = s.key & mask();
    while (slots_[i].used) i = (i + 1) & mask();
    slots_[i] = s;
  }
  std::vector<Slot> slots_;
  fs::path::string_type text_;
  std::size_t used_ = 0;
};

// The finds of one simulator's listings, kept side by side until the listings
// are done, so that checking and filing them runs in one stretch instead of
// between file reads that push the tables out of the cache.
class Finds {
 public:
  void add(const fs::path& entry, std::string_view name, const catalog::Version& version) {
    items_.push_back(Item{folders_.size(), entry.native().size(), names_.size(), name.size(), version});
    folders_ += entry.native();
    names_ += name;
  }
  template <typename F>
  void each(F&& use) const {
    for (const Item& i : items_)
      use(PathText(folders_).substr(i.folder_at, i.folder_size),
          std::string_view(names_).substr(i.name_at, i.name_size), i.version);
  }

 private:
  struct Item {
    std::size_t folder_at, folder_size, name_at, name_size;
    catalog::Version version;
  };
  std::vector<Item> items_;
  fs::path::string_type folders_;
  std::string names_;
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

using InstalledMap = std::map<InstalledKey, Installed>;

// The last map's records by key in an open-addressing table, so that taking
// one over costs a probe rather than a descent through cold tree nodes.
class LastRecords {
 public:
  explicit LastRecords(InstalledMap& map) : map_(map) {
    std::size_t size = 16;
    while (size < 2 * map.size()) size *= 2;
    slots_.resize(size);
    for (auto it = map.begin(); it != map.end(); ++it) {
      std::size_t i = hash(it->first.first, it->first.second) & mask();
      while (slots_[i].used) i = (i + 1) & mask();
      slots_[i] = Slot{it, true, false};
    }
  }
  // The record's node, taken out of the last map; empty when it has none.
  InstalledMap::node_type take(Simulator sim, std::string_view slug) {
    for (std::size_t i = hash(sim, slug) & mask(); slots_[i].used; i = (i + 1) & mask()) {
      Slot& s = slots_[i];
      if (s.taken || s.it->first.first != sim || s.it->first.second != slug) continue;
      s.taken = true;  // stays in the probe chain
      return map_.extract(s.it);
    }
    return {};
  }

 private:
  struct Slot {
    InstalledMap::iterator it;
    bool used = false, taken = false;
  };
  static std::uint64_t hash(Simulator sim, std::string_view slug) {
    return transfer::text::iequals_ascii_hash(slug) ^ static_cast<std::uint64_t>(sim);
  }
  std::size_t mask() const { return slots_.size() - 1; }
  InstalledMap& map_;
  std::vector<Slot> slots_;
};

// Files one find into the map being built, deciding between it and an
// earlier find of the same add-on in the same simulator. The folder is
// copied only when it goes into the map and differs from the last map's,
// and taken from `own` instead when the caller hands it over.
void settle(InstalledMap& fresh, LastRecords& last, Simulator sim, const Match& m, PathText folder, fs::path* own,
            const catalog::Version& version, CommunityLink link) {
  const auto take = [&] { return own ? std::move(*own) : fs::path(fs::path::string_type(folder)); };
  InstalledKey key{sim, std::string(m.slug)};
  auto it = fresh.lower_bound(key);
  if (it == fresh.end() || it->first != key) {
    auto node = last.take(sim, m.slug);
    if (node.empty()) {
      fresh.emplace_hint(it, std::move(key), Installed{std::string(m.build_id), take(), std::move(link), version});
      return;
    }
    Installed& record = node.mapped();
    record.build = m.build_id;
    if (!record.folder || record.folder->native() != folder) record.folder = take();
    record.link = std::move(link);
    record.version = version;
    fresh.insert(it, std::move(node));
    return;
  }
  Installed record{std::string(m.build_id), take(), std::move(link), version};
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
  SeenFolders seen;
  seen.room_for(list.size() + found.size());
  for (const FoundPackage& f : list) seen.seen_or_add(f.path.native());
  for (FoundPackage& f : found)
    if (!seen.seen_or_add(f.path.native())) list.push_back(std::move(f));
}

void LibraryState::rescan() {
  // The nodes of the last map are taken over by the add-ons found again, and
  // an unchanged folder keeps its path, so that a rescan finding what the
  // last one found allocates and frees little.
  InstalledMap& last_map = newcomer_stash ? newcomer_stash->first : installed_map;
  LastRecords last(last_map);
  InstalledMap fresh;
  const NameIndex names(products);
  const sims::NameTest test = [&names](std::string_view name) { return names.find(name).product != nullptr; };

  // What a cut-off install, move or uninstall left is put right first, in
  // every folder at once: a move's note in one folder may name its checked
  // copy in another. Only renames happen here; what must go is deleted by a
  // thread of its own.
  std::vector<fs::path> swept;
  const auto sweep = [&swept](const fs::path& folder) {
    const auto same = [&folder](const fs::path& f) { return sims::same_path(f, folder); };
    if (std::none_of(swept.begin(), swept.end(), same)) swept.push_back(folder);
  };
  for (Simulator sim : sims::kAll) {
    if (const auto& root = install_root(sim)) sweep(*root);
    for (const auto& [key, folder] : product_folders)
      if (key.first == static_cast<std::uint8_t>(sim)) sweep(folder);
    if (const auto& c = community(sim)) sweep(*c);
    if (sim == Simulator::fs2024 && second_folder) sweep(*second_folder);
  }
  sims::recover_interrupted_swaps(swept, test);

  // Each find is checked against the earlier ones, judged and filed in the
  // order found: install root, own folders, loaded folders; all fs2020 finds
  // before the fs2024 ones.
  for (Simulator sim : sims::kAll) {
    std::vector<fs::path> loaded;
    if (const auto& c = community(sim)) loaded.push_back(*c);
    if (sim == Simulator::fs2024 && second_folder) loaded.push_back(*second_folder);
    std::vector<FolderLink> sim_links = sims::collect_links_all(loaded);

    SeenFolders seen;
    const auto file = [&](PathText folder, fs::path* own, std::string_view name, const catalog::Version& version) {
      if (seen.seen_or_add(folder)) return;
      const Match m = names.find(name);
      if (!m.product) return;
      CommunityLink link;  // no loaded folder: unchecked
      if (!loaded.empty())
        link = judge(loaded, sim_links, *m.product, *m.build, own ? *own : fs::path(fs::path::string_type(folder)));
      settle(fresh, last, sim, m, folder, own, version, std::move(link));
    };
    Finds finds;
    const sims::PackageVisit visit = [&finds](const fs::path& entry, std::string_view name, const catalog::Version& v) {
      finds.add(entry, name, v);
    };
    if (const auto& root = install_root(sim)) sims::visit_packages(*root, test, visit);
    for (const auto& [key, folder] : product_folders)
      if (key.first == static_cast<std::uint8_t>(sim)) sims::visit_packages(folder, test, visit);
    finds.each(
        [&](PathText folder, std::string_view name, const catalog::Version& v) { file(folder, nullptr, name, v); });
    for (const fs::path& folder : loaded)
      for (FoundPackage& f : sims::scan_folder(folder, test)) file(f.path.native(), &f.path, f.name, f.version);

    links[index(sim)] = std::move(sim_links);
  }

  last_map = std::move(fresh);
  if (newcomer_stash) installed_map.clear();
}

}  // namespace library
