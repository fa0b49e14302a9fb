// From feed records to the apps the workshop shows: colours, blank texts,
// pictures that are (not) in the media cache, the prefetch lists, the
// built-in fallback and the order of the other apps.
#include "apps/workshop_app.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "api/cache.h"
#include "media/paths.h"
#include "rich/parse.h"
#include "service_test.h"

namespace {

namespace fs = std::filesystem;
using local_service::ServiceTest;

// Each channel is narrowed to one byte, so callers must stay within 0 to 255; 256 would wrap to 0.
ui::Color rgb(int r, int g, int b) {
  return ui::Color::rgb8(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
}

TEST(AppsColor, ReadsSixHexDigitsAfterAnyNumberOfHashes) {
  // After the hashes are dropped the text must be exactly six bytes, or the brand colour comes
  // back. The bytes are then read in pairs, and a pair that does not read counts as 0 without
  // spoiling the others: "12GG34" gives 0x12, 0, 0x34. A plus sign before a digit is accepted, so
  // "+F" is 15, while "F+" and "-1" give 0. Length is counted in bytes, which is why three
  // two-byte characters pass the length check and come out black. The last literal is split
  // because a hex escape would otherwise swallow the "bcd" after it.
  const struct {
    std::optional<std::string_view> text;
    ui::Color color;
  } cases[] = {
      {"#2FB7C9", rgb(47, 183, 201)},
      {"##2FB7C9", rgb(47, 183, 201)},
      {"2FB7C9", rgb(47, 183, 201)},
      {"#2fb7c9", rgb(47, 183, 201)},
      {"#2FB7C", apps::brand_color},
      {"#2FB7C9FF", apps::brand_color},
      {"#GG0000", rgb(0, 0, 0)},
      {"#+F+F+F", rgb(15, 15, 15)},
      {"#F+0000", rgb(0, 0, 0)},
      {"#12GG34", rgb(0x12, 0, 0x34)},
      {"#-10000", rgb(0, 0, 0)},
      {std::nullopt, apps::brand_color},
      {"", apps::brand_color},
      {"#", apps::brand_color},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", rgb(0, 0, 0)},
      {"a\xC3\xA9"
       "bcd",
       rgb(0, 0, 0xcd)},
  };
  for (const auto& c : cases) {
    const ui::Color got = apps::parse_color(c.text);
    EXPECT_EQ(got, c.color) << (c.text ? std::string(*c.text) : "(none)");
    // No input changes the opacity, including those that fall back to the brand colour.
    EXPECT_EQ(got.a, 1.f);
  }
  // Pins the fallback itself, since the table compares against the same constant and would not
  // notice it change. The fractions are 194, 153 and 30 divided by 255.
  EXPECT_EQ(apps::brand_color, ui::Color::rgb(0.7607843f, 0.6f, 0.11764706f));
}

class WorkshopAppTest : public ServiceTest {
 protected:
  // Addresses built here are on the local service's own host, which the media cache accepts; the
  // tests below write out another host by hand to get a refusal.
  std::string url(const std::string& path) const { return service.media_url(path); }
  // Puts a file where the media cache keeps the address.
  fs::path cache(const std::string& address) const {
    // An address without a cache path makes value() throw, so a mistyped address ends the test
    // here instead of passing later as a picture that was not cached.
    fs::path path = media::path_for_url(address).value();
    // The stream below does not create folders, and without them it would fail silently and leave
    // no file.
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is closed and the file complete at the end of this
    // statement. The content is no real image; the tests only compare handles and paths.
    std::ofstream(path, std::ios::binary) << "picture";
    return path;
  }
  // Fills in only the key, name and version, so whatever else a test finds in the converted app
  // was set by that test or is a default.
  static apps::Raw raw(std::string key = "a") {
    apps::Raw r;
    r.key = std::move(key);
    r.name = "A";
    r.version = "1.0.0";
    return r;
  }
};

TEST_F(WorkshopAppTest, PicturesComeOnlyFromFilesAlreadyCached) {
  apps::Raw r = raw();
  const fs::path icon = cache(url("media/apps/a/icon.png?v=2"));
  const fs::path t1 = cache(url("media/apps/a/1-thumb.webp"));
  const fs::path f1 = cache(url("media/apps/a/1.webp"));
  const fs::path t2 = cache(url("media/apps/a/2-thumb.webp"));
  // The path is not kept because this picture must not show up: its thumbnail is left uncached on
  // purpose.
  cache(url("media/apps/a/3.webp"));
  r.media.icon = url("media/apps/a/icon.png?v=2");
  // Four entries go in and two come out. An entry lives or dies by its thumbnail: the third has a
  // cached full picture and is still dropped, and the fourth is dropped because its thumbnail is
  // on another host.
  r.media.screenshots = {
      {url("media/apps/a/1-thumb.webp"), url("media/apps/a/1.webp"), " first "},
      {url("media/apps/a/2-thumb.webp"), url("media/apps/a/2.webp"), "   "},    // full not cached
      {url("media/apps/a/3-thumb.webp"), url("media/apps/a/3.webp"), "third"},  // thumbnail not cached
      {"https://elsewhere.example/media/apps/a/1-thumb.webp", url("media/apps/a/1.webp"), std::nullopt},
  };
  const apps::WorkshopApp app = apps::WorkshopApp::from_raw(r);
  ASSERT_TRUE(app.icon);
  EXPECT_EQ(*app.icon, ui::ImageHandle::from_path(icon));
  // Asserted rather than expected, because the lines below index both entries.
  ASSERT_EQ(app.screenshots.size(), 2u);
  EXPECT_EQ(app.screenshots[0].thumb, ui::ImageHandle::from_path(t1));
  EXPECT_EQ(app.screenshots[0].full, ui::ImageHandle::from_path(f1));
  EXPECT_EQ(app.screenshots[0].full_path, f1);
  // The blank test does not trim what it keeps: " first " retains its spaces, while the caption of
  // three spaces becomes no caption at all.
  EXPECT_EQ(app.screenshots[0].caption, " first ");
  EXPECT_EQ(app.screenshots[1].full, ui::ImageHandle::from_path(t2)) << "the thumbnail stands in for the full picture";
  EXPECT_EQ(app.screenshots[1].full_path, t2);
  EXPECT_FALSE(app.screenshots[1].caption);

  apps::Raw missing = raw();
  missing.media.icon = url("media/apps/a/missing.png");
  EXPECT_FALSE(apps::WorkshopApp::from_raw(missing).icon);
  apps::Raw foreign = raw();
  // Path and query equal those of the icon cached above, so only the host can be the reason for
  // the refusal.
  foreign.media.icon = "https://elsewhere.example/media/apps/a/icon.png?v=2";
  EXPECT_FALSE(apps::WorkshopApp::from_raw(foreign).icon) << "another host's address is never cached";
  apps::Raw climbing = raw();
  // The host is right, but the dots would lead out of the media folder; such an address has to
  // give no icon.
  climbing.media.icon = url("media/../../../icon.png");
  EXPECT_FALSE(apps::WorkshopApp::from_raw(climbing).icon);
}

TEST_F(WorkshopAppTest, TextsVersionAndDescription) {
  // A headline of nothing but spaces, tabs or line breaks counts as absent, so code that shows it
  // can test for presence alone. Any other headline is kept byte for byte, outer spaces included.
  const struct {
    std::optional<std::string> headline;
    std::optional<std::string> kept;
  } headlines[] = {{std::nullopt, std::nullopt}, {"", std::nullopt},     {"   ", std::nullopt},
                   {"\t\n", std::nullopt},       {" Pitch ", " Pitch "}, {"Pitch", "Pitch"}};
  for (const auto& h : headlines) {
    apps::Raw r = raw();
    r.headline = h.headline;
    EXPECT_EQ(apps::WorkshopApp::from_raw(r).headline, h.kept) << h.headline.value_or("(none)");
  }

  // A record with nearly every field set, to catch one that the conversion forgets or mixes up.
  apps::Raw r = raw();
  r.tagline = "T";
  r.group = 4;
  r.features = {"f"};
  r.requirements = {".NET 9 Desktop Runtime"};
  r.tags = {"t"};
  r.released = "2026-10-14";
  r.notes.en = "Notes";
  r.color = "#E8790F";
  r.version = "2.10.3";
  r.installer = {"https://h.example/x.zip", 3, "AB", "{k}_is1"};
  r.description_html = "<p>One <strong>two</strong></p><p>Three</p>";
  const apps::WorkshopApp app = apps::WorkshopApp::from_raw(r);
  EXPECT_EQ(app.key, "a");
  EXPECT_EQ(app.name, "A");
  EXPECT_EQ(app.tagline, "T");
  EXPECT_EQ(app.group, 4u);
  EXPECT_EQ(app.features, r.features);
  EXPECT_EQ(app.requirements, r.requirements);
  EXPECT_EQ(app.tags, r.tags);
  EXPECT_EQ(app.released, "2026-10-14");
  EXPECT_EQ(app.notes, "Notes");
  EXPECT_EQ(app.color, rgb(0xE8, 0x79, 0x0F));
  EXPECT_EQ(app.version, (catalog::Version{2, 10, 3}));
  EXPECT_EQ(app.installer, r.installer);
  // The expected blocks come from the same parser, so two empty results would also match; the
  // count of two paragraphs on the next line rules that out.
  EXPECT_EQ(app.description, rich::parse(*r.description_html).blocks);
  EXPECT_EQ(app.description.size(), 2u);
  // Nothing in the record states this directly: the requirement text set above is what differs
  // from the bare app below, which has no requirements and answers false.
  EXPECT_TRUE(app.needs_dotnet9());

  apps::Raw plain = raw();
  // A version that does not read becomes the default one instead of rejecting the app.
  plain.version = "soon";
  const apps::WorkshopApp bare = apps::WorkshopApp::from_raw(plain);
  EXPECT_EQ(bare.version, catalog::Version{});
  EXPECT_TRUE(bare.description.empty());
  EXPECT_EQ(bare.color, apps::brand_color);
  EXPECT_FALSE(bare.icon);
  EXPECT_FALSE(bare.needs_dotnet9());
}

TEST_F(WorkshopAppTest, FeedKeepsGroupsAndOrder) {
  // One app record without its required fields makes the whole feed unreadable; the app is not
  // skipped on its own.
  EXPECT_FALSE(apps::parse_feed(R"({"apps":[{"key":"a"}]})"));
  EXPECT_FALSE(apps::parse_feed("not json"));
  // Repeated group ids and app keys are passed through in document order. Whoever looks up by id
  // or key must therefore expect duplicates, here two groups with id 2 and two apps with key "z".
  auto feed = apps::parse_feed(
      R"({"groups":[{"id":2,"name":"Two","featured":true},{"id":2,"name":"Again"}],"apps":[
        {"key":"z","name":"Z","version":"1","installer":{"url":"u","sha256":"s","registry_key":"r"}},
        {"key":"b","name":"B","version":"1","group":9,"installer":{"url":"u","sha256":"s","registry_key":"r"}},
        {"key":"z","name":"Z again","version":"2","installer":{"url":"u","sha256":"s","registry_key":"r"}}]})");
  ASSERT_TRUE(feed);
  ASSERT_EQ(feed->groups.size(), 2u);
  // The empty third value is a field that the JSON leaves out.
  EXPECT_EQ(feed->groups[0], (apps::Group{2, "Two", "", true}));
  EXPECT_EQ(feed->groups[1].name, "Again");
  ASSERT_EQ(feed->apps.size(), 3u);
  EXPECT_EQ(feed->apps[0].key, "z");
  EXPECT_EQ(feed->apps[1].group, 9u) << "a group that no group record has is kept";
  EXPECT_EQ(feed->apps[2].name, "Z again");

  // An empty app list is a valid feed, different from one that does not read, and its groups
  // survive.
  auto empty = apps::parse_feed(R"({"groups":[{"id":1,"name":"G"}],"apps":[]})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->apps.empty());
  EXPECT_EQ(empty->groups.size(), 1u);
}

TEST_F(WorkshopAppTest, DefaultFeedFallsBackToTheBuiltInDocument) {
  const std::string served =
      R"({"apps":[{"key":"served","name":"S","version":"3.0.0","installer":{"url":"u","sha256":"s","registry_key":"r"}}]})";
  auto keys = [](const apps::AppsFeed& f) {
    std::vector<std::string> out;
    for (const auto& a : f.apps) out.push_back(a.key);
    return out;
  };
  const std::vector<std::string> builtin = {"caddry", "glimmick", "parlowen", "tesserin", "kettlow"};

  EXPECT_EQ(keys(apps::default_feed(true)), builtin) << "nothing cached yet";
  service.set_feed("apps", served);
  // This call brings the served document into the cache that default_feed(true) reads next. If it
  // failed, the following checks would only be testing the built-in feed again.
  ASSERT_TRUE(std::holds_alternative<api::Fresh>(api::get_cached("apps", "apps")));
  EXPECT_EQ(keys(apps::default_feed(true)), std::vector<std::string>{"served"});
  EXPECT_EQ(keys(apps::default_feed(false)), builtin) << "the cache is not to be used";

  // A copy that does not read stays cached (the cache is written first) and
  // is passed over.
  service.set_feed("apps", R"({"apps":[{"key":"served"}]})");
  // Fresh although the app record is incomplete: this step does not check the record's fields, so
  // the reader has to cope with a cached copy it cannot use.
  ASSERT_TRUE(std::holds_alternative<api::Fresh>(api::get_cached("apps", "apps")));
  EXPECT_EQ(keys(apps::default_feed(true)), builtin);
  EXPECT_EQ(apps::default_feed(true).groups.size(), 3u);
}

TEST(AppsMediaUrls, FirstAndLaterLists) {
  const std::string text = R"({"apps":[
    {"key":"a","name":"A","version":"1","installer":{"url":"u","sha256":"s","registry_key":"r"},
     "media":{"icon":"icon-a","screenshots":[{"thumb":"t1","full":"f1"},{"thumb":"t2","full":"f2"},
                                             {"thumb":"t3","full":"f3"}]}},
    {"key":"b","name":"B","version":"1","installer":{"url":"u","sha256":"s","registry_key":"r"}},
    {"key":"c","name":"C","version":"1","installer":{"url":"u","sha256":"s","registry_key":"r"},
     "media":{"screenshots":[{"thumb":"t1","full":"f1"},{"thumb":"u2","full":"g2"}]}},
    {"key":"d","name":"D","version":"1","installer":{"url":"u","sha256":"s","registry_key":"r"},
     "media":{"icon":"icon-d"}}]})";
  // Each app adds its icon, all its thumbnails and its first full picture to the first list, and
  // its remaining full pictures to the later one. App "a" gives icon-a, t1, t2, t3, f1 and leaves
  // f2, f3. Addresses are not made unique, so t1 and f1 appear again for "c"; "b" has no media and
  // adds nothing.
  const apps::MediaUrls urls = apps::media_urls(text);
  EXPECT_EQ(urls.first, (std::vector<std::string>{"icon-a", "t1", "t2", "t3", "f1", "t1", "u2", "f1", "icon-d"}));
  EXPECT_EQ(urls.later, (std::vector<std::string>{"f2", "f3", "g2"}));
  // A feed that does not read gives two empty lists, not an error.
  EXPECT_EQ(apps::media_urls(R"({"apps":[{"key":"a"}]})"), apps::MediaUrls{});

  const apps::MediaUrls builtin = apps::media_urls(apps::builtin_feed_bytes());
  // 5 icons, 16 thumbnails, 5 first pictures; the other 11 later.
  EXPECT_EQ(builtin.first.size(), 26u);
  EXPECT_EQ(builtin.later.size(), 11u);
}

TEST(AppsOtherApps, NotInstalledThenSameGroupThenListOrder) {
  auto make = [](std::string key, std::optional<std::uint32_t> group) {
    apps::WorkshopApp a;
    a.key = std::move(key);
    a.group = group;
    return a;
  };
  // The list order matters: it is the last tie-breaker, so the expected strings below depend on
  // it.
  const std::vector<apps::WorkshopApp> list = {make("shown", 2), make("A", 1), make("B", 2), make("C", 2),
                                               make("D", std::nullopt)};
  auto order = [&](const apps::WorkshopApp& shown, const std::map<std::string, catalog::Version>& installed) {
    std::string out;
    for (const auto* a : apps::other_apps(list, shown, installed)) out += a->key;
    return out;
  };
  const std::map<std::string, catalog::Version> installed = {{"A", {}}, {"C", {}}, {"shown", {}}};
  // The shown app has group 2. B and D are not installed, and B leads as it shares the group; of
  // the installed C and A, C leads for the same reason. Being installed thus outweighs the group,
  // and the shown app is left out of its own list.
  EXPECT_EQ(order(list[0], installed), "BDCA");
  EXPECT_EQ(order(list[0], {}), "BCAD");
  // An app without a group is never in the same group, not even as another
  // app without one.
  EXPECT_EQ(order(list[4], {}), "shownABC");
  const std::set<std::string> as_set = {"B"};
  // A plain set of keys serves as well as the map with versions, as only the presence of a key
  // counts. B is last although it comes before C and D in the list.
  EXPECT_EQ(apps::other_apps(list, list[1], as_set).back()->key, "B");
}

}  // namespace
