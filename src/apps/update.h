#pragma once
// The program's own update: the manifest on the service site that names the
// newest version and the oldest one the service still works with, the rule
// that turns it into an offer, and the folder the installer is run from.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "apps/feed.h"
#include "catalog/version.h"

namespace apps {

struct UpdateManifest {
  Installer installer;  // `size` is never known here; `registry_key` may be empty
  std::optional<catalog::Version> min_version;
  catalog::Version version;
  friend bool operator==(const UpdateManifest&, const UpdateManifest&) = default;
};

// The running program's version.
catalog::Version running_version();

// The scheme, "//", the host (port included) and "/" of a base address; the
// address itself when it has no "//".
std::string site_root(std::string_view base_url);
// Where the manifest lies for a base address: its site root + "version/apps.json".
std::string manifest_url(std::string_view base_url);

// Reads a manifest body. Its "apps" object's "tarnwick" object must hold
// "url", "version" and "sha256" as strings; "min_version" and "registry_key"
// count only when they are strings; everything else is ignored. An installer
// address on `builtin_root` is moved onto `site_root`, so a service run
// elsewhere hands out its own copy.
std::optional<UpdateManifest> read_manifest(std::string_view body, std::string_view site_root,
                                            std::string_view builtin_root);

// The offer rule: only while the running version lies below the lowest one
// the service still works with, and the manifest's version is newer.
bool offers_update(const UpdateManifest& manifest, const catalog::Version& running);

// GET of the manifest of the service in use (User-Agent only, 10 seconds);
// none on any failure. Blocks: run it on a worker thread.
std::optional<UpdateManifest> fetch_manifest();

// The cache folder's "downloads/apps/tarnwick/setup", where the installer is
// unpacked and run from; none without a cache folder. It need not exist.
std::optional<std::filesystem::path> update_path();

// Checks and unpacks the downloaded installer archive into `update_path` and
// starts the installer there, detached, with its silent switches; a sentence
// for the user when any step fails. The caller ends the program on success.
std::optional<std::string> run_installer(const std::filesystem::path& archive, std::string_view sha256);

// The switches the program's own installer is started with.
inline constexpr const char* installer_switches[] = {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/RELAUNCH"};

// Removes that folder with everything in it, at every start; failures (a file
// still in use, no such folder) are ignored.
void remove_update_leftover();

}  // namespace apps
