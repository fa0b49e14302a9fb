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

}  // namespace
