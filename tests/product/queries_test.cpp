/*
 * Checks what product queries and the catalogue's filter, sort, price and hover helpers return for
 * small products built in memory. Products start empty or come from item, and build supplies the
 * simulator builds a query reads. A query that picks a build or a video is compared by address, so
 * the test shows which element was chosen and not just that an equal one was. Sort tests go
 * through names, which sorts under a fixed clock and keeps the names alone, so a whole order fits
 * in one comparison. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "dates/dates.h"
#include "product/order.h"
#include "product/product.h"

namespace {

using product::Product;
using product::SimLevel;

// With no version given the build counts as unreleased, which changes how supports answers. Each
// code in runs_in is stored with the level "full".
catalog::Build build(std::string sim, std::optional<std::string> version = std::nullopt,
                     std::vector<std::string> packages = {}, std::vector<std::string> runs_in = {}) {
  catalog::Build b;
  b.sim = std::move(sim);
  b.version = std::move(version);
  b.packages = std::move(packages);
  for (auto& code : runs_in) b.runs_in[code] = "full";
  return b;
}

TEST(Queries, BuildFor) {
  Product p;
  // Without builds there is nothing to fall back to, so the result is null and callers must check
  // it before use.
  EXPECT_EQ(p.build_for(Simulator::fs2024), nullptr);
  p.builds = {build("fs2020", "1.0.0"), build("fs2024", "2.0.0")};
  EXPECT_EQ(p.build_for(Simulator::fs2024), &p.builds[0]);  // no entry: the first build
  // The first field names the build by its sim, so fs2024 can be served by the fs2020 build. The
  // second field is the level.
  p.sims["fs2024"] = {"fs2020", "full"};
  EXPECT_EQ(p.build_for(Simulator::fs2024)->sim, "fs2020");
  p.sims["fs2024"] = {"fs2024", "native"};
  EXPECT_EQ(p.build_for(Simulator::fs2024), &p.builds[1]);
  p.sims["fs2024"] = {"fs2030", "native"};
  EXPECT_EQ(p.build_for(Simulator::fs2024), &p.builds[0]);  // an unknown build: the first one
}

// Levels match byte for byte: a capital, a leading space or an empty string gives Unlisted, and so
// does a simulator with no entry in sims.
TEST(Queries, Level) {
  struct Case {
    const char* level;
    SimLevel want;
  };
  for (const auto& c :
       {Case{"native", SimLevel::Native}, Case{"full", SimLevel::Full}, Case{"partial", SimLevel::Partial},
        Case{"Full", SimLevel::Unlisted}, Case{" full", SimLevel::Unlisted}, Case{"", SimLevel::Unlisted}}) {
    Product p;
    p.sims["fs2020"] = {"fs2020", c.level};
    EXPECT_EQ(p.level(Simulator::fs2020), c.want) << c.level;
    EXPECT_EQ(p.level(Simulator::fs2024), SimLevel::Unlisted);
  }
}

// No build and a build without a version both give the default Version, so callers can't tell the
// two apart. The blank after "1.4.2 " does not stop it from being read as 1, 4, 2.
TEST(Queries, VersionFor) {
  Product p;
  EXPECT_EQ(p.version_for(Simulator::fs2020), catalog::Version{});
  p.builds = {build("fs2020")};
  EXPECT_EQ(p.version_for(Simulator::fs2020), catalog::Version{});
  p.builds = {build("fs2020", "1.4.2 ")};
  EXPECT_EQ(p.version_for(Simulator::fs2020), (catalog::Version{1, 4, 2}));
}

TEST(Queries, SupportsAndLabels) {
  Product p;
  EXPECT_FALSE(p.supports(Simulator::fs2020));
  EXPECT_EQ(p.sims_line(), "");
  // Unreleased: the builds say where it will run.
  p.builds = {build("fs2020")};
  EXPECT_TRUE(p.supports(Simulator::fs2020));
  EXPECT_FALSE(p.supports(Simulator::fs2024));
  // An unreleased build also supports the simulators in its runs_in, here fs2024 beside its own
  // fs2020.
  p.builds = {build("fs2020", std::nullopt, {}, {"fs2024"})};
  EXPECT_TRUE(p.supports(Simulator::fs2024));
  // One build with a version makes the product released. From then on sims decides, and as it is
  // still empty, both simulators turn unsupported, even fs2024, which has the released build.
  p.builds.push_back(build("fs2024", "1.0.0"));
  EXPECT_FALSE(p.supports(Simulator::fs2020));
  EXPECT_FALSE(p.supports(Simulator::fs2024));
  EXPECT_FALSE(p.sim_label(Simulator::fs2020));
  // Known levels.
  p.sims["fs2024"] = {"fs2024", "partial"};
  EXPECT_EQ(p.sim_label(Simulator::fs2024), "FS2024 partly");
  EXPECT_EQ(p.sims_line(), "FS2024 partly");
  // fs2020 is added after fs2024 yet comes first in the line, so the order does not follow
  // insertion. The level "native" adds no word to the label.
  p.sims["fs2020"] = {"fs2020", "native"};
  EXPECT_EQ(p.sim_label(Simulator::fs2020), "FS2020");
  EXPECT_EQ(p.sims_line(), "FS2020 \u00b7 FS2024 partly");
}

TEST(Queries, SimOfPackage) {
  Product p;
  // Package names are matched without regard to ASCII case, but a trailing space still counts as a
  // difference.
  p.builds = {build("fs2020", "1", {"Maker-Plane", "shared"}), build("fs2024", "1", {"shared", "caf\xc3\xa9"})};
  EXPECT_EQ(p.sim_of_package("maker-plane"), "fs2020");
  EXPECT_EQ(p.sim_of_package("MAKER-PLANE"), "fs2020");
  EXPECT_EQ(p.sim_of_package("shared"), "fs2020");  // the earlier build wins
  EXPECT_EQ(p.sim_of_package("caf\xc3\xa9"), "fs2024");
  EXPECT_FALSE(p.sim_of_package("CAF\xc3\x89"));  // non-ASCII case is not folded
  EXPECT_FALSE(p.sim_of_package("maker-plane "));
}

TEST(Queries, TitleTextAndTrailer) {
  Product p;
  p.title_font = "rajdhani";
  // The rajdhani title is put in capitals with a narrow no-break space (U+202F) between the
  // letters; the playfair title stays as given.
  EXPECT_EQ(p.title_text("ab").text, "A\u202FB");
  p.title_font = "playfair";
  EXPECT_EQ(p.title_text("Ab").text, "Ab");

  auto video = [](const char* type, bool featured) { return catalog::Video{type, type, "abcdefghijk", featured}; };
  // The type must be exactly "Trailers". A featured one beats an earlier plain one, so index 2
  // wins; once it is gone, the plain one at index 1 is taken. The featured review at index 0 is
  // passed over both times.
  p.videos = {video("Reviews", true), video("Trailers", false), video("Trailers", true)};
  EXPECT_EQ(product::trailer(p), &p.videos[2]);
  p.videos.pop_back();
  EXPECT_EQ(product::trailer(p), &p.videos[1]);
  p.videos = {video("trailers", true), video("Trailer", true)};
  EXPECT_EQ(product::trailer(p), nullptr);
}

// ---- Filter and sort ------------------------------------------------------

Product item(std::string name, bool available = true, std::optional<std::uint32_t> featured = std::nullopt,
             std::optional<std::string> released = std::nullopt) {
  Product p;
  // The slug is copied before the next line moves the name away; swapped, the slug would be empty
  // or unspecified.
  p.slug = name;
  p.name = std::move(name);
  p.available = available;
  p.featured = featured;
  p.released = std::move(released);
  return p;
}

// The clock always returns now, so promotions are judged at a moment the test chooses. The default
// 0 serves the orders that are not about prices.
std::vector<std::string> names(const std::vector<Product>& products, catalog::Sort sort, std::int64_t now = 0) {
  std::vector<std::string> out;
  for (const Product& p : catalog::sorted_products(products, sort, [now] { return now; })) out.push_back(p.name);
  return out;
}

TEST(Filter, Table) {
  Product freeware = item("free");
  freeware.category = "freeware";
  Product coming_free = item("coming", false);
  coming_free.category = "freeware";
  Product livery = item("livery");
  livery.type = "livery";
  livery.fictional = true;
  Product capital = item("Livery");
  capital.type = "Livery";
  struct Case {
    const Product* p;
    catalog::Filter filter;
    bool passes;
  };
  // Free needs the product to be available as well as freeware, so the coming freeware product
  // passes Coming but not Free. Types compare with case, and a product not marked fictional counts
  // as real.
  const Case cases[] = {
      {&freeware, catalog::FilterAll{}, true},          {&freeware, catalog::FilterFree{}, true},
      {&coming_free, catalog::FilterFree{}, false},     {&coming_free, catalog::FilterComing{}, true},
      {&freeware, catalog::FilterComing{}, false},      {&livery, catalog::FilterType{"livery"}, true},
      {&capital, catalog::FilterType{"livery"}, false}, {&livery, catalog::FilterFictional{}, true},
      {&livery, catalog::FilterReal{}, false},          {&capital, catalog::FilterReal{}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(catalog::matches_filter(*c.p, c.filter), c.passes) << c.p->name;
  // Two filters are equal when they hold the same alternative with the same value, so two type
  // filters with different types differ.
  EXPECT_EQ(catalog::Filter(catalog::FilterType{"a"}), catalog::Filter(catalog::FilterType{"a"}));
  EXPECT_NE(catalog::Filter(catalog::FilterType{"a"}), catalog::Filter(catalog::FilterType{"b"}));
  EXPECT_NE(catalog::Filter(catalog::FilterReal{}), catalog::Filter(catalog::FilterFictional{}));
}

TEST(Sort, Featured) {
  const std::vector<Product> ranks = {item("r2a", true, 2), item("none"), item("r1", true, 1), item("r2b", true, 2),
                                      item("max", true, 4294967295u)};
  // Lower ranks come first and equal ranks keep their input order (r2a, r2b). A missing rank does
  // not sort after the largest 32-bit rank: "none" stays ahead of "max", as in the input.
  EXPECT_EQ(names(ranks, catalog::Sort::Featured), (std::vector<std::string>{"r1", "r2a", "r2b", "none", "max"}));
  const std::vector<Product> same_rank = {item("later", false, 1, "2026-01-01"), item("old", true, 1, "2001-01-01"),
                                          item("new", true, 1, "2026-01-01")};
  // Within one rank, available products come first and then the newer release, so "later" is last
  // despite its 2026 date.
  EXPECT_EQ(names(same_rank, catalog::Sort::Featured), (std::vector<std::string>{"new", "old", "later"}));
  EXPECT_EQ(catalog::sort_label(catalog::Sort::RecentlyUpdated), "Recently updated");
}

TEST(Sort, Newest) {
  const std::vector<Product> products = {item("undated"), item("2001", true, 1, "2001-05-05"),
                                         item("coming", false, std::nullopt, "2030-01-01"),
                                         item("2024", true, 9, "2024-01-01")};
  // Availability outweighs the date, so the 2030 product goes last, behind even the undated one.
  // The rank plays no part: 2024 has rank 9 and still leads 2001 with rank 1.
  EXPECT_EQ(names(products, catalog::Sort::Newest), (std::vector<std::string>{"2024", "2001", "undated", "coming"}));
  EXPECT_TRUE(names({}, catalog::Sort::Newest).empty());
}

TEST(Sort, RecentlyUpdated) {
  auto with_builds = [](std::string name, std::vector<std::vector<std::optional<std::string>>> changelogs) {
    Product p = item(std::move(name));
    for (auto& dates : changelogs) {
      catalog::Build b;
      for (auto& d : dates) b.changelog.push_back({"1.0.0", d, {}});
      p.builds.push_back(std::move(b));
    }
    return p;
  };
  // A build's date is that of its first changelog entry, and a product takes the latest among its
  // builds. So "one" counts as 2025-01-01 despite its later 2026 entry, and "undated-first" has no
  // date. "two-builds" and "tie" share 2025-03-02 and keep their input order.
  const std::vector<Product> products = {
      with_builds("empty", {{}}),
      with_builds("undated-first", {{std::nullopt, "2026-01-01"}}),
      with_builds("two-builds", {{"2024-01-10"}, {"2025-03-02"}}),
      with_builds("one", {{"2025-01-01", "2026-09-09"}}),
      with_builds("tie", {{"2025-03-02"}}),
  };
  EXPECT_EQ(names(products, catalog::Sort::RecentlyUpdated),
            (std::vector<std::string>{"two-builds", "tie", "one", "empty", "undated-first"}));
}

TEST(Sort, Name) {
  const std::vector<Product> products = {item("beta"), item("Bravo"), item("alpha"), item("\xc3\x89t\xc3\xa9"),
                                         item("Alpha", false)};
  // Case is ignored, so beta precedes Bravo, and the unavailable Alpha is not moved to the end.
  // The accented name follows the ASCII ones.
  EXPECT_EQ(names(products, catalog::Sort::Name),
            (std::vector<std::string>{"alpha", "Alpha", "beta", "Bravo", "\xc3\x89t\xc3\xa9"}));
}

TEST(Sort, Price) {
  const std::int64_t now = *parse_datetime("2026-10-15T12:00:00Z");
  auto priced = [](std::string name, std::optional<std::uint32_t> price, std::optional<catalog::Promo> promo = {},
                   const char* category = "payware", bool available = true) {
    Product p = item(std::move(name), available);
    p.price_cents = price;
    p.promo = std::move(promo);
    p.category = category;
    return p;
  };
  // At this clock the expired promotion gives 2999, while the running one, the one without an end
  // and the one whose end is no full date and time stay at 1999. Freeware sorts as free whatever
  // its price field says. Equal prices go by name in byte order, hence B before b, then come the
  // unpriced and last the unavailable.
  const std::vector<Product> products = {
      priced("expired", 1999, catalog::Promo{2999, 33, "2026-09-19T22:00:00Z"}),
      priced("running", 1999, catalog::Promo{2999, 33, "2026-11-01T00:00:00Z"}),
      priced("endless", 1999, catalog::Promo{2999, 33, std::nullopt}),
      priced("unreadable", 1999, catalog::Promo{2999, 33, "2026-09-19"}),
      priced("free", 5000, {}, "freeware"),
      priced("unpriced", std::nullopt),
      priced("b", 2500),
      priced("B", 2500),
      priced("coming", 1, {}, "payware", false),
  };
  EXPECT_EQ(names(products, catalog::Sort::Price, now),
            (std::vector<std::string>{"free", "endless", "running", "unreadable", "B", "b", "expired", "unpriced",
                                      "coming"}));
  EXPECT_EQ(catalog::effective_price(products[0], now), 2999u);
  // A year earlier the same promotion had not ended, so the price is the reduced 1999.
  EXPECT_EQ(catalog::effective_price(products[0], now - 365 * 86400), 1999u);
}

TEST(Hover, CatalogSlug) {
  EXPECT_EQ(catalog::hovered_catalog_slug(std::string("cat:vantor")), "vantor");
  // A bare prefix gives an empty slug, which is still a value; a different prefix or no hover
  // gives none.
  EXPECT_EQ(catalog::hovered_catalog_slug(std::string("cat:")), "");
  EXPECT_FALSE(catalog::hovered_catalog_slug(std::string("manage:vantor")));
  EXPECT_FALSE(catalog::hovered_catalog_slug(std::nullopt));
}

}  // namespace
