// The product page headers' choices: which hero and blurred picture show
// during a cross-fade, where a frosted panel reads the blurred header, and
// the facts, shops and price the showcase header carries.
#include <gtest/gtest.h>

#include "library/product_page/headers.h"

namespace {

// Makes an all-zero picture of w by h pixels and pairs it with a size eight times as large, so 4 x
// 2 pixels go with 32 x 16. The buffer needs four bytes a pixel; widening w first keeps the
// product from overflowing 32 bits. The contents don't matter, as the tests compare handles by id.
blur::BlurredPicture picture(std::uint32_t w, std::uint32_t h) {
  return {ui::ImageHandle::from_rgba(w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)),
          {float(w * 8), float(h * 8)}};
}

// The two builds carry different versions, so a test can tell from the text alone which
// simulator's build was picked.
product::Product with_builds() {
  product::Product p;
  p.name = "Merrow";
  p.builds = {catalog::Build{.sim = "fs2020", .version = "1.4.2"}, catalog::Build{.sim = "fs2024", .version = "2.0.0"}};
  p.sims = {{"fs2020", {"fs2020", "native"}}, {"fs2024", {"fs2024", "native"}}};
  return p;
}

TEST(HeroRotation, FadesForOnePointTwoSecondsAfterASwitch) {
  struct Case {
    std::optional<std::size_t> previous;
    double elapsed;
    bool fading;
    float progress;
  };
  // The progress values fit 1 - (1 - t)^3 with t = elapsed / 1.2: at 0.6 seconds t is 0.5 and the
  // progress 1 - 0.125 = 0.875. At 1.2 seconds exactly the fade is already over, and with no
  // previous hero it is never under way.
  const Case cases[] = {
      {std::nullopt, 0.1, false, 1},  // a fresh gallery never switched
      {0, 0.0, true, 0},
      {0, 0.6, true, 0.875f},
      {0, 1.19, true, 0.99999f},
      {0, 1.2, false, 1},
      {0, 5.0, false, 1},
  };
  for (const Case& c : cases) {
    const product::HeroRotation r = product::hero_rotation(c.previous, 1, c.elapsed, {});
    EXPECT_EQ(r.fading, c.fading) << c.elapsed;
    // The tolerance lets the row at 1.19 seconds give a rounded value instead of the exact one.
    EXPECT_NEAR(r.progress, c.progress, 1e-3) << c.elapsed;
    EXPECT_EQ(r.current, 1u);
  }
}

TEST(HeroRotation, BlurredPicturesFollowTheFadeAndFallBackToTheBackdrop) {
  const blur::BlurredPicture a = picture(4, 2), b = picture(4, 2), backdrop = picture(2, 1);
  // An absent picture becomes 0, which is how the table below writes "none"; this relies on real
  // handles having other ids.
  const auto id = [](const std::optional<blur::BlurredPicture>& p) { return p ? p->image.id() : 0; };
  struct Case {
    const char* name;
    product::HeroRotation heroes;
    std::uint64_t first, second;
  };
  // A rotation lists fading, previous, progress, the blurs by hero index, and current. In a fade
  // the first blur is the previous hero's and the second the current one's; at rest the current
  // one moves to first. The backdrop steps in for hero 0 alone, so hero 2 without a blur gets
  // nothing, although hero 0 has one.
  const Case cases[] = {
      {"fading into a blurred hero", {true, 0, 0.4f, {{0, a}, {1, b}}, 1}, a.image.id(), b.image.id()},
      {"fading into a hero not blurred yet", {true, 0, 0.4f, {{0, a}}, 1}, a.image.id(), 0},
      {"still on a blurred hero", {false, 0, 1, {{1, b}}, 1}, b.image.id(), 0},
      {"hero 0 before its own blur", {false, 0, 1, {}, 0}, backdrop.image.id(), 0},
      {"another hero without blur", {false, 0, 1, {{0, a}}, 2}, 0, 0},
  };
  for (const Case& c : cases) {
    const product::HeroBlurs blurs = product::blurred_heroes(c.heroes, backdrop);
    EXPECT_EQ(id(blurs.first), c.first) << c.name;
    EXPECT_EQ(id(blurs.second), c.second) << c.name;
    // One picture is enough to count as having a blur, as in the fade whose second is still
    // absent.
    EXPECT_EQ(blurs.has_blur(), c.first || c.second) << c.name;
  }
  // The fade's progress must come through unchanged, also when there is no backdrop to fall back
  // on.
  const product::HeroBlurs fading = product::blurred_heroes({true, 0, 0.4f, {{0, a}, {1, b}}, 1}, std::nullopt);
  EXPECT_FLOAT_EQ(fading.progress, 0.4f);
}

TEST(GlassPanel, PanelsFindTheirPlaceAndTheMatchingPartOfTheBlurredPicture) {
  const ui::Size header{1000, 260}, panel{100, 26};
  using product::Corner;
  // Offsets count from the named corner: from the right x is 1000 - 30 - 100 = 870, and from the
  // bottom y is 260 - 53 - 26 = 181. The last number of a placement has no part in the origin.
  const std::pair<product::GlassPlacement, ui::Point> places[] = {
      {{Corner::TopLeft, 30, 18, 9}, {30, 18}},
      {{Corner::TopRight, 30, 18, 9}, {870, 18}},
      {{Corner::BottomRight, 30, 53, 12}, {870, 181}},
  };
  for (const auto& [placement, at] : places) {
    const ui::Point got = product::glass_origin(placement, header, panel);
    EXPECT_FLOAT_EQ(got.x, at.x);
    EXPECT_FLOAT_EQ(got.y, at.y);
  }
  // A 2:1 picture covering a 1000 x 260 header is scaled by 2.5 and 120 of
  // its scaled height is cut off above.
  const ui::Rect src = product::cover_source({400, 200}, header, {0, 0, 100, 26});
  // The panel goes back through the cut and the scale: y is (0 + 120) / 2.5 = 48, the width 100 /
  // 2.5 = 40 and the height 26 / 2.5 = 10.4.
  EXPECT_FLOAT_EQ(src.x, 0);
  EXPECT_FLOAT_EQ(src.y, 48);
  EXPECT_FLOAT_EQ(src.width, 40);
  EXPECT_FLOAT_EQ(src.height, 10.4f);
  // A panel reaching past the picture's edge stays inside it.
  const ui::Rect edge = product::cover_source({400, 200}, header, {950, 234, 100, 26});
  // Unlimited, this part would run from 950 / 2.5 = 380 to 420, past the picture's width of 400.
  EXPECT_LE(edge.x + edge.width, 400.f);
  EXPECT_LE(edge.y + edge.height, 200.f);
}

TEST(ShowcaseFacts, VersionChipAndReleaseLine) {
  product::Product p = with_builds();
  // The flag picks the build: false for fs2020, true for fs2024.
  EXPECT_EQ(product::version_chip_text(p, false), "v1.4.2");
  EXPECT_EQ(product::version_chip_text(p, true), "v2.0.0");
  // From here the same product loses its facts step by step: a version of 0.0.0 counts as none,
  // and so do a missing version and a missing build.
  p.builds[0].version = "0.0.0";
  EXPECT_EQ(product::version_chip_text(p, false), std::nullopt);
  p.builds[0].version.reset();
  EXPECT_EQ(product::version_chip_text(p, false), std::nullopt);
  p.builds.clear();
  EXPECT_EQ(product::version_chip_text(p, false), std::nullopt);

  struct Case {
    bool available;
    std::optional<std::string> released, placeholder, text;
  };
  // A date counts once the product is available; otherwise the placeholder is used, and with
  // neither there is no line at all.
  const Case cases[] = {
      {true, "2025-03-05", std::nullopt, "Released Mar 5, 2025"},
      {false, "2025-03-05", "this spring", "Coming this spring"},
      {false, "2025-03-05", std::nullopt, std::nullopt},  // "Released" needs the product on sale
      {true, std::nullopt, "soon", "Coming soon"},
      {true, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // All three fields are set on every round, so nothing carries over from the row before on the
    // shared product.
    p.available = c.available;
    p.released = c.released;
    p.release_placeholder = c.placeholder;
    EXPECT_EQ(product::release_text(p), c.text) << c.released.value_or("-") << " " << c.available;
  }
}

TEST(ShowcaseStores, LabelsAreShortenedDeduplicatedAndFollowTheBuild) {
  // The leading "MSFS " goes however often it is repeated, and so does a closing part in brackets.
  const std::pair<const char*, const char*> labels[] = {{"MSFS Marketplace", "Marketplace"},
                                                        {"Marketplace (Xbox)", "Marketplace"},
                                                        {"MSFS MSFS Orbx (Direct)", "Orbx"},
                                                        {"Simmarket", "Simmarket"}};
  for (const auto& [name, label] : labels) EXPECT_EQ(product::store_label(name), label) << name;

  product::Product p = with_builds();
  // The first two names both shorten to Marketplace, and the first one's address is kept. The
  // third value ties a shop to one simulator's build; without it the shop shows for both.
  p.other_stores = {{"MSFS Marketplace", "https://a", std::nullopt},
                    {"Marketplace (Xbox)", "https://b", std::nullopt},
                    {"Old shop", "https://c", std::string("fs2020")},
                    {"New shop", "https://d", std::string("fs2024")}};
  // Joins labels and addresses into one string, so a single comparison checks the content, the
  // order and that nothing extra is listed.
  const auto urls = [](const std::vector<product::StoreLink>& list) {
    std::string out;
    for (const auto& s : list) out += s.label + "=" + s.url + ";";
    return out;
  };
  EXPECT_EQ(urls(product::store_links(p, false)), "Marketplace=https://a;Old shop=https://c;");
  EXPECT_EQ(urls(product::store_links(p, true)), "Marketplace=https://a;New shop=https://d;");
  p.builds.clear();  // a store tied to a build goes when there is no build at all
  EXPECT_EQ(urls(product::store_links(p, true)), "Marketplace=https://a;");
}

TEST(ShowcasePrice, ShownOnlyForAProductOnSaleWithAnAddressAndAPrice) {
  product::Product p;
  p.available = true;
  p.buy_url = "https://shop/merrow";
  // Zero is a price: what hides it is a missing value, not a free product.
  p.price_cents = 0;
  EXPECT_TRUE(product::price_shown(p));
  p.price_cents.reset();
  EXPECT_FALSE(product::price_shown(p));
  // Each step restores what the one before took away, so exactly one condition is missing at a
  // time.
  p.price_cents = 2499;
  p.buy_url.reset();
  EXPECT_FALSE(product::price_shown(p));
  p.buy_url = "https://shop/merrow";
  p.available = false;
  EXPECT_FALSE(product::price_shown(p));
}

}  // namespace
