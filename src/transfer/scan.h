#pragma once
// Installed add-ons in the Community folders, the add-ons folders and behind
// links, with their manifest versions.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/version.h"

namespace sims {

using NameTest = std::function<bool(std::string_view)>;

struct Package {
  std::string name;
  std::filesystem::path path;
  catalog::Version version;
};

struct Link {
  std::string name;
  std::filesystem::path target;
  bool target_exists = false;
};

// The "package_version" of a manifest.json text; leading byte-order marks
// are skipped.
std::optional<catalog::Version> manifest_version(std::string_view text);
std::optional<catalog::Version> folder_manifest_version(const std::filesystem::path& folder);
// The record of one folder entry when its name passes the test and its
// manifest gives a version (a byte-order mark is not skipped here).
std::optional<Package> manifest_version_if(const std::filesystem::path& entry, std::string_view name,
                                           const NameTest& test);

// Calls the visit with each entry of the folder whose name passes the test
// and whose manifest gives a version, in listing order; the entry's path and
// name live only during the call, so that a caller that keeps little copies
// little.
using PackageVisit =
    std::function<void(const std::filesystem::path& entry, std::string_view name, const catalog::Version& version)>;
void visit_packages(const std::filesystem::path& folder, const NameTest& test, const PackageVisit& visit);
std::vector<Package> collect_packages(const std::filesystem::path& folder, const NameTest& test);
std::vector<Link> collect_links(const std::filesystem::path& folder);
std::vector<Link> collect_links_all(const std::vector<std::filesystem::path>& folders);
// The packages of a folder, following links that stand in it.
std::vector<Package> scan_folder(const std::filesystem::path& folder, const NameTest& test);

bool is_loaded_path(const std::filesystem::path& loaded, const std::vector<Link>& links,
                    const std::filesystem::path& path);
// The folder where the user keeps the maker's aircraft, judged by where the
// links of the Community folders point; the Community folder when none does.
std::filesystem::path suggest_folder(const std::filesystem::path& community,
                                     const std::optional<std::filesystem::path>& second);

// Finishes or undoes, in the folders, every install, move and uninstall of
// an add-on whose name passes the test that was cut off (swaps.h): every
// move's note is settled first (a move finishes or loses its copy), then a
// backup with no add-on beside it gets its name back and the other swap
// names go out of sight under the removal name, deleted by a thread of their
// own (transfer::delete_in_background): the call only renames. Folders an
// install, a move or a deletion of this process holds are left alone.
// All the folders in one call: a move's checked copy in one folder is kept
// only by its note in another, so a folder recovered on its own could throw
// away what is left of an add-on; for the same reason staging folders stay
// while any of the folders could not be listed whole. Returns the add-on
// folders given back their name.
std::vector<std::filesystem::path> recover_interrupted_swaps(const std::vector<std::filesystem::path>& folders,
                                                             const NameTest& test);

}  // namespace sims
