/*
 * Pins how two lookups choose their answer. The title lookup walks a product list for a slug and
 * styles the given title with the match; the update lookup takes a key and a flag and hands the
 * key to one of two callbacks. Neither test needs a window or a network.
 */
#include "widgets/view_callbacks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

product::Product make(std::string slug, std::string font) {
  product::Product p;
  p.slug = std::move(slug);
  p.title_font = std::move(font);
  return p;
}

TEST(TitleTextLookup, FirstExactSlugWins) {
  const std::vector<product::Product> products = {make("tarn-harbour", "playfair"), make("tarn-harbour", "rajdhani"),
                                                  make("fen-field", "russo-one")};
  const auto styled = widgets::title_text_lookup(products, "tarn-harbour", "Tarn Harbour");
  ASSERT_TRUE(styled);
  const catalog::TitleText first = products[0].title_text("Tarn Harbour");
  EXPECT_EQ(styled->text, first.text);
  EXPECT_EQ(styled->font, first.font);
  // The duplicates differ only in font, playfair against rajdhani, so this line proves that the
  // lookup stopped at the first.
  EXPECT_NE(styled->font, products[1].title_text("Tarn Harbour").font);
  EXPECT_FALSE(widgets::title_text_lookup(products, "Tarn-Harbour", "Tarn Harbour"));  // no case folding
  EXPECT_FALSE(widgets::title_text_lookup(products, "tarn", "Tarn"));
  EXPECT_FALSE(widgets::title_text_lookup({}, "tarn-harbour", "Tarn Harbour"));
}

TEST(UpdateStateLookup, AppsAndProductsAskTheirOwnState) {
  // Both callbacks write here, so the text shows which one ran last and with what key.
  std::string asked;
  auto app = [&](std::string_view k) {
    asked = "app " + std::string(k);
    return widgets::UpdateState::NotInstalled;
  };
  auto product = [&](std::string_view k) {
    asked = "product " + std::string(k);
    return widgets::UpdateState::UpdateAvailable;
  };
  // The flag picks the callback: true asks the app one, false the product one.
  EXPECT_EQ(widgets::update_state_lookup({"radio", true}, app, product), widgets::UpdateState::NotInstalled);
  EXPECT_EQ(asked, "app radio");
  EXPECT_EQ(widgets::update_state_lookup({"fen-field", false}, app, product), widgets::UpdateState::UpdateAvailable);
  EXPECT_EQ(asked, "product fen-field");
}

}  // namespace
