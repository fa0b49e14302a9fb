// The catalog page's choices (which chips show, how many columns, which
// badge and price a card carries) and the product page's tab underline.
#include "library/catalog/catalog_page.h"

#include <gtest/gtest.h>

#include "dates/dates.h"
#include "library/product_page/product_page.h"
#include "library_reading.h"
#include "ui/widget/dynamic.h"

namespace {

product::Product make(std::string slug, std::string type, bool fictional = false) {
  product::Product p;
  p.slug = std::move(slug);
  p.type = std::move(type);
  p.fictional = fictional;
  p.available = true;
  return p;
}

std::vector<std::string> labels(const std::vector<catalog::ChipSpec>& chips) {
  std::vector<std::string> out;
  for (const auto& c : chips) out.push_back(c.label + " " + std::to_string(c.count));
  return out;
}

TEST(CatalogChips, OnlyChipsThatSelectSomeButNotAllAreShown) {
  std::vector<product::Product> list;
  for (int i = 0; i < 9; ++i) list.push_back(make("a" + std::to_string(i), "aircraft"));
  list.push_back(make("l", "livery"));
  // One livery is below the threshold; "Real" and "Free"/"Coming" would pick all or none.
  EXPECT_EQ(labels(catalog::visible_chips(list)), (std::vector<std::string>{"All 10", "Aircraft 9"}));

  // Two fictional products leave 10 - 2 = 8 real ones, so both chips now split the list. Aircraft
  // stays at 9, as products that are not out yet still count there.
  list[0].fictional = list[1].fictional = true;
  list[2].available = false;
  list[3].available = false;
  EXPECT_EQ(labels(catalog::visible_chips(list)),
            (std::vector<std::string>{"All 10", "Aircraft 9", "Real 8", "Fictional 2", "Coming 2"}));
}

TEST(CatalogChips, TypeWordsAndUnknownTypes) {
  EXPECT_EQ(catalog::type_word("scenery", true), "Sceneries");
  EXPECT_EQ(catalog::type_word("scenery", false), "Scenery");
  EXPECT_EQ(catalog::type_word("aircraft", true), "Aircraft");
  EXPECT_EQ(catalog::type_word("helicopter", true), "helicopter");
}

TEST(CatalogGrid, ColumnsFollowTheWidthWithinTwoToFour) {
  const std::pair<float, std::size_t> cases[] = {{600, 2}, {1000, 3}, {1400, 4}, {2400, 4}, {0, 2}, {992, 3}};
  for (const auto& [width, columns] : cases) EXPECT_EQ(catalog::catalog_columns(width), columns) << width;
}

TEST(CatalogCard, NewBadgeCoversTheLast59DaysAndTheFuture) {
  // Counted back from 20 October, 22 August is 20 + 30 + 9 = 59 days ago and keeps the badge; 21
  // August is 60 days and loses it. A date that does not read gives no badge.
  const std::int64_t today = *parse_date("2026-10-20");
  product::Product p = make("x", "aircraft");
  const std::pair<const char*, bool> cases[] = {
      {"2026-08-22", true}, {"2026-08-21", false}, {"2027-01-01", true}, {"not a date", false}};
  for (const auto& [date, expected] : cases) {
    p.released = date;
    EXPECT_EQ(catalog::is_new(p, today), expected) << date;
  }
  // Released yesterday, so the date alone would give a badge; a product that is not available gets
  // none.
  p.released = "2026-10-19";
  p.available = false;
  EXPECT_FALSE(catalog::is_new(p, today));
}

TEST(CatalogCard, PriceShownWithAndAfterAPromotion) {
  const std::int64_t now = *parse_datetime(std::string_view("2026-10-20T12:00:00Z"));
  product::Product p = make("x", "aircraft");
  // With a promotion set, price_cents holds the reduced price and the promotion the full one, in
  // cents: 1999 shows as $19.99 until the end and 2999 as $29.99 after it, with price_cents
  // unchanged.
  p.price_cents = 1999;
  p.promo = catalog::Promo{2999, 33, std::string("2026-11-01T00:00:00Z")};
  EXPECT_TRUE(catalog::promo_running(p, now));
  EXPECT_EQ(catalog::dollars(catalog::shown_price(p, now)), "$19.99");

  p.promo->ends_at = "2026-10-01T00:00:00Z";
  EXPECT_FALSE(catalog::promo_running(p, now));
  EXPECT_EQ(catalog::dollars(catalog::shown_price(p, now)), "$29.99");

  p.promo->ends_at = "whenever";  // an end that does not read keeps the promotion running
  EXPECT_TRUE(catalog::promo_running(p, now));

  // Without a price the promotion does not run, though its unreadable end would keep it going, and
  // its full price of 2999 is not used either: $0.00 is shown.
  p.price_cents.reset();
  EXPECT_FALSE(catalog::promo_running(p, now));
  EXPECT_EQ(catalog::dollars(catalog::shown_price(p, now)), "$0.00");
  EXPECT_EQ(catalog::dollars(500), "$5.00");
}

TEST(ProductTabs, UnderlineShrinksHalfWayAndStaysCentred) {
  // The two rest positions are 0 and 176 at width 170, with centres 85 and 261. Half way the width
  // is 85 and the left edge 130.5, so the centre is 130.5 + 42.5 = 173, midway between them.
  // Positions outside 0 to 1 are clamped.
  const struct {
    float pos, width, left;
  } cases[] = {{0, 170, 0}, {0.5f, 85, 130.5f}, {1, 170, 176}, {-1, 170, 0}, {3, 170, 176}};
  for (const auto& c : cases) {
    const product::Underline u = product::underline_at(c.pos);
    EXPECT_NEAR(u.width, c.width, 1e-3) << c.pos;
    EXPECT_NEAR(u.left, c.left, 1e-3) << c.pos;
  }
}

TEST(ProductPrice, PromotionLineNamesItsLastDay) {
  catalog::Promo promo{2999, 25, std::nullopt};
  EXPECT_EQ(product::promo_line(promo), "\u221225%");
  promo.ends_at = "soon";
  EXPECT_EQ(product::promo_line(promo), "\u221225%");
  promo.ends_at = "2026-03-05T00:00:00Z";
  // The end is the first moment without the promotion, so one second is taken off to reach the
  // last day it holds. The line shows local time, so the expected day is worked out and not
  // written down.
  const LocalTime last = local_time_from_unix(*parse_datetime(std::string_view("2026-03-05T00:00:00Z")) - 1);
  const std::string day = std::to_string(last.day);
  // The last second of 4 March is 4 or 5 March in any zone within a day of UTC.
  EXPECT_EQ(product::promo_line(promo), "\u221225% until Mar " + day);
}

// The n product has an empty type: it passes All and Real but none of the type filters used here.
TEST(CatalogCards, EachFilterKeepsExactlyItsProducts) {
  library::LibraryState state;
  std::vector<product::Product> list = {make("a", "aircraft"), make("s", "scenery", true), make("f", "aircraft"),
                                        make("c", "livery"), make("n", "")};
  list[2].category = "freeware";
  list[3].category = "freeware";
  list[3].available = false;  // free but not out yet: listed under Coming only
  // Holds references into list, so list must not grow or shrink from here on.
  std::vector<std::reference_wrapper<const product::Product>> order(list.rbegin(), list.rend());
  // The cards keep the order they are given: here the catalog's, reversed.
  const std::pair<catalog::Filter, std::vector<std::string>> cases[] = {
      {catalog::FilterAll{}, {"n", "c", "f", "s", "a"}},
      {catalog::FilterType{"aircraft"}, {"f", "a"}},
      {catalog::FilterType{"boat"}, {}},
      {catalog::FilterReal{}, {"n", "c", "f", "a"}},
      {catalog::FilterFictional{}, {"s"}},
      {catalog::FilterFree{}, {"f"}},
      {catalog::FilterComing{}, {"c"}},
  };
  for (const auto& [filter, slugs] : cases) {
    state.catalog_filter = filter;
    const auto cards = catalog::product_cards(order, state, Simulator::fs2020, Palette::dark_table());
    EXPECT_EQ(cards.size(), slugs.size()) << filter.index();
    std::vector<std::string> opened;
    // Gathers the presses of all areas, so a card with a second pressable area, or with none,
    // fails the comparison too.
    for (const ui::AnyElement& card : cards)
      for (const auto& area : libread::seen_as<library::Message>(card).areas)
        opened.push_back(libread::describe(area.press));
    std::vector<std::string> expected;
    for (const std::string& slug : slugs) expected.push_back("App(OpenProduct(" + slug + "))");
    EXPECT_EQ(opened, expected) << filter.index();
    EXPECT_TRUE(catalog::product_cards({}, state, Simulator::fs2020, Palette::dark_table()).empty());
  }
}

// Cards are kept while their key holds, so the key must change with
// everything a card shows, and only then.
TEST(CatalogCards, ACardIsBuiltAgainExactlyWhenWhatItShowsChanges) {
  // Reads the key from the lazy widget that wraps the card. It gives 0 if the card is not one,
  // which the check on before turns into a failure instead of a table of equal zeros.
  auto key_of = [](const library::LibraryState& state, const product::Product& p) {
    auto cards = catalog::product_cards({std::cref(p)}, state, Simulator::fs2024, Palette::dark_table());
    const auto* lazy = dynamic_cast<const ui::LazyWidget*>(cards.at(0).widget().get());
    return lazy ? lazy->key : 0;
  };
  product::Product base = make("x", "aircraft");
  base.sims["fs2024"] = catalog::SimEntry{"b", "full"};
  base.price_cents = 1999;
  const library::LibraryState rest;
  // Puts the hover glow 50 ms into its fade, when its strength still differs from rest. The time
  // is taken once, so later rows see it a little older.
  const auto mid_fade = library::Clock::now() - std::chrono::milliseconds(50);
  using Change = std::function<void(library::LibraryState&, product::Product&)>;
  struct Case {
    const char* what;
    Change change;
    bool rebuilt;
  };
  const Case cases[] = {
      {"nothing", [](auto&, auto&) {}, false},
      {"another card hovered",
       [&](library::LibraryState& s, auto&) {
         // Catalog cards hover under "cat:" and the slug, so this key belongs to another product
         // and x must keep its card.
         s.selected = "cat:y";
         s.selected_at = mid_fade;
       },
       false},
      {"this card hovered",
       [&](library::LibraryState& s, auto&) {
         s.selected = "cat:x";
         s.selected_at = mid_fade;
       },
       true},
      {"this card just left",
       [&](library::LibraryState& s, auto&) {
         s.previous_selected = "cat:x";
         s.unselected_at = mid_fade;
       },
       true},
      {"partly compatible now (its simulator line)",
       [](auto&, product::Product& p) { p.sims["fs2024"].level = "partial"; }, true},
      {"renamed", [](auto&, product::Product& p) { p.name = "Other"; }, true},
      {"a new price", [](auto&, product::Product& p) { p.price_cents = 2499; }, true},
      {"installed",
       [](library::LibraryState& s, auto&) {
         s.installed_map[{Simulator::fs2024, "x"}] =
             library::Installed{"fs2024", std::nullopt, {}, catalog::Version::parse("1.0.0")};
       },
       true},
  };
  const std::size_t before = key_of(rest, base);
  ASSERT_NE(before, 0u);
  for (const Case& c : cases) {
    library::LibraryState state;
    // A copy of base at another address, so the "nothing" row also shows that the key depends on
    // contents and not on where the product lives.
    product::Product p = base;
    c.change(state, p);
    EXPECT_EQ(key_of(state, p) != before, c.rebuilt) << c.what;
  }
}

}  // namespace
