// The page router's own parts: the account states it draws before the
// account page, the Catalog's count line, the page of a product the catalog
// lacks, the featured backdrop that belongs to the Catalog list only, the
// simulator switch of the Library and Catalog headers, and each page's header
// and each detail screen it chooses, with the opening wipe over them.
#include "main/router.h"

#include <algorithm>
#include <functional>

#include "account/account.h"
#include "app_fixture.h"
#include "articles/state.h"
#include "articles/view.h"
#include "checklists/screen.h"
#include "jigsaw/state.h"
#include "library/library_reading.h"
#include "library/state.h"
#include "main/view_parts.h"
#include "news/state.h"
#include "ui/runtime/headless.h"
#include "ui/widget/button.h"
#include "ui/widget/canvas.h"
#include "ui/widget/image.h"
#include "ui/widget/scrollable.h"
#include "ui/widget/text.h"
#include "ui_widgets/fixtures.h"
#include "view_reading.h"
#include "widget_walk.h"
#include "widgets/page_wipe.h"
#include "widgets/text.h"
#include "workshop/state.h"

namespace {

using namespace std::chrono_literals;

// What the buttons labelled `label` send.
std::vector<Message> pressed(const ui::AnyElement& root, std::string_view label) {
  // Collects the messages in tree order and keeps duplicates, so a caller can check that exactly
  // one button carries the label.
  std::vector<Message> out;
  for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(root)) {
    // A button without a handler is drawn but can't be pressed, so it adds nothing to the result.
    if (!walk::shows(b->content, label) || !b->on_press) continue;
    const std::any sent = b->on_press();
    // The handler returns its message type-erased. The pointer form of `any_cast` gives null for
    // another type instead of throwing, so a message of neither type is left out.
    if (const auto* m = std::any_cast<Message>(&sent)) out.push_back(*m);
    // The product page's own buttons send its messages; the router wraps them.
    if (const auto* m = std::any_cast<product::Message>(&sent)) out.push_back(msg::Product{*m});
  }
  return out;
}

template <class Inner>
bool sends_account(const std::vector<Message>& sent) {
  // The size is tested first, so the first element is read only when it exists. Two matching
  // buttons fail as surely as none.
  return sent.size() == 1 && std::holds_alternative<msg::Account>(sent[0]) &&
         std::holds_alternative<Inner>(std::get<msg::Account>(sent[0]).message);
}

// A signed-in user whose record hasn't come: the reading line, or the error
// block with Retry and Sign out; with the record, or signed out, neither.
TEST_F(AppTest, TheAccountPageWaitsForTheRecordOrOffersRetryAndSignOut) {
  struct Case {
    const char* what;
    bool signed_in, record;
    std::optional<std::string> error;
    bool reading, failed;
  };
  // The record settles the matter only for a signed-in user. Without it, the presence of an error
  // chooses between the reading line and the error block, so no row expects both.
  const Case cases[] = {
      {"reading", true, false, std::nullopt, true, false},
      {"read failed", true, false, "The service didn't answer.", false, true},
      {"record read", true, true, std::nullopt, false, false},
      {"signed out", false, false, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App app = make(true);
    app.page = Page::Account;
    // Without a switch time the page isn't in the middle of its fade-in when it is built.
    app.page_switched_at.reset();
    account::State& a = app.account;
    if (c.signed_in)
      a.sign_in = account::SignedIn{};
    else
      a.sign_in = account::SignInState{};
    // Cleared in every round, so only the rows that ask for a record have one, whatever the
    // fixture's App starts with.
    a.me.reset();
    if (c.record) a.me = api::Me{"a@b.co", {}, {}, false, {}, std::nullopt};
    a.load_error = c.error;
    const ui::AnyElement page = page_view(app);
    EXPECT_EQ(walk::shows(page, "Reading your account\u2026"), c.reading);
    EXPECT_EQ(walk::shows(page, "Your account couldn't be read."), c.failed);
    // The checks below belong to the error block only, and the error text exists only in that row.
    if (!c.failed) continue;
    EXPECT_TRUE(walk::shows(page, *c.error));
    // Each button must send one account message of its own kind. Retry asks for a refresh, so the
    // user stays signed in.
    EXPECT_TRUE(sends_account<account::Refresh>(pressed(page, "RETRY")));
    EXPECT_TRUE(sends_account<account::SignOut>(pressed(page, "SIGN OUT")));
  }
}

// "{} add-ons · prices excl. tax" counts the catalog's products; it fades in
// with the square of the page's fade.
TEST_F(AppTest, TheCatalogCountLineCountsTheProductsAndFadesTwice) {
  struct Case {
    std::size_t products;
    std::chrono::milliseconds since_switch;
    const char* line;
    float alpha;
  };
  // The line keeps the plural even for one product. In the last row, 80 ms after the switch, the
  // fade stands at one half and is applied twice: 0.8 * 0.5 * 0.5 = 0.2.
  const Case cases[] = {
      {0, 1s, "0 add-ons \u00B7 prices excl. tax", 0.8f},
      {1, 1s, "1 add-ons \u00B7 prices excl. tax", 0.8f},
      {3, 80ms, "3 add-ons \u00B7 prices excl. tax", 0.8f * 0.5f * 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    App app = make(true);
    app.page = Page::Catalog;
    // Makes sure the resize below only ever shortens the list and never adds blank products.
    ASSERT_GE(app.library->products.size(), c.products);
    app.library->products.resize(c.products);
    // Measured back from the App's own tick and not from the real clock, so the fade is the same
    // on a slow machine.
    app.page_switched_at = app.last_tick - c.since_switch;
    const ui::AnyElement page = page_view(app);
    // Searched by its beginning, so a wrong ending shows up in the comparison below as a
    // difference and not as a missing line.
    const ui::TextWidget* line = walk::text_starting(page, std::to_string(c.products) + " add-ons");
    ASSERT_TRUE(line);
    EXPECT_EQ(walk::text_of(*line), c.line);
    ASSERT_TRUE(line->color);
    // The palette colour may have an alpha of its own, and the line's fade multiplies it.
    EXPECT_NEAR(line->color->a, c.alpha * app.palette[4].a, 1e-4);
  }
}

// A product slug the catalog lacks: Library, Catalog and Account say so and
// lead back to the page; over News the news page stays.
TEST_F(AppTest, AProductTheCatalogLacksGetsAPageThatLeadsBack) {
  struct Case {
    Page page;
    bool missing_page;
  };
  // News is the exception: the unknown slug is still set on the App there, but the news page is
  // drawn as if no product were open.
  const Case cases[] = {{Page::Library, true}, {Page::Catalog, true}, {Page::Account, true}, {Page::News, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(page_title(c.page));
    App app = make(true);
    app.page = c.page;
    app.page_switched_at.reset();
    app.open_product = "withdrawn-long-ago";
    const ui::AnyElement page = page_view(app);
    EXPECT_EQ(walk::shows(page, "This add-on isn't in the catalog"), c.missing_page);
    if (!c.missing_page) continue;
    // The button names the page underneath in capitals, such as "BACK TO LIBRARY", so the label is
    // built from the same title the page uses.
    const std::vector<Message> back = pressed(page, widgets::upper(std::string("Back to ") + page_title(c.page)));
    ASSERT_EQ(back.size(), 1u);
    // The Back message is the product page's own, which `pressed` wraps the way the router does.
    // The type is checked before the `get` below, which would throw on another.
    ASSERT_TRUE(std::holds_alternative<msg::Product>(back[0]));
    EXPECT_TRUE(std::holds_alternative<product::pmsg::Back>(std::get<msg::Product>(back[0]).message));
  }
}

// The featured pictures lie under the Catalog list, not under a product page
// opened from it, nor on another page.
TEST_F(AppTest, TheFeaturedBackdropLiesUnderTheCatalogListOnly) {
  struct Case {
    const char* what;
    Page page;
    bool product_open, shown;
  };
  const Case cases[] = {
      {"the catalog list", Page::Catalog, false, true},
      {"a product page over the catalog", Page::Catalog, true, false},
      {"the library", Page::Library, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App app = make(true);
    ASSERT_FALSE(app.library->products.empty());
    const std::string featured = app.library->products.front().slug;
    // One pixel is enough, because the picture is recognised by its handle's id and not by its
    // colours.
    const auto picture = ui::ImageHandle::from_rgba(1, 1, std::vector<std::uint8_t>(4, 200));
    app.featured_pictures.clear();
    app.featured_pictures.emplace(featured, picture);
    // The fade began ten seconds before the App's tick and names the same slug as the picture
    // above. Both entries are needed, since the fade refers to its picture by slug.
    app.backdrop_fades = {FadeEntry{featured, app.last_tick - 10s, 1, true}};
    app.page = c.page;
    app.page_switched_at.reset();
    // Opens the very product that is featured, so its picture stays available and only the open
    // page can keep it from being drawn.
    if (c.product_open) app.open_product = featured;
    bool shown = false;
    const ui::AnyElement page = page_view(app);
    // Looks through every image on the page, since other pictures may be drawn there too.
    for (const ui::ImageWidget* image : walk::all<ui::ImageWidget>(page)) shown |= image->handle.id() == picture.id();
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace

namespace {

// The simulator switch of the Library and Catalog headers: each segment asks
// for its simulator; pressing the one already selected starts no animation,
// and the choice is saved either way. With one simulator shown there is none.
TEST_F(AppTest, EachSegmentOfTheSimulatorSwitchSelectsItsSimulator) {
  struct Case {
    const char* what;
    Page page;
    bool only_2024;
    Simulator selected;
    const char* segment;
    bool animates;
  };
  // Each page gets one press that changes the simulator and one that doesn't. The last row has no
  // segment, which marks the case where no switch may be drawn.
  const Case cases[] = {
      {"Library, the other one", Page::Library, false, Simulator::fs2020, "FS2024", true},
      {"Library, the selected one", Page::Library, false, Simulator::fs2024, "FS2024", false},
      {"Catalog, the other one", Page::Catalog, false, Simulator::fs2024, "FS2020", true},
      {"Catalog, the selected one", Page::Catalog, false, Simulator::fs2020, "FS2020", false},
      {"one simulator shown", Page::Library, true, Simulator::fs2024, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App app = make();
    app.page = c.page;
    app.page_switched_at.reset();
    app.simulator = c.selected;
    // The animation and the save deadline are both cleared, so whatever the checks at the end find
    // was set by the press.
    app.sim_switch_anim.reset();
    app.save_deadline.reset();
    // Only the last row gives 2024 a folder, which leaves it as the one simulator shown. In the
    // other rows it has none, and the switch offers both.
    app.library->folders[1].addons = c.only_2024 ? std::optional(folder / "Community") : std::nullopt;
    const auto controls = walk::controls<Message>(page_view(app));
    const auto segment_2020 = walk::labelled(controls, "FS2020"), segment_2024 = walk::labelled(controls, "FS2024");
    if (!c.segment) {
      EXPECT_TRUE(segment_2020.empty() && segment_2024.empty());
      continue;
    }
    EXPECT_EQ(segment_2020.size(), 1u);
    EXPECT_EQ(segment_2024.size(), 1u);
    // The expectations above don't stop the test, so this guards the indexing below when a segment
    // is missing or doubled.
    if (segment_2020.size() != 1 || segment_2024.size() != 1) continue;
    // Both segments are checked in every row, not just the one pressed, so swapped messages can't
    // hide behind a matching selection.
    EXPECT_EQ(reading::describe(segment_2020[0].press),
              reading::describe(Message(msg::SetSimulator{Simulator::fs2020})));
    EXPECT_EQ(reading::describe(segment_2024[0].press),
              reading::describe(Message(msg::SetSimulator{Simulator::fs2024})));
    const auto& pressed = std::string_view(c.segment) == "FS2020" ? segment_2020[0] : segment_2024[0];
    // The App gets the message the button itself carries and not one made up here, which ties the
    // drawn switch to its effect.
    app.update(Message(*pressed.press));
    EXPECT_EQ(app.simulator, std::string_view(c.segment) == "FS2020" ? Simulator::fs2020 : Simulator::fs2024);
    EXPECT_EQ(app.sim_switch_anim.has_value(), c.animates);
    EXPECT_TRUE(app.save_deadline) << "the choice is saved either way";
  }
}

}  // namespace

namespace {

// The texts the page area draws, in drawing order, with where each lies.
std::vector<std::pair<std::string, ui::Rect>> drawn_texts(const App& app) {
  // Wraps a pointer so the App isn't copied into the harness. The App must outlive the harness,
  // which it does because both end with this call.
  struct Shown {
    const App* app;
  };
  fixtures::RecordingPainter painter;
  ui::runtime::Application<Shown, Message> a;
  a.state = std::make_shared<Shown>(Shown{&app});
  a.update = [](Shown&, Message) { return Task::none(); };
  a.view = [](const Shown& s) { return page_view(*s.app); };
  // The page gets what the rail and the title strip leave of the window, so texts wrap and lie as
  // they would in the real window.
  const ui::Size area{app.window_size.width - rail_width(app), app.window_size.height - title_strip_height};
  // Text is measured with the recording painter's own engine, so the layout and the recorded
  // rectangles agree.
  ui::runtime::Harness<Shown, Message> h(std::move(a), area, ui::Services{&painter.engine, &painter.image_info});
  h.draw(painter);
  std::vector<std::pair<std::string, ui::Rect>> out;
  for (const auto& op : painter.ops)
    if (op.kind == "text") out.emplace_back(op.label, op.rect);
  return out;
}

// The texts drawn beside the page's title, the title first, in drawing
// order: those whose middle lies within the title's height. None when no
// title is drawn.
std::vector<std::string> header_row(const std::vector<std::pair<std::string, ui::Rect>>& drawn,
                                    const std::string& title) {
  // Expects the texts in drawing order. Anything drawn before the title is passed over, even if it
  // lies at the same height.
  std::vector<std::string> out;
  std::optional<ui::Rect> at;
  for (const auto& [label, rect] : drawn) {
    // Only the first match fixes the row. A later text with the same words can't move it.
    if (!at && label == title) at = rect;
    if (!at) continue;
    // Comparing the middle lets smaller texts count without sharing the title's top edge. For a
    // title from 20 to 50, a text at 28 with a height of 14 has its middle at 35 and belongs to
    // the row.
    const float middle = rect.y + rect.height / 2;
    if (middle >= at->y && middle <= at->y + at->height) out.push_back(label);
  }
  return out;
}

// What the router draws for each page and each detail screen, read through
// `page_view`: the header row (the page's title, then its line) on a list
// page, the scroll area the screen lies in, what the screen shows, and the
// opening wipe's two canvases laid over it last, except over the games.
TEST_F(AppTest, EachPageAndDetailScreenShowsItsHeaderAndScreen) {
  using Seen = libread::Seen<Message>;
  // One row describes one screen. The switch count and the vertical order are checked only where a
  // row gives them, while the scroll area is checked in every row.
  struct Case {
    const char* what;
    Page page;
    std::function<void(App&)> set;
    std::vector<std::string> header;  // the header row's texts, the title first; empty: no page header
    const char* scroll;               // the router's scroll area around the screen, or none
    std::vector<std::string> shows, lacks;
    bool wiped = true;
    bool backdrop = false;  // the news backdrop's picture is the first one drawn, under the page
    std::optional<std::size_t> switch_segments = std::nullopt;  // buttons labelled with a simulator
    std::vector<std::string> top_down = {};                     // drawn one below the other, in this order
  };
  // Serves only to look up names and slugs that exist in the fixture's data; each case builds an
  // App of its own. References into it are used until the end of the test, so it must stay alive
  // and unchanged.
  App probe = make(true);
  const library::LibraryState& library = probe.library;
  // A product the user has is needed, because the dashboard rows expect what is shown for an owned
  // one.
  const product::Product* known = nullptr;
  for (const product::Product& p : library.products)
    if (!known && library.knows(p.slug)) known = &p;
  ASSERT_TRUE(known) << "a product the user has";
  const std::string slug = known->slug;
  const product::Product* listed = nullptr;
  for (const product::Product& p : library.products)
    if (!listed && !p.checklists.empty()) listed = &p;
  ASSERT_TRUE(listed) << "a product with a checklist";
  const std::string checklist = listed->checklists.front().key;
  ASSERT_TRUE(probe.workshop->app("parlowen"));
  const std::string app_name = probe.workshop->app("parlowen")->name;
  ASSERT_FALSE(probe.articles->articles.empty());
  const articles::Article& article = probe.articles->articles.front();
  // The second article's title is the one looked for in the list, so there must be at least two.
  ASSERT_GE(probe.articles->articles.size(), 2u);
  const std::string article_slug = article.slug, listed_title = probe.articles->articles[1].title;
  const std::string switch_texts[] = {"FS2020", "FS2024"};
  const ui::ImageHandle cover = ui::ImageHandle::from_rgba(1, 1, {90, 90, 90, 255});
  const std::string products = std::to_string(library.products.size()) + " add-ons \u00B7 prices excl. tax";
  // Taken from the header view itself, so the row follows the count in the data. `at` throws if
  // the header has no text at all.
  const std::string articles_line = walk::texts(articles::header_view(*probe.articles, probe.palette)).at(0);
  // The inner function copies the page, the slug and the mode, because it is kept in the table
  // after this call has returned.
  const auto product_on = [&](Page page, int mode) {
    return [=](App& a) {
      a.page = page;
      a.open_product = slug;
      a.product_view_mode = static_cast<std::uint8_t>(mode);
    };
  };
  // The age lines follow from the times set in the rows: 61 seconds read as "1 min ago" and 5
  // seconds as "just now". Products left open on Checklists or Workshop are listed as well, since
  // the slug stays set when the page changes and must not be drawn there.
  const Case cases[] = {
      {"Library",
       Page::Library,
       [](App& a) { a.library->catalog_confirmed_at = a.last_tick - 61s; },
       {"Library", "Checked 1 min ago", "\u00B7", "Refresh", switch_texts[0], switch_texts[1]},
       "page",
       {},
       {}},
      {"Library, one simulator shown",
       Page::Library,
       [&](App& a) {
         a.library->catalog_confirmed_at = a.last_tick - 5s;
         // With the 2020 folder gone and one set for 2024, a single simulator is shown, so the
         // header ends after Refresh without the two segments.
         a.library->folders[0].addons.reset();
         a.library->folders[1].addons = folder / "Community";
       },
       {"Library", "Checked just now", "\u00B7", "Refresh"},
       "page",
       {},
       {}},
      {"Catalog", Page::Catalog, [](App&) {}, {"Catalog", products, switch_texts[0], switch_texts[1]}, "page", {}, {}},
      {"Checklists",
       Page::Checklists,
       [](App&) {},
       {"Checklists", "Interactive checklists \u00B7 your progress is kept until you start a new flight"},
       "page",
       {},
       {}},
      {"Workshop",
       Page::Workshop,
       [](App&) {},
       {"Workshop", "Free Windows apps, made by Quillmoor for its own needs first", "UPDATE ALL"},
       "page",
       {app_name},
       {}},
      {"Articles", Page::Articles, [](App&) {}, {"Articles", articles_line}, "page", {listed_title}, {}},
      {"Games, its title card above the jigsaw's",
       Page::Games,
       [](App& a) { a.update(msg::UnlockGames{}); },
       {"Games", "UNLOCKED", "UNLOCKED", "UNLOCKED"},  // the badge's three layers
       "page",
       {},
       {},
       true,
       false,
       std::nullopt,
       {"QM Control Tower", "ZI Ravozov"}},
      {"Contact", Page::Contact, [](App&) {}, {"Contact", "We read everything. We answer by email."}, "page", {}, {}},
      {"Account, signed out",
       Page::Account,
       [](App& a) { a.account->sign_in = account::SignInState{}; },
       {"Account"},
       "page",
       {},
       {}},
      {"Account, signed in",
       Page::Account,
       [](App& a) {
         a.account->sign_in = account::SignedIn{};
         a.account->me = api::Me{"a@b.co", {}, {}, false, {}, std::nullopt};
       },
       {"Account", "Signed in as a@b.co", "\u00B7", "Refresh", "SIGN OUT"},
       "page",
       {},
       {}},
      {"a product's dashboard over Library",
       Page::Library,
       product_on(Page::Library, 0),
       {},
       "product",
       {"Library", "DASHBOARD", "SHOWCASE", "VERSION HISTORY"},
       {"DETAILS"},
       true,
       false,
       2},
      {"a product's showcase over Account, one simulator shown",
       Page::Account,
       [&](App& a) {
         // Sets the page and product first, then leaves one simulator, so the same product page is
         // seen without its switch.
         product_on(Page::Account, 1)(a);
         a.library->folders[0].addons.reset();
         a.library->folders[1].addons = folder / "Community";
       },
       {},
       "product",
       {"Account", "DASHBOARD", "SHOWCASE", "DETAILS"},
       {"VERSION HISTORY"},
       true,
       false,
       0},
      {"a product over News", Page::News, product_on(Page::News, 0), {}, "product", {"News", "VERSION HISTORY"}, {}},
      {"a product left open on Checklists is not drawn there",
       Page::Checklists,
       product_on(Page::Checklists, 0),
       {"Checklists", "Interactive checklists \u00B7 your progress is kept until you start a new flight"},
       "page",
       {},
       {"VERSION HISTORY"}},
      {"a product left open on Workshop is not drawn there",
       Page::Workshop,
       product_on(Page::Workshop, 0),
       {"Workshop", "Free Windows apps, made by Quillmoor for its own needs first", "UPDATE ALL"},
       "page",
       {app_name},
       {"VERSION HISTORY"}},
      {"a selected app",
       Page::Workshop,
       [](App& a) { a.workshop->selected = "parlowen"; },
       {},
       "workshop",
       {app_name},
       {}},
      {"an open checklist",
       Page::Checklists,
       [&](App& a) { a.checklists->open(checklist); },
       {},
       nullptr,
       {"INTERACTIVE CHECKLIST"},
       {"Interactive checklists \u00B7 your progress is kept until you start a new flight"}},
      {"the jigsaw boxes",
       Page::Games,
       [](App& a) {
         // The games must be unlocked before their page can show anything. The boxes then replace
         // the page layout, and its "UNLOCKED" badge goes with it.
         a.update(msg::UnlockGames{});
         a.jigsaw->page_open = true;
       },
       {},
       nullptr,
       {"?  HOW TO PLAY"},
       {"UNLOCKED"},
       false},
      {"News over its backdrop",
       Page::News,
       [&](App& a) {
         // A failure here leaves only this function, not the whole test, so the case still goes on
         // to its checks.
         ASSERT_FALSE(a.news->items.empty());
         const std::string top = a.news->items.front().id;
         // The backdrop names a news item, and its blurred cover is stored under the same id. With
         // different ids there would be no picture to draw.
         a.news->backdrop = news::Backdrop{top, std::nullopt, a.last_tick - 10s};
         a.news->blurred_covers.insert_or_assign(top, cover);
       },
       {},
       "news",
       {},
       {},
       true,
       true},
      {"an open article",
       Page::Articles,
       [&](App& a) { a.articles->open = article_slug; },
       {},
       "article",
       {"\u2039 Articles", article.author},
       {articles_line, "EARLIER"}},
  };
  // Names the canvases in drawing order. Those that aren't part of the wipe stay in the list as
  // "other", so the lists before and after the wipe can be compared position by position.
  const auto wipe_canvases = [](const ui::AnyElement& page) {
    std::vector<std::string> out;
    for (const auto& canvas : reading::shown(page).canvases) {
      if (dynamic_cast<const ui::CanvasProgram<widgets::PageWipe<Message>>*>(canvas.get()))
        out.push_back("PageWipe");
      else if (dynamic_cast<const ui::CanvasProgram<widgets::WipeBars<Message>>*>(canvas.get()))
        out.push_back("WipeBars");
      else
        out.push_back("other");
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App app = make(true);
    app.page = c.page;
    // The fade and the wipe are cleared before the row's own setup runs, so a row may still change
    // anything it needs.
    app.page_switched_at.reset();
    app.wipe.reset();
    c.set(app);
    const ui::AnyElement page = page_view(app);
    // The screen is read twice: from the widget tree, which includes what lies below the fold, and
    // from the painted result, which gives positions and parts built during layout.
    const Seen seen = libread::seen_as<Message>(page);
    const auto drawn = drawn_texts(app);
    // The first entry is read only when there is one, since `front` on an empty vector is
    // undefined.
    const std::vector<std::string> header =
        c.header.empty() ? std::vector<std::string>{} : header_row(drawn, c.header.front());
    EXPECT_EQ(header, c.header);
    if (!c.header.empty()) {
      const auto* title = seen.look(c.header.front());
      EXPECT_TRUE(title) << "no title " << c.header.front();
      if (title) {
        EXPECT_EQ(title->size, 26) << "the page's title";
      }
    }
    std::vector<std::string> scrolls;
    for (const ui::ScrollableWidget* s : walk::all<ui::ScrollableWidget>(page))
      if (s->id) scrolls.push_back(*s->id);
    const auto scrolled_in = [&](const std::string& id) {
      return std::find(scrolls.begin(), scrolls.end(), id) != scrolls.end();
    };
    // A row expects a header exactly when its screen lies in the "page" scroll area, so a detail
    // screen that kept the page layout would fail here.
    EXPECT_EQ(scrolled_in("page"), !c.header.empty()) << "only the page layout has the page header";
    // Tests each id for presence and absence alike. A null name means none of them is expected,
    // and it is tested before a string view is made from it.
    for (const char* id : {"page", "product", "workshop", "news", "article"})
      EXPECT_EQ(scrolled_in(id), c.scroll && id == std::string_view(c.scroll)) << id;
    // Read in the tree (below the fold too) or as drawn (what is built as it
    // is laid out).
    const auto shown = [&](const std::string& t) {
      return seen.has(t) || std::any_of(drawn.begin(), drawn.end(), [&](const auto& d) { return d.first == t; });
    };
    for (const std::string& t : c.shows) EXPECT_TRUE(shown(t)) << "shows " << t;
    for (const std::string& t : c.lacks) EXPECT_FALSE(shown(t)) << "lacks " << t;
    // Starts below zero, so a first text drawn at the very top still passes.
    float last = -1;
    for (const std::string& t : c.top_down) {
      const auto it = std::find_if(drawn.begin(), drawn.end(), [&](const auto& d) { return d.first == t; });
      EXPECT_NE(it, drawn.end()) << t;
      // Without a position to compare, the rest of the order means nothing, so the loop ends here.
      if (it == drawn.end()) break;
      EXPECT_GT(it->second.y, last) << t << " lies below the one before";
      last = it->second.y;
    }
    if (c.switch_segments) {
      std::size_t segments = 0;
      // Adds one for each matching button, so a doubled segment is noticed as well as a missing
      // one.
      for (const auto& b : seen.buttons) segments += b.label == switch_texts[0] || b.label == switch_texts[1];
      EXPECT_EQ(segments, *c.switch_segments) << "the simulator switch's segments";
    }
    if (c.backdrop) {
      EXPECT_FALSE(seen.images.empty());
      if (!seen.images.empty()) {
        // The first image drawn lies under the rest, so its place in the list proves that the
        // cover is behind the page.
        EXPECT_EQ(seen.images.front().handle.id(), cover.id());
      }
    }
    // Kept as the reference for the second build below. With no wipe set, neither of its canvases
    // may be present.
    const std::vector<std::string> unwiped = wipe_canvases(page);
    EXPECT_EQ(
        std::count(unwiped.begin(), unwiped.end(), "PageWipe") + std::count(unwiped.begin(), unwiped.end(), "WipeBars"),
        0);

    // The wipe starts at the current tick, so it has only just begun when the page is built again.
    // Nothing else on the App changes between the two builds.
    app.wipe = Wipe{app.last_tick, ui::ImageHandle::from_rgba(1, 1, {0, 0, 0, 255}), 0, 0, {800, 600}, {}, true};
    const ui::AnyElement wiped = page_view(app);
    std::vector<std::string> canvases = wipe_canvases(wiped);
    const std::vector<std::string> on_top = {"PageWipe", "WipeBars"};
    if (c.wiped) {
      EXPECT_GE(canvases.size(), 2u);
      // Stepping back two from the end needs two entries, and the expectation above doesn't stop
      // the case.
      if (canvases.size() < 2) continue;
      EXPECT_EQ(std::vector<std::string>(canvases.end() - 2, canvases.end()), on_top) << "drawn last, over the screen";
      // Takes the wipe's two canvases off again, so the rest must equal the list from before. For
      // the jigsaw boxes nothing is removed, and the equality then shows that no wipe was added.
      canvases.resize(canvases.size() - 2);
    }
    EXPECT_EQ(canvases, unwiped);
    EXPECT_EQ(walk::texts(wiped), walk::texts(page)) << "the same screen under the wipe";
  }
}

}  // namespace
