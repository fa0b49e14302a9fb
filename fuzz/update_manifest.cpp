// The self-update manifest as any bytes. What must hold besides not crashing:
//   - the address rule: read with the built-in site as the site in use, the
//     installer address is the one written; with another site, an address on
//     the built-in site moves onto it and any other stays; nothing else of
//     the manifest depends on the site;
//   - a manifest that reads, written back, reads again as the same manifest;
//   - the offer rule: a manifest without a lowest working version never
//     offers; an offer means both versions lie above the running one, and
//     holds for every older running version too; a running version at or
//     above the lowest working one is never offered an update.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "apps/update.h"
#include "check.h"

namespace {

using catalog::Version;
using nlohmann::ordered_json;

constexpr std::string_view builtin_root = "https://www.quillmoor.example/";
constexpr std::string_view other_root = "http://127.0.0.1:8123/";

const Version probes[] = {{0, 0, 0}, {1, 1, 9}, {1, 2, 0}, {1, 2, 1}, {2, 0, 0}, {4294967295u, 0, 0}};

Version below(Version v) {
  if (v.patch) return {v.major, v.minor, v.patch - 1};
  if (v.minor) return {v.major, v.minor - 1, 4294967295u};
  if (v.major) return {v.major - 1, 4294967295u, 4294967295u};
  return v;
}

void offer_rule_holds(const apps::UpdateManifest& m, const Version& running, std::string_view input) {
  const bool offer = apps::offers_update(m, running);
  if (!m.min_version) {
    fuzz::require(!offer, "an offer without a lowest working version", input);
    return;
  }
  if (offer) {
    fuzz::require(m.version > running && *m.min_version > running, "an offer of an older or equal version", input);
    fuzz::require(apps::offers_update(m, below(running)) && apps::offers_update(m, Version{}),
                  "an offer that an older running version does not get", input);
  }
  if (running >= *m.min_version) fuzz::require(!offer, "an offer to a version the service still works with", input);
  if (running < *m.min_version && m.version > running) fuzz::require(offer, "no offer below the lowest version", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const auto as_written = apps::read_manifest(text, builtin_root, builtin_root);
  const auto moved = apps::read_manifest(text, other_root, builtin_root);
  fuzz::require(as_written.has_value() == moved.has_value(), "whether the manifest reads depends on the site", text);
  if (!as_written) return 0;

  const std::string& url = as_written->installer.url;
  const std::string expected =
      url.starts_with(builtin_root) ? std::string(other_root) + url.substr(builtin_root.size()) : url;
  fuzz::require(moved->installer.url == expected, "the installer address did not follow the site rule", text);
  apps::UpdateManifest same = *moved;
  same.installer.url = url;
  fuzz::require(same == *as_written, "more than the installer address depends on the site", text);
  fuzz::require(!as_written->installer.size, "a size came from the manifest", text);

  ordered_json entry = {{"url", url},
                        {"version", as_written->version.to_string()},
                        {"sha256", as_written->installer.sha256},
                        {"registry_key", as_written->installer.registry_key}};
  if (as_written->min_version) entry["min_version"] = as_written->min_version->to_string();
  std::string written;
  try {
    written = ordered_json{{"apps", {{"caddry", {{"url", 1}}}, {"tarnwick", entry}}}}.dump(
        -1, ' ', false, ordered_json::error_handler_t::strict);
  } catch (const nlohmann::json::exception& e) {
    fuzz::broken(std::string("a read manifest could not be written: ") + e.what(), text);
  }
  const auto again = apps::read_manifest(written, builtin_root, builtin_root);
  fuzz::require(again.has_value(), "a written manifest does not read back: " + written, text);
  fuzz::require(*again == *as_written, "a manifest changed on its way through the file: " + written, text);

  for (const Version& running : probes) offer_rule_holds(*as_written, running, text);
  offer_rule_holds(*as_written, as_written->version, text);
  if (as_written->min_version) {
    offer_rule_holds(*as_written, *as_written->min_version, text);
    offer_rule_holds(*as_written, below(*as_written->min_version), text);
  }
  return 0;
}
