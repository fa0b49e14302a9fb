/*
 * Builds the catalog screen from the library state. `page_view` puts the filter chips and the sort
 * menu above a grid, and `product_cards` wraps each product that passes the filter in a lazy
 * element keyed by `card_key`. While that key stays the same, `product_card` is not run again, so
 * anything new that a card draws must also be mixed into the key or the card goes stale. The
 * price, promotion and "New" rules are plain functions of a product and a time, shared by the
 * drawing and the key. The alpha of `palette[4]` serves as the opacity that the other colours are
 * multiplied by.
 */
#include "library/catalog/catalog_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dates/dates.h"
#include "transfer/sims.h"
#include "widgets/fills.h"
#include "widgets/icons.h"
#include "widgets/layout_helpers.h"
#include "widgets/link.h"
#include "widgets/product_art.h"
#include "widgets/screen_buttons.h"
#include "widgets/state_styles.h"
#include "widgets/text.h"

namespace catalog {

namespace {

using library::Element;
using library::Message;
using ui::Length;
namespace lmsg = library::msg;

constexpr std::string_view kCheckIcon = R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)";
constexpr float kCardHeight = 286;
constexpr float kStripHeight = 72;
// 286 - 72 = 214: the part of the card above the text strip. The veil and the badges fill it, and
// the strip is pushed down by it, so the two parts add up to the full card.
constexpr float kBandHeight = kCardHeight - kStripHeight;
// 0.6 seconds, for the hero picture only; the outline is timed by `library::kHoverNanos`.
constexpr std::int64_t kHeroFadeNanos = 600'000'000;

ui::Color white(float a) { return ui::Color::white().with_alpha(a); }

Element badge_text(std::string text, float t) {
  return widgets::kit_text(std::move(text), widgets::jost(), 11, white(t));
}

ui::Color dark_badge(float t) { return ui::Color::rgba(0.04f, 0.04f, 0.05f, 0.55f * t); }

// The cases are tested in order, so a product that is not available shows its placeholder even
// when it is freeware. Each colour is scaled by `t`, so the chip fades with the page.
Element price_chip(const product::Product& p, const Palette& palette, float t, std::int64_t now) {
  std::string text;
  ui::Color fg = white(t);
  ui::Color fill = ui::Color::transparent();
  ui::Color border;
  if (!p.available) {
    text = p.release_placeholder.value_or("Coming");
    fg = ui::Color::rgba(1.0f, 0.843f, 0.416f, t);
    border = palette[8].scale_alpha(0.8f * t);
  } else if (p.category == "freeware") {
    text = "Free";
    fill = palette[10].scale_alpha(0.75f * t);
    border = white(0.25f * t);
  } else {
    text = dollars(shown_price(p, now));
    fill = ui::Color::rgba(0, 0, 0, 0.35f * t);
    border = white(0.22f * t);
  }
  return ui::container(widgets::kit_text(std::move(text), widgets::jost(), 13, fg))
      .padding({4, 10})
      .style(style::bordered(fill, border, 7));
}

Element struck_price(std::uint32_t cents, float t) {
  ui::Span span;
  span.text = dollars(cents);
  span.strikethrough = true;
  return ui::rich_text({std::move(span)}).size(12).color(white(0.7f * t));
}

// The order in use is drawn as plain text in the strong colour and the others as links, so only a
// different order can be clicked.
Element sort_menu(const library::LibraryState& state, const Palette& palette) {
  const float t = palette[4].a;
  const ui::Color soft = palette[4].scale_alpha(0.72f);
  ui::Row row({widgets::plain_text("Sort:", 12, soft)});
  // Runs over the numeric values of `Sort`, so their order is the menu's order. A value above 4
  // needs this bound raised before it appears.
  for (std::uint8_t b = 0; b <= 4; ++b) {
    const auto sort = static_cast<Sort>(b);
    const std::string label(sort_label(sort));
    if (sort == state.sort)
      row.push(widgets::kit_text(label, widgets::jost(), 13, palette[4]));
    else
      row.push(widgets::link<Message>(label, 12, soft, Message(lmsg::SortBy{sort})));
  }
  return ui::container(row.spacing(10).align_y(ui::Vertical::Center))
      .padding({5, 14})
      .style(style::tinted_panel(palette[1], palette[6], 0.6f * t, 16));
}

}  // namespace

std::string type_word(std::string_view type, bool plural) {
  if (type == "aircraft") return "Aircraft";
  if (type == "scenery") return plural ? "Sceneries" : "Scenery";
  if (type == "asset") return plural ? "Assets" : "Asset";
  if (type == "livery") return plural ? "Liveries" : "Livery";
  return std::string(type);
}

std::string dollars(std::uint32_t cents) {
  char text[24];
  // The padding keeps both decimals: 1905 cents gives "$19.05". The largest 32-bit amount gives
  // "$42949672.95", 12 characters plus the terminator, which fits in 24.
  std::snprintf(text, sizeof text, "$%u.%02u", cents / 100, cents % 100);
  return text;
}

// Needs a price as well as a promotion. A promotion without an end date runs on indefinitely.
bool promo_running(const product::Product& p, std::int64_t now) {
  if (!p.price_cents || !p.promo) return false;
  if (!p.promo->ends_at) return true;
  const auto end = parse_datetime(std::string_view(*p.promo->ends_at));
  // The comparison is strict: a promotion is over in the very second it ends.
  return !end || *end > now;
}

// While a promotion runs, `price_cents` is the reduced price. With 1499 there and `regular_cents`
// at 1999, the card shows $14.99 until the end and $19.99 afterwards, even if the product data has
// not been refreshed. Without a price the result is 0.
std::uint32_t shown_price(const product::Product& p, std::int64_t now) {
  if (!p.price_cents) return 0;
  if (p.promo && !promo_running(p, now)) return p.promo->regular_cents;
  return *p.price_cents;
}

bool is_new(const product::Product& p, std::int64_t today) {
  if (!p.available || !p.released) return false;
  const auto day = parse_date(*p.released);
  // Both sides are day numbers: a product released on day 1000 is new up to day 1059 and no longer
  // on day 1060. A date that cannot be parsed gives false.
  return day && today - *day <= 59;
}

std::size_t catalog_columns(float width) {
  // Solves n * 320 + (n - 1) * 16 <= width for n. A width of 1000 gives 1016 / 336 = 3.02, so 3
  // columns; 991 gives 2.99, so 2. The clamp keeps 2 columns even when only one would fit.
  const float n = std::floor((width + 16) / 336);
  return static_cast<std::size_t>(std::clamp(n, 2.0f, 4.0f));
}

std::vector<ChipSpec> visible_chips(const std::vector<product::Product>& products) {
  // "All" is added before any test, so it is there even for an empty catalog.
  std::vector<ChipSpec> chips{{"All", products.size(), FilterAll{}}};
  std::vector<ChipSpec> candidates;
  for (const char* key : {"aircraft", "scenery", "asset", "livery"})
    candidates.push_back({type_word(key, true), 0, FilterType{key}});
  candidates.push_back({"Real", 0, FilterReal{}});
  candidates.push_back({"Fictional", 0, FilterFictional{}});
  candidates.push_back({"Free", 0, FilterFree{}});
  candidates.push_back({"Coming", 0, FilterComing{}});
  // Counts with `matches_filter`, the same test `product_cards` applies, so a chip's number equals
  // the cards it leaves on the page.
  for (ChipSpec& c : candidates) {
    c.count = static_cast<std::size_t>(
        std::count_if(products.begin(), products.end(), [&](const auto& p) { return matches_filter(p, c.filter); }));
    // With 10 products, a filter matching 1 gets no chip, nor does one matching all 10, as it
    // would repeat "All"; one matching 3 does. The chips keep the order of the candidates.
    if (c.count >= 2 && c.count < products.size()) chips.push_back(std::move(c));
  }
  return chips;
}

library::Element badge(library::Element content, ui::Color background, std::optional<ui::Color> border) {
  return ui::container(content.any()).padding({3, 8}).style(style::badge(background, border, 6));
}

// The selected chip uses white text in place of the palette's text colour, with the count slightly
// fainter than the label; otherwise both share `palette[5]`.
library::Element chip(const std::string& label, std::size_t count, const Filter& filter, bool selected,
                      const Palette& palette) {
  const float t = palette[4].a;
  const ui::Color label_colour = selected ? white(t) : palette[5];
  const ui::Color count_colour = selected ? white(0.8f * t) : palette[5];
  auto content = ui::row({widgets::kit_text(label, widgets::jost(ui::Weight::Medium), 13, label_colour),
                          widgets::plain_text(std::to_string(count), 11, count_colour)})
                     .spacing(6)
                     .align_y(ui::Vertical::Center);
  return ui::button(content)
      .on_press(Message(lmsg::SetCatalogFilter{filter}))
      .padding({5, 13})
      .style(style::filter_chip(palette[1], t, palette[6], palette[7], palette[8], selected));
}

// The layers are pushed from back to front: cover, hero picture, veil, badges, text strip,
// outline. Moving one changes what it covers; the veil, for instance, has to stay above the
// pictures and below the badges.
library::Element product_card(const library::LibraryState& state, const product::Product& p, Simulator sim,
                              const Palette& palette) {
  const Length fill = Length::fill();
  const float t = palette[4].a;
  const bool s = p.supports(sim);
  // Dims the pictures and the strip when the product does not support the selected simulator; 1
  // leaves them unchanged.
  const float d = s ? 1.0f : (palette.dark ? 0.45f : 0.55f);
  // The same key goes into the pointer messages and the `highlight` lookups, and `hover_involved`
  // tests for this exact form, so the prefix must change in all these places together.
  const std::string key = "cat:" + p.slug;
  const std::int64_t now = unix_now();

  ui::Stack layers;
  layers.width(fill).height(kCardHeight);
  if (p.cover) {
    layers.push(ui::image(*p.cover)
                    .width(fill)
                    .height(kCardHeight)
                    .content_fit(ui::ContentFit::Cover)
                    .border_radius(ui::Radius(10))
                    .opacity(t * d));
  } else {
    // Without a cover the card is a plain panel in the product's colour, darkened to 45% so that
    // the white text stands out.
    const ui::Color c = ui::Color::rgba(p.color.r * 0.45f, p.color.g * 0.45f, p.color.b * 0.45f, p.color.a);
    layers.push(ui::container(ui::space()).width(fill).height(kCardHeight).style(style::fill(c, 10)));
  }
  // The hero fades in over the cover, which stays drawn beneath it, so a half-finished fade shows
  // a mix of both.
  const float h = library::highlight(state, key, kHeroFadeNanos);
  if (h > 0 && !p.heroes.empty())
    layers.push(ui::image(p.heroes.front())
                    .width(fill)
                    .height(kCardHeight)
                    .content_fit(ui::ContentFit::Cover)
                    .border_radius(ui::Radius(10))
                    .opacity(h * d * t));
  if (!s) {
    // The veil covers only the band above the strip; the strip gets its dimming from `d`, passed
    // to `product_art` below.
    const float veil = (palette.dark ? 0.5f : 0.55f) * t * palette[0].a;
    layers.push(
        ui::container(ui::space()).width(fill).height(kBandHeight).style(style::fill(palette[0].with_alpha(veil), 10)));
  }

  ui::Row badges;
  if (state.knows(p.slug))
    badges.push(badge(ui::row({widgets::icon(kCheckIcon, 12, white(t)), badge_text("In library", t).any()})
                          .spacing(5)
                          .align_y(ui::Vertical::Center),
                      dark_badge(t), white(0.18f * t)));
  if (is_new(p, today_day_number())) badges.push(badge(badge_text("New", t), palette[8].scale_alpha(t), std::nullopt));
  // There are two simulators here, so supporting just the other one justifies the "only" badge. A
  // product that supports neither is dimmed but gets no such badge.
  const Simulator other = sim == Simulator::fs2020 ? Simulator::fs2024 : Simulator::fs2020;
  if (!s && p.supports(other))
    badges.push(badge(badge_text(std::string(sims::short_name(other)) + " only", t), dark_badge(t), white(0.18f * t)));
  layers.push(ui::container(badges.spacing(6)).width(fill).height(kBandHeight).padding(10));

  const std::string sims_line = p.sims_line();
  const std::string type = type_word(p.type, false);
  auto names =
      ui::column({widgets::kit_text(p.name, widgets::jost(), 17, white(t)),
                  widgets::plain_text(sims_line.empty() ? type : type + " \u00B7 " + sims_line, 11, white(0.8f * t))})
          .spacing(2)
          .width(fill);
  // An empty space stands in when there is no price to strike out, so the row has three children
  // either way. `promo_running` is true only when a promotion exists, which is what allows
  // `p.promo` to be read.
  Element regular = ui::space();
  if (p.available && p.category != "freeware" && promo_running(p, now))
    regular = struck_price(p.promo->regular_cents, t);
  auto info = ui::row({names, regular.any(), price_chip(p, palette, t, now).any()})
                  .spacing(10)
                  .align_y(ui::Vertical::Center)
                  .width(fill);
  // Stays empty until the state holds a blurred version of this cover. `card_key` mixes in that
  // picture's id, so its arrival rebuilds the card.
  std::optional<blur::BlurredPicture> blurred;
  if (p.cover_path)
    if (auto it = state.blurred_covers.find(*p.cover_path); it != state.blurred_covers.end()) blurred = it->second;
  auto strip = widgets::product_art(p, blurred, info, kBandHeight, kStripHeight, t, d, ui::Radius{0, 0, 10, 10});
  // The spacer of 214 moves the 72-high strip to the bottom of the stack.
  layers.push(ui::column({ui::space().height(kBandHeight), strip}).width(fill));

  const float g = library::highlight(state, key, library::kHoverNanos);
  const ui::Color accent = Palette::accent(palette, p.color);
  layers.push(
      ui::container(ui::space()).width(fill).height(kCardHeight).style(style::lift_outline(accent, g, palette)));
  // The lifted card's edge and shadow without its surface: the pictures are the card.
  ui::ContainerStyle under = style::lift_outline_record(accent, g, palette);
  under.shadow = style::lift_card_record(accent, g, palette, 10).shadow;
  auto card = ui::container(layers).width(fill).height(kCardHeight).style(under);
  // Leaving sends the key of this card rather than a bare "nothing selected", so the message says
  // which card was left.
  return ui::mouse_area(card)
      .on_press(Message(lmsg::App{library::request::OpenProduct{p.slug}}))
      .on_enter(Message(lmsg::Select{key}))
      .on_exit(Message(lmsg::Deselect{key}))
      .interaction(ui::MouseInteraction::Pointer);
}

namespace {

// Each step depends on the seed so far, so the order of the calls matters as well as the values.
// The `std::size_t` casts in `card_key` choose this overload: a 32-bit integer converts equally
// well to `float`, and the call would be ambiguous without them.
void mix(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); }
void mix(std::size_t& seed, float value) { mix(seed, std::hash<float>{}(value)); }
void mix(std::size_t& seed, std::string_view value) { mix(seed, std::hash<std::string_view>{}(value)); }

// Covers each channel of each colour, so a theme change or a page fade gives every card a new key.
std::size_t palette_key(const Palette& palette) {
  std::size_t key = palette.dark;
  for (const ui::Color& c : palette.colors)
    for (float v : {c.r, c.g, c.b, c.a}) mix(key, v);
  return key;
}

// Whether the card's pointer key ("cat:" and the slug) is the hovered one or
// the one the pointer just left; every other card shows no hover.
bool hover_involved(const library::LibraryState& state, std::string_view slug) {
  // Compares piece by piece to avoid building a string for each product. The length test (4 is the
  // length of "cat:") is what makes it exact: for the slug "a320", "cat:xa320" has the right start
  // and end but 9 characters instead of 8.
  auto is_card = [&](const std::optional<std::string>& k) {
    return k && k->size() == 4 + slug.size() && k->starts_with("cat:") && k->ends_with(slug);
  };
  return is_card(state.selected) || is_card(state.previous_selected);
}

// Everything a card shows, so that a card whose key did not change is neither
// built nor laid out again: a page of hundreds of cards then costs little
// more per frame than the cards that change. It runs for every product on
// every frame, so it reads the fields a text is made from rather than making
// the text (the simulator line follows from `supports` and the levels).
std::size_t card_key(const library::LibraryState& state, const product::Product& p, Simulator sim, std::size_t palette,
                     std::int64_t now, std::int64_t today) {
  std::size_t key = palette;
  mix(key, p.slug);
  mix(key, p.name);
  mix(key, p.type);
  mix(key, p.category);
  // Packs both levels into one number, the FS2020 level above the low 8 bits, so that swapped
  // levels give different values.
  mix(key, std::size_t(p.level(Simulator::fs2020)) << 8 | std::size_t(p.level(Simulator::fs2024)));
  mix(key, p.release_placeholder.value_or(""));
  // One bit per yes-or-no fact: an available product that supports only FS2024, viewed for FS2024,
  // sets 1 + 4 + 8 = 13. `now` and `today` enter only through their results; mixed in directly,
  // the time would rebuild the cards every second.
  mix(key, std::size_t(p.available) | std::size_t(p.supports(Simulator::fs2020)) << 1 |
               std::size_t(p.supports(Simulator::fs2024)) << 2 | std::size_t(sim == Simulator::fs2024) << 3 |
               std::size_t(state.knows(p.slug)) << 4 | std::size_t(is_new(p, today)) << 5 |
               std::size_t(promo_running(p, now)) << 6);
  mix(key, std::size_t(shown_price(p, now)));
  mix(key, std::size_t(p.promo ? p.promo->regular_cents : 0));
  for (float v : {p.color.r, p.color.g, p.color.b, p.color.a}) mix(key, v);
  // A missing picture counts as 0, so a cover that arrives later changes the key.
  mix(key, std::size_t(p.cover ? p.cover->id() : 0));
  mix(key, std::size_t(p.heroes.empty() ? 0 : p.heroes.front().id()));
  if (p.cover_path)
    if (auto it = state.blurred_covers.find(*p.cover_path); it != state.blurred_covers.end())
      mix(key, std::size_t(it->second.image.id()));
  // The highlight values move during a fade, so the card is rebuilt for each step of it. Cards not
  // involved skip both the lookups and the string.
  if (hover_involved(state, p.slug)) {
    const std::string hover = "cat:" + p.slug;
    mix(key, library::highlight(state, hover, kHeroFadeNanos));
    mix(key, library::highlight(state, hover, library::kHoverNanos));
  }
  return key;
}

}  // namespace

std::vector<ui::AnyElement> product_cards(const std::vector<std::reference_wrapper<const product::Product>>& list,
                                          const library::LibraryState& state, Simulator sim, const Palette& palette) {
  std::vector<ui::AnyElement> cards;
  // Computed once per call and used as the starting seed of each card's key, since hashing the
  // whole palette per product would be repeated work.
  const std::size_t colours = palette_key(palette);
  // Read once so that each key in this pass is judged at the same moment.
  const std::int64_t now = unix_now(), today = today_day_number();
  // `p` refers to the product itself, not to an entry of `list`, so the builder's reference does
  // not depend on the list living on after this call. The palette is captured by copy.
  for (const product::Product& p : list) {
    if (!matches_filter(p, state.catalog_filter)) continue;
    // The builder runs during this frame's layout, while the state it reads is current.
    cards.push_back(ui::lazy(
        card_key(state, p, sim, colours, now, today),
        [&state, &p, sim, palette] { return product_card(state, p, sim, palette).any(); },
        ui::SizeHint{Length::fill(), Length::fixed(kCardHeight)}));
  }
  return cards;
}

library::Element page_view(const library::LibraryState& state, const Palette& palette, Simulator sim, float width) {
  ui::Row chips;
  // Counts over the whole catalog, not the filtered list, so the numbers stay the same whichever
  // chip is selected.
  for (const ChipSpec& c : visible_chips(state.products))
    chips.push(chip(c.label, c.count, c.filter, c.filter == state.catalog_filter, palette));
  auto header = ui::row({chips.spacing(8), ui::horizontal_space(), sort_menu(state, palette).any()})
                    .spacing(12)
                    .align_y(ui::Vertical::Center)
                    .width(Length::fill());
  // Sorted first and filtered afterwards; `product_cards` keeps the order it is given.
  auto cards = product_cards(state.sorted_products(state.sort), state, sim, palette);
  // An empty catalog ends up with this text too, not only a filter without matches.
  Element body = cards.empty() ? Element(widgets::plain_text("Nothing here with this filter.", 13, palette[5]))
                               : Element(widgets::grid(std::move(cards), catalog_columns(width)));
  return ui::column({header, body.any()}).spacing(16).width(Length::fill());
}

}  // namespace catalog
