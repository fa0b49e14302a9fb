#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "catalog/parse.h"
#include "media/paths.h"
#include "ui/render/image_codec.h"

namespace {

const catalog::Raw* find(const catalog::Doc& doc, std::string_view slug) {
  for (const auto& p : doc.products) {
    if (p.slug == slug) return &p;
  }
  return nullptr;
}

TEST(DemoCatalog, ParsesWhole) {
  auto doc = catalog::parse(catalog::demo_catalog_bytes());
  ASSERT_TRUE(doc) << doc.error;
  std::set<std::string> kinds, sims_built;
  bool promo = false, changelog = false, media = false, videos = false, stores = false, resources = false,
       checklists = false, unavailable = false, freeware = false, fictional = false;
  for (const auto& p : doc->products) {
    kinds.insert(p.type);
    for (const auto& b : p.builds) {
      sims_built.insert(b.sim);
      changelog = changelog || !b.changelog.empty();
    }
    promo = promo || p.promo.has_value();
    media = media || (p.media.cover && !p.media.heroes.empty() && !p.media.gallery.empty());
    videos = videos || !p.videos.empty();
    stores = stores || !p.other_stores.empty();
    resources = resources || !p.resources.empty();
    checklists = checklists || !p.checklists.empty();
    unavailable = unavailable || !p.available;
    freeware = freeware || p.category == "freeware";
    fictional = fictional || p.fictional;
  }
  EXPECT_TRUE(kinds.contains("aircraft") && kinds.contains("scenery") && kinds.contains("asset"));
  EXPECT_TRUE(sims_built.contains("fs2020") && sims_built.contains("fs2024"));
  EXPECT_TRUE(promo && changelog && media && videos && stores && resources && checklists);
  EXPECT_TRUE(unavailable && freeware && fictional);
}

TEST(DemoCatalog, HoldsTheProductsTheScenariosName) {
  auto doc = catalog::parse(catalog::demo_catalog_bytes());
  ASSERT_TRUE(doc) << doc.error;
  for (const char* slug :
       {"vantor", "corvane", "merrow", "dunmore", "brakka", "747-tallow", "ferrant-lib", "brisk-field"}) {
    EXPECT_TRUE(find(*doc, slug)) << slug;
  }
  EXPECT_FALSE(find(*doc, "mighty-orrisk"));
  // The checklist screens know these keys.
  std::set<std::string> keys;
  for (const auto& p : doc->products) {
    for (const auto& c : p.checklists) keys.insert(c.aircraft.value_or(""));
  }
  for (const char* key : {"vantor", "corvane", "dunmore", "sea-dunmore"}) EXPECT_TRUE(keys.contains(key)) << key;
  // Every picture lies on the service's host.
  for (const auto& p : doc->products) {
    auto on_host = [](const std::string& url) { return url.starts_with("https://www.quillmoor.example/"); };
    if (p.media.cover) {
      EXPECT_TRUE(on_host(*p.media.cover)) << *p.media.cover;
    }
    for (const auto& h : p.media.heroes) EXPECT_TRUE(on_host(h) && h.ends_with(".webp")) << h;
    for (const auto& s : p.media.gallery) EXPECT_TRUE(on_host(s.thumb) && on_host(s.full)) << s.thumb;
    for (const auto& v : p.videos) EXPECT_EQ(v.youtube.size(), 11u) << v.title;
  }
}

// The shots runs and the local service's demo mode show the demo catalog's
// pictures from assets/fixtures: each one must be there, decode with the
// reader its extension names, and be large enough for what it fills (a hero
// covers a header across a wide window, a cover a 286-high card).
TEST(DemoCatalog, EveryPictureIsInTheShotsMirrorAndDecodes) {
  auto doc = catalog::parse(catalog::demo_catalog_bytes());
  ASSERT_TRUE(doc) << doc.error;
  const std::filesystem::path mirror = std::filesystem::path(TARNWICK_SOURCE_DIR) / "assets" / "fixtures";
  ::setenv("TARNWICK_MEDIA", mirror.c_str(), 1);
  media::set_mirror_mode(true);
  struct Need {
    std::string url;
    std::uint32_t min_width, min_height;
  };
  std::vector<Need> needs;
  for (const auto& p : doc->products) {
    if (p.media.cover) needs.push_back({*p.media.cover, 440, 286});
    for (const auto& h : p.media.heroes) needs.push_back({h, 1600, 400});
    for (const auto& s : p.media.gallery) {
      needs.push_back({s.full, 1280, 720});
      needs.push_back({s.thumb, 160, 90});
    }
    for (const auto& c : p.checklists)
      if (c.hero) needs.push_back({*c.hero, 640, 360});
    // The video host's preview of each video, which the showcase's video
    // cards and trailer mosaic show.
    for (const auto& v : p.videos)
      needs.push_back({"https://img.youtube.com/vi/" + v.youtube + "/mqdefault.jpg", 320, 180});
  }
  ASSERT_GT(needs.size(), 50u);
  for (const auto& need : needs) {
    const auto file = media::path_for_url(need.url);
    ASSERT_TRUE(file) << need.url;
    std::ifstream in(*file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto picture = ui::decode_image(bytes, file->extension().string().substr(1));
    ASSERT_TRUE(picture) << need.url << " -> " << file->string();
    EXPECT_GE(picture->width, need.min_width) << need.url;
    EXPECT_GE(picture->height, need.min_height) << need.url;
  }
  media::set_mirror_mode(false);
  ::unsetenv("TARNWICK_MEDIA");
}

TEST(ReleaseNotes, EmbeddedNotesRead) {
  const auto notes = catalog::release_notes();
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0].version, TARNWICK_VERSION);
  EXPECT_EQ(notes[0].date, "2026-10-08");
  for (const auto& r : notes) EXPECT_FALSE(r.lines.empty() || r.lines[0].sub) << r.version;
}

// A document the way the service writes it: compact, keys in its own order,
// keys the program does not read, records in array form where the service
// chooses so.
TEST(ServiceCatalog, ParsesAsWritten) {
  using nlohmann::ordered_json;
  ordered_json build = {
      {"sim", "fs2024"},
      {"version", "1.0.2"},
      {"size", 123456789012ull},
      {"packages", {"maker-aircraft-x"}},
      {"runs_in", {{"fs2020", "partial"}}},
      {"released", nullptr},
      {"changelog", {{{"version", "1.0.2"}, {"date", "2026-10-01"}, {"lines", ordered_json::array()}}}}};
  ordered_json product = {
      {"schema", 1},
      {"name", "X"},
      {"slug", "x"},
      {"available", true},
      {"color", "#000000"},
      {"title_font", "dm-sans"},
      {"media",
       {{"heroes", ordered_json::array()}, {"gallery", ordered_json::array({ordered_json::array({"t", "f"})})}}},
      {"resources", ordered_json::array()},
      {"checklists", ordered_json::array()},
      {"builds", {build}},
      {"sims", {{"fs2024", {"fs2024", "native"}}}},
      {"promo", nullptr},
      {"featured", nullptr},
      {"price_cents", 1999},
      {"tags", {{"nested", {1, 2.5, "three", false, nullptr}}}}};
  ordered_json doc = {{"schema", 1},
                      {"simulators", {{{"code", "fs2020"}, {"name", "A"}, {"short", "FS2020"}}}},
                      {"products", {product}}};
  auto parsed = catalog::parse(doc.dump());
  ASSERT_TRUE(parsed) << parsed.error;
  const auto& p = parsed->products.at(0);
  EXPECT_EQ(p.builds.at(0).size, 123456789012ull);
  EXPECT_EQ(p.media.gallery.at(0).full, "f");
  EXPECT_EQ(p.sims.at("fs2024").level, "native");
  EXPECT_EQ(p.price_cents, 1999u);
  // Pretty-printed the same document reads the same.
  auto pretty = catalog::parse(doc.dump(2));
  ASSERT_TRUE(pretty) << pretty.error;
}

}  // namespace

namespace {

// Cut short or with one byte changed, the demo catalog never reads halfway:
// either the whole document reads or nothing does, and nothing crashes.
TEST(DemoCatalog, DamagedCopiesFailWhole) {
  const std::string text(catalog::demo_catalog_bytes());
  for (std::size_t cut = 0; cut + 2 < text.size(); cut += 89) {
    EXPECT_FALSE(catalog::parse(std::string_view(text).substr(0, cut))) << "cut at " << cut;
  }
  std::size_t read = 0;
  for (std::size_t at = 0; at < text.size(); at += 61) {
    for (char c : {'"', '}', ']', ',', '\\', '\x01', '9', '-'}) {
      std::string damaged = text;
      damaged[at] = c;
      auto doc = catalog::parse(damaged);
      if (doc) {
        ++read;
        EXPECT_EQ(doc->products.size(), 9u);
      }
    }
  }
  EXPECT_GT(read, 0u);  // a changed letter inside a text still reads
}

}  // namespace
