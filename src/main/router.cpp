/*
 * Builds the page area from the App's state. page_view takes the first screen that applies, from a
 * workshop app's details, an open checklist, the tower game, the jigsaw and the reading pages down
 * to page_layout. There an open product takes the whole scroll area; otherwise page_header and
 * page_body share it, and both choose by app.page. The palette is faded once in page_view and
 * handed down, so the parts fade in together. Screens of other modules emit their own message
 * types, which are mapped here into the App's Message.
 */
#include "main/router.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

#include "account/account.h"
#include "jigsaw/state.h"
#include "jigsaw/view/view.h"
#include "library/catalog/catalog_page.h"
#include "library/product_page/header_parts.h"
#include "library/product_page/product_page.h"
#include "library/state.h"
#include "library/view.h"
#include "main/helpers.h"
#include "main/pages_view.h"
#include "main/router_checklists.h"
#include "main/router_reading.h"
#include "main/view_account.h"
#include "main/view_contact.h"
#include "main/view_parts.h"
#include "ui/ui.h"
#include "widgets/buttons.h"
#include "widgets/container_styles.h"
#include "widgets/event_mappers.h"
#include "widgets/link.h"
#include "widgets/page_wipe.h"
#include "widgets/scroll_styles.h"
#include "widgets/sim_switch.h"
#include "widgets/text.h"
#include "widgets/washes.h"
#include "workshop/state.h"
#include "workshop/views.h"

// Answers for the open product only: no watch, a watch without a product and a watch on another
// product all give NoPurchase, so a pending purchase does not show on a different product's page.
product::PurchaseWait purchase_wait(const App& app) {
  const auto& w = app.purchase_watch;
  if (!w || !w->product || w->product != app.open_product) return product::PurchaseWait::NoPurchase;
  // The cast drops the fraction: 59.9 s after the start is still Waiting, 60 s is NotFound. A
  // watch without a start time does not run out here. The age is taken at last_tick, so the
  // time-out shows only after a frame tick.
  if (w->started && std::chrono::duration_cast<std::chrono::seconds>(app.last_tick - *w->started).count() >= 60)
    return product::PurchaseWait::NotFound;
  return product::PurchaseWait::Waiting;
}

namespace {

using ui::Length;

Message wrap_workshop(workshop::Message m) { return msg::Workshop{std::move(m)}; }

// The app whose details page the workshop shows, if any.
const apps::WorkshopApp* shown_app(const App& app) {
  // The selection is tested before it is dereferenced. On null, page_view carries on to its other
  // candidates, and page_body can draw the app list instead of the details.
  if (app.page != Page::Workshop || !app.workshop->selected) return nullptr;
  return app.workshop->app(*app.workshop->selected);
}

// Unlike the scroll areas in page_layout, this one has no on_scroll, so its offset does not arrive
// as a PageScrolled message.
ui::Element<Message> workshop_page(const App& app, const apps::WorkshopApp& shown, const Palette& palette) {
  auto page = workshop::view(app.workshop, shown, palette, content_width(app), now_instant()).map(wrap_workshop);
  return ui::scrollable(page)
      .id("workshop")
      .width(Length::fill())
      .height(Length::fill())
      .vertical_scrollbar({10, 0, 10, std::nullopt});
}

// The text or controls beside the page title. page_header places this element in its row for every
// page, so a page with nothing to say returns an empty space.
ui::Element<Message> header_line(const App& app, const Palette& palette) {
  const library::LibraryState& library = app.library;
  switch (app.page) {
    case Page::Library: {
      auto refresh = widgets::link<Message>("Refresh", 11, palette[5], msg::Library{library::msg::Refresh{}});
      // Until the catalog has answered once there is no time to tell, but
      // the user can still ask for a new look.
      if (!library.catalog_confirmed_at) return refresh;
      // The age is measured at the last frame tick, so the minutes move on with the ticks and not
      // with each drawing.
      const float elapsed = seconds_between(*library.catalog_confirmed_at, app.last_tick);
      return ui::row({widgets::plain_text(checked_text(elapsed), 11, palette[5]),
                      widgets::plain_text("\u00B7", 11, palette[5]), refresh})
          .spacing(5)
          .align_y(ui::Vertical::Center);
    }
    case Page::Catalog: {
      const ui::Color c = palette[4].scale_alpha(0.8f * palette[4].a);
      return widgets::plain_text(std::to_string(library.products.size()) + " add-ons \u00B7 prices excl. tax", 12, c);
    }
    case Page::Account:
      return account::header_view(app, palette);
    case Page::Contact:
      return contact::header_note(palette);
    case Page::Workshop:
      return workshop::header_view(app.workshop, palette).map(wrap_workshop);
    case Page::Articles:
      return articles_header(app, palette);
    case Page::Checklists:
      return checklists_subtitle(app, palette);
    case Page::Games:
      return tower_unlocked(app, palette);
    default:
      return ui::space();
  }
}

// The position is read at the moment of drawing, while page_fade and the opening wipe go by
// last_tick.
ui::Element<Message> simulator_switch(const App& app, const Palette& palette) {
  const float t = sim_switch_value(app, now_instant());
  // White is not a palette entry, so it borrows the alpha of the faded palette[4]; with a fixed
  // alpha it would not follow the page's fade.
  auto sw = widgets::sim_switch<Message>(t, palette[8], ui::Color::white().with_alpha(palette[4].a), palette[5],
                                         msg::SetSimulator{Simulator::fs2020}, msg::SetSimulator{Simulator::fs2024});
  return ui::container(sw).padding(3).style(style::pill(palette[1], palette[6]));
}

ui::Element<Message> page_header(const App& app, const Palette& palette) {
  auto header =
      ui::row({widgets::kit_text(page_title(app.page), widgets::jost(), 26, palette[4]), header_line(app, palette)})
          .spacing(14)
          .align_y(ui::Vertical::Center);
  // These are the two pages whose views in page_body take app.simulator. The product page gets its
  // own switch through PageInputs.
  const bool with_switch = app.page == Page::Library || app.page == Page::Catalog;
  if (with_switch && simulator_switch_shown(app.library)) {
    header.push(ui::horizontal_space());
    header.push(simulator_switch(app, palette));
  }
  return header.width(Length::fill());
}

// The account area the router draws itself: the reading text and the error
// block of a signed-in user whose record has not arrived.
ui::Element<Message> account_body(const App& app, const Palette& palette) {
  const account::State& account = app.account;
  // page_body tests the same condition before it calls this, and leaves all other account states
  // to account::page. Change both tests together, or a state ends up with an empty page.
  if (!std::holds_alternative<account::SignedIn>(account.sign_in) || account.me) return ui::space();
  ui::Element<Message> inner;
  if (account.load_error) {
    inner =
        ui::column(
            {widgets::plain_text("Your account couldn't be read.", 14, palette[4]),
             widgets::plain_text(*account.load_error, 12.5f, palette[5]),
             ui::row(
                 {widgets::secondary_button<Message>("Retry", palette, Message(msg::Account{account::Refresh{}})),
                  widgets::secondary_button<Message>("Sign out", palette, Message(msg::Account{account::SignOut{}}))})
                 .spacing(8)})
            .spacing(10);
  } else {
    inner = widgets::plain_text("Reading your account\u2026", 13, palette[5]);
  }
  return ui::container(inner).width(Length::fill()).center_x().padding({60, 0, 0, 0});
}

std::optional<ui::Element<Message>> product_page(const App& app, const Palette& palette) {
  // A product left open under another page (an app opened from it) waits
  // there until its own page comes back.
  if (!app.open_product || !library_overlay_page(app.page)) return std::nullopt;
  const product::Product* p = app.library->product(*app.open_product);
  // The open key may name a product that the library does not hold; the missing page then stands
  // in for it, and its messages take the same msg::Product route.
  if (!p)
    return product::missing_page(page_title(app.page), palette).map([](product::Message m) -> Message {
      return msg::Product{std::move(m)};
    });
  // The inputs borrow the library and the product by pointer from app. They are filled and used
  // within this call and must not be kept beyond the state they point into.
  product::PageInputs in;
  in.library = &*app.library;
  in.product = p;
  in.fs2024 = app.simulator == Simulator::fs2024;
  in.show_sim_switch = simulator_switch_shown(app.library);
  // Positions and ages at the moment of drawing, as the header's switch.
  const Instant now = now_instant();
  in.sim_switch_pos = sim_switch_value(app, now);
  // Only the value 1 means Showcase; every other stored value falls back to Dashboard.
  in.mode = app.product_view_mode == 1 ? product::ProductMode::Showcase : product::ProductMode::Dashboard;
  in.mode_pos = mode_switch_value(app, now);
  in.palette = palette;
  // Wide begins above 900 of usable width, which is a page area of more than 956 once the 56 of
  // side padding is added.
  in.wide = content_width(app) > 900;
  // The blur is set only when the product has a backdrop path and its picture is already in the
  // map; until then the field keeps its default.
  if (p->backdrop_path)
    if (auto it = app.backdrop_pictures.find(*p->backdrop_path); it != app.backdrop_pictures.end())
      in.backdrop_blur = it->second;
  // The gallery may still belong to a product opened earlier, so its pictures are used only when
  // its key is this product's slug.
  if (app.gallery && app.gallery->key == p->slug) {
    const GalleryState& g = *app.gallery;
    // A switch time later than now would give a negative age; the clamp starts the rotation at 0
    // instead.
    const double elapsed = std::max(std::chrono::duration<double>(now - g.switched_at).count(), 0.0);
    in.heroes = product::hero_rotation(g.previous, g.current, elapsed, g.blurred);
  }
  // This follows the library's owned_known flag, not the account's sign-in state that page_body
  // tests.
  in.signed_in = app.library->owned_known;
  in.purchase = purchase_wait(app);
  in.page_title = page_title(app.page);
  return product::page_view(in).map([](product::Message m) -> Message { return msg::Product{std::move(m)}; });
}

// The part below the page header. page_layout calls it only after product_page has returned
// nothing, and each branch returns, so a page without a branch ends as an empty space.
ui::Element<Message> page_body(const App& app, const Palette& palette) {
  if (app.page == Page::Account) {
    if (std::holds_alternative<account::SignedIn>(app.account->sign_in) && !app.account->me)
      return account_body(app, palette);
    return account::page(app, palette, content_width(app));
  }
  if (app.page == Page::Contact) {
    // The account record is passed on only while signed in, so a record still held after sign-out
    // does not reach the contact form.
    const bool signed_in = std::holds_alternative<account::SignedIn>(app.account->sign_in);
    return contact::view(app.contact, signed_in ? app.account->me : std::nullopt, palette, content_width(app));
  }
  if (app.page == Page::Workshop)
    return workshop::app_list(app.workshop, palette, content_width(app), now_instant()).map(wrap_workshop);
  if (app.page == Page::Games)
    return ui::column(
               {tower_title(app, palette), jigsaw::home_card(app.jigsaw, palette).map([](jigsaw::Message m) -> Message {
                  return msg::Jigsaw{std::move(m)};
                })})
        .spacing(20);
  // An open product outside the catalog leaves the page as it was.
  const bool no_product = !app.open_product || !app.library->product(*app.open_product);
  if (app.page == Page::Library && no_product)
    return library::page_view(app.library, palette, app.simulator, content_width(app))
        .map([](library::Message m) -> Message { return msg::Library{std::move(m)}; });
  if (app.page == Page::Catalog && no_product)
    return catalog::page_view(app.library, palette, app.simulator, content_width(app))
        .map([](library::Message m) -> Message { return msg::Library{std::move(m)}; });
  if (app.page == Page::Articles) return articles_list(app, palette);
  if (app.page == Page::Checklists) return checklists_index(app, palette);
  // Every other screen joins here with its own view.
  return ui::space();
}

// An open product replaces header, padding and width limit together, and its scroll area has its
// own id. Both scroll areas report their offset through page_scrolled.
ui::Element<Message> page_layout(const App& app, const Palette& palette, float fade) {
  if (auto product = product_page(app, palette))
    return ui::scrollable(*product)
        .id("product")
        .width(Length::fill())
        .height(Length::fill())
        .vertical_scrollbar({10, 0.f, 10, std::nullopt})
        .on_scroll(page_scrolled);
  auto content = ui::column({page_header(app, palette), page_body(app, palette)})
                     .spacing(18)
                     .max_width(1400)
                     .width(Length::fill());
  // The side padding of 28 is counted twice in content_width as 56; the two numbers have to change
  // together.
  auto padded = ui::container(content).width(Length::fill()).padding({22, 28});
  auto scroll = ui::scrollable(padded)
                    .id("page")
                    .width(Length::fill())
                    .height(Length::fill())
                    .vertical_scrollbar({10, app.page == Page::Articles ? 3.f : 0.f, 10, std::nullopt})
                    .on_scroll(page_scrolled);
  // The alpha starts from the unfaded app.palette, so the fade is multiplied in here by hand.
  if (app.page == Page::Articles) scroll.style(style::scrollbar_both(palette[5], app.palette[4].a * fade));
  return scroll;
}

// Stacks the fading pictures in the order of backdrop_fades, the last one on top, then lays the
// wash and the tinted glow over them.
ui::Element<Message> catalog_backdrop(const App& app, const Palette& palette) {
  const Length fill = Length::fill();
  const Instant now = now_instant();
  ui::Stack stack;
  stack.width(fill).height(fill);
  std::vector<TintLayer> tints;
  for (const FadeEntry& layer : app.backdrop_fades) {
    const auto picture = app.featured_pictures.find(layer.key);
    // A layer whose picture is not there is left out of both the stack and the tints, so the glow
    // is mixed only from pictures that are drawn.
    if (picture == app.featured_pictures.end()) continue;
    const float alpha = fade_opacity(layer, now);
    stack.push(ui::image(picture->second)
                   .width(fill)
                   .height(fill)
                   .content_fit(ui::ContentFit::Cover)
                   .opacity(alpha * palette[4].a));
    const product::Product* product = app.library->product(layer.key);
    // The tint keeps the layer's own alpha without the page fade, which corner_glow receives
    // separately. A picture whose product is unknown counts with the accent colour.
    tints.push_back({product ? product->color : app.palette[8], alpha});
  }
  // With no picture drawn, the wash and the glow are left out too.
  if (tints.empty()) return ui::space();
  const ui::Color tint = backdrop_tint(tints, app.palette[8]);
  stack.push(ui::container(ui::space()).width(fill).height(fill).style(style::page_wash(palette[0])));
  stack.push(ui::container(ui::space()).width(fill).height(fill).style(style::corner_glow(tint, palette[4].a)));
  return stack;
}

// The opening wipe over the chosen screen, while it runs.
ui::Element<Message> with_wipe(const App& app, ui::Element<Message> screen) {
  const Length fill = Length::fill();
  ui::Stack stack({screen});
  stack.width(fill).height(fill);
  // Both canvases get the same transition and the same tick, so the wipe and its bars stay in
  // step. The bars are pushed last and lie on top.
  if (app.wipe) {
    const Wipe& w = *app.wipe;
    widgets::PageTransition t{
        w.start, w.picture, {w.x_offset, w.y_offset, w.window_size.width, w.window_size.height}, w.color, !w.opening};
    stack.push(ui::canvas_widget(widgets::PageWipe<Message>(t, app.last_tick)).width(fill).height(fill));
    stack.push(ui::canvas_widget(widgets::WipeBars<Message>(t, app.last_tick)).width(fill).height(fill));
  }
  // The slanted bars reach past the canvases' edges: they stay on the page,
  // off the rail.
  return ui::container(stack).width(fill).height(fill).clip();
}

}  // namespace

float page_fade(const App& app) {
  if (!app.page_switched_at) return 1;
  // Linear and capped at 1: 0.08 s after the switch gives 0.5, and from 0.16 s on the page is at
  // full strength.
  return std::min(seconds_between(*app.page_switched_at, app.last_tick) / 0.16f, 1.f);
}

// The cap applies before the padding comes off: a page area of 1000 leaves 944, and one of 1600
// leaves 1344.
float content_width(const App& app) {
  const float full = app.window_size.width - rail_width(app);
  return std::min(full, 1400.f) - 56;
}

std::string checked_text(float elapsed_seconds) {
  // Converting a negative float to an unsigned type is undefined, so the value is raised to 0
  // first. Whole minutes are rounded down: 119 s reads "1 min ago".
  const auto whole = static_cast<std::uint64_t>(std::max(elapsed_seconds, 0.f));
  if (whole < 60) return "Checked just now";
  return "Checked " + std::to_string(whole / 60) + " min ago";
}

bool simulator_switch_shown(const library::LibraryState& library) {
  if (library.hidden[0] || library.hidden[1]) return false;
  // Equality covers both cases, two folders or none. With exactly one folder there is no switch.
  return library.has_folder(Simulator::fs2020) == library.has_folder(Simulator::fs2024);
}

Message page_scrolled(const ui::Viewport& viewport) { return msg::PageScrolled{widgets::absolute_offset_y(viewport)}; }

ui::Color backdrop_tint(const std::vector<TintLayer>& layers, ui::Color accent) {
  float r = 0, g = 0, b = 0, weights = 0, through = 1;
  // Runs from the top layer down, with through holding the share of light the layers above let
  // pass. With a bottom layer of alpha 1 under one of 0.25, the top weighs 0.25 and the bottom 1 *
  // 0.75 = 0.75.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    const float w = it->alpha * through;
    r += it->colour.r * w;
    g += it->colour.g * w;
    b += it->colour.b * w;
    weights += w;
    through *= 1 - it->alpha;
  }
  // Layers that are all fully transparent, or no layers, would lead to a division by zero below.
  // Dividing by the sum keeps the colour at full strength: a single layer of alpha 0.5 gives its
  // own colour, not half of it.
  if (weights <= 0) return accent;
  return {r / weights, g / weights, b / weights, 1};
}

// The order of the tests is the order of precedence, since the first match returns. Screens that
// return through with_wipe get the opening wipe and the clipping.
ui::Element<Message> page_view(const App& app) {
  const float fade = page_fade(app);
  const Palette palette = faded_palette(app.palette, fade);
  if (const apps::WorkshopApp* shown = shown_app(app)) return with_wipe(app, workshop_page(app, *shown, palette));
  if (auto open = checklist_page(app, palette)) return with_wipe(app, std::move(*open));
  // The games fill the page area themselves, without the opening wipe; the
  // tower game wins when the jigsaw boxes are open too.
  if (auto tower = tower_page(app, palette)) return *tower;
  if (app.page == Page::Games && app.jigsaw->page_open) {
    // The jigsaw gets the bare page area, without the padding and the 1400 limit of content_width.
    const ui::Size size{app.window_size.width - rail_width(app), app.window_size.height - title_strip_height};
    return jigsaw::page_view(app.jigsaw, palette, size).map([](jigsaw::Message m) -> Message {
      return msg::Jigsaw{std::move(m)};
    });
  }
  // A product opened from a news post is drawn over the News page.
  const bool product_over_news = app.page == Page::News && app.open_product && app.library->product(*app.open_product);
  if (!product_over_news)
    if (auto reading = reading_page(app, palette)) return with_wipe(app, *reading);
  auto page = page_layout(app, palette, fade);
  // The featured pictures belong to the catalog list: a product page opened
  // from it brings its own backdrop.
  if (app.page == Page::Catalog && !app.open_product) {
    const Length fill = Length::fill();
    page = ui::stack({catalog_backdrop(app, palette), page}).width(fill).height(fill);
  }
  return with_wipe(app, page);
}
