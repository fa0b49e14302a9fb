#pragma once
// The records of the apps feed, exactly as the service writes them: the
// groups of the companion-apps page and one record per app with its texts,
// pictures, version, release notes and installer. The same reader serves the
// service's answers, the cached copy and the built-in document, and a key
// given twice rejects the document.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/fields.h"

namespace apps {

// The key of this program's own entry in the feed and the update manifest.
inline constexpr std::string_view own_key = "tarnwick";

struct Group {
  std::uint32_t id = 0;
  std::string name;
  std::string tagline;
  bool featured = false;  // drawn in the brand colour, and so are its cards
  friend bool operator==(const Group&, const Group&) = default;
};

struct RawShot {
  std::string thumb;
  std::string full;
  std::optional<std::string> caption;
  friend bool operator==(const RawShot&, const RawShot&) = default;
};

struct RawMedia {
  std::optional<std::string> icon;
  std::vector<RawShot> screenshots;
  friend bool operator==(const RawMedia&, const RawMedia&) = default;
};

// Release notes; only the English text is kept.
struct Notes {
  std::string en;
  friend bool operator==(const Notes&, const Notes&) = default;
};

// The installer archive of the current version: a ZIP holding the setup
// program, proven by its published SHA-256 before anything runs from it.
struct Installer {
  std::string url;
  std::optional<std::uint64_t> size;  // bytes; the expected total of the download
  std::string sha256;                 // 64 hexadecimal digits, any letter case
  std::string registry_key;           // the app's entry under the Uninstall key
  friend bool operator==(const Installer&, const Installer&) = default;
};

struct Raw {
  std::string key;
  std::string name;
  std::string tagline;
  std::optional<std::string> headline;
  std::optional<std::string> color;
  std::optional<std::uint32_t> group;
  std::optional<std::string> description_html;
  std::vector<std::string> features;
  std::vector<std::string> requirements;
  std::vector<std::string> tags;
  RawMedia media;
  std::string version;
  std::optional<std::string> released;
  Notes notes;
  Installer installer;
  friend bool operator==(const Raw&, const Raw&) = default;
};

struct Doc {
  std::vector<Group> groups;
  std::vector<Raw> apps;
  friend bool operator==(const Doc&, const Doc&) = default;
};

// ---- Keys, in declaration order (the order of the array forms) ----------

constexpr auto json_fields(const Group*) {
  return std::tuple{json::required("id", &Group::id), json::required("name", &Group::name),
                    json::defaulted("tagline", &Group::tagline), json::defaulted("featured", &Group::featured)};
}
constexpr auto json_fields(const RawShot*) {
  return std::tuple{json::required("thumb", &RawShot::thumb), json::required("full", &RawShot::full),
                    json::optional("caption", &RawShot::caption)};
}
constexpr auto json_fields(const RawMedia*) {
  return std::tuple{json::optional("icon", &RawMedia::icon), json::defaulted("screenshots", &RawMedia::screenshots)};
}
constexpr auto json_fields(const Notes*) { return std::tuple{json::defaulted("en", &Notes::en)}; }
constexpr auto json_fields(const Installer*) {
  return std::tuple{json::required("url", &Installer::url), json::optional("size", &Installer::size),
                    json::required("sha256", &Installer::sha256),
                    json::required("registry_key", &Installer::registry_key)};
}
constexpr auto json_fields(const Raw*) {
  return std::tuple{json::required("key", &Raw::key),
                    json::required("name", &Raw::name),
                    json::defaulted("tagline", &Raw::tagline),
                    json::optional("headline", &Raw::headline),
                    json::optional("color", &Raw::color),
                    json::optional("group", &Raw::group),
                    json::optional("description_html", &Raw::description_html),
                    json::defaulted("features", &Raw::features),
                    json::defaulted("requirements", &Raw::requirements),
                    json::defaulted("tags", &Raw::tags),
                    json::defaulted("media", &Raw::media),
                    json::required("version", &Raw::version),
                    json::optional("released", &Raw::released),
                    json::defaulted("notes", &Raw::notes),
                    json::required("installer", &Raw::installer)};
}
constexpr auto json_fields(const Doc*) {
  return std::tuple{json::defaulted("groups", &Doc::groups), json::required("apps", &Doc::apps)};
}

// One whole feed document; any fault rejects all of it.
json::Result<Doc> read_doc(std::string_view text);

// The built-in document ("fixtures/apps.json"), shown until the service has
// answered; it always reads.
std::string_view builtin_feed_bytes();

// Whether an app needs the .NET 9 Desktop Runtime: one of its requirements or
// tags holds ".NET 9" exactly (letter case counts).
bool needs_dotnet9(const std::vector<std::string>& requirements, const std::vector<std::string>& tags);

}  // namespace apps
