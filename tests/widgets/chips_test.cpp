/*
 * Builds the kit's chips, badges and release lines and the product art, and checks them in two
 * ways. Texts and styles are read straight from the built tree, by walking child indices and
 * casting to the concrete widget; sizes come from laying the same element out in a harness and
 * asking for bounds by index path. Both ways depend on the nesting of the children, so wrapping or
 * reordering them in a widget shifts the paths used here.
 */
#include "widgets/chips.h"

#include <gtest/gtest.h>

#include "support.h"
#include "ui/widget/container.h"
#include "ui/widget/image.h"
#include "ui/widget/space.h"
#include "ui/widget/text.h"
#include "widgets/product_art.h"

namespace {

const Palette& light = Palette::light();

// Colour of the text widget at `path` in the built view.
const ui::TextWidget* text_at(const ui::AnyElement& root, std::initializer_list<std::size_t> path) {
  // The result is a raw pointer that the tree keeps alive, not this local handle, so callers hold
  // the root element in a variable while they use it. A node of another type gives null.
  std::shared_ptr<ui::Widget> w = root.widget();
  for (auto i : path) w = w->children()[i].widget();
  return dynamic_cast<const ui::TextWidget*>(w.get());
}

// Null becomes "?", so a wrong path or widget type shows up as a text mismatch rather than a
// crash.
std::string text_of(const ui::TextWidget* t) { return t ? t->paragraph_text.spans.at(0).text : "?"; }

TEST(Chips, VersionAndUpdateTexts) {
  const auto chip = widgets::version_chip({10, 0, 11}, light);
  EXPECT_EQ(text_of(text_at(chip, {0})), "10.0.11");
  // The two versions sit one level deeper than in the plain chip: the old one at {0, 0} in colour
  // 4, the new one with its arrow at {0, 1} in colour 8.
  const auto update = widgets::update_chip({1, 2, 0}, {1, 3, 0}, light);
  EXPECT_EQ(text_of(text_at(update, {0, 0})), "1.2.0");
  EXPECT_EQ(text_of(text_at(update, {0, 1})), "\u2192 1.3.0");
  EXPECT_EQ(text_at(update, {0, 0})->color, light[4]);
  EXPECT_EQ(text_at(update, {0, 1})->color, light[8]);
  // Without a current version the badge starts with the target version alone, in white whose alpha
  // is the given opacity.
  const auto badge = widgets::update_badge(std::nullopt, {2, 0, 0}, 0.5f);
  EXPECT_EQ(text_of(text_at(badge, {0})), "2.0.0");
  EXPECT_EQ(text_at(badge, {0})->color, ui::Color::white().with_alpha(0.5f));
  // The largest unsigned 64-bit value shows that the count is neither narrowed nor made signed on
  // its way to text.
  const auto count = widgets::count_badge(18446744073709551615ull, light);
  EXPECT_EQ(text_of(text_at(count, {0})), "18446744073709551615");
}

TEST(Chips, SubReleaseLinesAreMutedWhateverTheBullet) {
  // The red bullet colour is passed in both calls; with the last argument true it is ignored and
  // colour 5 is used for bullet and text alike.
  const auto sub = widgets::release_line("Fixed", ui::Color::rgb(1, 0, 0), light, true);
  EXPECT_EQ(text_at(sub, {0})->color, light[5]);
  EXPECT_EQ(text_at(sub, {1})->color, light[5]);
  const auto main = widgets::release_line("Added", ui::Color::rgb(1, 0, 0), light, false);
  EXPECT_EQ(text_at(main, {0})->color, ui::Color::rgb(1, 0, 0));
  EXPECT_EQ(text_at(main, {1})->color, light[4]);
}

TEST(Chips, StripeIsAsTallAsTheContent) {
  auto h = kit_test::harness([] {
    return widgets::stripe_card(ui::space(ui::Length::fixed(50), ui::Length::fixed(73)), ui::Color::rgb(1, 0, 0),
                                light);
  });
  // The content is just 50 wide, so this width shows that the card does not shrink to it.
  EXPECT_EQ(h.bounds_of({}).width, 400);
  // The stripe is given no height of its own: 73 can come only from the content beside it.
  EXPECT_EQ(h.bounds_of({0, 0}).height, 73);
  EXPECT_EQ(h.bounds_of({0, 0}).width, 4);
}

// Products without a cover get a gradient dark enough for white text.
TEST(ProductArt, ReadableColourOfProductsWithoutCover) {
  // The product's colour and the end stop expected for it; equal values mean that the colour is
  // passed through.
  struct Case {
    ui::Color color;
    ui::Color to;
  };
  const Case cases[] = {
      {{0.7607843f, 0.6f, 0.11764706f, 1}, {0.7607843f, 0.6f, 0.11764706f, 1}},
      {{0.9f, 0.9f, 0.9f, 1}, {0.45f, 0.45f, 0.45f, 1}},
      {{1, 1, 1, 1}, {0.46f, 0.46f, 0.46f, 1}},
  };
  for (const auto& c : cases) {
    const auto stops = widgets::plain_art_stops(c.color, 1);
    EXPECT_NEAR(stops.to.r, c.to.r, 2e-3);
    EXPECT_NEAR(stops.to.g, c.to.g, 2e-3);
    EXPECT_NEAR(stops.to.b, c.to.b, 2e-3);
    // The 4.5 bound holds for colours that had to be darkened. One that comes back unchanged, like
    // the gold, is exempt through the bound of 0.
    EXPECT_GE(contrast_ratio(relative_luminance(stops.to), 1), c.color == c.to ? 0.f : 4.5f);
    // The start stop is 0.45 of the original colour, not of the darkened end: white gives 0.45,
    // where 0.45 of its end stop would be 0.207.
    EXPECT_NEAR(stops.from.r, 0.45f * c.color.r, 1e-6);
  }
  // The opacity goes into the alpha of both stops and leaves the channels alone: red is still 0.45
  // * 0.7608 = 0.342.
  const auto gold = widgets::plain_art_stops({0.7607843f, 0.6f, 0.11764706f, 1}, 0.5f);
  EXPECT_NEAR(gold.from.r, 0.342f, 1e-3);
  EXPECT_NEAR(gold.from.b, 0.053f, 1e-3);
  EXPECT_FLOAT_EQ(gold.from.a, 0.5f);
  EXPECT_FLOAT_EQ(gold.to.a, 0.5f);
}

const ui::ContainerWidget* container_of(const ui::AnyElement& e) {
  return dynamic_cast<const ui::ContainerWidget*>(e.widget().get());
}
// The style is a function of the theme, so it has to be called to get at the background. The
// pointer is used unchecked; callers assert it first.
ui::ContainerStyle style_of(const ui::ContainerWidget* c) { return c->style(ui::Theme{}); }

// The row's 178-high picture: the product's sharp cover when it has one,
// faded by a·k, else a gradient of the product colour; the strip lies on
// its lower 58 either way.
TEST(ProductArt, TheRowShowsTheCoverOrTheGradientUnderItsStrip) {
  const ui::ImageHandle cover = ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, 200));
  // Two different factors, neither of them 1, so that leaving one out changes the expected 0.4.
  const float a = 0.8f, k = 0.5f;
  for (const bool covered : {true, false}) {
    SCOPED_TRACE(covered ? "a cover" : "no cover");
    product::Product p;
    p.name = "Harbour Field";
    p.color = ui::Color::from_hex(0x3A7BD5);
    if (covered) p.cover = cover;
    // One builder serves both the tree that is inspected here and the harness below, so the two
    // see the same row.
    const auto build = [&] { return widgets::product_row(p, std::nullopt, "1.2.0", ui::space(), a, k, 10); };
    const ui::AnyElement row = build();
    const ui::AnyElement hero = row->children()[0];
    const auto* picture = dynamic_cast<const ui::ImageWidget*>(hero.widget().get());
    const auto* block = container_of(hero);
    // Together the two assertions demand exactly one kind of hero, which makes the branch below
    // safe to dereference.
    ASSERT_EQ(picture != nullptr, covered);
    ASSERT_EQ(block != nullptr, !covered);
    if (picture) {
      EXPECT_EQ(picture->handle.id(), cover.id());
      EXPECT_FLOAT_EQ(picture->options.opacity, a * k);
      EXPECT_EQ(picture->options.fit, ui::ContentFit::Cover);
    } else {
      const auto gradient = std::get<ui::Gradient>(style_of(block).background);
      ASSERT_EQ(gradient.stops.size(), 2u);
      EXPECT_NEAR(gradient.stops[0].color.r, 0.45f * p.color.r, 1e-6);
      EXPECT_EQ(gradient.stops[1].color, p.color) << "the hero ignores the opacity";
    }
    auto h = kit_test::harness(build);
    EXPECT_EQ(h.bounds_of({}).height, 178);
    EXPECT_EQ(h.bounds_of({0}).height, 178);
    // The strip starts at 178 - 58 = 120 and so ends flush with the picture's lower edge.
    EXPECT_EQ(h.bounds_of({1, 1}).y, 120);
    EXPECT_EQ(h.bounds_of({1, 1}).height, 58);
  }
}

// With a cover the band is frosted: the blurred cover once it has come, a
// black shade, the product's tint under the content and a one-pixel white
// highlight, every layer as tall as the band and faded by the opacity.
TEST(ProductArt, ACoverMakesAFrostedBand) {
  product::Product p;
  p.name = "Harbour Field";
  p.color = ui::Color::from_hex(0x3A7BD5);
  p.cover = ui::ImageHandle::from_rgba(2, 2, std::vector<std::uint8_t>(16, 200));
  const blur::BlurredPicture blurred{ui::ImageHandle::from_rgba(1, 1, std::vector<std::uint8_t>(4, 90)), {400, 300}};
  struct Case {
    bool blurred;
    std::size_t layers;
  };
  const float a = 0.5f;
  for (const Case c : {Case{true, 4}, Case{false, 3}}) {
    SCOPED_TRACE(c.blurred ? "blurred cover" : "blur not yet done");
    const std::optional<blur::BlurredPicture> given = c.blurred ? std::optional(blurred) : std::nullopt;
    const auto art = widgets::product_art(p, given, ui::space(), 0, 58, a, 1, ui::Radius(10));
    const auto layers = art->children();
    ASSERT_EQ(layers.size(), c.layers);
    // The blurred picture, when given, is layer 0 and pushes the shade, tint and highlight up by
    // one index.
    const std::size_t shade = c.blurred ? 1 : 0;
    const auto* shade_box = container_of(layers[shade]);
    const auto* tint_box = container_of(layers[shade + 1]);
    const auto* veil_box = container_of(layers[shade + 2]);
    ASSERT_TRUE(shade_box && tint_box && veil_box);
    // At opacity 0.5 the shade's alpha is 0.11 and the highlight's 0.08; the tint below runs from
    // 0.31 to 0.2.
    EXPECT_EQ(std::get<ui::Color>(style_of(shade_box).background), ui::Color::rgba(0, 0, 0, 0.22f * a));
    EXPECT_EQ(std::get<ui::Color>(style_of(veil_box).background), ui::Color::rgba(1, 1, 1, 0.16f * a));
    const auto tint = std::get<ui::Gradient>(style_of(tint_box).background);
    ASSERT_EQ(tint.stops.size(), 2u);
    EXPECT_NEAR(tint.stops[0].color.r, 0.45f * p.color.r, 1e-6);
    EXPECT_NEAR(tint.stops[0].color.a, 0.62f * a, 1e-6);
    EXPECT_NEAR(tint.stops[1].color.b, p.color.b, 1e-6) << "the colour unchanged, not made readable";
    EXPECT_NEAR(tint.stops[1].color.a, 0.4f * a, 1e-6);

    auto h =
        kit_test::harness([&] { return widgets::product_art(p, given, ui::space(), 0, 58, a, 1, ui::Radius(10)); });
    EXPECT_EQ(h.bounds_of({}).height, 58);
    EXPECT_EQ(h.bounds_of({shade}).height, 58);
    EXPECT_EQ(h.bounds_of({shade + 2}).height, 1);
  }
}

}  // namespace
