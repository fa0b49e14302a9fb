// The page router's own parts: the account states it draws before the
// account page, the Catalog's count line, the page of a product the catalog
// lacks, the featured backdrop that belongs to the Catalog list only, and the
// simulator switch of the Library and Catalog headers.
#include "main/router.h"

#include "account/account.h"
#include "app_fixture.h"
#include "library/state.h"
#include "main/view_parts.h"
#include "ui/widget/button.h"
#include "ui/widget/image.h"
#include "ui/widget/text.h"
#include "view_reading.h"
#include "widget_walk.h"
#include "widgets/text.h"

namespace {

using namespace std::chrono_literals;

// What the buttons labelled `label` send.
std::vector<Message> pressed(const ui::AnyElement& root, std::string_view label) {
  std::vector<Message> out;
  for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(root)) {
    if (!walk::shows(b->content, label) || !b->on_press) continue;
    const std::any sent = b->on_press();
    if (const auto* m = std::any_cast<Message>(&sent)) out.push_back(*m);
    // The product page's own buttons send its messages; the router wraps them.
    if (const auto* m = std::any_cast<product::Message>(&sent)) out.push_back(msg::Product{*m});
  }
  return out;
}

template <class Inner>
bool sends_account(const std::vector<Message>& sent) {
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
    app.page_switched_at.reset();
    account::State& a = app.account;
    if (c.signed_in)
      a.sign_in = account::SignedIn{};
    else
      a.sign_in = account::SignInState{};
    a.me.reset();
    if (c.record) a.me = api::Me{"a@b.co", {}, {}, false, {}, std::nullopt};
    a.load_error = c.error;
    const ui::AnyElement page = page_view(app);
    EXPECT_EQ(walk::shows(page, "Reading your account\u2026"), c.reading);
    EXPECT_EQ(walk::shows(page, "Your account couldn't be read."), c.failed);
    if (!c.failed) continue;
    EXPECT_TRUE(walk::shows(page, *c.error));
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
  const Case cases[] = {
      {0, 1s, "0 add-ons \u00B7 prices excl. tax", 0.8f},
      {1, 1s, "1 add-ons \u00B7 prices excl. tax", 0.8f},
      {3, 80ms, "3 add-ons \u00B7 prices excl. tax", 0.8f * 0.5f * 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    App app = make(true);
    app.page = Page::Catalog;
    ASSERT_GE(app.library->products.size(), c.products);
    app.library->products.resize(c.products);
    app.page_switched_at = app.last_tick - c.since_switch;
    const ui::AnyElement page = page_view(app);
    const ui::TextWidget* line = walk::text_starting(page, std::to_string(c.products) + " add-ons");
    ASSERT_TRUE(line);
    EXPECT_EQ(walk::text_of(*line), c.line);
    ASSERT_TRUE(line->color);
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
    const std::vector<Message> back = pressed(page, widgets::upper(std::string("Back to ") + page_title(c.page)));
    ASSERT_EQ(back.size(), 1u);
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
    const auto picture = ui::ImageHandle::from_rgba(1, 1, std::vector<std::uint8_t>(4, 200));
    app.featured_pictures.clear();
    app.featured_pictures.emplace(featured, picture);
    app.backdrop_fades = {FadeEntry{featured, app.last_tick - 10s, 1, true}};
    app.page = c.page;
    app.page_switched_at.reset();
    if (c.product_open) app.open_product = featured;
    bool shown = false;
    const ui::AnyElement page = page_view(app);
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
    app.sim_switch_anim.reset();
    app.save_deadline.reset();
    app.library->folders[1].addons = c.only_2024 ? std::optional(folder / "Community") : std::nullopt;
    const auto controls = walk::controls<Message>(page_view(app));
    const auto segment_2020 = walk::labelled(controls, "FS2020"), segment_2024 = walk::labelled(controls, "FS2024");
    if (!c.segment) {
      EXPECT_TRUE(segment_2020.empty() && segment_2024.empty());
      continue;
    }
    EXPECT_EQ(segment_2020.size(), 1u);
    EXPECT_EQ(segment_2024.size(), 1u);
    if (segment_2020.size() != 1 || segment_2024.size() != 1) continue;
    EXPECT_EQ(reading::describe(segment_2020[0].press),
              reading::describe(Message(msg::SetSimulator{Simulator::fs2020})));
    EXPECT_EQ(reading::describe(segment_2024[0].press),
              reading::describe(Message(msg::SetSimulator{Simulator::fs2024})));
    const auto& pressed = std::string_view(c.segment) == "FS2020" ? segment_2020[0] : segment_2024[0];
    app.update(Message(*pressed.press));
    EXPECT_EQ(app.simulator, std::string_view(c.segment) == "FS2020" ? Simulator::fs2020 : Simulator::fs2024);
    EXPECT_EQ(app.sim_switch_anim.has_value(), c.animates);
    EXPECT_TRUE(app.save_deadline) << "the choice is saved either way";
  }
}

}  // namespace
