/*
 * Builds the product page's two headers, along with the labels, store links and price block they
 * show. Each header draws a backdrop of hero pictures and two scrims, records the same scrims for
 * its frosted panels, fills a title column and a right-hand column, and passes the rows to finish,
 * which lays them over the backdrop. Panels are told their place by margins rather than by the
 * layout, so the margins given to glass_panel must agree with the paddings used in finish. Both
 * headers dereference in.product unchecked, so it must be set.
 */
#include "library/product_page/headers.h"

#include <numbers>

#include "api/base.h"
#include "catalog/version.h"
#include "dates/dates.h"
#include "library/catalog/catalog_page.h"
#include "transfer/sims.h"
#include "ui/widget/rule.h"
#include "widgets/buttons.h"
#include "widgets/fills.h"
#include "widgets/link.h"
#include "widgets/scroll_styles.h"
#include "widgets/text.h"

namespace product {

namespace {

using ui::Length;

ui::Color white(float a) { return ui::Color::white().with_alpha(a); }
const ui::Color kLightGold = ui::Color::rgba(1.0f, 0.843137f, 0.415686f, 1);

// Wraps the library's messages in pmsg::Library, so that widgets built by the library can sit in
// this page and still reach their own handler.
Element lift(library::Element e) {
  return e.map([](library::Message m) -> Message { return pmsg::Library{std::move(m)}; });
}

// The request travels as a library message, since opening the account is one of the library's
// requests and not one of the page's own messages.
Element account_link(std::string label) {
  return widgets::link<Message>(std::move(label), 11, white(0.9f),
                                Message(pmsg::Library{library::msg::App{library::request::OpenAccount{}}}));
}

// The header's background: the hero picture and the scrims, with the frosted
// pictures the panels read.
struct Backdrop {
  ui::Stack stack;
  HeroBlurs blurs;
};

// Layers are drawn in push order: pictures first, then the side scrim, then the header's own
// gradient. The blurs come from the same rotation as the pictures, so both cross-fade together.
Backdrop backdrop(const PageInputs& in, float height, ui::Gradient second) {
  Backdrop b;
  b.stack.width(Length::fill()).height(height);
  hero_stack(b.stack, *in.product, in.heroes, height);
  b.stack.push(scrim(side_gradient(*in.product), height).any());
  b.stack.push(scrim(std::move(second), height).any());
  b.blurs = blurred_heroes(in.heroes, in.backdrop_blur);
  return b;
}

// The margins 30 and 18 repeat the side and top padding in finish. If only one of them changes,
// the glass shows a part of the picture that is not behind it. The flexible space holds the
// simulator switch against the right edge.
ui::Row top_row(const PageInputs& in, const HeroBlurs& blurs, float width, float height,
                const std::vector<Scrim>& scrims) {
  const bool blur = blurs.has_blur();
  ui::Row top(
      {glass_panel(back_button(in.page_title, blur), {Corner::TopLeft, 30, 18, 9}, blurs, width, height, scrims).any(),
       ui::horizontal_space()});
  if (in.show_sim_switch)
    top.push(glass_panel(sim_switch(in.sim_switch_pos, in.palette, blur), {Corner::TopRight, 30, 18, 9}, blurs, width,
                         height, scrims)
                 .any());
  return top;
}

// The header's two rows, the top one at the top and the other at the bottom, over its backdrop.
Element finish(Backdrop back, ui::Row top, ui::Row bottom, float bottom_padding, float height) {
  auto content = ui::column({top.width(Length::fill()), ui::vertical_space(), std::move(bottom)})
                     .width(Length::fill())
                     .height(Length::fill());
  // Pushed last so that the rows lie above the pictures and scrims. The bottom padding differs per
  // header and is also the base of the bottom panel's margin.
  back.stack.push(ui::container(content).padding({18, 30, bottom_padding, 30}).width(Length::fill()).height(height));
  return back.stack;
}

std::optional<std::string_view> level_text(SimLevel level) {
  switch (level) {
    case SimLevel::Native:
      return "Native";
    case SimLevel::Full:
      return "Fully compatible";
    case SimLevel::Partial:
      return "Partly compatible";
    case SimLevel::Unlisted:
      // Unlisted leaves the switch and gives no text, which is how facts_row knows to leave that
      // simulator out.
      break;
  }
  return std::nullopt;
}

// Lists version, release and one chip per listed simulator. A part without text adds nothing, so a
// product with none of them gets an empty row.
Element facts_row(const Product& p, bool fs2024) {
  ui::Row row;
  if (auto version = version_chip_text(p, fs2024))
    row.push(
        chip(Element(widgets::kit_text(*version, widgets::courier_bold(), 12, ui::Color::white())), 6, false).any());
  if (auto release = release_text(p)) row.push(widgets::plain_text(*release, 11.5f, white(0.85f)));
  for (Simulator sim : {Simulator::fs2020, Simulator::fs2024}) {
    const SimLevel level = p.level(sim);
    const auto text = level_text(level);
    if (!text) continue;
    // Partial support gets an amber dot; the other levels that reach this line, Native and Full,
    // share the green one.
    const ui::Color dot = level == SimLevel::Partial ? ui::Color::rgba(0.878431f, 0.65098f, 0.270588f, 1)
                                                     : ui::Color::rgba(0.45098f, 0.654902f, 0.576471f, 1);
    auto content = ui::row({ui::container(ui::space()).width(7).height(7).style(style::fill(dot, 4)),
                            widgets::kit_text(std::string(sims::short_name(sim)) + " \u00B7 " + std::string(*text),
                                              widgets::jost(), 11, ui::Color::white())})
                       .spacing(6)
                       .align_y(ui::Vertical::Center);
    // The comparison picks out the selected simulator's chip: with fs2024 false, the fs2020 chip
    // gives false == false and is highlighted, while the fs2024 chip gives true == false and is
    // not.
    row.push(chip(Element(content), 12, (sim == Simulator::fs2024) == fs2024).any());
  }
  return ui::container(row.spacing(8).align_y(ui::Vertical::Center)).padding({8, 0, 0, 0});
}

Element stores_row(const std::vector<StoreLink>& stores, bool after_price) {
  ui::Row row({widgets::plain_text(after_price ? "Also on" : "Available on", 11, white(0.65f))});
  for (const StoreLink& s : stores)
    row.push(
        widgets::link<Message>(s.label, 11, white(0.9f), Message(pmsg::Library{library::msg::OpenLink{s.url}})).any());
  return row.spacing(10).align_y(ui::Vertical::Center);
}

}  // namespace

// The prefix goes first, then everything from the first " (", so "MSFS Marketplace (Xbox)" ends as
// "Marketplace". The view is only narrowed until the last line copies it into a string of its own.
std::string store_label(std::string_view name) {
  while (name.starts_with("MSFS ")) name.remove_prefix(5);
  if (const auto cut = name.find(" ("); cut != std::string_view::npos) name = name.substr(0, cut);
  return std::string(name);
}

std::vector<StoreLink> store_links(const Product& product, bool fs2024) {
  const catalog::Build* build = product.build_for(fs2024 ? Simulator::fs2024 : Simulator::fs2020);
  std::vector<StoreLink> out;
  for (const catalog::Store& store : product.other_stores) {
    // A store without a build fits either simulator. One tied to a build must match the build that
    // was found, and is dropped when the product has no build for the selection.
    if (store.build && (!build || *store.build != build->sim)) continue;
    std::string label = store_label(store.name);
    // Shortening can make different names equal, so duplicates are judged by label. The first
    // store with a label wins and keeps its address; later ones are dropped.
    const bool seen = std::any_of(out.begin(), out.end(), [&](const StoreLink& s) { return s.label == label; });
    if (!seen) out.push_back({std::move(label), store.url});
  }
  return out;
}

std::optional<std::string> version_chip_text(const Product& product, bool fs2024) {
  const catalog::Build* build = product.build_for(fs2024 ? Simulator::fs2024 : Simulator::fs2020);
  if (!build || !build->version) return std::nullopt;
  const catalog::Version v = catalog::Version::parse(*build->version);
  // A version equal to a default-constructed one counts as no version, so the chip is left out.
  if (v == catalog::Version{}) return std::nullopt;
  return "v" + v.to_string();
}

std::optional<std::string> release_text(const Product& product) {
  // The date needs both a product that is available and a release date. If either is missing, the
  // placeholder is tried next.
  if (product.available && product.released) return "Released " + short_date_text(*product.released);
  if (product.release_placeholder) return "Coming " + *product.release_placeholder;
  return std::nullopt;
}

std::string promo_line(const catalog::Promo& promo) {
  std::string line = "\u2212" + std::to_string(promo.percent) + "%";
  // Without an end date, or with one that does not parse, the line stops after the percentage, as
  // in "−20%".
  const auto end = parse_datetime(promo.ends_at ? std::optional<std::string_view>(*promo.ends_at) : std::nullopt);
  if (!end) return line;
  // A promotion ending at midnight shows its last whole day.
  static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // One second is taken off before the day is read: an end at 00:00 on June 1 becomes 23:59:59 on
  // May 31 and reads "until May 31". Months count from 1, hence the shift before indexing the
  // table.
  const LocalTime last = local_time_from_unix(*end - 1);
  return line + " until " + months[(last.month - 1) % 12] + " " + std::to_string(last.day);
}

bool price_shown(const Product& product) { return product.available && product.buy_url && product.price_cents; }

// Stacks the price line, the promotion line if one runs, the buy button and a note on what happens
// after checkout. showcase_header calls it only when price_shown holds.
Element price_block(const Product& p, const Palette& palette, bool signed_in, PurchaseWait purchase) {
  // The clock is read once so that the promotion test and the price answer for the same moment.
  // Two reads could straddle the end of a promotion and put the struck regular price beside
  // itself.
  const std::int64_t now = catalog::unix_now();
  const bool running = catalog::promo_running(p, now);
  const std::uint32_t price = catalog::shown_price(p, now);
  const std::string host = api::host_of(api::builtin_base_url()).value_or("");
  ui::Row row;
  if (running) {
    ui::Span span;
    // p.promo is dereferenced only while running is true, here and for the promotion line below.
    span.text = catalog::dollars(p.promo->regular_cents);
    span.strikethrough = true;
    row.push(ui::rich_text({std::move(span)}).size(18).color(white(0.6f)));
  }
  row.push(widgets::kit_text(price == 0 ? "Free" : catalog::dollars(price), widgets::jost(), 30, ui::Color::white()));
  auto caption = widgets::plain_text(price == 0 ? "on " + host : "excl. tax \u00B7 " + host, 11, white(0.75f));
  // Beside both prices the host name no longer fits the panel: it goes
  // under them instead of being cut.
  if (!running) row.push(caption);
  row.spacing(8).align_y(ui::Vertical::Center);
  ui::Column col({row});
  if (running) col.push(caption);
  if (running) col.push(widgets::kit_text(promo_line(*p.promo), widgets::jost(), 12, kLightGold));
  col.push(ui::container(widgets::cta_button<Message>(price == 0 ? "Get it free" : "Get it now!",
                                                      price == 0 ? palette[10] : palette[9],
                                                      Message(pmsg::Buy{p.buy_url.value_or("")})))
               .padding({12, 0, 0, 0})
               .width(Length::fill()));
  ui::Column texts;
  const auto soft = [](std::string s) {
    return ui::text(std::move(s)).size(11).line_height(1.45f).color(white(0.75f));
  };
  const auto status = [](std::string s) { return widgets::plain_text(std::move(s), 11, white(0.9f)); };
  // Being signed out is tested first and hides any purchase state, because a purchase can't be
  // matched to an account before sign-in. The last branch takes every state other than NoPurchase
  // and Waiting.
  if (!signed_in) {
    texts.push(soft("Checkout opens in your browser. Sign in to the Tarnwick with the same address, and the " + p.name +
                    " lands in your library."));
    texts.push(account_link("Already bought? Sign in to install it").any());
  } else if (purchase == PurchaseWait::NoPurchase) {
    texts.push(
        soft("Checkout opens in your browser. The " + p.name + " lands in your library as soon as you come back."));
  } else if (purchase == PurchaseWait::Waiting) {
    texts.push(soft("The checkout opened in your browser. The " + p.name + " lands here as soon as you come back."));
    texts.push(status("Waiting for your purchase\u2026"));
    texts.push(widgets::link<Message>("Already paid? Refresh", 11, white(0.9f), Message(pmsg::RecheckPurchase{})));
  } else {
    texts.push(
        soft("We did not find this purchase on your account. Bought with another address? Add it in your "
             "account, we will look there too."));
    texts.push(ui::row({account_link("Open my account").any(),
                        widgets::link<Message>("Refresh", 11, white(0.9f), Message(pmsg::RecheckPurchase{})).any()})
                   .spacing(12));
  }
  col.push(ui::container(texts.spacing(6).width(Length::fill())).padding({10, 0, 0, 0}));
  return col.width(Length::fill());
}

Element dashboard_header(const PageInputs& in, float width) {
  constexpr float kHeight = 260;
  const Product& p = *in.product;
  const ui::Color b = in.palette[0];
  // The fade into the page background starts at 187 of 260 pixels in the dark palette and at about
  // 229 in the light one.
  const float fade_from = in.palette.dark ? 0.72f : 0.88f;
  ui::Gradient bottom(std::numbers::pi_v<float>);
  // The clear stop is the background colour at alpha 0, not transparent black, so the fade doesn't
  // pass through grey.
  bottom.add_stop(fade_from, b.with_alpha(0)).add_stop(1, b);
  Backdrop back = backdrop(in, kHeight, bottom);
  // The same two gradients as in the backdrop, in the same order, for the panels to lay over their
  // blurred picture. backdrop receives a copy of bottom, so its stops are still here to read.
  const std::vector<Scrim> scrims{side_scrim(p, width), {{0, 0}, {0, kHeight}, bottom.stops}};
  const bool blur = back.blurs.has_blur();
  const bool dots = p.heroes.size() > 1;

  ui::Column right;
  const Simulator sim = in.fs2024 ? Simulator::fs2024 : Simulator::fs2020;
  // The margin 26 is the bottom padding passed to finish. With dots under the panel it grows by
  // 27, to 53, for the spacing of 12 and the dots themselves.
  if (auto status = library::status_block(*in.library, p, sim))
    right.push(glass_panel(Element(ui::container(lift(std::move(*status)).any()).style(style::dark_glass(blur, 12))),
                           {Corner::BottomRight, 30, dots ? 53.f : 26.f, 12}, back.blurs, width, kHeight, scrims)
                   .any());
  if (dots) right.push(hero_dots(p.heroes.size(), in.heroes.current).any());
  auto bottom_row = ui::row({title_column(p, 52, 2), ui::container(right.spacing(12).align_x(ui::Horizontal::Right))
                                                         .width(Length::fill())
                                                         .align_x(ui::Horizontal::Right)})
                        .align_y(ui::Vertical::Bottom)
                        .width(Length::fill());
  // Built in its own statement because it reads back.blurs, which the next line moves away.
  ui::Row top = top_row(in, back.blurs, width, kHeight, scrims);
  return finish(std::move(back), std::move(top), std::move(bottom_row), 26, kHeight);
}

Element showcase_header(const PageInputs& in, float width) {
  constexpr float kHeight = 400;
  const Product& p = *in.product;
  const ui::Color b = in.palette[0];
  ui::Gradient vertical(std::numbers::pi_v<float>);
  // Over 400 pixels, the dark top edge clears by 88, the middle stays clear down to 352, and the
  // rest fades into the page background.
  vertical.add_stop(0, ui::Color::rgba(0, 0, 0, 0.35f))
      .add_stop(0.22f, ui::Color::rgba(0, 0, 0, 0))
      .add_stop(0.88f, b.with_alpha(0))
      .add_stop(1, b);
  Backdrop back = backdrop(in, kHeight, vertical);
  const std::vector<Scrim> scrims{side_scrim(p, width), {{0, 0}, {0, kHeight}, vertical.stops}};
  const bool blur = back.blurs.has_blur();
  const bool dots = p.heroes.size() > 1;

  ui::Column title = title_column(p, 64, 6);
  title.push(facts_row(p, in.fs2024).any());

  const bool priced = price_shown(p);
  const std::vector<StoreLink> stores = store_links(p, in.fs2024);
  ui::Column panel;
  if (priced) panel.push(price_block(p, in.palette, in.signed_in, in.purchase).any());
  // The rule separates the stores from the price, so it is drawn only when there is a price above
  // it.
  if (!stores.empty()) {
    if (priced) {
      panel.push(ui::container(ui::column({ui::horizontal_rule(1).style(style::hairline()).widget(),
                                           stores_row(stores, true).any()})
                                   .spacing(10))
                     .padding({12, 0, 0, 0})
                     .width(Length::fill()));
    } else {
      panel.push(stores_row(stores, false).any());
    }
  }
  ui::Column right;
  // Without a price or a store the panel would be an empty piece of glass, so it is left out. Its
  // margin follows the bottom padding of 34, plus 27 when there are dots.
  if (priced || !stores.empty())
    right.push(
        glass_panel(
            Element(
                ui::container(panel.width(Length::fill())).width(290).padding(18).style(style::dark_glass(blur, 14))),
            {Corner::BottomRight, 30, dots ? 61.f : 34.f, 14}, back.blurs, width, kHeight, scrims)
            .any());
  if (dots) right.push(hero_dots(p.heroes.size(), in.heroes.current).any());

  // The title is held to 54 % of the width, 540 of 1000 pixels, which keeps a long name from
  // pushing into the panel.
  auto bottom_row = ui::row({ui::container(title).max_width(0.54f * width), ui::horizontal_space(),
                             right.spacing(12).align_x(ui::Horizontal::Right)})
                        .align_y(ui::Vertical::Bottom)
                        .width(Length::fill());
  ui::Row top = top_row(in, back.blurs, width, kHeight, scrims);
  return finish(std::move(back), std::move(top), std::move(bottom_row), 34, kHeight);
}

}  // namespace product
