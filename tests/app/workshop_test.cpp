// The companion-apps page inside the App: its messages and effects, the
// held-back viewer, the tick that moves its jobs, and the program's own
// update started from the offer.
#include "app_fixture.h"

namespace {

namespace wm = workshop::msg;
using namespace std::chrono_literals;

// Frame ticks 50 ms apart until the page's queue is empty.
void tick_until_idle(App& app) {
  Instant t = now_instant();
  for (int i = 0; i < 200 && !app.workshop.jobs.empty(); ++i) app.update(msg::Tick{t += 50ms});
}

bool has_notice(const App& app, const std::string& title) {
  return std::any_of(app.notices.begin(), app.notices.end(), [&](const Notice& n) { return n.title == title; });
}

TEST_F(AppTest, WorkshopInstallEndsWithItsNotice) {
  App app = make(true);  // demo mode: simulated jobs
  ASSERT_FALSE(app.workshop.real);
  app.update(msg::Workshop{wm::Install{"parlowen"}});
  ASSERT_EQ(app.workshop.jobs.size(), 1u);
  tick_until_idle(app);
  EXPECT_TRUE(app.workshop.jobs.empty());
  EXPECT_TRUE(has_notice(app, "Parlowen 2.2.0 installed"));
  EXPECT_EQ(app.workshop.install_state("parlowen"), workshop::InstallState::UpToDate);
}

TEST_F(AppTest, WorkshopViewerWaitsForTheWindowPicture) {
  App app = make(true);
  app.update(msg::Navigate{Page::Workshop});
  app.workshop.selected = "parlowen";
  app.update(msg::Workshop{wm::OpenViewer{1}});
  EXPECT_FALSE(app.workshop.viewer);
  ASSERT_TRUE(app.pending_overlay);
  app.overlay_capture_armed = false;  // the capture was taken
  app.update(msg::BackdropShot{});
  EXPECT_EQ(app.workshop.viewer, 1u);
  app.dispatch(msg::Escape{});
  EXPECT_FALSE(app.workshop.viewer);
}

TEST_F(AppTest, NavigatingToTheWorkshopOpensItsList) {
  App app = make(true);
  app.workshop.selected = "caddry";
  app.update(msg::Navigate{Page::Workshop});
  EXPECT_EQ(app.page, Page::Workshop);
  EXPECT_FALSE(app.workshop.selected);
}

TEST_F(AppTest, OwnUpdateStartsFromTheOffer) {
  App app = make(true);
  app.update(msg::StartSelfUpdate{});  // no offer: nothing
  EXPECT_TRUE(app.workshop.jobs.empty());

  apps::UpdateManifest offer;
  offer.version = {1, 3, 0};
  app.update(msg::UpdateOfferFetched{offer});  // no min_version: no offer
  EXPECT_FALSE(app.update_offer);
  offer.min_version = offer.version;
  app.update(msg::UpdateOfferFetched{offer});
  ASSERT_TRUE(app.update_offer);

  app.update(msg::StartSelfUpdate{});
  ASSERT_EQ(app.workshop.jobs.size(), 1u);
  EXPECT_EQ(app.workshop.jobs[0].key, "tarnwick");
  EXPECT_TRUE(workshop::job_status(app.workshop, "tarnwick"));
  // Demo mode finishes like an install and never starts an installer.
  tick_until_idle(app);
  EXPECT_TRUE(app.workshop.jobs.empty());
  EXPECT_EQ(app.workshop.installed.at("tarnwick").version, offer.version);
}

TEST_F(AppTest, AFreshAppsFeedReplacesTheList) {
  App app = make(true);
  api::Fresh fresh;
  fresh.body =
      R"({"apps":[{"key":"solo","name":"Solo","version":"1.0.0","installer":{"url":"u","sha256":"s","registry_key":"k"}}]})";
  app.update(msg::AppsFetched{fresh});
  ASSERT_EQ(app.workshop.apps.size(), 1u);
  EXPECT_EQ(app.workshop.apps[0].key, "solo");
  fresh.body = "not a feed";
  app.update(msg::AppsFetched{fresh});
  EXPECT_EQ(app.workshop.apps.size(), 1u);  // the previous list stays
}

}  // namespace
