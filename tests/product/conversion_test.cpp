/*
 * Checks how raw catalog entries become products: which pictures and checklists survive, how
 * fields are converted, and when loading falls back to the demo catalog. The fixture fills
 * product::Sources with its own lookups, which map web addresses to files in a temporary folder. A
 * file counts as cached once a test has written it there, so a test first creates its files, then
 * converts an entry and looks at what was kept or left out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalog/parse.h"
#include "json/read.h"
#include "product/load.h"
#include "product/product.h"

// The checklist document as the checklists module will define it; here only
// its phases matter.
namespace checklists {
struct ChecklistDoc {
  std::vector<std::string> phases;
};
// The pointer only selects the overload for this type and is never read. "phases" is required, so
// a document without it is refused, while an empty list is valid.
constexpr auto json_fields(const ChecklistDoc*) { return std::tuple{json::required("phases", &ChecklistDoc::phases)}; }
}  // namespace checklists

namespace {

namespace fs = std::filesystem;
using product::Product;

constexpr std::string_view host = "https://www.quillmoor.example/";

// A media cache in a temporary folder: addresses on the service's host map
// to files under it, others to nothing.
class Media : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests apart even when several run at the same time.
    root_ = fs::temp_directory_path() / ("tw-product-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    // Answers with the path where a file would lie, whether or not it is there; the code under
    // test has to check that itself. The folder is captured by value, so the function does not
    // depend on the fixture object.
    sources_.path_for_url = [root = root_](std::string_view url) -> std::optional<fs::path> {
      if (!url.starts_with(host)) return std::nullopt;
      std::string_view rest = url.substr(host.size());
      // Drops the query, so "m/cover.jpg?v=2" leads to m/cover.jpg. Without a question mark, find
      // gives npos and the whole text stays.
      rest = rest.substr(0, rest.find('?'));
      return root / fs::path(std::string(rest));
    };
    sources_.read_checklist = [](std::string_view text) -> std::optional<product::LoadedChecklist> {
      auto doc = json::parse<checklists::ChecklistDoc>(text);
      if (!doc) return std::nullopt;
      // Counted before the document is moved into the shared pointer below; afterwards its list
      // can no longer be relied on.
      const std::size_t phases = doc->phases.size();
      return product::LoadedChecklist{std::make_shared<const checklists::ChecklistDoc>(std::move(*doc)), phases};
    };
    sources_.site_origin = "https://www.quillmoor.example";
  }
  void TearDown() override { fs::remove_all(root_); }

  // The default content is a single byte and no real image, so the picture tests rest on a file
  // being present and not on its being decodable.
  fs::path cache(std::string_view rel, std::string_view bytes = "x") {
    const fs::path path = root_ / fs::path(std::string(rel));
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string url(std::string_view rel) { return std::string(host) + std::string(rel); }

  // A minimal entry that converts without media or checklists; each test adds only the fields it
  // is about.
  static catalog::Raw raw() {
    catalog::Raw r;
    r.slug = "p";
    r.name = "P";
    r.color = "#FF8000";
    r.title_font = "dm-sans";
    r.available = true;
    return r;
  }

  fs::path root_;
  product::Sources sources_;
};

TEST_F(Media, NothingCachedGivesNoPictures) {
  auto r = raw();
  r.media.cover = url("m/cover.jpg");
  r.media.heroes = {url("m/h1.webp"), "https://elsewhere.example/h.webp"};
  r.media.gallery = {{url("m/t.jpg"), url("m/f.jpg")}};
  const Product p = Product::from_raw(std::move(r), sources_);
  // A picture that is not cached is left out of the product altogether, not kept as a bare
  // address.
  EXPECT_FALSE(p.cover || p.cover_path || p.backdrop_path);
  EXPECT_TRUE(p.heroes.empty() && p.hero_paths.empty() && p.gallery.empty());
}

TEST_F(Media, BackdropAndHeroes) {
  const fs::path cover = cache("m/cover.jpg");
  const fs::path second = cache("m/h2.webp");
  struct Case {
    bool with_cover;
    std::vector<std::string> heroes;
    std::optional<fs::path> backdrop;
    std::size_t hero_count;
  };
  // The first hero that is cached becomes the backdrop, then the cover, then nothing. In the
  // second case h1.webp is missing, so h2.webp moves up to place 0 and the list has one entry
  // instead of two.
  const Case cases[] = {
      {true, {}, cover, 0},
      {false, {url("m/h1.webp"), url("m/h2.webp")}, second, 1},  // the first hero is not cached
      {true, {url("m/h2.webp")}, second, 1},
      {false, {}, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    auto r = raw();
    if (c.with_cover) r.media.cover = url("m/cover.jpg?v=2");
    r.media.heroes = c.heroes;
    const Product p = Product::from_raw(std::move(r), sources_);
    EXPECT_EQ(p.backdrop_path, c.backdrop);
    ASSERT_EQ(p.hero_paths.size(), c.hero_count);
    EXPECT_EQ(p.heroes.size(), c.hero_count);
    if (c.hero_count) {
      EXPECT_EQ(p.hero_paths[0], second);
    }
    EXPECT_EQ(p.cover.has_value(), c.with_cover);
  }
}

TEST_F(Media, GalleryFallsBackToThumbnail) {
  cache("g/1t.jpg");
  cache("g/1f.jpg");
  cache("g/2t.jpg");
  cache("g/3f.jpg");
  fs::create_directories(root_ / "g" / "4t.jpg");  // a folder is no cached file
  auto r = raw();
  // The first entry has both files. The second lacks the full picture, so its thumbnail serves for
  // both. The third has only the full picture and the fourth a folder in the thumbnail's place,
  // and both are dropped, which leaves two.
  r.media.gallery = {{url("g/1t.jpg"), url("g/1f.jpg")},
                     {url("g/2t.jpg"), url("g/2f.jpg")},
                     {url("g/3t.jpg"), url("g/3f.jpg")},
                     {url("g/4t.jpg"), url("g/1f.jpg")}};
  const Product p = Product::from_raw(std::move(r), sources_);
  ASSERT_EQ(p.gallery.size(), 2u);
  EXPECT_FALSE(p.gallery[0].thumb == p.gallery[0].full);
  EXPECT_TRUE(p.gallery[1].thumb == p.gallery[1].full);
  EXPECT_TRUE(p.gallery[1].thumb == ui::ImageHandle::from_path(root_ / "g" / "2t.jpg"));
}

TEST_F(Media, Checklists) {
  cache("c/before-start.json", R"({"phases":["taxi","climb"]})");
  cache("c/vantor.json", R"({"phases":["a"]})");
  cache("c/empty.json", R"({"phases":[]})");
  cache("c/broken.json", R"({"phases":)");
  // A lone \xe9 byte is no valid UTF-8, so this text is refused although its JSON structure is
  // complete.
  cache("c/latin1.json", "{\"phases\":[\"caf\xe9\"]}");
  const fs::path hero = cache("c/vantor.jpg");
  auto ref = [](std::optional<std::string> aircraft, std::string title, std::string address,
                std::optional<std::string> hero_url = std::nullopt) {
    return catalog::ChecklistRef{std::move(aircraft), std::move(title), "tag", std::move(hero_url), std::move(address)};
  };
  auto r = raw();
  // Without an aircraft the key comes from the file name, so c/before-start.json?v=4 gives
  // "before-start"; with one, the aircraft is the key, even for the same file.
  r.checklists = {ref(std::nullopt, "Before start", url("c/before-start.json?v=4")),
                  ref("corvane", "Other key", url("c/before-start.json")),
                  ref(std::nullopt, "Not cached", url("c/missing.json")),
                  ref(std::nullopt, "No phases", url("c/empty.json")),
                  ref(std::nullopt, "Broken", url("c/broken.json")),
                  ref(std::nullopt, "Not UTF-8", url("c/latin1.json")),
                  ref(std::nullopt, "Foreign", "https://elsewhere.example/c/vantor.json"),
                  ref("vantor", "With picture", url("c/vantor.json"), url("c/vantor.jpg")),
                  ref("vantor", "Picture not cached", url("c/vantor.json"), url("c/none.jpg"))};
  std::vector<fs::path> discarded;
  // Records the files given up. The missing and the foreign checklist do not appear among them,
  // since there is no local copy to discard.
  sources_.discard = [&](const fs::path& file, std::string_view) { discarded.push_back(file); };
  const Product p = Product::from_raw(std::move(r), sources_);
  // A copy that is no checklist is given up, so that the cache fetches it
  // again; one that reads stays, even without phases to offer.
  EXPECT_EQ(discarded, (std::vector<fs::path>{root_ / "c/broken.json", root_ / "c/latin1.json"}));
  // Four of the nine remain: two from before-start.json and two from vantor.json. Order follows
  // the entry, and the same file may be used more than once.
  ASSERT_EQ(p.checklists.size(), 4u);
  EXPECT_EQ(p.checklists[0].key, "before-start");
  EXPECT_EQ(p.checklists[0].doc->phases.size(), 2u);
  EXPECT_EQ(p.checklists[0].tagline, "tag");
  EXPECT_EQ(p.checklists[1].key, "corvane");
  EXPECT_EQ(p.checklists[2].title, "With picture");
  EXPECT_EQ(p.checklists[2].hero, hero);
  // A missing picture costs the checklist only its picture, not its place in the list.
  EXPECT_FALSE(p.checklists[3].hero);
}

TEST_F(Media, FieldsTakenOver) {
  auto r = raw();
  r.buy_url = "";
  r.description_html = R"(<p>See <a href="/x">this</a></p>)";
  r.builds.push_back({"fs2020", "1.0.0", 10, {"pkg"}, {}, {}});
  r.sims["fs2020"] = {"fs2020", "native"};
  r.promo = catalog::Promo{100, 5, std::nullopt};
  const Product p = Product::from_raw(std::move(r), sources_);
  // An empty address counts as none, so code that tests for a value does not offer an empty link.
  EXPECT_FALSE(p.buy_url);
  EXPECT_FLOAT_EQ(p.color.r, 1.f);
  // The hex pair 80 is 128, which becomes 128/255, about 0.502.
  EXPECT_FLOAT_EQ(p.color.g, 128 / 255.f);
  ASSERT_EQ(p.description.blocks.size(), 1u);
  const auto& para = std::get<rich::Paragraph>(p.description.blocks[0]);
  // Span 0 is the plain text "See ", span 1 the link. Its address "/x" has been completed with the
  // site origin from the sources.
  EXPECT_EQ(std::get<rich::Text>(para.spans[1]).link, "https://www.quillmoor.example/x");
  EXPECT_EQ(p.builds.size(), 1u);
  EXPECT_EQ(p.sims.at("fs2020").level, "native");
  EXPECT_EQ(p.promo->regular_cents, 100u);
  auto kept = raw();
  kept.buy_url = "https://pay.example/p";
  EXPECT_EQ(Product::from_raw(std::move(kept), sources_).buy_url, "https://pay.example/p");
}

TEST_F(Media, DemoCatalogWithCachedPictures) {
  cache("media/products/vantor/cover.jpg");
  cache("media/products/vantor/hero-2.webp");
  cache("media/checklists/vantor.json", R"({"phases":["preflight"]})");
  auto products = catalog::products_from_bytes(catalog::demo_catalog_bytes(), sources_);
  ASSERT_TRUE(products);
  const Product* vantor = product::find_product(*products, "vantor");
  ASSERT_TRUE(vantor);
  EXPECT_TRUE(vantor->cover);
  // The cover is cached too, but a cached hero goes before it.
  EXPECT_EQ(vantor->backdrop_path, root_ / "media/products/vantor/hero-2.webp");
  ASSERT_EQ(vantor->checklists.size(), 1u);
  EXPECT_EQ(vantor->checklists[0].key, "vantor");
}

TEST_F(Media, Loading) {
  // Captured by reference below, so the test can change what the cache holds between loads without
  // building new sources.
  std::optional<std::string> cached;
  sources_.read_cache = [&](std::string_view name) -> std::optional<std::string> {
    return name == "catalog" ? cached : std::nullopt;
  };
  // With the cache not allowed, the demo catalog is loaded; its size is the mark by which the
  // later loads show where they got their products.
  const std::size_t demo = catalog::load(false, sources_).size();
  ASSERT_GT(demo, 5u);

  cached = R"({"products":[]})";
  EXPECT_EQ(catalog::load(false, sources_).size(), demo);  // the cache is not allowed
  EXPECT_TRUE(catalog::load(true, sources_).empty());      // an empty catalog does not fall back
  // Text that breaks off cannot be parsed, and unlike a valid empty catalog it does lead back to
  // the demo catalog, as does a cache without an entry.
  cached = R"({"products":[)";
  EXPECT_EQ(catalog::load(true, sources_).size(), demo);
  cached.reset();
  EXPECT_EQ(catalog::load(true, sources_).size(), demo);

  auto empty = catalog::products_from_bytes(R"({"products":[]})", sources_);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  // One product with missing fields makes the whole document fail; it is not skipped in favour of
  // the rest.
  EXPECT_FALSE(catalog::products_from_bytes(R"({"products":[{"slug":"a"}]})", sources_));
  const std::string one = R"({"slug":"a","name":"NAME","color":"#000000","title_font":"x","available":true,)"
                          R"("media":{"heroes":[]},"resources":[],"checklists":[],"builds":[],"sims":{}})";
  std::string second = one;
  second.replace(second.find("NAME"), 4, "B");
  auto twice = catalog::products_from_bytes(R"({"products":[)" + one + "," + second + "]}", sources_);
  ASSERT_TRUE(twice);
  // Two products with the same slug are both kept in their order. The lookup then gives the first,
  // and it tells upper from lower case.
  ASSERT_EQ(twice->size(), 2u);
  EXPECT_EQ((*twice)[0].name, "NAME");
  EXPECT_EQ((*twice)[1].name, "B");
  EXPECT_EQ(product::find_product(*twice, "a"), &(*twice)[0]);
  EXPECT_EQ(product::find_product(*twice, "A"), nullptr);
}

}  // namespace
