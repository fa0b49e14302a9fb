/*
 * Reads the service's manifest, decides whether a newer build is to be offered, and starts the
 * installer once its archive has been downloaded. The JSON is read in one pass by nested readers
 * that each consume or skip the value they are given and fill optional strings; read_manifest then
 * turns those into an UpdateManifest or nothing. run_installer unpacks into the folder named by
 * update_path and starts the program there, and remove_update_leftover clears that same folder.
 */
#include "apps/update.h"

#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

#include "api/base.h"
#include "api/client.h"
#include "json/read.h"
#include "media/paths.h"
#include "platform/processes.h"
#include "setup/installer.h"

namespace apps {

namespace {

// The program's entry, each member as a string when it is one.
struct Entry {
  // A missing member and one of another type both end as an empty optional; which ones are
  // required is settled in read_manifest.
  std::optional<std::string> url, version, min_version, sha256, registry_key;
};

struct Body {
  std::optional<Entry> entry;
};

// A string, or none for a value of any other type (which must still be JSON).
bool text_or_none(json::Reader& r, json::Value v, std::optional<std::string>& out) {
  // Asking for the type does not consume the value, so it must still be read or skipped
  // afterwards.
  simdjson::ondemand::json_type type;
  if (auto e = v.type().get(type)) return r.fail(e);
  if (type != simdjson::ondemand::json_type::string) {
    // A string from an earlier duplicate key may already be here. Clearing it lets the later value
    // win: "url" given as "a" and then as 5 ends with no url.
    out.reset();
    return json::skip_value(r, v);
  }
  std::string text;
  if (!json::read_value(r, v, text)) return false;
  out = std::move(text);
  return true;
}

// The return value only says whether the type could be read; the answer is in `object`. False
// therefore means a broken document, not a value of another type.
bool is_object(json::Reader& r, json::Value& v, bool& object) {
  simdjson::ondemand::json_type type;
  if (auto e = v.type().get(type)) return r.fail(e);
  object = type == simdjson::ondemand::json_type::object;
  return true;
}

bool read_entry(json::Reader& r, json::Value v, Entry& out) {
  return json::read_members(r, v, [&](std::string_view key, json::Value item) {
    if (key == "url") return text_or_none(r, item, out.url);
    if (key == "version") return text_or_none(r, item, out.version);
    if (key == "min_version") return text_or_none(r, item, out.min_version);
    if (key == "sha256") return text_or_none(r, item, out.sha256);
    if (key == "registry_key") return text_or_none(r, item, out.registry_key);
    return json::skip_value(r, item);
  });
}

// Reads `value` when it is an object, `each` over its members; anything else
// is skipped and finds nothing.
template <class Each>
bool in_object(json::Reader& r, json::Value v, Each&& each) {
  bool object = false;
  if (!is_object(r, v, object)) return false;
  if (!object) return json::skip_value(r, v);
  return json::read_members(r, v, each);
}

bool read_apps(json::Reader& r, json::Value v, Body& out) {
  return in_object(r, v, [&](std::string_view key, json::Value item) {
    if (key != own_key) return json::skip_value(r, item);
    bool object = false;
    if (!is_object(r, item, object)) return false;
    if (!object) {
      // A later value that is not an object withdraws an entry read before it.
      out.entry.reset();
      return json::skip_value(r, item);
    }
    // A fresh Entry for each object, so members of an earlier duplicate do not mix with those of
    // this one.
    Entry entry;
    if (!read_entry(r, item, entry)) return false;
    out.entry = std::move(entry);
    return true;
  });
}

// Found by the document reader for Body; the root may be any JSON value.
bool read_value(json::Reader& r, json::Value v, Body& out) {
  return in_object(r, v, [&](std::string_view key, json::Value item) {
    if (key != "apps") return json::skip_value(r, item);
    // Every "apps" value starts over; otherwise an earlier duplicate's entry would survive a later
    // one that lacks own_key.
    out.entry.reset();
    return read_apps(r, item, out);
  });
}

}  // namespace

catalog::Version running_version() { return catalog::Version::parse(TARNWICK_VERSION); }

std::string site_root(std::string_view base) {
  const auto slashes = base.find("//");
  if (slashes == std::string_view::npos) return std::string(base);
  const auto host_end = base.find('/', slashes + 2);
  return std::string(base.substr(0, host_end)) + "/";
}

std::string manifest_url(std::string_view base) { return site_root(base) + "version/apps.json"; }

std::optional<UpdateManifest> read_manifest(std::string_view body, std::string_view root,
                                            std::string_view builtin_root) {
  auto read = json::parse<Body>(body, json::Duplicates::LastWins);
  if (!read || !read->entry) return std::nullopt;
  Entry& e = *read->entry;
  if (!e.url || !e.version || !e.sha256) return std::nullopt;
  UpdateManifest m;
  m.installer.url = std::move(*e.url);
  if (m.installer.url.starts_with(builtin_root))
    m.installer.url = std::string(root) + m.installer.url.substr(builtin_root.size());
  m.installer.sha256 = std::move(*e.sha256);
  m.installer.registry_key = e.registry_key.value_or("");
  m.version = catalog::Version::parse(*e.version);
  if (e.min_version) m.min_version = catalog::Version::parse(*e.min_version);
  return m;
}

bool offers_update(const UpdateManifest& manifest, const catalog::Version& running) {
  // With a minimum of 2.0 and a manifest version of 2.1, 1.9 gets an offer and 2.0 gets none,
  // although 2.1 is newer. The last test prevents offering the same or an older build when the
  // minimum lies above the manifest's own version.
  return manifest.min_version && running < *manifest.min_version && manifest.version > running;
}

std::optional<UpdateManifest> fetch_manifest() {
  // Read once, so the request and the rewritten installer address use the same base.
  const std::string base = api::base_url();
  auto body = api::get_bytes(manifest_url(base));
  if (!body || !api::valid_utf8(*body)) return std::nullopt;
  return read_manifest(*body, site_root(base), site_root(api::builtin_base_url()));
}

std::optional<std::filesystem::path> update_path() {
  auto cache = media::cache_dir();
  if (!cache) return std::nullopt;
  return *cache / "downloads" / "apps" / std::string(own_key) / "setup";
}

std::optional<std::string> run_installer(const std::filesystem::path& archive, std::string_view sha256) {
  namespace fs = std::filesystem;
  // The path is handed over as UTF-8; path::string() would use the narrow system encoding on
  // Windows, which can't hold every name.
  const std::u8string archive_text = archive.u8string();
  auto extracted = setup::extract_installer(std::string(archive_text.begin(), archive_text.end()), sha256);
  if (const auto* failure = std::get_if<std::string>(&extracted)) return *failure;
  const setup::Installer& installer = std::get<setup::Installer>(extracted);
  const auto folder = update_path();
  if (!folder) return "No cache folder.";
  std::error_code ec;
  // Files of an earlier run should not lie beside the new installer. A failed removal does not
  // stop the update: its error is cleared, and create_directories accepts a folder that already
  // exists.
  fs::remove_all(*folder, ec);
  ec.clear();
  fs::create_directories(*folder, ec);
  if (ec) return "Can't prepare the update: " + ec.message();
  // The name comes from the archive: a folder part or a drive mark could
  // write outside the folder.
  if (installer.name.find_first_of("/\\:") != std::string::npos)
    return "Can't prepare the update: the installer's name \"" + installer.name + "\" is not a plain file name.";
  const fs::path program = *folder / fs::path(std::u8string(installer.name.begin(), installer.name.end()));
  {
    std::ofstream out(program, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(installer.bytes.data()),
              static_cast<std::streamsize>(installer.bytes.size()));
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the stream state tested next.
    out.close();
    if (!out) return "Can't prepare the update: " + std::error_code(errno, std::generic_category()).message();
  }
  // On POSIX systems a newly written file has no execute permission, which starting it needs. The
  // error is not examined here.
  fs::permissions(program, fs::perms::owner_all, fs::perm_options::add, ec);
  const std::vector<std::string> args(std::begin(installer_switches), std::end(installer_switches));
  if (auto failure = platform::start_detached_with(program, args, *folder))
    return "Can't start the installer: " + *failure;
  return std::nullopt;
}

void remove_update_leftover() {
  if (auto folder = update_path()) {
    std::error_code ec;
    std::filesystem::remove_all(*folder, ec);
  }
}

}  // namespace apps
