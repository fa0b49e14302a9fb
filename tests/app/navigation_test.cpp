// Navigation, the rail, overlays and the keys that close them.
#include <functional>

#include "app_fixture.h"
#include "articles/state.h"
#include "jigsaw/list/list.h"
#include "jigsaw/state.h"
#include "library/state.h"
#include "main/view_rail.h"
#include "news/state.h"
#include "workshop/state.h"

namespace {

TEST(Rail, IndexFollowsTheGamesUnlock) {
  struct Case {
    Page page;
    bool games;
    std::optional<std::size_t> index;
  };
  const Case cases[] = {
      {Page::Library, false, 0},
      {Page::Articles, false, 5},
      {Page::Games, false, std::nullopt},
      {Page::Contact, false, 6},
      {Page::Games, true, 6},
      {Page::Contact, true, 7},
      {Page::Account, true, std::nullopt},
      {Page::Settings, false, std::nullopt},
      {Page::About, true, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rail_index_of(c.page, c.games), c.index) << page_title(c.page) << " games " << c.games;
}

TEST_F(AppTest, NavigationSwitchesPagesAndSlidesTheRailHighlight) {
  struct Case {
    Page from, to;
    bool switched;
    std::optional<float> slide_from;  // none: no slide
  };
  const Case cases[] = {
      {Page::Library, Page::News, true, 0.0f},
      {Page::Account, Page::News, true, 4.0f},  // from outside the rail: no visible slide
      {Page::News, Page::News, false, std::nullopt},
      {Page::Library, Page::Account, true, std::nullopt},
  };
  for (const Case& c : cases) {
    App app = make(true);
    app.page = c.from;
    app.update(msg::Navigate{c.to});
    EXPECT_EQ(app.page, c.to);
    EXPECT_EQ(app.page_switched_at.has_value(), c.switched) << page_title(c.from) << " -> " << page_title(c.to);
    EXPECT_EQ(app.rail_slide_at.has_value(), c.slide_from.has_value());
    if (c.slide_from) {
      EXPECT_EQ(app.rail_slide_from, *c.slide_from);
    }
  }
}

TEST_F(AppTest, SettingsAndAboutToggleThroughTheBlurredBackdrop) {
  App app = make(true);
  app.update(msg::Navigate{Page::Settings});
  ASSERT_TRUE(app.pending_overlay);
  EXPECT_TRUE(app.overlay_capture_armed);
  EXPECT_EQ(app.overlay_capture_wait, 2);
  EXPECT_FALSE(app.settings_open);
  EXPECT_EQ(app.page, Page::Library);  // Settings is never the page

  // Two frames to wait, then the capture; only its answer shows the overlay.
  const Instant t0 = now_instant();
  EXPECT_TRUE(is_none(app.update(msg::Tick{t0})));
  EXPECT_TRUE(is_none(app.update(msg::Tick{t0})));
  EXPECT_FALSE(is_none(app.update(msg::Tick{t0})));
  EXPECT_FALSE(app.overlay_capture_armed);
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(64 * 64 * 4, 128);
  app.update(msg::BackdropShot{WindowShot{pixels, 64, 64, 1}});
  EXPECT_TRUE(app.settings_open);
  EXPECT_FALSE(app.pending_overlay);
  EXPECT_TRUE(app.overlay_backdrop);

  app.update(msg::Navigate{Page::Settings});
  EXPECT_FALSE(app.settings_open);

  app.update(msg::Navigate{Page::About});
  app.pending_overlay.reset();  // cancelled before its capture
  app.update(msg::BackdropShot{WindowShot{pixels, 64, 64, 1}});
  EXPECT_FALSE(app.about_opened_at) << "a shot with nothing pending changes nothing";
}

TEST_F(AppTest, EscapeClosesOneThingAtATime) {
  App app = make(true);
  app.update(msg::Navigate{Page::About});
  app.settings_open = true;
  app.update(msg::Escape{});
  EXPECT_FALSE(app.pending_overlay) << "the pending overlay goes first";
  EXPECT_TRUE(app.settings_open);
  app.about_opened_at = now_instant();
  app.update(msg::Back{});
  EXPECT_FALSE(app.about_opened_at);
  EXPECT_TRUE(app.settings_open);
  app.update(msg::Back{});
  EXPECT_FALSE(app.settings_open);

  app.settings_open = true;
  app.window_mode = WindowMode::CompactPinned;
  app.update(msg::Escape{});
  EXPECT_TRUE(app.settings_open) << "the compact window ignores Escape";
}

// Escape on an open app page closes it with the wipe it opened with, in
// the app's colour; its viewer is closed first.
TEST_F(AppTest, EscapeClosesAnOpenAppPageWithItsWipe) {
  App app = make(true);
  ASSERT_FALSE(app.workshop->apps.empty());
  const apps::WorkshopApp& shown = app.workshop->apps.front();
  app.update(msg::Navigate{Page::Workshop});
  app.workshop->selected = shown.key;
  app.workshop->viewer = 0;
  app.update(msg::Escape{});
  EXPECT_FALSE(app.workshop->viewer);
  EXPECT_FALSE(app.shot_pending);
  EXPECT_FALSE(is_none(app.update(msg::Escape{})));
  ASSERT_TRUE(app.shot_pending);
  app.update(msg::WipePictureReady{{WipeKind::App, std::nullopt}, ui::ImageHandle::from_rgba(1, 1, {0, 0, 0, 0})});
  ASSERT_TRUE(app.wipe);
  EXPECT_EQ(app.wipe->color, shown.color);
  EXPECT_FALSE(app.wipe->opening);
  EXPECT_EQ(app.page, Page::Workshop);
}

// A library dialog is closed after what the page itself holds open: on the
// Workshop page Escape goes to the app page, not to a dialog left behind.
TEST_F(AppTest, EscapeLeavesTheLibraryDialogForLast) {
  App app = make(true);
  app.update(msg::Navigate{Page::Workshop});
  app.workshop->selected = app.workshop->apps.front().key;
  app.workshop->viewer = 0;
  app.library->menu = "corvane";
  app.update(msg::Escape{});
  EXPECT_FALSE(app.workshop->viewer);
  EXPECT_TRUE(app.library->menu);
  app.update(msg::Navigate{Page::Library});
  app.update(msg::Escape{});
  EXPECT_FALSE(app.library->menu);
}

// Escape on the jigsaw page: from the boxes back to the games; on a board in
// play it lets go of the selection, then unpins the picture, then pauses;
// a paused board resumes or leaves its question; a solved board leaves the
// page and a board that failed to load goes back to the boxes.
TEST_F(AppTest, EscapeOnTheJigsawPageFollowsTheBoardsState) {
  enum class After { GamesShown, BoardStays, BoxesShown, PauseWaits, Resumed, MenuShown, SelectionCleared, Unpinned };
  struct Case {
    const char* name;
    std::function<void(jigsaw::Jigsaw&)> set;
    After after;
  };
  const auto playing = [](jigsaw::Jigsaw& j) { j.board->loading = false; };
  const Case cases[] = {
      {"boxes",
       [](jigsaw::Jigsaw& j) {
         j.board.reset();
         j.mode = jigsaw::Mode::Boxes;
       },
       After::GamesShown},
      {"opening", [](jigsaw::Jigsaw&) {}, After::BoardStays},
      {"in play", playing, After::PauseWaits},
      {"in play with a selection",
       [&](jigsaw::Jigsaw& j) {
         playing(j);
         j.board->selection.insert({0, 0});
       },
       After::SelectionCleared},
      {"in play with the picture pinned",
       [&](jigsaw::Jigsaw& j) {
         playing(j);
         j.minimap_pinned = true;
       },
       After::Unpinned},
      {"paused",
       [&](jigsaw::Jigsaw& j) {
         playing(j);
         j.board->paused = true;
       },
       After::Resumed},
      {"asking to start over",
       [&](jigsaw::Jigsaw& j) {
         playing(j);
         j.board->paused = true;
         j.board->pause_card = jigsaw::PauseCard::StartOver;
       },
       After::MenuShown},
      {"solved",
       [&](jigsaw::Jigsaw& j) {
         playing(j);
         j.board->solved = true;
       },
       After::GamesShown},
      {"failed to load", [](jigsaw::Jigsaw& j) { j.board->render_failed = true; }, After::BoxesShown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App app = make(true);
    app.update(msg::UnlockGames{});
    app.dispatch(msg::Jigsaw{jigsaw::msg::Open{}});
    app.dispatch(msg::Jigsaw{jigsaw::msg::OpenBox{0}});
    ASSERT_TRUE(app.jigsaw->board);
    c.set(*app.jigsaw);
    app.update(msg::Back{});
    EXPECT_EQ(app.page, Page::Games);
    const jigsaw::Jigsaw& j = *app.jigsaw;
    switch (c.after) {
      case After::GamesShown:
        EXPECT_FALSE(j.page_open);
        EXPECT_FALSE(j.board);
        break;
      case After::BoardStays:
        EXPECT_TRUE(j.board);
        EXPECT_FALSE(app.pending_overlay);
        break;
      case After::BoxesShown:
        EXPECT_TRUE(j.page_open);
        EXPECT_FALSE(j.board);
        EXPECT_EQ(j.mode, jigsaw::Mode::Boxes);
        break;
      case After::PauseWaits:
        // The pause card waits for the picture of the board it opens over.
        ASSERT_TRUE(app.pending_overlay);
        ASSERT_TRUE(std::holds_alternative<overlay::Jigsaw>(*app.pending_overlay));
        EXPECT_TRUE(
            std::holds_alternative<jigsaw::msg::Pause>(std::get<overlay::Jigsaw>(*app.pending_overlay).message));
        EXPECT_TRUE(j.board->interrupted);
        break;
      case After::Resumed:
        EXPECT_FALSE(j.board->paused);
        break;
      case After::MenuShown:
        EXPECT_TRUE(j.board->paused);
        EXPECT_EQ(j.board->pause_card, jigsaw::PauseCard::Menu);
        break;
      case After::SelectionCleared:
        EXPECT_TRUE(j.board->selection.empty());
        EXPECT_FALSE(j.board->paused);
        EXPECT_FALSE(app.pending_overlay);
        break;
      case After::Unpinned:
        EXPECT_FALSE(j.minimap_pinned);
        EXPECT_FALSE(app.pending_overlay);
        break;
    }
  }
}

// Opening the product whose page already shows starts no second wipe.
TEST_F(AppTest, OpeningTheProductAlreadyShownStartsNoWipe) {
  App app = make(true);
  app.open_product = "corvane";
  EXPECT_TRUE(is_none(app.update(msg::OpenProduct{"corvane", app.simulator})));
  EXPECT_FALSE(app.shot_pending);
  EXPECT_FALSE(is_none(app.update(msg::OpenProduct{"vantor", app.simulator})));
  EXPECT_TRUE(app.shot_pending);
}

TEST_F(AppTest, WhatsNewWaitsUntilNothingElseIsOpen) {
  App app = make(true);
  app.settings_open = true;
  app.update(msg::OpenWhatsNew{});
  EXPECT_FALSE(app.pending_overlay);
  app.settings_open = false;
  app.update(msg::OpenWhatsNew{});
  ASSERT_TRUE(app.pending_overlay);
  EXPECT_TRUE(std::holds_alternative<overlay::About>(*app.pending_overlay));
  EXPECT_TRUE(app.about_notes);
}

// The arrows step through the solved jigsaw pictures only while one is shown, and not under the
// play-again question.
TEST_F(AppTest, ArrowsStepThroughTheSolvedJigsawPictures) {
  App app = make(true);
  app.update(msg::UnlockGames{});
  const auto boxes = jigsaw::list::boxes();
  ASSERT_GE(boxes.size(), 3u);
  for (std::size_t i : {0u, 2u}) app.jigsaw->saves.record_solve(boxes[i].slug, 60, false);
  app.dispatch(msg::Jigsaw{jigsaw::msg::Open{}});
  app.update(msg::ArrowKey{1});
  EXPECT_EQ(app.jigsaw->mode, jigsaw::Mode::Boxes) << "the box grid has no picture to step";
  app.dispatch(msg::Jigsaw{jigsaw::msg::OpenPicture{0}});
  struct Step {
    std::int32_t direction;
    bool pressed;
    std::size_t shown;
  };
  for (const Step& s : {Step{1, false, 2}, Step{1, false, 0}, Step{-1, false, 2}, Step{1, true, 2}}) {
    if (s.pressed) app.jigsaw->pressed_box = 0;
    app.update(msg::ArrowKey{s.direction});
    EXPECT_EQ(app.jigsaw->picture_box, s.shown) << "arrow " << s.direction << (s.pressed ? " under the question" : "");
  }
  app.jigsaw->pressed_box.reset();
  app.page = Page::Library;
  app.update(msg::ArrowKey{1});
  EXPECT_EQ(app.jigsaw->picture_box, 2u) << "only on the Games page";
}

TEST_F(AppTest, ScrollTargetsTheScrollableOfThePage) {
  App app = make(true);
  EXPECT_EQ(scroll_target(app), "page");
  app.page = Page::News;
  EXPECT_EQ(scroll_target(app), "news");
  app.open_product = "corvane";
  EXPECT_EQ(scroll_target(app), "product");
  app.page = Page::Checklists;
  EXPECT_EQ(scroll_target(app), "page");
}

// What a scroll task asks of the scrollable it names.
struct ScrollRecord : ui::ScrollTarget {
  std::optional<ui::AbsoluteOffset> to;
  std::optional<ui::RelativeOffset> snap;
  void scroll_to(ui::AbsoluteOffset o) override { to = o; }
  void snap_to(ui::RelativeOffset o) override { snap = o; }
  void scroll_by(ui::Vector, ui::Rect, ui::Size) override {}
};

// The scroll-to messages carry an offset in logical pixels from the top, as
// the scripts write them ("scrolled to 520"): a value above 1 must not land
// at the end of the page.
TEST_F(AppTest, ScrollToMessagesScrollTheirScrollableToAPixelOffset) {
  App app = make(true);
  struct Case {
    Message message;
    std::string id;
    float y;
  };
  const Case cases[] = {
      {msg::ScrollWorkshopTo{620}, "workshop", 620}, {msg::ScrollChecklistTo{520}, "checklist-flight", 520},
      {msg::ScrollArticleTo{700}, "article", 700},   {msg::ScrollChangelogTo{420}, "changelog", 420},
      {msg::ScrollProductTo{0}, "product", 0},       {msg::ScrollPageTo{0.75f}, "page", 0.75f},
  };
  for (const Case& c : cases) {
    const Task task = app.update(Message(c.message));
    const auto* widgets = std::get_if<ui::task_detail::Widgets>(&task.node()->kind);
    ASSERT_TRUE(widgets) << c.id;
    const auto op = widgets->make();
    ScrollRecord other, named;
    op->scrollable(other, std::string("elsewhere"), {}, {});
    op->scrollable(named, c.id, {}, {});
    EXPECT_FALSE(other.snap || other.to) << c.id << ": only the named scrollable moves";
    ASSERT_TRUE(named.to) << c.id << ": a scroll to pixels, not a fraction of the content";
    EXPECT_FALSE(named.snap) << c.id;
    EXPECT_FALSE(named.to->x) << c.id << ": the horizontal offset is kept";
    EXPECT_EQ(named.to->y, c.y) << c.id;
  }
}

// A page opened within 7 s of another must not take the first page's pending
// hero switch for its own and start on its second picture.
TEST_F(AppTest, AHeroTimerOfAnEarlierProductPageDoesNotAdvanceTheNextOne) {
  App app = make(true);
  for (product::Product& p : app.library->products)
    if (p.slug == "vantor" || p.slug == "corvane") p.hero_paths = {"/nowhere/hero-1.webp", "/nowhere/hero-2.webp"};
  start_backdrop(app, std::string("vantor"));
  ASSERT_TRUE(app.gallery);
  const std::uint32_t first = app.gallery->generation;
  app.shot_pending = false;
  start_backdrop(app, std::nullopt);  // back to the library
  app.shot_pending = false;
  start_backdrop(app, std::string("corvane"));
  ASSERT_TRUE(app.gallery);
  app.open_product = "corvane";
  app.update(msg::GalleryAdvance{first});
  EXPECT_EQ(app.gallery->current, 0u) << "the first page's timer moved the second page's hero";
  app.update(msg::GalleryAdvance{app.gallery->generation});
  EXPECT_EQ(app.gallery->current, 1u);
}

TEST_F(AppTest, WipeRequestsAreRefusedWhileOneIsUnderWay) {
  App app = make(true);
  EXPECT_FALSE(is_none(request_window_shot(app, WipeKind::Article, std::string("a"))));
  EXPECT_TRUE(app.shot_pending);
  EXPECT_TRUE(is_none(request_window_shot(app, WipeKind::Article, std::string("b"))));
  EXPECT_TRUE(is_none(start_backdrop(app, std::nullopt)));
  app.update(msg::WipePictureReady{{WipeKind::Article, std::nullopt}, ui::ImageHandle::from_rgba(1, 1, {0, 0, 0, 0})});
  EXPECT_FALSE(app.shot_pending);
  ASSERT_TRUE(app.wipe);
  EXPECT_FALSE(app.wipe->opening);
  EXPECT_TRUE(is_none(request_window_shot(app, WipeKind::App, std::string("c"))));
  app.update(msg::Tick{app.wipe->start + std::chrono::milliseconds(900)});
  EXPECT_FALSE(app.wipe);
}

}  // namespace

namespace {

// The rail's badges: unread news, unseen articles, updates of the selected
// simulator's add-ons and of companion apps; no badge on the other pages.
TEST_F(AppTest, TheRailBadgesCountWhatIsNewOnEachPage) {
  App app = make(true);
  ASSERT_GE(app.news->items.size(), 2u);
  ASSERT_GE(app.articles->articles.size(), 2u);
  struct Case {
    const char* what;
    std::function<void(App&)> set;
    std::size_t news, articles;
  };
  const auto read_all_but_one = [](App& a) {
    a.news->read.ids.clear();
    for (std::size_t i = 1; i < a.news->items.size(); ++i) a.news->read.ids.insert(a.news->items[i].id);
    a.articles->saved.seen.clear();
    for (const auto& article : a.articles->articles) a.articles->saved.seen.insert(article.slug);
  };
  const auto nothing_read = [](App& a) {
    a.news->read.ids.clear();
    a.articles->saved.seen.clear();
  };
  const Case cases[] = {
      {"nothing read", nothing_read, app.news->items.size(), app.articles->articles.size()},
      {"all read but one post", read_all_but_one, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(app);
    for (const Simulator sim : {Simulator::fs2020, Simulator::fs2024}) {
      app.simulator = sim;
      const rail::Model m = rail_model(app);
      EXPECT_EQ(m.badges[static_cast<std::size_t>(Page::News)], c.news);
      EXPECT_EQ(m.badges[static_cast<std::size_t>(Page::Articles)], c.articles);
      EXPECT_EQ(m.badges[static_cast<std::size_t>(Page::Library)], app.library->update_count(sim));
      std::size_t app_updates = 0;
      for (const auto& a : app.workshop->apps) app_updates += app.workshop->update_available(a) ? 1 : 0;
      EXPECT_EQ(m.badges[static_cast<std::size_t>(Page::Workshop)], app_updates);
      for (const Page quiet : {Page::Catalog, Page::Checklists, Page::Games, Page::Contact})
        EXPECT_EQ(m.badges[static_cast<std::size_t>(quiet)], 0u) << page_title(quiet);
    }
  }
}

// A Downloads row of the rail opens the Library on the row's simulator,
// which is selected without being saved as the user's choice.
TEST_F(AppTest, ADownloadsRowOpensTheLibraryOnItsSimulator) {
  struct Case {
    Page from;
    Simulator selected, row;
  };
  const Case cases[] = {
      {Page::Catalog, Simulator::fs2020, Simulator::fs2024},
      {Page::News, Simulator::fs2024, Simulator::fs2020},
      {Page::Library, Simulator::fs2020, Simulator::fs2020},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(page_title(c.from));
    App app = make();
    app.page = c.from;
    app.simulator = c.selected;
    app.save_deadline.reset();
    app.update(msg::OpenDownloads{c.row});
    EXPECT_EQ(app.page, Page::Library);
    EXPECT_EQ(app.simulator, c.row);
    EXPECT_FALSE(app.save_deadline) << "the row's simulator isn't saved";
  }
}

}  // namespace
