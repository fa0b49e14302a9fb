// The apps feed as any bytes, all the way to the apps the workshop shows.
// What must hold besides not crashing:
//   - the record reader, the feed conversion and the prefetch lists agree on
//     whether the text reads;
//   - a document that reads, written back (in object form with its nones as
//     null or left out, and in array form), reads again as the same document;
//   - the conversion keeps every app in order, with a visible headline or
//     none, an opaque colour within 0..1, and the version Version::parse gives;
//   - the prefetch lists hold exactly the icon, the thumbnails and the first
//     full picture of each app first, and the other full pictures later.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "api/text.h"
#include "apps/feed.h"
#include "apps/workshop_app.h"
#include "check.h"

namespace {

using nlohmann::ordered_json;

template <class T>
ordered_json opt(const std::optional<T>& v) {
  return v ? ordered_json(*v) : ordered_json(nullptr);
}

// Object form; `nulls` writes every none as null, else leaves it out.
ordered_json object_form(const apps::Doc& doc, bool nulls) {
  auto put = [nulls](ordered_json& o, const char* key, const auto& v) {
    if (v || nulls) o[key] = opt(v);
  };
  ordered_json out = {{"schema", 1}, {"groups", ordered_json::array()}, {"apps", ordered_json::array()}};
  for (const auto& g : doc.groups)
    out["groups"].push_back({{"id", g.id}, {"name", g.name}, {"tagline", g.tagline}, {"featured", g.featured}});
  for (const auto& a : doc.apps) {
    ordered_json app = {{"key", a.key}, {"name", a.name}, {"tagline", a.tagline}};
    put(app, "headline", a.headline);
    put(app, "color", a.color);
    put(app, "group", a.group);
    put(app, "description_html", a.description_html);
    app["features"] = a.features;
    app["requirements"] = a.requirements;
    app["tags"] = a.tags;
    ordered_json media = ordered_json::object();
    put(media, "icon", a.media.icon);
    media["screenshots"] = ordered_json::array();
    for (const auto& s : a.media.screenshots) {
      ordered_json shot = {{"thumb", s.thumb}, {"full", s.full}};
      put(shot, "caption", s.caption);
      media["screenshots"].push_back(shot);
    }
    app["media"] = media;
    app["version"] = a.version;
    put(app, "released", a.released);
    app["notes"] = {{"en", a.notes.en}, {"fr", "ignoré"}};
    ordered_json installer = {{"url", a.installer.url}};
    put(installer, "size", a.installer.size);
    installer["sha256"] = a.installer.sha256;
    installer["registry_key"] = a.installer.registry_key;
    app["installer"] = installer;
    out["apps"].push_back(app);
  }
  return out;
}

// Array form: every record as its values in declaration order.
ordered_json array_form(const apps::Doc& doc) {
  ordered_json groups = ordered_json::array(), list = ordered_json::array();
  for (const auto& g : doc.groups) groups.push_back({g.id, g.name, g.tagline, g.featured});
  for (const auto& a : doc.apps) {
    ordered_json shots = ordered_json::array();
    for (const auto& s : a.media.screenshots) shots.push_back({s.thumb, s.full, opt(s.caption)});
    const auto& i = a.installer;
    list.push_back({a.key, a.name, a.tagline, opt(a.headline), opt(a.color), opt(a.group), opt(a.description_html),
                    a.features, a.requirements, a.tags, ordered_json::array({opt(a.media.icon), shots}), a.version,
                    opt(a.released), ordered_json::array({a.notes.en}),
                    ordered_json::array({i.url, opt(i.size), i.sha256, i.registry_key})});
  }
  return ordered_json::array({groups, list});
}

void reads_back(const apps::Doc& doc, const ordered_json& written, std::string_view form, std::string_view input) {
  const std::string text = written.dump(-1, ' ', false, ordered_json::error_handler_t::strict);
  auto again = apps::read_doc(text);
  fuzz::require(static_cast<bool>(again), std::string(form) + " form does not read back: " + again.error + "\n" + text,
                input);
  fuzz::require(*again == doc, std::string(form) + " form reads back as another document", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text_of(data, size);
  const auto doc = apps::read_doc(text);
  const auto feed = apps::parse_feed(text);
  const apps::MediaUrls urls = apps::media_urls(text);
  fuzz::require(static_cast<bool>(doc) == feed.has_value(), "the reader and the feed conversion disagree", text);
  if (!doc) {
    fuzz::require(urls == apps::MediaUrls{}, "a text that does not read gave pictures to fetch", text);
    return 0;
  }

  try {
    reads_back(*doc, object_form(*doc, true), "object (nulls)", text);
    reads_back(*doc, object_form(*doc, false), "object", text);
    reads_back(*doc, array_form(*doc), "array", text);
  } catch (const nlohmann::json::exception& e) {
    fuzz::broken(std::string("a read text could not be written: ") + e.what(), text);
  }

  fuzz::require(feed->groups == doc->groups, "the groups changed on the way", text);
  fuzz::require(feed->apps.size() == doc->apps.size(), "apps were added or dropped", text);
  apps::MediaUrls expected;
  for (std::size_t i = 0; i < doc->apps.size(); ++i) {
    const apps::Raw& raw = doc->apps[i];
    const apps::WorkshopApp& app = feed->apps[i];
    fuzz::require(app.key == raw.key && app.name == raw.name && app.installer == raw.installer &&
                      app.group == raw.group && app.notes == raw.notes.en,
                  "an app's own fields changed on the way", text);
    fuzz::require(!app.headline || !api::blank(*app.headline), "a blank headline was kept", text);
    fuzz::require(app.headline.has_value() == (raw.headline && !api::blank(*raw.headline)),
                  "a visible headline was dropped", text);
    for (float c : {app.color.r, app.color.g, app.color.b})
      fuzz::require(c >= 0.f && c <= 1.f, "a colour channel outside 0..1", text);
    fuzz::require(app.color.a == 1.f, "an app colour that is not opaque", text);
    fuzz::require(app.version == catalog::Version::parse(raw.version), "the version was not read as a Version", text);
    fuzz::require(app.screenshots.size() <= raw.media.screenshots.size(), "screenshots were added", text);
    fuzz::require(app.needs_dotnet9() == apps::needs_dotnet9(raw.requirements, raw.tags), "the runtime rule moved",
                  text);

    const auto& shots = raw.media.screenshots;
    if (raw.media.icon) expected.first.push_back(*raw.media.icon);
    for (const auto& s : shots) expected.first.push_back(s.thumb);
    if (!shots.empty()) expected.first.push_back(shots.front().full);
    for (std::size_t k = 1; k < shots.size(); ++k) expected.later.push_back(shots[k].full);
  }
  fuzz::require(urls == expected, "the pictures to fetch are not the feed's pictures in order", text);
  return 0;
}
