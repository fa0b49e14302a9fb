// The catalog the program builds carries the checklists once their documents
// are in the media cache: the demo catalog and its checklists served by the
// local service, fetched and cached as at start-up.
#include "main/catalog_media.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "api/cache.h"
#include "checklists/doc.h"
#include "library/state.h"
#include "media/fetch.h"
#include "service_test.h"

namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class CatalogChecklists : public local_service::ServiceTest {
 protected:
  const fs::path fixtures = fs::path(TARNWICK_SOURCE_DIR) / "assets" / "fixtures";

  void serve_demo() {
    std::string catalog = read(fixtures / "catalog.json");
    const std::string site = "https://www.quillmoor.example/", origin = service.media_url("");
    for (auto at = catalog.find(site); at != std::string::npos; at = catalog.find(site, at + origin.size()))
      catalog.replace(at, site.size(), origin);
    service.set_feed("catalog", catalog);
    for (const auto& e : fs::directory_iterator(fixtures / "media" / "checklists"))
      service.set_media("media/checklists/" + e.path().filename().string(), read(e.path()));
  }
};

TEST_F(CatalogChecklists, ProductsCarryTheirChecklistsOnceCached) {
  serve_demo();
  ASSERT_TRUE(std::holds_alternative<api::Fresh>(api::get_cached("catalog", "catalog")));

  // Before the media arrive no document is there: no checklists, no failure.
  auto before = library::demo_installed(true);
  ASSERT_FALSE(before.products.empty());
  for (const auto& p : before.products) EXPECT_TRUE(p.checklists.empty()) << p.slug;

  const auto body = api::read_cache("catalog").value();
  media::fetch_all(catalog::media_urls(body).first);
  auto after = library::demo_installed(true);
  std::vector<std::string> keys;
  for (const auto& p : after.products)
    for (const auto& c : p.checklists) keys.push_back(c.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"vantor", "corvane", "merrow", "dunmore", "sea-dunmore"}));
  const auto* corvane = after.product("corvane");
  ASSERT_NE(corvane, nullptr);
  EXPECT_GT(checklists::phases_of(corvane->checklists.at(0)).size(), 1u);
}

}  // namespace
