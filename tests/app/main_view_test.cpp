// The main window's layers as laid out at a real window size.
#include "app_fixture.h"
#include "main/notices_view.h"
#include "ui/qt/run.h"
#include "ui/render/services.h"
#include "ui/runtime/headless.h"

namespace {

ui::runtime::Application<App, Message> notices_only(App app) {
  ui::runtime::Application<App, Message> a;
  a.state = std::make_shared<App>(std::move(app));
  a.update = [](App&, Message) { return Task::none(); };
  a.view = [](const App& s) { return notices_view(s); };
  return a;
}

TEST_F(AppTest, NoticeCardsHugTheirTextAtTheBottomRight) {
  ASSERT_TRUE(ui::qt::ensure_application());
  App app = make(true);
  app.update(msg::ShowDemoNotices{});
  // Every card fully in: past the entrance of the last one.
  app.last_tick = app.notices.back().created + std::chrono::seconds(1);
  ui::runtime::Harness<App, Message> h(notices_only(std::move(app)), {1440, 920},
                                       {&ui::render::default_text_engine(), &ui::render::default_image_info()});
  const ui::Layout stack = ui::Layout(h.layout()).child(0);
  ASSERT_EQ(stack.child_count(), 3u);
  float bottom = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const ui::Rect card = stack.child(i).bounds();
    EXPECT_LT(card.height, 90) << "card " << i << " stretches to " << card.height;
    EXPECT_GT(card.height, 40) << "card " << i;
    EXPECT_FLOAT_EQ(card.width, 340);
    EXPECT_FLOAT_EQ(card.x + card.width, 1440 - 18);
    bottom = card.y + card.height;
  }
  EXPECT_FLOAT_EQ(bottom, 920 - 18) << "the newest notice is the lowest, 18 from the bottom";
}

TEST_F(AppTest, AnOpenArticleIsNotDimmedButItsPictureViewerAndTheNewsViewerAre) {
  App app = make(true);
  app.page = Page::Articles;
  ASSERT_FALSE(app.articles.articles.empty());
  app.articles.open = app.articles.articles.front().slug;
  EXPECT_TRUE(has_open_detail(app));
  EXPECT_FALSE(dims_page(app)) << "the reader alone";
  app.articles.viewer = 0;
  EXPECT_TRUE(dims_page(app)) << "under the picture viewer";
  app.articles.viewer.reset();
  app.update_overlay_open = true;
  EXPECT_TRUE(dims_page(app)) << "under the update dialog";
  app.update_overlay_open = false;

  app.page = Page::News;
  EXPECT_FALSE(dims_page(app));
  app.news.viewer.open = true;
  EXPECT_TRUE(dims_page(app));
}

TEST_F(AppTest, TheChangelogManagePanelAndViewerAreDetailsOfTheLibraryPages) {
  App app = make(true);
  const auto open = [&](int slot) {
    app.library.changelog.reset();
    app.library.manage.reset();
    app.library.viewer.reset();
    if (slot == 0) app.library.changelog = "vantor";
    if (slot == 1) app.library.manage = "vantor";
    if (slot == 2) app.library.viewer = "vantor";
  };
  for (Page page : {Page::Library, Page::Catalog, Page::News, Page::Account, Page::Checklists, Page::Contact}) {
    app.page = page;
    const bool library_page = page != Page::Checklists && page != Page::Contact;
    for (int slot = 0; slot < 3; ++slot) {
      open(slot);
      EXPECT_EQ(has_open_detail(app), library_page) << static_cast<int>(page) << " slot " << slot;
    }
    open(-1);
    app.library.confirm = "vantor";  // drawn over the page, never alone
    EXPECT_FALSE(has_open_detail(app)) << static_cast<int>(page);
    app.library.confirm.reset();
  }
}

// An app's page is a detail, read as a page: it is not dimmed and the keys
// scroll it, until its screenshot viewer opens over it.
TEST_F(AppTest, AnOpenAppPageIsADetailThatIsReadAsAPage) {
  App app = make(true);
  app.page = Page::Workshop;
  EXPECT_FALSE(has_open_detail(app));
  app.workshop.selected = "parlowen";
  ASSERT_NE(app.workshop.app("parlowen"), nullptr);
  EXPECT_TRUE(has_open_detail(app));
  EXPECT_TRUE(reading_detail(app));
  EXPECT_FALSE(dims_page(app));
  EXPECT_FALSE(is_none(app.update(msg::Scroll{msg::ScrollKind::Page, 1})));
  app.workshop.viewer = 1;
  EXPECT_TRUE(dims_page(app));
  EXPECT_TRUE(is_none(app.update(msg::Scroll{msg::ScrollKind::Page, 1}))) << "the viewer holds the keys";
  app.workshop.viewer.reset();
  app.workshop.selected = "not-an-app";
  EXPECT_FALSE(has_open_detail(app));
}

// A resize drops the changelog's glass, which no longer matches the window,
// and takes a new picture of the window for it.
TEST_F(AppTest, AResizeUnderTheChangelogTakesItsGlassAgain) {
  App app = make(true);
  app.update(msg::Library{library::msg::OpenChangelog{"vantor"}});
  for (int i = 0; i < 3; ++i) app.update(msg::Tick{now_instant()});  // the capture's two frames, then the shot
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(64 * 64 * 4, 128);
  app.update(msg::BackdropShot{WindowShot{pixels, 64, 64, 1}});
  ASSERT_EQ(app.library.changelog, "vantor");
  ASSERT_TRUE(app.overlay_backdrop);

  const Instant t0 = now_instant();
  app.update(msg::WindowResized{{1300, 820}});
  EXPECT_FALSE(app.overlay_backdrop);
  ASSERT_TRUE(app.detail_snapshot_due);
  app.update(msg::Tick{*app.detail_snapshot_due});
  EXPECT_EQ(app.detail_snapshot, SnapshotState::Armed);
  Task shot;
  for (int i = 0; i < 3 && app.detail_snapshot == SnapshotState::Armed; ++i) shot = app.update(msg::Tick{t0});
  EXPECT_EQ(app.detail_snapshot, SnapshotState::InFlight);
  EXPECT_FALSE(is_none(shot));
  app.update(msg::BackdropShot{WindowShot{pixels, 64, 64, 1}});
  EXPECT_TRUE(app.overlay_backdrop);
  EXPECT_EQ(app.detail_snapshot, SnapshotState::Idle);
  EXPECT_EQ(app.library.changelog, "vantor");
}

}  // namespace
