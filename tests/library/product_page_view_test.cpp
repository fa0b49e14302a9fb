// The product page read as a user meets it: its two faces, its headers and
// the small controls on them, what each state shows and what a press on
// each control sends.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "library/product_page/headers.h"
#include "library/product_page/product_page.h"
#include "library_fixtures.h"
#include "library_reading.h"
#include "ui/runtime/headless.h"
#include "ui_widgets/fixtures.h"

namespace {

using library::LibraryState;
using Seen = libread::Seen<product::Message>;

// Page inputs and expected colours both come from this one table, so the colours can be compared
// exactly.
const Palette& palette() { return Palette::dark_table(); }

// Every button by its label (the bare ones under ""), in drawing order.
std::vector<std::pair<std::string, std::string>> buttons(const Seen& v) {
  // A list of pairs, not a map: the bare buttons share one label and would otherwise overwrite
  // each other, and the order is part of what the tests compare.
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& b : v.buttons) out.emplace_back(b.label, libread::describe(b.press));
  return out;
}

ui::ImageHandle picture(std::uint8_t shade) { return ui::ImageHandle::from_rgba(1, 1, {shade, shade, shade, 255}); }

// A product page's inputs together with the state they point into. The reference p and the
// pointers in the inputs lead to this object's own library state, so a Page must stay where it is,
// outlive what is built from it, and keep its product list from being reallocated. In return, a
// change made to s or p after construction is seen by the next view built.
struct Page {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.2.0", {"fs2020", "fs2024"})});
  product::Product& p = s.products[0];
  product::PageInputs in;
  Page() {
    in.library = &s;
    in.product = &p;
    in.palette = palette();
    in.page_title = "Catalog";
    in.wide = true;
  }
  void install() {
    // The key joins simulator and slug, so the product counts as installed for FS2024 alone, at
    // 1.2.0, the version the fixture gave it.
    s.installed_map[{Simulator::fs2024, "vantor"}] = {"fs2024", std::nullopt, {}, catalog::Version::parse("1.2.0")};
  }
};

using libread::text_bounds;

// What a click on the text `label` of a built view sends out of it, through
// every wrapper on the way.
std::vector<std::string> click_in(std::function<product::Element()> build, const std::string& label) {
  // Holds the builder and not a finished element, because the runtime asks for the view itself,
  // apart from the copy built below to look for the text.
  struct Shown {
    std::function<product::Element()> build;
  };
  ui::runtime::Application<Shown, product::Message> a;
  a.state = std::make_shared<Shown>(Shown{build});
  a.update = [](Shown&, product::Message) { return ui::Task<product::Message>::none(); };
  a.view = [](const Shown& s) { return s.build(); };
  fixtures::MonoTextEngine engine;
  // The window is very tall so that buttons far down the page still lie inside it, where a press
  // can reach them.
  ui::runtime::Harness<Shown, product::Message> h(std::move(a), {1280, 2400}, ui::Services{&engine, nullptr});
  // This second build is walked side by side with the harness's layout to find the text, which
  // works only if the builder gives the same tree each time it is called.
  const ui::AnyElement root = build().any();
  const auto at = text_bounds(*root.widget(), ui::Layout(h.layout()), label);
  // A text that isn't found comes back as the result, so the caller's comparison fails and names
  // the label instead of reading an empty position.
  if (!at) return {"no \"" + label + "\""};
  // Only what the press itself sends should be returned, not anything recorded while the harness
  // started.
  h.clear_messages();
  h.click({at->x + at->width / 2, at->y + at->height / 2});
  std::vector<std::string> out;
  for (const product::Message& m : h.messages()) out.push_back(libread::describe(m));
  return out;
}

// What a click on the body's button showing `label` sends out of the page.
std::vector<std::string> click_in_page(const Page& page, const std::string& label) {
  // The inputs are copied into the builder, but their pointers still lead into the page, which
  // outlives the call.
  const product::PageInputs in = page.in;
  return click_in([in] { return product::page_view(in); }, label);
}

// What each frosted drawing under a view's panels draws, in order: the
// blurred picture ("blurred", any other as "another picture") and the
// scrims over it ("scrim"); a frosted drawing starts with its picture.
std::vector<std::vector<std::string>> frosted_layers(const product::Element& view, const ui::ImageHandle& blurred) {
  // Gets one entry for each canvas that starts with a picture. A canvas that draws neither a
  // picture nor a gradient leaves no entry, so a view without glass gives an empty list.
  std::vector<std::vector<std::string>> out;
  for (const ui::CanvasWidget* canvas : walk::all<ui::CanvasWidget>(view.any())) {
    // This painter keeps the drawn geometry as commands that can be read back, so no pixels are
    // needed to learn what was drawn and in which order.
    libread::detail::GeometryPainter painter;
    // Any size would do for the comparison: only the kind and order of the commands are read, not
    // their places.
    const ui::Rect bounds{0, 0, 200, 60};
    ui::DrawContext ctx(painter, ui::Theme::light(), ui::Color::black(), bounds);
    // The program is drawn by hand outside a running application, so it needs a state of its own
    // and a cursor, here the default one.
    const auto state = canvas->program->make_state();
    canvas->program->draw(*state, ctx, bounds, ui::Cursor{});
    std::vector<std::string> drawn;
    for (const auto& g : painter.drawn)
      for (const auto& command : g.commands()) {
        // The picture is recognised by its handle's id, so another one with the same pixels would
        // have to share that id to count as the blurred one.
        if (const auto* image = std::get_if<ui::canvas::op::DrawImage>(&command))
          drawn.push_back(image->image.handle.id() == blurred.id() ? "blurred" : "another picture");
        // Only fills with a linear gradient count as scrims; a fill of one flat colour is passed
        // over.
        if (const auto* fill = std::get_if<ui::canvas::op::FillPath>(&command);
            fill && std::holds_alternative<ui::canvas::LinearGradient>(fill->fill.style))
          drawn.push_back("scrim");
      }
    // The other drawings of a header (the call to action's sheen) show no picture.
    if (!drawn.empty() && drawn.front() != "scrim") out.push_back(std::move(drawn));
  }
  return out;
}

// The alphas of the frosted tints behind the header's controls, in order.
std::vector<float> tints(const Seen& v) {
  // A box counts when its background is a flat colour with exactly this red, green and blue; the
  // alpha is left free because it is what the cases compare. They expect 0.32 where a blurred
  // picture lies beneath and 0.55 where none does. Boxes without a style are skipped.
  std::vector<float> out;
  for (const Seen::Box& b : v.boxes)
    if (const auto* c = b.style ? std::get_if<ui::Color>(&b.style->background) : nullptr;
        c && c->r == 0.05f && c->g == 0.05f && c->b == 0.06f)
      out.push_back(c->a);
  return out;
}

const blur::BlurredPicture& blurred_picture() {
  // Static, so every call returns the same handle: the cases put it into a page and later look for
  // its id among the drawn pictures.
  static const blur::BlurredPicture b{ui::ImageHandle::from_rgba(1, 1, {40, 40, 40, 255}), {1, 1}};
  return b;
}

TEST(ProductPage, EachFaceShowsItsHeaderTabsAndBodyAndSendsThroughThePage) {
  struct Case {
    const char* what;
    std::function<void(Page&)> setup;
    product::ProductMode mode;
    float header;  // its height
    bool tabs;
    std::string body_shows, body_lacks;
    std::string press;  // a button of the body, and what the page sends for it
    std::string sent;
  };
  using product::ProductMode;
  // The tabs and the low header belong to a product that is installed or known to be owned.
  // Otherwise the page falls back to the showcase with a header of 400, even when the mode asks
  // for the dashboard. Ownership that isn't known counts as none, as the last row shows.
  const Case cases[] = {
      {"installed, on the dashboard", [](Page& p) { p.install(); }, ProductMode::Dashboard, 260, true,
       "VERSION HISTORY", "DETAILS", "FULL CHANGELOG  \u2192", "Library(OpenChangelog(vantor))"},
      {"owned, on the showcase", [](Page& p) { p.s.owned = {"vantor"}; }, ProductMode::Showcase, 260, true, "DETAILS",
       "VERSION HISTORY", "1 VERSION \u2192", "Library(OpenChangelog(vantor))"},
      {"neither: the showcase whatever the mode", [](Page&) {}, ProductMode::Dashboard, 400, false, "DETAILS",
       "VERSION HISTORY", "1 VERSION \u2192", "Library(OpenChangelog(vantor))"},
      {"owned but signed out: not known",
       [](Page& p) {
         p.s.owned = {"vantor"};
         p.s.owned_known = false;
       },
       ProductMode::Dashboard, 400, false, "DETAILS", "VERSION HISTORY", "1 VERSION \u2192",
       "Library(OpenChangelog(vantor))"},
  };
  for (const Case& c : cases) {
    Page page;
    c.setup(page);
    page.in.mode = c.mode;
    // The position matches the mode, 1 for the showcase and 0 for the dashboard, so the page is
    // read settled on one face and not on the way between them.
    page.in.mode_pos = c.mode == ProductMode::Showcase ? 1 : 0;
    const Seen v = libread::seen(product::page_view(page.in));
    EXPECT_FALSE(v.sized(std::nullopt, c.header).empty()) << c.what << ": a header " << c.header << " high";
    // The other face's height must be missing: a page with a 260 header may not hold anything 400
    // high, and the reverse.
    EXPECT_TRUE(v.sized(std::nullopt, c.header == 260 ? 400 : 260).empty()) << c.what;
    const auto all = buttons(v);
    // Gives the message of the first button with this label, or "none", so a missing tab can be
    // compared like any other result.
    const auto tab = [&](const char* label) {
      for (const auto& [l, m] : all)
        if (l == label) return m;
      return std::string("none");
    };
    EXPECT_EQ(tab("DASHBOARD"), c.tabs ? "SetMode(0)" : "none") << c.what;
    EXPECT_EQ(tab("SHOWCASE"), c.tabs ? "SetMode(1)" : "none") << c.what;
    if (c.tabs) {
      const bool dashboard = c.mode == ProductMode::Dashboard;
      // The chosen tab takes palette entry 4 and the other one entry 5. With the dashboard shown,
      // DASHBOARD is 4 and SHOWCASE 5.
      EXPECT_EQ(v.look("DASHBOARD")->colour, palette()[dashboard ? 4 : 5]) << c.what;
      EXPECT_EQ(v.look("SHOWCASE")->colour, palette()[dashboard ? 5 : 4]) << c.what;
    }
    EXPECT_TRUE(v.has(c.body_shows)) << c.what;
    EXPECT_FALSE(v.has(c.body_lacks)) << c.what;
    // The press goes through the whole page and not the body alone, so the message is checked in
    // the form in which it leaves the page.
    EXPECT_EQ(click_in_page(page, c.press), std::vector<std::string>{c.sent}) << c.what;
  }
}

TEST(ProductHeaders, EachHeaderShowsItsStateAndItsControlsSendTheirMessages) {
  using Buttons = std::vector<std::pair<std::string, std::string>>;
  using Frosted = std::vector<std::vector<std::string>>;
  const std::string shop = "https://shop.example/vantor", market = "https://market.example/vantor";
  struct Case {
    const char* what;
    bool dashboard;
    std::function<void(Page&)> setup;
    std::vector<std::string> shown, absent;
    Buttons buttons;                            // every button, in order
    std::map<std::string, bool> chips;          // a compatibility chip: highlighted
    Frosted frosted;                            // what each panel's frosted drawing shows
    std::vector<float> tints;                   // the frosted tints of the switch and the panels
    std::pair<std::string, std::string> click;  // a text, and what a click on it sends out of the header
  };
  // Here p is the Page and p.p its product. The shop has no simulator of its own, so it shows
  // whichever one is selected.
  const auto stores = [&](Page& p) { p.p.other_stores = {{"MSFS Marketplace", market, std::nullopt}}; };
  const auto on_sale = [&](Page& p) {
    p.p.buy_url = shop;
    p.p.price_cents = 2499;
  };
  // What one panel draws over a blur: the picture, then the header's two scrims, so the glass
  // darkens just as the header around it does.
  const std::vector<std::string> glass = {"blurred", "scrim", "scrim"};
  const Case cases[] = {
      {"the dashboard header with the switch, two heroes and the shown one's blur",
       true,
       [](Page& p) {
         // Being installed is what brings the status block with its MANAGE INSTALLS button. The
         // case further down that skips this step has neither.
         p.install();
         p.p.subtitle = "Floatplane";
         p.p.heroes = {picture(10), picture(20)};
         // The switch adds two buttons and a panel. Back button, switch and status block then make
         // three frosted drawings, but only the last two carry the counted tint, hence two alphas.
         p.in.show_sim_switch = true;
         p.in.heroes.current = 1;
         // Only the shown hero has a blur and no fade is under way, so each panel draws a single
         // picture before its scrims.
         p.in.heroes.blurred[1] = blurred_picture();
       },
       {"Floatplane", "MANAGE INSTALLS  \u203A"},
       {},
       {{"Catalog", "Back"},
        {"FS2020", "SetSimulator(FS2020)"},
        {"FS2024", "SetSimulator(FS2024)"},
        {"MANAGE INSTALLS  \u203A", "inert"},  // a library message, lifted by the header: see the click
        {"", "ShowHero(0)"},
        {"", "ShowHero(1)"}},
       {},
       {glass, glass, glass},
       {0.32f, 0.32f},
       {"MANAGE INSTALLS  \u203A", "Library(OpenManage(vantor))"}},
      {"the dashboard header without the switch, one hero, no subtitle, no blur yet",
       true,
       [](Page& p) {
         p.install();
         // A single hero needs no dots, so no ShowHero buttons are expected. With no blur there is
         // no frosted drawing either, and the tint is the denser 0.55.
         p.p.heroes = {picture(10)};
       },
       {"MANAGE INSTALLS  \u203A"},
       {"Floatplane"},
       {{"Catalog", "Back"}, {"MANAGE INSTALLS  \u203A", "inert"}},
       {},
       {},
       {0.55f},
       {"MANAGE INSTALLS  \u203A", "Library(OpenManage(vantor))"}},
      {"the dashboard header without a status block has no panel",
       true,
       [](Page& p) { p.in.backdrop_blur = blurred_picture(); },
       {},
       {"MANAGE INSTALLS  \u203A"},
       {{"Catalog", "Back"}},
       {},
       {glass},
       {},
       {"Catalog", "Back"}},
      {"the showcase header on sale, with a shop, FS2020 selected, the backdrop's blur",
       false,
       [&](Page& p) {
         on_sale(p);
         // Next to a price the shops are introduced by "Also on"; in the following case, without a
         // price, by "Available on".
         stores(p);
         p.p.released = "2025-03-05";
         p.in.show_sim_switch = true;
         // No hero has a blur of its own here, so the glass on all three panels comes from the
         // backdrop's picture.
         p.in.backdrop_blur = blurred_picture();
       },
       {"v1.2.0", "Released Mar 5, 2025", "FS2020 \u00B7 Native", "FS2024 \u00B7 Native", "Also on", "$24.99"},
       {"Available on"},
       {{"Catalog", "Back"},
        {"FS2020", "SetSimulator(FS2020)"},
        {"FS2024", "SetSimulator(FS2024)"},
        {"GET IT NOW!", "Buy(" + shop + ")"},
        {"Already bought? Sign in to install it", "Library(App(OpenAccount))"},
        {"Marketplace", "Library(OpenLink(" + market + "))"}},
       {{"FS2020 \u00B7 Native", true}, {"FS2024 \u00B7 Native", false}},
       {glass, glass, glass},
       {0.32f, 0.32f},
       {"Marketplace", "Library(OpenLink(" + market + "))"}},
      {"the showcase header with shops only, FS2024 selected",
       false,
       [&](Page& p) {
         stores(p);
         // Selecting FS2024 moves the highlight to its chip. The lower level on the next line
         // changes the wording of the FS2020 chip, not which one is highlighted.
         p.in.fs2024 = true;
         p.p.sims["fs2020"].level = "partial";
       },
       {"Available on", "FS2020 \u00B7 Partly compatible"},
       {"Also on", "GET IT NOW!"},
       {{"Catalog", "Back"}, {"Marketplace", "Library(OpenLink(" + market + "))"}},
       {{"FS2020 \u00B7 Partly compatible", false}, {"FS2024 \u00B7 Native", true}},
       {},
       {0.55f},
       {"Marketplace", "Library(OpenLink(" + market + "))"}},
      {"the showcase header with neither price nor shops: no panel, the dots",
       false,
       [](Page& p) {
         p.p.heroes = {picture(1), picture(2), picture(3)};
         // A version of 0.0.0 counts as none. Both builds get it, so no version chip can appear
         // for either simulator.
         p.p.builds[0].version = "0.0.0";
         p.p.builds[1].version = "0.0.0";
       },
       {"FS2020 \u00B7 Native"},
       {"Also on", "Available on", "v0.0.0"},
       {{"Catalog", "Back"}, {"", "ShowHero(0)"}, {"", "ShowHero(1)"}, {"", "ShowHero(2)"}},
       {},
       {},
       {},
       {"Catalog", "Back"}},
  };
  for (const Case& c : cases) {
    Page page;
    c.setup(page);
    // Reads the page by reference and can be called again: once for the checks on the tree, then
    // by click_in for its own copies. The page has to live through the whole round.
    const auto build = [&] {
      return c.dashboard ? product::dashboard_header(page.in, 1160) : product::showcase_header(page.in, 1160);
    };
    const product::Element header = build();
    const Seen v = libread::seen(header);
    // The back button's label, taken from the page title, must be the first text drawn. The guard
    // keeps an empty header from being indexed.
    EXPECT_EQ(v.texts.empty() ? "" : v.texts[0], "Catalog") << c.what;
    EXPECT_TRUE(v.has(page.p.title_text(page.p.name).text)) << c.what << ": the title";
    for (const std::string& t : c.shown) EXPECT_TRUE(v.has(t)) << c.what << ": shows \"" << t << "\"";
    for (const std::string& t : c.absent) EXPECT_FALSE(v.has(t)) << c.what << ": no \"" << t << "\"";
    // Compares the full list, so an extra button, a missing one or a changed order fails even
    // where the shown and absent texts all match.
    EXPECT_EQ(buttons(v), c.buttons) << c.what;
    for (const auto& [chip, highlighted] : c.chips) {
      const Seen::Box* box = nullptr;
      // The chip is the box that holds this text alone and has a visible border; the border test
      // leaves out plain wrappers around the same text. With several matches the last one counts.
      for (const Seen::Box& b : v.boxes)
        if (b.texts == std::vector<std::string>{chip} && b.style && b.style->border.width > 0) box = &b;
      // Stops before the width is read through a null pointer when the chip isn't there.
      ASSERT_NE(box, nullptr) << c.what << chip;
      EXPECT_EQ(box->style->border.width, highlighted ? 1.5f : 1.0f) << c.what << ": " << chip;
    }
    EXPECT_EQ(frosted_layers(header, blurred_picture().image), c.frosted) << c.what;
    EXPECT_EQ(tints(v), c.tints) << c.what;
    // The press travels through the header's wrappers, so a button listed above as "inert" shows
    // here the library message it really sends.
    EXPECT_EQ(click_in(build, c.click.first), std::vector<std::string>{c.click.second}) << c.what;
  }
}

TEST(HeaderParts, EachPartShowsAndSends) {
  product::Product p = libfix::product("vantor", "1.2.0");
  const ui::ImageHandle cover = picture(99);
  p.heroes = {picture(10), picture(20), picture(30)};
  // Maps picture ids back to readable names, so a failed comparison says "hero 2" and not a
  // number.
  std::map<std::uint64_t, std::string> names = {{cover.id(), "cover"}};
  for (std::size_t i = 0; i < p.heroes.size(); ++i) names[p.heroes[i].id()] = "hero " + std::to_string(i);
  // The product and the rotation are moved into the returned builder, which therefore depends on
  // no local of this test and can build the same stack any number of times.
  const auto stack_of = [](product::Product shown, product::HeroRotation r) {
    return [shown = std::move(shown), r = std::move(r)] {
      ui::Stack stack;
      product::hero_stack(stack, shown, r, 260);
      return product::Element(stack);
    };
  };
  const auto rotation = [](bool fading, std::size_t previous, std::size_t current) {
    product::HeroRotation r;
    r.fading = fading;
    r.previous = previous;
    r.current = current;
    // A fixed progress that differs from 0 and 1, so a hero that is fading in can be told from one
    // shown in full. At rest it must have no effect.
    r.progress = 0.25f;
    return r;
  };
  // Copied after the heroes were named, then stripped: first of its heroes, leaving the cover, and
  // in the second copy of the cover as well.
  product::Product covered = p;
  covered.heroes.clear();
  covered.cover = cover;
  product::Product bare = covered;
  bare.cover.reset();
  struct Case {
    const char* what;
    std::function<product::Element()> build;
    std::vector<std::pair<std::string, std::string>> buttons;
    std::vector<std::pair<std::string, float>> pictures;  // which, at what opacity
    std::vector<float> bars;                              // the widths of the 3-high bars
    std::optional<float> border;                          // the outer box's border width
    // The defaults let rows leave out the last two fields. A row without frosted layers still
    // checks something: that no glass is drawn.
    std::vector<std::vector<std::string>> frosted = {};   // what each frosted drawing shows
    std::map<std::string, float> labels = {};             // white labels, by their alpha
  };
  // One gradient runs across the header's 1160 and the other down its 260. Each panel has to draw
  // both, which is why the glass rows end in two scrims.
  const std::vector<product::Scrim> scrims = {{{0, 0}, {1160, 0}, {{0, ui::Color::black()}, {1, ui::Color::white()}}},
                                              {{0, 0}, {0, 260}, {{0, ui::Color::white()}, {1, ui::Color::black()}}}};
  // The back button is told whether there is a blur, as in a header, and with an empty set of
  // blurs the panel is the control alone.
  const auto glass = [scrims](product::HeroBlurs blurs) {
    return [scrims, blurs] {
      return product::glass_panel(product::back_button("News", blurs.has_blur()), {product::Corner::TopLeft, 30, 18, 9},
                                  blurs, 1160, 260, scrims);
    };
  };
  const ui::ImageHandle blurred = blurred_picture().image;
  // Stands for the older blur in the cross-fade row. Its id differs from the one looked for, so it
  // is reported as "another picture" and the order of the two can be checked.
  const ui::ImageHandle other = ui::ImageHandle::from_rgba(1, 1, {5, 5, 5, 255});
  // In a fade the old hero stays at full opacity and the new one lies over it at the progress,
  // here 0.25. An index past the end settles on the last hero, so 7 of three gives hero 2, and a
  // fade whose old hero is gone shows the new one in full. The shown hero's dot is 26 wide instead
  // of 14.
  const Case cases[] = {
      {"the back button names the page",
       [] { return product::back_button("News", false); },
       {{"News", "Back"}},
       {},
       {},
       std::nullopt},
      {"the simulator switch on FS2024",
       [] { return product::sim_switch(1, palette(), true); },
       {{"FS2020", "SetSimulator(FS2020)"}, {"FS2024", "SetSimulator(FS2024)"}},
       {},
       {},
       std::nullopt,
       {},
       {{"FS2020", 0.8f}, {"FS2024", 1}}},
      {"the simulator switch on FS2020",
       [] { return product::sim_switch(0, palette(), false); },
       {{"FS2020", "SetSimulator(FS2020)"}, {"FS2024", "SetSimulator(FS2024)"}},
       {},
       {},
       std::nullopt,
       {},
       {{"FS2020", 1}, {"FS2024", 0.8f}}},
      {"the hero dots, the second shown",
       [] { return product::hero_dots(3, 1); },
       {{"", "ShowHero(0)"}, {"", "ShowHero(1)"}, {"", "ShowHero(2)"}},
       {},
       {14, 26, 14},
       std::nullopt},
      {"a cross-fade under way",
       stack_of(p, rotation(true, 0, 2)),
       {},
       {{"hero 0", 1}, {"hero 2", 0.25f}},
       {},
       std::nullopt},
      {"at rest, an index past the end", stack_of(p, rotation(false, 0, 7)), {}, {{"hero 2", 1}}, {}, std::nullopt},
      {"a fade from a hero that is gone", stack_of(p, rotation(true, 5, 1)), {}, {{"hero 1", 1}}, {}, std::nullopt},
      {"no heroes: the cover", stack_of(covered, rotation(false, 0, 0)), {}, {{"cover", 1}}, {}, std::nullopt},
      {"neither heroes nor cover: nothing", stack_of(bare, rotation(false, 0, 0)), {}, {}, {}, std::nullopt},
      {"a highlighted chip",
       [] { return product::chip(product::Element(ui::text("FS2020")), 12, true); },
       {},
       {},
       {},
       1.5f},
      {"a plain chip", [] { return product::chip(product::Element(ui::text("FS2020")), 12, false); }, {}, {}, {}, 1.0f},
      {"a glass panel over a blurred picture: the picture, the scrims over it",
       glass({blurred_picture(), std::nullopt, 0}),
       {{"News", "Back"}},
       {},
       {},
       std::nullopt,
       {{"blurred", "scrim", "scrim"}}},
      {"a glass panel in a cross-fade: the new blur over the old",
       glass({blur::BlurredPicture{other, {1, 1}}, blurred_picture(), 0.4f}),
       {{"News", "Back"}},
       {},
       {},
       std::nullopt,
       {{"another picture", "blurred", "scrim", "scrim"}}},
      {"a glass panel with no blurred picture: the control alone",
       glass({}),
       {{"News", "Back"}},
       {},
       {},
       std::nullopt,
       {}},
  };
  for (const Case& c : cases) {
    const Seen v = libread::seen(c.build());
    EXPECT_EQ(buttons(v), c.buttons) << c.what;
    std::vector<std::pair<std::string, float>> pictures;
    // Looking up an unknown id adds an empty name, so an unexpected picture appears as "" and
    // fails the comparison below.
    for (const Seen::Picture& i : v.images) pictures.emplace_back(names[i.handle.id()], i.opacity);
    EXPECT_EQ(pictures, c.pictures) << c.what;
    EXPECT_EQ(frosted_layers(c.build(), blurred), c.frosted) << c.what;
    for (const auto& [label, alpha] : c.labels) {
      // A missing label has to stop the test here, since the next line reads its colour through
      // the pointer.
      ASSERT_NE(v.look(label), nullptr) << c.what << ": " << label;
      EXPECT_EQ(v.look(label)->colour, ui::Color::white().with_alpha(alpha)) << c.what << ": " << label;
    }
    std::vector<float> bars;
    // Height 3 is what picks out the dots' bars. A part without any gives an empty list, which the
    // other rows expect.
    for (const Seen::Box* b : v.sized(std::nullopt, 3)) bars.push_back(b->width.value);
    EXPECT_EQ(bars, c.bars) << c.what;
    // Only the chip rows name a border; for the rest the outer box isn't looked at.
    if (c.border) {
      ASSERT_TRUE(!v.boxes.empty() && v.boxes[0].style) << c.what;
      const ui::Border& border = v.boxes[0].style->border;
      EXPECT_EQ(border.width, *c.border) << c.what;
      // The channels are 194, 153 and 30 out of 255, written out so the colour can be compared
      // exactly.
      const ui::Color gold = ui::Color::rgba(0.7607843f, 0.6f, 0.11764706f, 1);
      // Works both ways: the border of 1.5 must be gold, and the plain one of 1 must not be.
      EXPECT_EQ(border.color == gold, *c.border == 1.5f) << c.what;
    }
  }
}

}  // namespace
