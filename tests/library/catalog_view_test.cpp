// The catalog page read as a user meets it: its chips, its sort menu and its
// cards, what each card says, and what a press, the pointer's entry and its
// leaving send.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dates/dates.h"
#include "library/catalog/catalog_page.h"
#include "library_fixtures.h"
#include "library_reading.h"

namespace {

using library::LibraryState;
using Seen = libread::Seen<library::Message>;

// Builds a five-product library state, hands it to the catalog's page or card view, and compares
// what libread::seen() collects from the widget tree with tables of expected values. The first
// test varies filter and sort over the whole page; the second varies product, simulator and hover
// over a single card. Both take a fresh state from shop() for each case, so the fixture and the
// two tables depend on one another: a changed product shifts chip counts, card order and card
// texts together. Messages are compared as the short texts describe() makes.
const Palette& palette() { return Palette::dark_table(); }

// Formats the date that lies `days_ago` days before today. The extra 43200 seconds aim at noon, so
// converting to a local time less than twelve hours from UTC stays on the same date; starting from
// midnight, a zone west of UTC would give the day before.
std::string day_text(std::int64_t days_ago) {
  const LocalTime t = local_time_from_unix((today_day_number() - days_ago) * 86400 + 43200);
  char text[16];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(t.year), t.month, t.day);
  return text;
}

// Makes an available product with no price, cover, heroes or release date, leaving shop() to set
// what a case needs. The simulator codes become the keys of `sims`, each served natively by its
// own entry; an empty list leaves a product that belongs to no simulator.
product::Product item(std::string slug, std::string name, std::string type, std::vector<std::string> sims) {
  product::Product p;
  p.slug = std::move(slug);
  p.name = std::move(name);
  p.type = std::move(type);
  p.available = true;
  p.color = ui::Color::rgba(0.2f, 0.4f, 0.6f, 1);
  for (const std::string& s : sims) p.sims[s] = catalog::SimEntry{s, "native"};
  return p;
}

// Five products: two aircraft, two sceneries, one livery; two not out yet.
LibraryState shop() {
  product::Product a = item("alpha", "Alpha", "aircraft", {"fs2020"});
  // The card prints these cents as $19.99, and the promo's 2999 as the struck $29.99 before it.
  a.price_cents = 1999;
  a.promo = catalog::Promo{2999, 33, std::nullopt};
  a.cover = ui::ImageHandle::from_rgba(1, 1, {90, 90, 90, 255});
  a.heroes = {ui::ImageHandle::from_rgba(1, 1, {70, 70, 70, 255}), ui::ImageHandle::from_rgba(1, 1, {60, 60, 60, 255})};
  product::Product b = item("bravo", "Bravo", "aircraft", {"fs2024"});
  b.price_cents = 500;
  // Counted back from today rather than written as a fixed date, so the "New" badge the card test
  // expects does not expire. It is also the only release date here, which puts bravo first in the
  // featured order.
  b.released = day_text(10);
  b.cover = ui::ImageHandle::from_rgba(1, 1, {80, 80, 80, 255});
  product::Product c = item("charlie", "Charlie", "scenery", {"fs2020", "fs2024"});
  // This makes the product pass FilterFree and show "Free" where others show a price. It has
  // neither cover nor heroes, so its card shows no picture at all.
  c.category = "freeware";
  product::Product d = item("delta", "Delta", "scenery", {"fs2024"});
  d.available = false;
  // Shown in the price's place for a product that is not available; echo has none and shows
  // "Coming" instead.
  d.release_placeholder = "this spring";
  product::Product e = item("echo", "Echo", "livery", {});
  e.available = false;
  // Keeps echo out of the "Real" chip's count, which is therefore 4 of 5.
  e.fictional = true;
  e.heroes = {ui::ImageHandle::from_rgba(1, 1, {50, 50, 50, 255})};
  LibraryState s = libfix::empty_state({a, b, c, d, e});
  // Installed for FS2020 only, which gives alpha its "In library" badge in the card test.
  s.installed_map[{Simulator::fs2020, "alpha"}] = {"fs2020", std::nullopt, {}, catalog::Version::parse("1.0.0")};
  return s;
}

using Buttons = std::multimap<std::string, std::string>;

TEST(CatalogPage, ChipsSortAndCardsShowTheirStateAndSendTheirMessages) {
  struct Case {
    const char* what;
    catalog::Filter filter;
    catalog::Sort sort;
    Buttons buttons;                 // every button: the chips and the sort links
    std::string selected_chip;       // the chip in white; none when empty
    std::string sort_shown;          // the sort option shown as plain text
    std::vector<std::string> cards;  // the products of the cards, in order
    bool nothing;                    // "Nothing here with this filter."
  };
  // A chip's name and count are separate texts that the reading joins without a space, hence
  // "All5". The number in the message is the filter variant's index, and a type filter adds its
  // key. The table is the same for every case because the counts cover the whole catalog, not the
  // filtered cards.
  const Buttons chips = {{"All5", "SetCatalogFilter(0)"},
                         {"Aircraft2", "SetCatalogFilter(1, aircraft)"},
                         {"Sceneries2", "SetCatalogFilter(1, scenery)"},
                         {"Real4", "SetCatalogFilter(2)"},
                         {"Coming2", "SetCatalogFilter(5)"}};
  // Adds the sort links to a copy of the chips. The order in force is plain text and not a button,
  // so each case lists only the other four.
  const auto with = [&](Buttons sorts) {
    Buttons all = chips;
    all.insert(sorts.begin(), sorts.end());
    return all;
  };
  // Together the cases cover a filter with a chip, one without a chip that still has results, and
  // one with no results. In the last two `selected_chip` is empty, so no chip may be white.
  const Case cases[] = {
      {"everything, featured first",
       catalog::FilterAll{},
       catalog::Sort::Featured,
       with(
           {{"Newest", "SortBy(1)"}, {"Recently updated", "SortBy(2)"}, {"Name", "SortBy(3)"}, {"Price", "SortBy(4)"}}),
       "All",
       "Featured",
       {"bravo", "alpha", "charlie", "delta", "echo"},  // the one with a release date first
       false},
      {"aircraft by name",
       catalog::FilterType{"aircraft"},
       catalog::Sort::Name,
       with({{"Featured", "SortBy(0)"},
             {"Newest", "SortBy(1)"},
             {"Recently updated", "SortBy(2)"},
             {"Price", "SortBy(4)"}}),
       "Aircraft",
       "Name",
       {"alpha", "bravo"},
       false},
      {"coming soon",
       catalog::FilterComing{},
       catalog::Sort::Featured,
       with(
           {{"Newest", "SortBy(1)"}, {"Recently updated", "SortBy(2)"}, {"Name", "SortBy(3)"}, {"Price", "SortBy(4)"}}),
       "Coming",
       "Featured",
       {"delta", "echo"},
       false},
      {"a selected filter whose chip is hidden still filters",
       catalog::FilterFree{},
       catalog::Sort::Price,
       with({{"Featured", "SortBy(0)"},
             {"Newest", "SortBy(1)"},
             {"Recently updated", "SortBy(2)"},
             {"Name", "SortBy(3)"}}),
       "",
       "Price",
       {"charlie"},
       false},
      {"a filter nothing passes",
       catalog::FilterType{"boat"},
       catalog::Sort::Featured,
       with(
           {{"Newest", "SortBy(1)"}, {"Recently updated", "SortBy(2)"}, {"Name", "SortBy(3)"}, {"Price", "SortBy(4)"}}),
       "",
       "Featured",
       {},
       true},
  };
  for (const Case& c : cases) {
    LibraryState s = shop();
    s.catalog_filter = c.filter;
    s.sort = c.sort;
    const Seen v = libread::seen(catalog::page_view(s, palette(), Simulator::fs2020, 1000));
    // The multimap sorts by label, so this comparison catches a missing, extra or doubled button
    // but not a change in the order they stand on the page.
    Buttons got;
    for (const auto& b : v.buttons) got.emplace(b.label, libread::describe(b.press));
    EXPECT_EQ(got, c.buttons) << c.what;
    for (const char* chip : {"All", "Aircraft", "Sceneries", "Real", "Coming"}) {
      // look() matches a whole text, so "Aircraft" finds the chip's name and not a card's type
      // line such as "Aircraft · FS2020".
      const Seen::Look* look = v.look(chip);
      ASSERT_NE(look, nullptr) << c.what << chip;
      const ui::Color expected = chip == c.selected_chip ? ui::Color::white() : palette()[5];
      EXPECT_EQ(look->colour, expected) << c.what << ": chip " << chip;
    }
    EXPECT_TRUE(v.has("Sort:")) << c.what;
    const Seen::Look* sort = v.look(c.sort_shown);
    ASSERT_NE(sort, nullptr) << c.what;
    EXPECT_EQ(sort->colour, palette()[4]) << c.what << ": the chosen order";
    std::vector<std::string> cards;
    for (const Seen::Area& a : v.areas) {
      const std::string slug = libread::describe(a.press);
      // "App(OpenProduct(" is 16 characters and "))" is 2, so 18 are not slug:
      // "App(OpenProduct(alpha))" has 23, leaving the 5 of "alpha". The next check rebuilds the
      // full message from the slug, so another message of similar length still fails.
      cards.push_back(slug.substr(16, slug.size() - 18));  // App(OpenProduct(slug))
      EXPECT_EQ(libread::describe(a.press), "App(OpenProduct(" + cards.back() + "))") << c.what;
      // Entry and leaving must carry the same "cat:" key; the card test puts that key in
      // `selected` to stand for a hover.
      EXPECT_EQ(libread::describe(a.enter), "Select(cat:" + cards.back() + ")") << c.what;
      EXPECT_EQ(libread::describe(a.exit), "Deselect(cat:" + cards.back() + ")") << c.what;
    }
    EXPECT_EQ(cards, c.cards) << c.what;
    EXPECT_EQ(v.has("Nothing here with this filter."), c.nothing) << c.what;
  }
}

// The pictures a product's card may show, by name.
std::map<std::uint64_t, std::string> picture_names(const LibraryState& s) {
  // Maps each picture's id to a readable name, so a failed comparison says "alpha hero 0" and not
  // a bare number.
  std::map<std::uint64_t, std::string> names;
  for (const product::Product& p : s.products) {
    if (p.cover) names[p.cover->id()] = p.slug + " cover";
    for (std::size_t i = 0; i < p.heroes.size(); ++i) names[p.heroes[i].id()] = p.slug + " hero " + std::to_string(i);
  }
  return names;
}

TEST(CatalogCard, EachProductShowsItsBadgesNameAndPrice) {
  using Pictures = std::vector<std::pair<std::string, float>>;  // which, at what opacity
  struct Case {
    const char* what;
    std::string slug;
    Simulator sim;
    std::vector<std::string> texts;  // badges, name, type line, prices, in order
    std::optional<std::string> struck;
    bool dimmed;  // the picture dimmed and the band veiled
    Pictures pictures;
    bool hovered = false;  // long enough for the hero to have faded in
  };
  // Dimming depends on the simulator passed in: bravo has only FS2024, so it is dimmed and badged
  // "FS2024 only" under FS2020 and plain under FS2024. Echo supports none and is dimmed without
  // such a badge.
  const Case cases[] = {
      {"installed, on sale",
       "alpha",
       Simulator::fs2020,
       {"In library", "Alpha", "Aircraft \u00B7 FS2020", "$29.99", "$19.99"},
       "$29.99",
       false,
       {{"alpha cover", 1}}},
      {"the same hovered: its first hero over the cover",
       "alpha",
       Simulator::fs2020,
       {"In library", "Alpha", "Aircraft \u00B7 FS2020", "$29.99", "$19.99"},
       "$29.99",
       false,
       {{"alpha cover", 1}, {"alpha hero 0", 1}},
       true},
      {"new, for the other simulator only",
       "bravo",
       Simulator::fs2020,
       {"New", "FS2024 only", "Bravo", "Aircraft \u00B7 FS2024", "$5.00"},
       std::nullopt,
       true,
       {{"bravo cover", 0.45f}}},
      {"the same hovered, with no hero: the cover alone",
       "bravo",
       Simulator::fs2020,
       {"New", "FS2024 only", "Bravo", "Aircraft \u00B7 FS2024", "$5.00"},
       std::nullopt,
       true,
       {{"bravo cover", 0.45f}},
       true},
      {"the same in its simulator",
       "bravo",
       Simulator::fs2024,
       {"New", "Bravo", "Aircraft \u00B7 FS2024", "$5.00"},
       std::nullopt,
       false,
       {{"bravo cover", 1}}},
      {"free",
       "charlie",
       Simulator::fs2024,
       {"Charlie", "Scenery \u00B7 FS2020 \u00B7 FS2024", "Free"},
       std::nullopt,
       false,
       {}},
      {"announced with a date",
       "delta",
       Simulator::fs2024,
       {"Delta", "Scenery \u00B7 FS2024", "this spring"},
       std::nullopt,
       false,
       {}},
      {"announced, in no simulator", "echo", Simulator::fs2024, {"Echo", "Livery", "Coming"}, std::nullopt, true, {}},
      {"the same hovered: its hero over the colour block",
       "echo",
       Simulator::fs2024,
       {"Echo", "Livery", "Coming"},
       std::nullopt,
       true,
       {{"echo hero 0", 0.45f}},
       true},
  };
  for (const Case& c : cases) {
    LibraryState s = shop();
    if (c.hovered) {
      s.selected = "cat:" + c.slug;
      // The hover is dated ten seconds back so the fade is over when the card is built; the
      // expected opacities are exact and would not match a hero still fading in.
      s.selected_at = library::Clock::now() - std::chrono::seconds(10);
    }
    const product::Product& p = *s.product(c.slug);
    const Seen v = libread::seen(catalog::product_card(s, p, c.sim, palette()));
    EXPECT_EQ(v.texts, c.texts) << c.what;
    // An empty `struck` equals no text, so in those cases every text must be unstruck; otherwise
    // only the named price may be.
    for (const std::string& t : v.texts) EXPECT_EQ(v.look(t)->struck, c.struck == t) << c.what << ": " << t;
    // Stops the test before `areas[0]` is read if the card has no pointer area.
    ASSERT_EQ(v.areas.size(), 1u) << c.what;
    EXPECT_EQ(libread::describe(v.areas[0].press), "App(OpenProduct(" + c.slug + "))") << c.what;
    // The veil over the badge band, 214 high in the page's colour.
    const auto veils = v.sized(std::nullopt, 214);
    const bool veiled = std::any_of(veils.begin(), veils.end(), [](const Seen::Box* b) {
      const auto* colour = b->style ? std::get_if<ui::Color>(&b->style->background) : nullptr;
      // Only the red channel and a non-zero alpha are compared, so the veil's exact strength is
      // left open while a fully transparent box does not count.
      return colour && colour->r == palette()[0].r && colour->a > 0;
    });
    EXPECT_EQ(veiled, c.dimmed) << c.what;
    const auto names = picture_names(s);
    Pictures pictures;
    for (const Seen::Picture& i : v.images) {
      // An id outside the catalog's own pictures gets a name no case expects, so a stray image
      // fails the comparison.
      const auto name = names.find(i.handle.id());
      pictures.emplace_back(name == names.end() ? "another picture" : name->second, i.opacity);
    }
    EXPECT_EQ(pictures, c.pictures) << c.what;
    // Without a cover the card's picture is a block of its colour at 45 %.
    const ui::Color block = ui::Color::rgba(0.45f * p.color.r, 0.45f * p.color.g, 0.45f * p.color.b, p.color.a);
    const auto full = v.sized(std::nullopt, 286);
    // The colour is scaled and the alpha kept: 0.2, 0.4, 0.6 becomes 0.09, 0.18, 0.27 at alpha 1.
    // The same block is expected whether or not the card is dimmed.
    const bool blocked = std::any_of(full.begin(), full.end(), [&](const Seen::Box* b) {
      const auto* colour = b->style ? std::get_if<ui::Color>(&b->style->background) : nullptr;
      return colour && *colour == block;
    });
    // This follows the cover alone, so hovered echo must still have its block although its hero is
    // showing.
    EXPECT_EQ(blocked, !p.cover) << c.what;
  }
}

}  // namespace
