/*
 * Plain structs hold the catalog document and the release notes, and one json_fields overload per
 * struct ties JSON keys to members. The overload is picked by the type of its pointer argument,
 * which is unnamed and never read. Reading starts from Doc, or from a list of Release, and the
 * nested structs are described in the same way. A new member needs an entry in its struct's
 * overload as well, at the same place in the order.
 */
#pragma once
// The records of the catalog document, exactly as the service writes them.
// They are read only, never written, and live until the product conversion.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "json/fields.h"

namespace catalog {

// One line of a release: a main line, or an indented sub-point of the one before.
struct Line {
  std::string text;
  // Nesting goes by position and is one level deep: main, sub, sub, main makes two points, the
  // first with two sub-points. Dropping or sorting lines can move a sub-point under another point.
  bool sub = false;
};

// Shared by a build's changelog and the program's own release notes, so a change to its keys
// affects how both documents read.
struct Release {
  std::string version;
  std::optional<std::string> date;
  std::vector<Line> lines;
};

struct Build {
  std::string sim;                                       // the simulator code the build is made for
  std::optional<std::string> version;                    // none: not released yet
  // An absent size stays distinct from 0, which format_size would write as "0 B".
  std::optional<std::uint64_t> size;                     // bytes
  std::vector<std::string> packages;                     // package folder names in a Community folder
  // The map keeps no order, so a list shown from it needs an order of its own.
  std::unordered_map<std::string, std::string> runs_in;  // other simulators it runs in
  std::vector<Release> changelog;                        // newest first
};

// Which build serves one simulator, and how well.
struct SimEntry {
  std::string build;
  std::string level;
};

struct Promo {
  // Whole cents avoid binary rounding: 2499 is 24.99.
  std::uint32_t regular_cents = 0;
  std::uint32_t percent = 0;
  std::optional<std::string> ends_at;  // none: no end
};

// The two addresses are fetched far apart: media_batches queues the thumbnails of all products
// before the first full picture.
struct RawShot {
  std::string thumb;
  std::string full;
};

struct Media {
  std::optional<std::string> cover;
  // Order matters: media_batches puts the first hero in the first batch and the others in the
  // later one, so of three heroes one comes early and two wait. The list may be empty.
  std::vector<std::string> heroes;
  std::vector<RawShot> gallery;
};

struct Video {
  std::string type;  // group name; "Trailers" marks trailers
  std::string title;
  std::string youtube;  // video id
  bool featured = false;
};

struct Store {
  std::string name;
  std::string url;
  std::optional<std::string> build;  // the `sim` of the build it belongs to; none: every build
};

struct ChecklistRef {
  std::optional<std::string> aircraft;
  std::string title;
  std::optional<std::string> tagline;
  // Fetched in the first batch right after `url`; without it extend_checklist_urls adds the
  // document's address alone.
  std::optional<std::string> hero;
  // checklist_file_key shortens such an address to a file name: one ending in "/a320.json?v=2"
  // gives "a320". Addresses that differ only in folder or query therefore give the same key.
  std::string url;
};

struct Resource {
  std::string family;
  std::string type;
  std::string icon;
  std::string title;
  std::string url;
  std::optional<std::uint64_t> size;
};

// One product record of the catalog document.
struct Raw {
  std::string slug;
  std::string name;
  std::string color;
  std::string title_font;
  std::optional<std::string> subtitle;
  bool available = false;
  Media media;
  std::vector<Resource> resources;
  std::vector<ChecklistRef> checklists;
  std::vector<Build> builds;
  std::unordered_map<std::string, SimEntry> sims;
  std::string category;
  std::string type;
  bool fictional = false;
  std::optional<std::uint32_t> featured;
  // No price is distinct from a price of 0, so test for presence before reading the value.
  std::optional<std::uint32_t> price_cents;
  std::optional<Promo> promo;
  std::optional<std::string> buy_url;
  std::vector<Store> other_stores;
  std::optional<std::string> released;
  std::optional<std::string> release_placeholder;
  std::string description_html;
  std::vector<std::string> features;
  std::vector<Video> videos;

  // The key's position in the array form, or 24 for any other key.
  static std::size_t field_index(std::string_view key);
};

// media_batches walks the products in this order, so it also decides whose pictures are fetched
// first.
struct Doc {
  std::vector<Raw> products;
};

// ---- Keys, in declaration order (the order of the array forms) ----------

constexpr auto json_fields(const Line*) {
  return std::tuple{json::required("text", &Line::text), json::required("sub", &Line::sub)};
}
constexpr auto json_fields(const Release*) {
  return std::tuple{json::required("version", &Release::version), json::optional("date", &Release::date),
                    json::required("lines", &Release::lines)};
}
constexpr auto json_fields(const Build*) {
  return std::tuple{json::required("sim", &Build::sim),
                    json::optional("version", &Build::version),
                    json::optional_defaulted("size", &Build::size),
                    json::required("packages", &Build::packages),
                    json::defaulted("runs_in", &Build::runs_in),
                    json::required("changelog", &Build::changelog)};
}
constexpr auto json_fields(const SimEntry*) {
  return std::tuple{json::required("build", &SimEntry::build), json::required("level", &SimEntry::level)};
}
constexpr auto json_fields(const Promo*) {
  return std::tuple{json::required("regular_cents", &Promo::regular_cents), json::required("percent", &Promo::percent),
                    json::optional_defaulted("ends_at", &Promo::ends_at)};
}
constexpr auto json_fields(const RawShot*) {
  return std::tuple{json::required("thumb", &RawShot::thumb), json::required("full", &RawShot::full)};
}
constexpr auto json_fields(const Media*) {
  return std::tuple{json::optional("cover", &Media::cover), json::required("heroes", &Media::heroes),
                    json::defaulted("gallery", &Media::gallery)};
}
constexpr auto json_fields(const Video*) {
  return std::tuple{json::required("type", &Video::type), json::required("title", &Video::title),
                    json::required("youtube", &Video::youtube), json::required("featured", &Video::featured)};
}
constexpr auto json_fields(const Store*) {
  return std::tuple{json::required("name", &Store::name), json::required("url", &Store::url),
                    json::optional("build", &Store::build)};
}
constexpr auto json_fields(const ChecklistRef*) {
  return std::tuple{json::optional("aircraft", &ChecklistRef::aircraft), json::required("title", &ChecklistRef::title),
                    json::optional("tagline", &ChecklistRef::tagline), json::optional("hero", &ChecklistRef::hero),
                    json::required("url", &ChecklistRef::url)};
}
constexpr auto json_fields(const Resource*) {
  return std::tuple{json::required("family", &Resource::family), json::required("type", &Resource::type),
                    json::required("icon", &Resource::icon),     json::required("title", &Resource::title),
                    json::required("url", &Resource::url),       json::optional("size", &Resource::size)};
}
// The 24 entries keep step with the members of Raw. One inserted in the middle shifts the array
// position of every key after it, and any new entry changes the 24 that stands for an unknown key.
constexpr auto json_fields(const Raw*) {
  return std::tuple{json::required("slug", &Raw::slug),
                    json::required("name", &Raw::name),
                    json::required("color", &Raw::color),
                    json::required("title_font", &Raw::title_font),
                    json::optional("subtitle", &Raw::subtitle),
                    json::required("available", &Raw::available),
                    json::required("media", &Raw::media),
                    json::required("resources", &Raw::resources),
                    json::required("checklists", &Raw::checklists),
                    json::required("builds", &Raw::builds),
                    json::required("sims", &Raw::sims),
                    json::defaulted("category", &Raw::category),
                    json::defaulted("type", &Raw::type),
                    json::defaulted("fictional", &Raw::fictional),
                    json::optional("featured", &Raw::featured),
                    json::optional("price_cents", &Raw::price_cents),
                    json::optional_defaulted("promo", &Raw::promo),
                    json::optional("buy_url", &Raw::buy_url),
                    json::defaulted("other_stores", &Raw::other_stores),
                    json::optional("released", &Raw::released),
                    json::optional("release_placeholder", &Raw::release_placeholder),
                    json::defaulted("description_html", &Raw::description_html),
                    json::defaulted("features", &Raw::features),
                    json::defaulted("videos", &Raw::videos)};
}
constexpr auto json_fields(const Doc*) { return std::tuple{json::required("products", &Doc::products)}; }

// Defined down here because the key list above has a deduced return type, which must be known
// before use. "slug" is at 0 and "videos" at 23.
inline std::size_t Raw::field_index(std::string_view key) { return json::field_index<Raw>(key); }

}  // namespace catalog
