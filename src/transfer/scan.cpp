/*
 * Finds add-ons by reading the version in the manifest.json of folder entries, and resolves links
 * to where they point. visit_packages does the listing and name test on which collect_packages
 * and, through it, scan_folder build; scan_folder then adds what stands behind links whose own
 * names fail the test. Errors are not reported: a folder that cannot be listed gives no entries,
 * and an entry without a usable manifest is passed over.
 */
#include "transfer/scan.h"

#include <simdjson.h>

#include <map>

#include "transfer/fsutil.h"
#include "transfer/sims.h"
#include "transfer/text.h"

namespace sims {

namespace fs = std::filesystem;
using transfer::fsutil::is_link;
using transfer::text::path_text;

namespace {

std::optional<catalog::Version> version_of_json(std::string_view json) {
  simdjson::dom::parser parser;
  // simdjson may read past the end of its input, so the text is copied into a buffer with spare
  // room behind it.
  simdjson::padded_string padded(json);
  simdjson::dom::element doc;
  if (parser.parse(padded).get(doc) != simdjson::SUCCESS) return std::nullopt;
  simdjson::dom::object obj;
  if (doc.get_object().get(obj) != simdjson::SUCCESS) return std::nullopt;
  std::string_view value;
  // `value` points into memory the parser owns, so it must be used before the parser goes out of
  // scope.
  if (obj["package_version"].get_string().get(value) != simdjson::SUCCESS) return std::nullopt;
  return catalog::Version::parse(value);
}

// The stored target of a link entry joined to the listed folder.
std::optional<fs::path> joined_target(const fs::path& folder, const fs::path& entry) {
  auto t = transfer::fsutil::link_target(entry);
  if (!t) return std::nullopt;
  // A relative target counts from the folder that holds the link: "../addons/a" in /c/Community
  // gives /c/Community/../addons/a, with the ".." left in. A target with a drive or server name is
  // taken as it stands.
  return t->is_absolute() || t->has_root_name() ? *t : folder / *t;
}

template <typename F>
void list(const fs::path& folder, F&& each) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  if (ec) return;
  while (it != end) {
    each(*it);
    it.increment(ec);
    // Entries already handed over stand, so a listing that breaks off gives a shorter result and
    // no error.
    if (ec) break;
  }
}

// Calls `use` with the entry's own name as text; most names are valid UTF-8
// already and are handed over where they stand rather than as a copy.
template <typename F>
void with_entry_name(const fs::path& entry, F&& use) {
#ifdef _WIN32
  use(path_text(entry.filename()));
#else
  const std::string_view native = entry.native();
  // Without a "/" rfind gives npos, and npos + 1 wraps to 0, so the whole text is the name; "/a/b"
  // gives "b".
  const std::string_view name = native.substr(native.rfind('/') + 1);
  if (transfer::text::is_ascii(name) || transfer::text::is_valid_utf8(name))
    use(name);
  else
    use(transfer::text::decode_lossy(name));
#endif
}

// The version in the folder's manifest.json (no byte-order mark skipped).
std::optional<catalog::Version> package_version(const fs::path& folder) {
  auto bytes = transfer::fsutil::read_file(folder / "manifest.json");
  if (!bytes || !transfer::text::is_valid_utf8(*bytes)) return std::nullopt;
  return version_of_json(*bytes);
}

std::optional<Link> entry_link(const fs::path& folder, const fs::directory_entry& e) {
  auto target = joined_target(folder, e.path());
  if (!target) return std::nullopt;
  std::error_code ec;
  // A target that cannot be queried counts as missing. The link is returned all the same, so
  // callers have to look at target_exists themselves.
  bool exists = fs::exists(*target, ec) && !ec;
  return Link{path_text(e.path().filename()), *target, exists};
}

}  // namespace

std::optional<catalog::Version> manifest_version(std::string_view text) {
  while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return version_of_json(text);
}

// Reads the same file as package_version but goes through manifest_version, which drops leading
// byte-order marks before parsing.
std::optional<catalog::Version> folder_manifest_version(const fs::path& folder) {
  auto bytes = transfer::fsutil::read_file(folder / "manifest.json");
  if (!bytes || !transfer::text::is_valid_utf8(*bytes)) return std::nullopt;
  return manifest_version(*bytes);
}

std::optional<Package> manifest_version_if(const fs::path& entry, std::string_view name, const NameTest& test) {
  if (!test(name)) return std::nullopt;
  auto v = package_version(entry);
  if (!v) return std::nullopt;
  return Package{std::string(name), entry, *v};
}

void visit_packages(const fs::path& folder, const NameTest& test, const PackageVisit& visit) {
  list(folder, [&](const fs::directory_entry& e) {
    with_entry_name(e.path(), [&](std::string_view name) {
      // The name is tested first, so no manifest is opened for an entry the caller does not want.
      if (!test(name)) return;
      if (auto v = package_version(e.path())) visit(e.path(), name, *v);
    });
  });
}

std::vector<Package> collect_packages(const fs::path& folder, const NameTest& test) {
  std::vector<Package> out;
  visit_packages(folder, test, [&out](const fs::path& entry, std::string_view name, const catalog::Version& v) {
    out.push_back(Package{std::string(name), entry, v});
  });
  return out;
}

std::vector<Link> collect_links(const fs::path& folder) {
  std::vector<Link> out;
  list(folder, [&](const fs::directory_entry& e) {
    if (auto l = entry_link(folder, e)) out.push_back(std::move(*l));
  });
  return out;
}

std::vector<Link> collect_links_all(const std::vector<fs::path>& folders) {
  std::vector<Link> out;
  for (const auto& f : folders) {
    auto part = collect_links(f);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

std::vector<Package> scan_folder(const fs::path& folder, const NameTest& test) {
  std::vector<Package> out = collect_packages(folder, test);
  // collect_packages read these manifests through any link, so a linked package keeps the link's
  // name but gets the target as its path. This has to run before the loop below appends, because
  // relative targets are joined to this folder and not to the one behind a link.
  for (Package& p : out)
    if (auto t = joined_target(folder, p.path)) p.path = *t;
  for (const Link& l : collect_links(folder)) {
    // A link whose name passes was already handled above and would be listed twice here.
    if (!l.target_exists || test(l.name)) continue;
    std::string last = path_text(l.target.filename());
    // The target may be a package itself or a folder of packages. A link "mine" to /addons/x gives
    // x when that name passes and its manifest has a version; otherwise the entries directly
    // inside /addons/x are tried, one level deep.
    if (auto direct = manifest_version_if(l.target, last, test)) {
      out.push_back(std::move(*direct));
    } else {
      auto inner = collect_packages(l.target, test);
      out.insert(out.end(), inner.begin(), inner.end());
    }
  }
  return out;
}

// A path counts as loaded when it is, or lies under, the loaded folder or an existing link target.
// A target /addons covers /addons/x but not /addons2.
bool is_loaded_path(const fs::path& loaded, const std::vector<Link>& links, const fs::path& path) {
  if (starts_with_path(path, loaded)) return true;
  for (const Link& l : links)
    if (l.target_exists && starts_with_path(path, l.target)) return true;
  return false;
}

// Each matching link votes for the parent of its target: links to /d/a, /d/b and /e/c give /d two
// votes and /e one, so /d is returned.
fs::path suggest_folder(const fs::path& community, const std::optional<fs::path>& second) {
  std::map<fs::path, int> counts;
  auto look = [&](const fs::path& folder) {
    list(folder, [&](const fs::directory_entry& e) {
      if (!path_text(e.path().filename()).starts_with("quillmoor-aircraft-")) return;
      auto t = transfer::fsutil::link_target(e.path());
      if (!t) return;
      fs::path parent = t->parent_path();
      // A bare name has an empty parent and a root is its own parent; neither names a folder that
      // holds add-ons.
      if (parent.empty() || parent == *t) return;
      ++counts[parent];
    });
  };
  look(community);
  if (second) look(*second);
  if (counts.empty()) return community;
  auto best = counts.begin();
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it->second > best->second) best = it;
  return best->first;
}

}  // namespace sims
