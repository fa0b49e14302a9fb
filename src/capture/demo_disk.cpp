/*
 * Writes a library state to disk in three stages: clear the base folder, create the folders of
 * each simulator, then write and link one package per installed record. The first failure ends the
 * run with a sentence for the user, and what was already written stays in place.
 */
#include "capture/demo_disk.h"

#include <system_error>

#include "platform/files.h"
#include "transfer/sims.h"

namespace capture {

namespace fs = std::filesystem;

namespace {

std::string failed(const char* what, const fs::path& path, const std::error_code& ec) {
  return std::string("Tarnwick could not ") + what + " " + path.string() + " (" + ec.message() +
         "). Check that the folder is writable.";
}

// The first package of the build the record names, the folder a rescan
// matches back to that record.
const std::string* package_of(const library::LibraryState& state, const library::InstalledKey& key,
                              const library::Installed& record) {
  // The result points into the product's own build list, so it must not outlive that data. A
  // matching build without packages is passed over and the search goes on.
  const product::Product* p = state.product(key.second);
  if (!p) return nullptr;
  for (const catalog::Build& b : p->builds)
    if (b.sim == record.build && !b.packages.empty()) return &b.packages.front();
  return nullptr;
}

}  // namespace

std::variant<DemoFolders, std::string> write_demo_disk(const fs::path& base, const library::LibraryState& state,
                                                       const std::optional<library::InstalledKey>& dead) {
  std::error_code ec;
  // A base that does not exist counts as success here; only a real removal failure sets the error.
  fs::remove_all(base, ec);
  if (ec) return failed("clear", base, ec);
  const sims::TestFolders layout = sims::test_folders(base);
  DemoFolders folders;
  for (Simulator sim : sims::kAll) {
    const std::size_t s = library::LibraryState::index(sim);
    folders[s].addons = layout.addons[s];
    // Left empty otherwise, which later skips both creating the folder and linking into it.
    if (state.community(sim)) folders[s].community = layout.community[s];
    for (const std::optional<fs::path>& f : {folders[s].addons, folders[s].community}) {
      if (!f) continue;
      fs::create_directories(*f, ec);
      if (ec) return failed("create", *f, ec);
    }
  }

  for (const auto& [key, record] : state.installed_map) {
    const std::string* package = package_of(state, key, record);
    // A record with no matching package is left off the disk without an error.
    if (!package) continue;
    const std::size_t s = library::LibraryState::index(key.first);
    const fs::path folder = layout.addons[s] / *package;
    const std::string manifest = "{\"package_version\": \"" + record.version.to_string() + "\"}\n";
    // The call reports only success or failure, so a general I/O error fills the sentence.
    if (!platform::write_file_durably(folder / "manifest.json", manifest))
      return failed("write", folder / "manifest.json", std::make_error_code(std::errc::io_error));
    if (!folders[s].community) continue;
    // Nothing here creates "gone", so this link dangles, while the package itself is still written
    // under the add-ons folder.
    const fs::path target = dead && *dead == key ? base / "gone" / *package : folder;
    const fs::path link = *folders[s].community / *package;
    fs::create_directory_symlink(target, link, ec);
    if (ec) return failed("link", link, ec);
  }
  return folders;
}

}  // namespace capture
