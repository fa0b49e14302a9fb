// The self-update manifest: where it lies, what of it is read, the offer
// rule, the fetch against the local service and the clean-up at start.
#include "apps/update.h"

#include <gtest/gtest.h>

#include <fstream>

#include "api/base.h"
#include "media/paths.h"
#include "service_test.h"

namespace {

namespace fs = std::filesystem;
using catalog::Version;
using local_service::ServiceTest;

// The closing slash matters: the reader swaps this prefix for the root in use, and the slash keeps
// longer host names from matching.
const std::string builtin_root = "https://www.quillmoor.example/";
const std::string root = "http://127.0.0.1:8123/";

// Fixes both roots, so the cases below vary the body alone.
std::optional<apps::UpdateManifest> read(const std::string& body) {
  return apps::read_manifest(body, root, builtin_root);
}
// `members` goes in raw as the inside of the tarnwick object, so an addition to `good` needs a
// leading comma.
std::string with_entry(const std::string& members) { return R"({"apps":{"tarnwick":{)" + members + "}}}"; }
// Just the three required members. The address is not on the built-in site, so it comes through
// unchanged.
const std::string good = R"("url":"https://cdn.example/Tarnwick-Setup.zip","version":"1.3.0","sha256":"AB12")";

TEST(UpdateManifestAddress, SiteRootOfTheBaseAddress) {
  // The path is dropped whether or not the base ends in a slash. A base without a scheme keeps its
  // first part as the root, and an empty one leaves a relative address.
  const struct {
    const char* base;
    const char* manifest;
  } cases[] = {
      {"https://www.quillmoor.example/api/v1/", "https://www.quillmoor.example/version/apps.json"},
      {"http://127.0.0.1:8123/api/v1/", "http://127.0.0.1:8123/version/apps.json"},
      {"https://host.example", "https://host.example/version/apps.json"},
      {"https://host.example/", "https://host.example/version/apps.json"},
      {"local-service/", "local-service/version/apps.json"},
      {"", "version/apps.json"},
  };
  for (const auto& c : cases) EXPECT_EQ(apps::manifest_url(c.base), c.manifest) << c.base;
  // Ties the constant used in these tests to the address the program is built with.
  EXPECT_EQ(apps::site_root(api::builtin_base_url()), builtin_root);
  // The User-Agent texts and the offer cases use 1.2.0 as well, so a new version number has to be
  // carried into them.
  EXPECT_EQ(apps::running_version(), (Version{1, 2, 0}));
}

TEST(UpdateManifestReader, RequiredStringsAndOptionalOnes) {
  // The manifest gives a size of 5, yet the expected installer has none: the member is passed over
  // like the unknown "extra".
  auto m = read(with_entry(good + R"(,"min_version":"1.2.1","registry_key":"{K}_is1","size":5,"extra":[1,{}])"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->installer, (apps::Installer{"https://cdn.example/Tarnwick-Setup.zip", std::nullopt, "AB12", "{K}_is1"}));
  EXPECT_EQ(m->version, (Version{1, 3, 0}));
  EXPECT_EQ(m->min_version, (Version{1, 2, 1}));

  // More lenient than the feed reader: an optional member of the wrong type counts as absent, and
  // of two entries the last one decides, for better or worse. A required member that is missing or
  // not a string makes the manifest unusable, and so does malformed JSON anywhere in the body,
  // even outside the entry.
  const struct {
    const char* what;
    std::string body;
    bool usable;
  } cases[] = {
      {"smallest", with_entry(good), true},
      {"no registry key", with_entry(good), true},
      {"no sha256", with_entry(R"("url":"u","version":"1.3.0")"), false},
      {"no url", with_entry(R"("version":"1.3.0","sha256":"s")"), false},
      {"no version", with_entry(R"("url":"u","sha256":"s")"), false},
      {"version a number", with_entry(R"("url":"u","version":1.3,"sha256":"s")"), false},
      {"url null", with_entry(R"("url":null,"version":"1","sha256":"s")"), false},
      {"sha256 an array", with_entry(R"("url":"u","version":"1","sha256":["s"])"), false},
      {"min_version a number", with_entry(good + R"(,"min_version":2)"), true},
      {"registry_key an object", with_entry(good + R"(,"registry_key":{"a":1})"), true},
      {"other apps beside it", R"({"apps":{"caddry":{"url":5},"tarnwick":{)" + good + R"(},"kettlow":[]}})", true},
      {"other members everywhere", R"({"schema":2,"apps":{"tarnwick":{)" + good + R"(,"x":null}},"z":[true]})", true},
      {"no tarnwick entry", R"({"apps":{"caddry":{)" + good + "}}}", false},
      {"tarnwick entry not an object", R"({"apps":{"tarnwick":[1,2]}})", false},
      {"apps not an object", R"({"apps":[{"tarnwick":{)" + good + "}}]}", false},
      {"no apps", R"({"tarnwick":{)" + good + "}}", false},
      {"top level an array", "[" + with_entry(good) + "]", false},
      {"top level a string", R"("apps")", false},
      {"not JSON", "<html>503</html>", false},
      {"cut short", with_entry(good).substr(0, 40), false},
      {"malformed member beside it", R"({"junk":[1,],"apps":{"tarnwick":{)" + good + "}}}", false},
      {"empty body", "", false},
      {"entry given twice, the last counts", R"({"apps":{"tarnwick":{"url":1},"tarnwick":{)" + good + "}}}", true},
      {"entry given twice, the last not usable", R"({"apps":{"tarnwick":{)" + good + R"(},"tarnwick":{}}})", false},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.body).has_value(), c.usable) << c.what << "\n" << c.body;

  // The table shows that such a manifest is usable; this shows what the wrongly typed members turn
  // into, an empty key and no lowest version.
  auto bare = read(with_entry(good + R"(,"min_version":2,"registry_key":{"a":1})"));
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->installer.registry_key, "");
  EXPECT_FALSE(bare->min_version);
  EXPECT_FALSE(bare->installer.size);
}

TEST(UpdateManifestReader, InstallerOnTheBuiltInSiteMovesToTheSiteInUse) {
  const struct {
    const char* url;
    const char* used;
  } cases[] = {
      {"https://www.quillmoor.example/downloads/Tarnwick-1.3.0.zip",
       "http://127.0.0.1:8123/downloads/Tarnwick-1.3.0.zip"},
      {"https://www.quillmoor.example/", "http://127.0.0.1:8123/"},
      {"https://cdn.example/Tarnwick-1.3.0.zip", "https://cdn.example/Tarnwick-1.3.0.zip"},
      {"https://www.quillmoor.example.evil/x.zip", "https://www.quillmoor.example.evil/x.zip"},
      {"http://www.quillmoor.example/x.zip", "http://www.quillmoor.example/x.zip"},
      {"https://www.quillmoor.example", "https://www.quillmoor.example"},
  };
  for (const auto& c : cases) {
    auto m = read(with_entry(std::string(R"("url":")") + c.url + R"(","version":"1.3.0","sha256":"s")"));
    ASSERT_TRUE(m) << c.url;
    EXPECT_EQ(m->installer.url, c.used);
  }
}

TEST(UpdateOffer, OnlyBelowTheLowestWorkingVersion) {
  // Running 1.2.0, a published 1.2.1 with lowest version 1.2.1 is offered. Without a lowest
  // version nothing is, not even 9.0.0, and a lowest version equal to the running one is not
  // enough. 1.2.0 with lowest 2.0.0 gives no offer, since the published version is no newer. In
  // the last row parts compare as numbers; as text 1.10.0 would sort below 1.2.0.
  const struct {
    const char* version;
    std::optional<const char*> min_version;
    bool offer;
  } cases[] = {
      {"1.3.0", std::nullopt, false}, {"9.0.0", std::nullopt, false}, {"1.3.0", "1.2.0", false},
      {"1.2.1", "1.2.1", true},       {"1.2.0", "2.0.0", false},      {"2.0.0", "1.3.0", true},
      {"1.1.0", "1.3.0", false},      {"1.2.0", "1.2.0", false},      {"1.10.0", "1.2.10", true},
  };
  for (const auto& c : cases) {
    apps::UpdateManifest m;
    m.version = Version::parse(c.version);
    if (c.min_version) m.min_version = Version::parse(*c.min_version);
    EXPECT_EQ(apps::offers_update(m, Version{1, 2, 0}), c.offer) << c.version << " min " << c.min_version.value_or("-");
  }
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class UpdateFetchTest : public ServiceTest {};

TEST_F(UpdateFetchTest, ReadsTheManifestAtTheSiteRootWithOnlyTheUserAgent) {
  // Published with an address on the built-in site, so the check below also proves that
  // fetch_manifest moves it to the local server.
  service.set_update_manifest(
      with_entry(R"("url":"https://www.quillmoor.example/downloads/Tarnwick-1.3.0.zip","version":"1.3.0",)"
                 R"("min_version":"1.2.1","sha256":"ab","registry_key":"{T}_is1")"));
  auto m = apps::fetch_manifest();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->installer.url, server.url("/downloads/Tarnwick-1.3.0.zip"));
  EXPECT_EQ(m->version, (Version{1, 3, 0}));
  EXPECT_TRUE(apps::offers_update(*m, apps::running_version()));

  const auto log = server.requests_to("/version/apps.json");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].method, "GET");
  EXPECT_EQ(log[0].header("User-Agent"), "Tarnwick/1.2.0");
  EXPECT_FALSE(log[0].header("X-QM-Token"));
  EXPECT_FALSE(log[0].header("If-None-Match"));
  // The manifest must not be looked for below the API base path, only at the site root.
  EXPECT_TRUE(server.requests_to("/api/v1/version/apps.json").empty());
}

TEST_F(UpdateFetchTest, AnyFailureGivesNoManifest) {
  EXPECT_FALSE(apps::fetch_manifest()) << "not published";

  // From here on a good manifest is published, so each failure below comes from the fault placed
  // in front of it.
  service.set_update_manifest(with_entry(good));
  server.fault("/version/apps.json", {.status = 503});
  EXPECT_FALSE(apps::fetch_manifest()) << "error status";
  server.clear_faults();

  server.fault("/version/apps.json", {.cut_after_bytes = 10});
  EXPECT_FALSE(apps::fetch_manifest()) << "connection cut";
  server.clear_faults();

  // The byte \xff cannot occur in UTF-8, so the body is refused although its braces and quotes are
  // in order.
  server.fault("/version/apps.json", {.body = std::string("{\"apps\":{\"tarnwick\":{\"url\":\"\xff\"}}}")});
  EXPECT_FALSE(apps::fetch_manifest()) << "not text";
  server.clear_faults();

  // With the faults cleared the same manifest is read, which proves that it was usable all along.
  EXPECT_TRUE(apps::fetch_manifest());
}

TEST_F(UpdateFetchTest, LeftoverSetupFolderGoesButTheArchiveStays) {
  const fs::path setup = apps::update_path().value();
  EXPECT_EQ(setup, media::cache_dir().value() / "downloads" / "apps" / "tarnwick" / "setup");
  // Has to pass quietly when there is no folder, the normal case at start.
  apps::remove_update_leftover();  // nothing there yet

  // A nested folder with a file in it, so removing just the top level or an empty folder would not
  // be enough.
  fs::create_directories(setup / "inner");
  std::ofstream(setup / "Tarnwick-Setup.exe") << "exe";
  std::ofstream(setup / "inner" / "log.txt") << "log";
  // Lies beside the setup folder, not in it, so the removal must not reach up to the parent.
  const fs::path archive = setup.parent_path() / "Tarnwick-1.3.0.zip";
  std::ofstream(archive) << "zip";
  apps::remove_update_leftover();
  EXPECT_FALSE(fs::exists(setup));
  EXPECT_TRUE(fs::exists(archive));
}

}  // namespace
