// The library inside the App: its messages, the frame-tick poll that runs the
// demo queue, its effects, and the Back key closing its layers first.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "catalog/parse.h"
#include "library/state.h"
#include "main/arms.h"
#include "main/dispatch.h"
#include "main/helpers.h"
#include "main/pages_view.h"
#include "main/router.h"
#include "main/router_reading.h"
#include "main/view_account.h"
#include "news/item.h"
#include "platform/registry.h"
#include "ui/widget/button.h"
#include "ui/widget/text.h"
#include "ui/widget/toggler.h"
#include "widget_walk.h"
#include "workshop/state.h"

namespace {

namespace lm = library::msg;

TEST_F(AppTest, AnInstallQueuedFromTheLibraryEndsInANoticeAfterTicks) {
  App app = make(true);
  ASSERT_FALSE(app.library->folders_known);  // screenshot runs keep the demo library
  app.update(msg::Library{lm::Install{"747-tallow"}});
  ASSERT_EQ(app.library->downloads.size(), 1u);
  EXPECT_TRUE(wants_frames(app, now_instant()));
  Instant t = now_instant();
  for (int i = 0; i < 200 && !app.library->downloads.empty(); ++i, t += std::chrono::milliseconds(100))
    app.update(msg::Tick{t});
  EXPECT_TRUE(app.library->downloads.empty());
  EXPECT_NE(app.library->installed(app.simulator, "747-tallow"), nullptr);
  ASSERT_FALSE(app.notices.empty());
  EXPECT_NE(app.notices.back().title.find("installed"), std::string::npos);
  EXPECT_FALSE(app.library_busy);
}

TEST_F(AppTest, BackClosesTheLibraryLayerBeforeAnythingElse) {
  App app = make(true);
  app.update(msg::Library{lm::ToggleMenu{"corvane"}});
  app.update(msg::Library{lm::AskUninstall{"merrow"}});
  EXPECT_FALSE(app.library->menu) << "asking to uninstall closes the menu";
  ASSERT_TRUE(app.library->confirm);
  EXPECT_EQ(compute_overlay_key(app), "confirm:merrow");
  app.update(msg::Back{});
  EXPECT_FALSE(app.library->confirm);
  EXPECT_EQ(compute_overlay_key(app), std::nullopt);
}

TEST_F(AppTest, AMoveTargetOpensTheMoveDialog) {
  App app = make(true);
  app.update(msg::MoveTargetPicked{"vantor", std::filesystem::path("E:\\Elsewhere"), Simulator::fs2024});
  ASSERT_TRUE(app.library->move_dialog);
  EXPECT_EQ(app.library->move_dialog->to, std::filesystem::path("E:\\Elsewhere"));
  app.update(msg::MoveTargetPicked{"vantor", std::nullopt, Simulator::fs2024});  // a cancelled dialog
  EXPECT_TRUE(app.library->move_dialog);
}

// Every text of a card, and the library messages of its buttons in drawing
// order (the account page wraps them into the App's message above them).
void collect(const ui::Widget& w, std::string& texts, std::vector<library::Message>& presses) {
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w))
    for (const auto& span : t->paragraph_text.spans) texts += span.text + "|";
  if (const auto* b = dynamic_cast<const ui::ButtonWidget*>(&w); b && b->on_press)
    presses.push_back(std::any_cast<library::Message>(b->on_press()));
  for (const auto& child : w.children())
    if (child.widget()) collect(*child.widget(), texts, presses);
}

TEST_F(AppTest, TheAccountListsTheLibrarysCardOfEachOwnedProductTheCatalogKnows) {
  App app = make(true);
  app.simulator = Simulator::fs2024;
  api::Me me;
  me.owned = {{"vantor", "a@example.com"}, {"not-in-the-catalog", "b@example.com"}, {"747-tallow", "c@example.com"}};
  const auto cards = account::owned_cards(me, app, Palette::dark_table());
  ASSERT_EQ(cards.size(), 2u);
  std::string first, second;
  std::vector<library::Message> first_presses, second_presses;
  collect(*cards[0].widget(), first, first_presses);
  collect(*cards[1].widget(), second, second_presses);
  EXPECT_NE(first.find("a@example.com"), std::string::npos);
  EXPECT_NE(second.find("c@example.com"), std::string::npos);
  EXPECT_NE(first.find("fs2020 build \u2192"), std::string::npos) << first;  // the demo's fs2020 build in FS2024

  // Replacing from the account queues the add-on for the line's simulator.
  ASSERT_FALSE(first_presses.empty());
  const auto* replace = std::get_if<lm::ForSim>(&first_presses.front());
  ASSERT_NE(replace, nullptr);
  EXPECT_EQ(replace->sim, Simulator::fs2024);
  app.update(msg::Library{first_presses.front()});
  ASSERT_EQ(app.library->downloads.size(), 1u);
  EXPECT_EQ(app.library->downloads.front().slug, "vantor");
  EXPECT_EQ(app.library->downloads.front().sim, Simulator::fs2024);
}

TEST_F(AppTest, RefreshReadsTheInstalledCompanionAppsAgain) {
  App app = make(true);
  app.workshop->real = true;  // as outside screenshot runs, over an empty registry
  platform::install_fake_registry(platform::FakeRegistry{});
  ASSERT_GT(app.workshop->installed.size(), 1u);  // the demo's made-up installs
  app.update(msg::Library{lm::Refresh{}});
  EXPECT_EQ(app.workshop->installed.size(), 1u);  // the program itself alone
  platform::install_fake_registry(std::nullopt);
}

// A post's subject line asks the library about both simulators (not only the
// selected one) and whether an update can be applied; apps ask the workshop.
TEST_F(AppTest, ANewsSubjectFollowsTheLibraryInEitherSimulatorAndTheWorkshop) {
  App app = make(true);
  app.library->installed_map.clear();
  app.library->owned_known = false;
  const product::Product* corvane = app.library->product("corvane");
  ASSERT_NE(corvane, nullptr);
  const Simulator other = app.simulator == Simulator::fs2020 ? Simulator::fs2024 : Simulator::fs2020;
  const catalog::Build* build = corvane->build_for(other);
  ASSERT_NE(build, nullptr);
  const news::Subject subject{"corvane", "Corvane C-22", false};
  EXPECT_EQ(news_install_state(app, subject), 2);
  app.library->installed_map[{other, "corvane"}] = {build->sim, std::nullopt, {}, catalog::Version::parse("0.0.1")};
  EXPECT_EQ(news_install_state(app, subject), 1) << "installed, older, in the simulator not selected";
  app.library->installed_map[{other, "corvane"}].version = catalog::Version::parse("999.0.0");
  EXPECT_EQ(news_install_state(app, subject), 0);
  app.library->installed_map[{other, "no-such-product"}] = {build->sim, std::nullopt, {}, {}};
  EXPECT_EQ(news_install_state(app, {"no-such-product", "?", false}), 2) << "not in the catalog";
  EXPECT_EQ(news_install_state(app, {"corvane", "Corvane C-22", true}), 2) << "an app of that key is not installed";
  ASSERT_FALSE(app.workshop->apps.empty());
  const std::string key = app.workshop->apps.front().key;
  app.workshop->installed.erase(key);
  EXPECT_EQ(news_install_state(app, {key, "app", true}), 2);
  app.workshop->installed[key] = {};
  EXPECT_EQ(news_install_state(app, {key, "app", true}), static_cast<std::uint8_t>(app.workshop->install_state(key)));
  EXPECT_NE(news_install_state(app, {key, "app", true}), 2);
}

namespace pm = product::pmsg;

TEST_F(AppTest, APurchaseIsWatchedFromBuyThroughItsRechecksToNotFound) {
  App app = make();
  app.open_product = "vantor";
  app.update(msg::Product{pm::Buy{""}});
  ASSERT_TRUE(app.purchase_watch);
  EXPECT_EQ(app.purchase_watch->product, "vantor");
  EXPECT_FALSE(app.purchase_watch->started);  // never re-checked yet
  EXPECT_EQ(purchase_wait(app), product::PurchaseWait::Waiting);

  app.update(msg::Product{pm::RecheckPurchase{}});
  const std::uint32_t first = app.recheck_generation;
  ASSERT_TRUE(app.purchase_watch->started);
  app.update(msg::Product{pm::RecheckPurchase{}});  // a second press restarts the minute
  const std::uint32_t second = app.recheck_generation;
  EXPECT_NE(first, second);
  EXPECT_TRUE(is_none(app.update(msg::AccountRecheck{first})));  // the first timer is stale
  EXPECT_FALSE(is_none(app.update(msg::AccountRecheck{second})));

  // 59 whole seconds after the re-check the timer still reads the account;
  // at 60 it stops, and the page, idle without frames, shows "not found".
  app.purchase_watch->started = now_instant() - std::chrono::milliseconds(59'500);
  app.last_tick = now_instant();
  EXPECT_FALSE(is_none(app.update(msg::AccountRecheck{second})));
  EXPECT_EQ(purchase_wait(app), product::PurchaseWait::Waiting);
  app.purchase_watch->started = now_instant() - std::chrono::seconds(60);
  app.last_tick = *app.purchase_watch->started;
  EXPECT_TRUE(is_none(app.update(msg::AccountRecheck{second})));
  EXPECT_EQ(purchase_wait(app), product::PurchaseWait::NotFound);

  app.update(msg::Product{pm::RecheckPurchase{}});  // "Refresh" waits again
  EXPECT_EQ(purchase_wait(app), product::PurchaseWait::Waiting);
  app.open_product = "corvane";  // another product's page has no purchase of its own
  EXPECT_EQ(purchase_wait(app), product::PurchaseWait::NoPurchase);
  app.update(msg::Product{pm::Buy{""}});
  EXPECT_EQ(app.purchase_watch->product, "corvane");
  app.open_product = "vantor";
  EXPECT_EQ(purchase_wait(app), product::PurchaseWait::NoPurchase);
}

TEST_F(AppTest, ComingBackToTheWindowStartsTheFirstRecheckOnly) {
  App app = make();
  app.open_product = "vantor";
  app.update(msg::Product{pm::Buy{""}});
  app.update(msg::WindowUnfocused{});
  app.unfocused_at = now_instant() - std::chrono::seconds(3);
  app.update(msg::WindowFocused{});
  ASSERT_TRUE(app.purchase_watch->started);
  const std::uint32_t generation = app.recheck_generation;
  const Instant started = *app.purchase_watch->started;
  app.unfocused_at = now_instant() - std::chrono::seconds(3);
  app.update(msg::WindowFocused{});
  EXPECT_EQ(app.recheck_generation, generation);
  EXPECT_EQ(*app.purchase_watch->started, started);
}

// A free claim opens the browser: the watch waits for the user to come back
// before its minute of re-checks starts.
TEST_F(AppTest, AFreeClaimWatchesThePurchaseFromTheReturnToTheWindow) {
  App app = make();
  product::Product free;
  free.slug = "free-one";
  free.name = "Free One";
  free.available = true;
  free.price_cents = 0;
  free.buy_url = "https://example.com/claim";
  app.library->set_products({free});
  app.library->set_owned(std::set<std::string>{});
  const std::string slug = free.slug;
  const std::uint32_t generation = app.recheck_generation;
  app.update(msg::Library{library::msg::ClaimFree{slug}});
  ASSERT_TRUE(app.purchase_watch);
  EXPECT_EQ(app.purchase_watch->product, slug);
  EXPECT_FALSE(app.purchase_watch->started);
  EXPECT_EQ(app.recheck_generation, generation);
  app.update(msg::WindowUnfocused{});
  app.unfocused_at = now_instant() - std::chrono::seconds(30);
  app.update(msg::WindowFocused{});
  ASSERT_TRUE(app.purchase_watch->started);
  EXPECT_NE(app.recheck_generation, generation);
}

TEST_F(AppTest, TheProductPageSwitchesItsModeWithAnAnimationOnlyOnAChange) {
  App app = make();
  app.open_product = "corvane";
  app.update(msg::Product{pm::SetMode{product::ProductMode::Dashboard}});
  EXPECT_FALSE(app.mode_switch_anim);
  app.update(msg::Product{pm::SetMode{product::ProductMode::Showcase}});
  ASSERT_TRUE(app.mode_switch_anim);
  EXPECT_EQ(app.product_view_mode, 1);
  EXPECT_FLOAT_EQ(app.mode_switch_anim->to, 1.0f);
}

TEST_F(AppTest, AnInstallForTheOtherSimulatorFromTheProductPagePausesResumesAndEndsInstalledThere) {
  App app = make(true);
  app.open_product = "vantor";
  ASSERT_EQ(app.library->installed(Simulator::fs2020, "vantor"), nullptr);
  app.update(msg::Product{pm::Library{library::for_sim(Simulator::fs2020, lm::Install{"vantor"})}});
  ASSERT_EQ(app.library->downloads.size(), 1u);
  EXPECT_EQ(app.library->downloads.front().sim, Simulator::fs2020);
  Instant t = now_instant();
  const auto fs2020 = [&](library::Message m) {
    app.update(msg::Product{pm::Library{library::for_sim(Simulator::fs2020, std::move(m))}});
  };
  for (int i = 0; i < 3; ++i, t += std::chrono::milliseconds(100)) app.update(msg::Tick{t});
  fs2020(lm::TogglePause{"vantor"});
  for (int i = 0; i < 30; ++i, t += std::chrono::milliseconds(100)) app.update(msg::Tick{t});
  ASSERT_FALSE(app.library->downloads.empty());
  EXPECT_TRUE(app.library->downloads.front().paused);
  fs2020(lm::TogglePause{"vantor"});
  for (int i = 0; i < 600 && !app.library->downloads.empty(); ++i, t += std::chrono::milliseconds(100))
    app.update(msg::Tick{t});
  EXPECT_TRUE(app.library->downloads.empty());
  EXPECT_NE(app.library->installed(Simulator::fs2020, "vantor"), nullptr);
}

// The manage panel asked for with the product page opens once the page's
// wipe is over, through the overlay capture, for the asked simulator.
TEST_F(AppTest, ManageInstallsOpensItsPanelOverTheProductPageAfterTheWipe) {
  Prefs prefs;
  prefs.fs2024 = false;
  App app = make(true, prefs);
  app.update(msg::Library{lm::App{library::request::ManageInstalls{"corvane", Simulator::fs2024}}});
  EXPECT_EQ(app.simulator, Simulator::fs2024);
  EXPECT_FALSE(app.library->manage) << "not over the page being left";
  EXPECT_FALSE(app.pending_overlay);
  ASSERT_TRUE(app.shot_pending);

  const WipeTarget page{WipeKind::Product, "corvane"};
  app.update(msg::WipePictureReady{page, ui::ImageHandle::from_rgba(1, 1, {0, 0, 0, 0})});
  ASSERT_TRUE(app.wipe);
  app.update(msg::Tick{app.wipe->start + std::chrono::milliseconds(899)});
  EXPECT_FALSE(app.pending_overlay);
  app.update(msg::Tick{app.wipe->start + std::chrono::milliseconds(900)});
  EXPECT_FALSE(app.wipe);
  ASSERT_TRUE(app.pending_overlay) << "the panel waits for its glass";
  EXPECT_FALSE(app.deferred_library_message);

  app.simulator = Simulator::fs2020;                                 // the panel keeps the simulator it was asked for
  for (int i = 0; i < 3; ++i) app.update(msg::Tick{now_instant()});  // the capture's two frames, then the shot
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(64 * 64 * 4, 128);
  app.update(msg::BackdropShot{WindowShot{pixels, 64, 64, 1}});
  EXPECT_EQ(app.library->manage, "corvane");
  EXPECT_EQ(app.library->manage_sim, Simulator::fs2024);
  EXPECT_TRUE(app.overlay_backdrop);
}

// Without a wipe to wait for (one already runs, so none starts) the panel is
// asked for at once.
TEST_F(AppTest, ManageInstallsDuringARunningWipeWaitsForThatWipe) {
  App app = make(true);
  app.update(msg::WipePictureReady{{WipeKind::Article, std::nullopt}, ui::ImageHandle::from_rgba(1, 1, {0, 0, 0, 0})});
  ASSERT_TRUE(app.wipe);
  app.update(msg::Library{lm::App{library::request::ManageInstalls{"vantor", Simulator::fs2020}}});
  EXPECT_TRUE(app.deferred_library_message);
  app.update(msg::Tick{app.wipe->start + std::chrono::milliseconds(900)});
  EXPECT_TRUE(app.pending_overlay);
}

void collect_app(const ui::Widget& w, std::string& texts, std::vector<Message>& presses) {
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w))
    for (const auto& span : t->paragraph_text.spans) texts += span.text + "|";
  if (const auto* b = dynamic_cast<const ui::ButtonWidget*>(&w); b && b->on_press)
    if (const std::any press = b->on_press(); const auto* m = std::any_cast<Message>(&press)) presses.push_back(*m);
  for (const auto& child : w.children())
    if (child.widget()) collect_app(*child.widget(), texts, presses);
}

// The settings' folder table lists an add-on installed outside its default
// folder, and its folder button opens that add-on's manage panel there.
TEST_F(AppTest, TheSettingsFolderTableListsAnAddonInstalledElsewhereAndManagesIt) {
  App app = make(true);
  library::Installed& record = app.library->installed_map.at({Simulator::fs2024, "vantor"});
  record.folder = std::filesystem::path("E:\\Elsewhere") / "quillmoor-aircraft-vantor";
  const auto panel = settings::panel(app, Palette::dark_table(), 1);
  std::string texts;
  std::vector<Message> presses;
  collect_app(*panel.widget(), texts, presses);
  EXPECT_NE(texts.find("CUSTOM FOLDERS|"), std::string::npos) << texts;
  EXPECT_NE(texts.find("Vantor V-7|"), std::string::npos) << texts;
  EXPECT_EQ(texts.find("Corvane C-22|"), std::string::npos) << "in its default folder";

  const Message* manage = nullptr;
  for (const Message& m : presses)
    if (const auto* l = std::get_if<msg::Library>(&m))
      if (const auto* a = std::get_if<lm::App>(&l->message))
        if (const auto* r = std::get_if<library::request::ManageInstalls>(&a->request))
          if (r->slug == "vantor" && r->sim == Simulator::fs2024) manage = &m;
  ASSERT_NE(manage, nullptr) << "the FS2024 folder button";
  app.settings_open = true;
  app.update(*manage);
  EXPECT_FALSE(app.settings_open);
  EXPECT_EQ(app.deferred_library_message.has_value(), app.wipe || app.shot_pending);
}

}  // namespace

namespace {

// The self-update waits while the library works: the flag the workshop reads
// counts a running folder move as well as a download, and is this tick's.
TEST_F(AppTest, TheWorkshopSeesTheLibraryBusyOnTheSameTick) {
  struct Case {
    const char* what;
    bool download, move, busy;
  };
  const Case cases[] = {
      {"idle", false, false, false},
      {"a download", true, false, true},
      {"a folder move", false, true, true},
  };
  for (const Case& c : cases) {
    App app = make(true);
    if (c.download) app.update(msg::Library{lm::Install{"747-tallow"}});
    if (c.move) app.library->moving = library::MoveJob{"vantor", {Simulator::fs2020}, folder / "moved"};
    app.update(msg::Tick{now_instant()});
    EXPECT_EQ(app.library_busy, c.busy) << c.what;
    EXPECT_EQ(app.workshop->other_installs_busy, c.busy) << c.what << ": the workshop read last tick's flag";
  }
}

}  // namespace

namespace {

// The library's refresh also asks for the four feeds (outside demo runs), and
// a fresh catalog counts as checked just as an unchanged one does.
TEST_F(AppTest, RefreshFetchesTheFeedsAndAFreshCatalogIsChecked) {
  App real = make(false);
  EXPECT_FALSE(is_none(real.update(msg::Library{lm::Refresh{}}))) << "no feed asked for";
  App demo = make(true);
  EXPECT_TRUE(is_none(demo.update(msg::Library{lm::Refresh{}}))) << "a demo run asked the service";

  struct Case {
    const char* what;
    api::CachedResponse answer;
    bool checked;
  };
  const Case cases[] = {
      {"fresh", api::Fresh{std::string(catalog::demo_catalog_bytes())}, true},
      {"unchanged", api::NotModified{}, true},
      {"unreadable", api::Fresh{"<html>502</html>"}, false},
      {"failed", api::Failed{"offline"}, false},
  };
  for (const Case& c : cases) {
    App app = make(false);
    app.library->catalog_confirmed_at.reset();
    app.update(msg::CatalogFetched{c.answer});
    EXPECT_EQ(app.library->catalog_confirmed_at.has_value(), c.checked) << c.what;
  }
}

}  // namespace

namespace {

// The DEV block's switch as the panel shows it: whether it is on, and what
// it sends when turned.
struct Switch {
  bool on = false;
  std::function<std::any(bool)> turn;
};
std::optional<Switch> newcomer_switch(const App& app) {
  const ui::AnyElement panel = settings::panel(app, app.palette, 1);
  const auto togglers = walk::all<ui::TogglerWidget>(panel);
  if (togglers.empty()) return std::nullopt;
  // The DEV block is the panel's last section.
  return Switch{togglers.back()->is_on, togglers.back()->on_toggle};
}

// The developer switch shows the library as a newcomer sees it, nothing
// installed and nothing owned, and the real one again when turned off.
TEST_F(AppTest, TheNewcomerSwitchHidesInstalledAndOwnedAddonsAndBringsThemBack) {
  setenv("TARNWICK_API", "", 1);
  App app = make(true);
  const Simulator sim = app.simulator;
  const std::size_t installed = app.library->installed_list(sim).size();
  const std::size_t owned = app.library->owned.size();
  ASSERT_GT(installed, 0u) << "the demo library installs some add-ons";
  ASSERT_GT(owned, 0u);
  for (const bool on : {true, true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    const auto toggle = newcomer_switch(app);
    ASSERT_TRUE(toggle && toggle->turn);
    const Message sent = std::any_cast<Message>(toggle->turn(on));
    ASSERT_TRUE(std::holds_alternative<msg::SetNewcomerView>(sent));
    EXPECT_EQ(std::get<msg::SetNewcomerView>(sent).on, on);
    app.update(Message(sent));
    EXPECT_EQ(app.library->installed_list(sim).size(), on ? 0u : installed);
    EXPECT_EQ(app.library->owned.size(), on ? 0u : owned);
    EXPECT_EQ(newcomer_switch(app)->on, on);
  }
  unsetenv("TARNWICK_API");
}

}  // namespace
