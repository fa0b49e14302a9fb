// A bad answer to a feed never takes the place of a cached copy that read:
// the next start without the service still shows the earlier feed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "api/cache.h"
#include "app_fixture.h"
#include "catalog/parse.h"
#include "jigsaw/list/list.h"
#include "library/state.h"
#include "main/app_tasks.h"
#include "media/paths.h"
#include "product/load.h"
#include "service_test.h"

namespace {

using namespace local_service;

class FeedCacheTest : public ServiceTest {
 protected:
  // The request the feed task makes, on this thread.
  api::CachedResponse fetch(const std::string& name) {
    return api::get_cached(name, name, [name](std::string_view body) { return reads_as_feed(name, body); });
  }
  std::string cached(const std::string& name) { return api::read_cache(name).value_or("(none)"); }
};

TEST_F(FeedCacheTest, AnAnswerThatIsNotTheFeedKeepsTheCachedCopy) {
  const std::string good(catalog::demo_catalog_bytes());
  service.set_feed("catalog", good);
  ASSERT_TRUE(std::holds_alternative<api::Fresh>(fetch("catalog")));
  ASSERT_EQ(cached("catalog"), good);

  const std::string bad[] = {
      "<html><body><h1>502 Bad Gateway</h1></body></html>",
      good.substr(0, good.size() / 2),
      R"({"error":"maintenance"})",
  };
  for (const std::string& body : bad) {
    server.handle("GET", "/api/v1/catalog",
                  [body](const Request&) { return Response::json(body).with("ETag", "\"x\""); });
    // Still handed back, so the answer's arm writes its unreadable line.
    EXPECT_EQ(fetch("catalog"), api::CachedResponse(api::Fresh{body}));
    EXPECT_EQ(cached("catalog"), good) << body;
  }
}

TEST_F(FeedCacheTest, EachFeedKeepsItsCopyAgainstAnErrorPage) {
  const std::pair<const char*, const char*> feeds[] = {
      {"apps", R"({"groups":[],"apps":[]})"},
      {"news", R"({"news":[]})"},
      {"articles", "[]"},
  };
  for (const auto& [name, body] : feeds) {
    const std::string cache_file = std::string(name) + ".json";
    const std::filesystem::path dir = media::cache_dir().value();
    std::filesystem::create_directories(dir);
    std::ofstream(dir / cache_file) << body;
    const std::string page = "<html>502</html>";
    server.handle("GET", std::string("/api/v1/") + name, [page](const Request&) { return Response::json(page); });
    fetch(name);
    EXPECT_EQ(cached(name), body) << name;
  }
}

// The demo catalog cut to its first product, so it cannot be taken for the
// demo catalog a start falls back to.
std::string one_product_catalog() {
  auto doc = nlohmann::ordered_json::parse(catalog::demo_catalog_bytes());
  auto& products = doc["products"];
  products.erase(products.begin() + 1, products.end());
  return doc.dump();
}

TEST_F(FeedCacheTest, AStartAfterABadAnswerShowsTheEarlierCatalog) {
  const std::string good = one_product_catalog();
  service.set_feed("catalog", good);
  fetch("catalog");
  server.handle("GET", "/api/v1/catalog",
                [](const Request&) { return Response::json("<html>502 Bad Gateway</html>"); });
  fetch("catalog");

  TempDir roaming;
  ScopedEnv appdata("APPDATA", roaming.path().string());
  App app = App::create(BootOptions{}).first;
  ASSERT_EQ(app.library->products.size(), 1u) << "the start did not show the cached catalog";
  EXPECT_EQ(app.library->products.front().slug, catalog::parse_products(good, {}).value().front().slug);
}

// A screenshot run plays the demo jigsaws even with the service at hand: a
// cached jigsaws feed is taken up by normal starts only.
TEST_F(FeedCacheTest, OnlyANormalStartTakesTheCachedJigsawList) {
  const std::filesystem::path dir = media::cache_dir().value();
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "jigsaws.json") << R"({"jigsaws":[{"slug":"harbour-dawn","title":"Harbour Dawn",)"
                                         R"("image":"","thumb":"","cols":9,"rows":5,"seed":77,"level":"easy"}]})";
  const std::size_t builtin = jigsaw::list::builtin().size();
  ASSERT_EQ(jigsaw::list::boxes().size(), builtin);
  TempDir roaming, shots;
  ScopedEnv appdata("APPDATA", roaming.path().string());
  BootOptions boot;
  boot.shots = ShotsArgs{shots.path(), std::string("none-of-ours")};
  (void)App::create(std::move(boot));
  EXPECT_EQ(jigsaw::list::boxes().size(), builtin);
  (void)App::create(BootOptions{});
  EXPECT_EQ(jigsaw::list::boxes().size(), 1u);
  jigsaw::list::store(std::vector<jigsaw::JigsawBox>(jigsaw::list::builtin().begin(), jigsaw::list::builtin().end()));
}

}  // namespace
