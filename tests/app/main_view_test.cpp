// The main window's layers as laid out at a real window size.
#include "api/base.h"
#include "app_fixture.h"
#include "articles/state.h"
#include "jigsaw/state.h"
#include "library/state.h"
#include "main/notices_view.h"
#include "main/pages_view.h"
#include "main/router.h"
#include "main/view.h"
#include "main/view_parts.h"
#include "news/state.h"
#include "tower/game/tower.h"
#include "ui/qt/run.h"
#include "ui/render/services.h"
#include "ui/runtime/headless.h"
#include "ui/widget/button.h"
#include "ui/widget/container.h"
#include "ui/widget/linear.h"
#include "ui/widget/mouse_area.h"
#include "view_reading.h"
#include "widget_walk.h"
#include "widgets/text.h"
#include "workshop/state.h"
#include "workshop/views.h"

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
  ASSERT_FALSE(app.articles->articles.empty());
  app.articles->open = app.articles->articles.front().slug;
  EXPECT_TRUE(has_open_detail(app));
  EXPECT_FALSE(dims_page(app)) << "the reader alone";
  app.articles->viewer = 0;
  EXPECT_TRUE(dims_page(app)) << "under the picture viewer";
  app.articles->viewer.reset();
  app.update_overlay_open = true;
  EXPECT_TRUE(dims_page(app)) << "under the update dialog";
  app.update_overlay_open = false;

  app.page = Page::News;
  EXPECT_FALSE(dims_page(app));
  app.news->viewer.open = true;
  EXPECT_TRUE(dims_page(app));
}

TEST_F(AppTest, TheChangelogManagePanelAndViewerAreDetailsOfTheLibraryPages) {
  App app = make(true);
  const auto open = [&](int slot) {
    app.library->changelog.reset();
    app.library->manage.reset();
    app.library->viewer.reset();
    if (slot == 0) app.library->changelog = "vantor";
    if (slot == 1) app.library->manage = "vantor";
    if (slot == 2) app.library->viewer = "vantor";
  };
  for (Page page : {Page::Library, Page::Catalog, Page::News, Page::Account, Page::Checklists, Page::Contact}) {
    app.page = page;
    const bool library_page = page != Page::Checklists && page != Page::Contact;
    for (int slot = 0; slot < 3; ++slot) {
      open(slot);
      EXPECT_EQ(has_open_detail(app), library_page) << static_cast<int>(page) << " slot " << slot;
    }
    open(-1);
    app.library->confirm = "vantor";  // drawn over the page, never alone
    EXPECT_FALSE(has_open_detail(app)) << static_cast<int>(page);
    app.library->confirm.reset();
  }
}

// The alpha of the black the library's overlay lays over the page, read
// from the lowest layer of its stack: none (-1) without an overlay, 0 for a
// clear layer that only takes the press.
float library_backdrop_alpha(const App& app) {
  const auto view = library::overlays_view(app.library, app.palette, Simulator::fs2024, 1200, 800, nullptr, 1);
  if (!view) return -1;
  const auto layers = view->any()->children();
  if (layers.empty()) return -1;
  const ui::Widget* lowest = layers.front().widget().get();
  if (const auto* area = dynamic_cast<const ui::MouseAreaWidget*>(lowest)) lowest = area->content.widget().get();
  const auto* box = dynamic_cast<const ui::ContainerWidget*>(lowest);
  if (!box || !box->style) return 0;
  const ui::Background background = box->style(ui::Theme{}).background;
  const auto* colour = std::get_if<ui::Color>(&background);
  return colour ? colour->a : 0.f;
}

// Under the changelog, the manage panel or the picture viewer the window's
// veil dims the page and the overlay's backdrop stays clear; an uninstall
// confirmation of its own dims the page itself. The page is dimmed once, in
// its theme's strength, and over the manage panel the confirmation dims the
// panel as well.
TEST_F(AppTest, ALibraryOverlayDimsThePageOnceInItsThemesStrength) {
  struct Case {
    const char* what;
    bool manage, changelog, viewer, confirm;
    bool veil;
    float backdrop_dark, backdrop_light;
    bool move_dialog = false, move_shown = false;
  };
  const Case cases[] = {
      {"manage panel", true, false, false, false, true, 0, 0},
      {"changelog", false, true, false, false, true, 0, 0},
      {"picture viewer", false, false, true, false, true, 0, 0},
      {"uninstall confirmation", false, false, false, true, false, 0.6f, 0.45f},
      {"confirmation over the manage panel", true, false, false, true, true, 0.6f, 0.45f},
      {"picture viewer with a confirmation waiting", false, false, true, true, true, 0.6f, 0.45f},
      {"picture viewer with a move dialog waiting", false, false, true, false, true, 0.6f, 0.45f, true},
      {"picture viewer over a shown move", false, false, true, false, true, 0.6f, 0.45f, false, true},
  };
  App app = make(true);
  app.page = Page::Library;
  ASSERT_TRUE(app.library->product("vantor"));
  for (const Case& c : cases)
    for (const bool dark : {true, false}) {
      app.palette = dark ? Palette::dark_table() : Palette::light();
      app.library->manage = c.manage ? std::optional<std::string>("vantor") : std::nullopt;
      app.library->changelog = c.changelog ? std::optional<std::string>("vantor") : std::nullopt;
      app.library->viewer = c.viewer ? std::optional<std::string>("vantor") : std::nullopt;
      app.library->confirm = c.confirm ? std::optional<std::string>("vantor") : std::nullopt;
      app.library->move_dialog.reset();
      if (c.move_dialog) {
        app.library->move_dialog.emplace();
        app.library->move_dialog->slug = "vantor";
        app.library->move_dialog->sims = {Simulator::fs2024};
      }
      app.library->moving.reset();
      app.library->moving_shown = c.move_shown;
      if (c.move_shown) {
        app.library->moving.emplace();
        app.library->moving->slug = "vantor";
        app.library->moving->sims = {Simulator::fs2024};
      }
      const std::string what = std::string(c.what) + (dark ? ", dark" : ", light");
      EXPECT_EQ(dims_page(app), c.veil) << what;
      EXPECT_FLOAT_EQ(library_backdrop_alpha(app), dark ? c.backdrop_dark : c.backdrop_light) << what;
    }
}

// An app's page is a detail, read as a page: it is not dimmed and the keys
// scroll it, until its screenshot viewer opens over it.
TEST_F(AppTest, AnOpenAppPageIsADetailThatIsReadAsAPage) {
  App app = make(true);
  app.page = Page::Workshop;
  EXPECT_FALSE(has_open_detail(app));
  app.workshop->selected = "parlowen";
  ASSERT_NE(app.workshop->app("parlowen"), nullptr);
  EXPECT_TRUE(has_open_detail(app));
  EXPECT_TRUE(reading_detail(app));
  EXPECT_FALSE(dims_page(app));
  EXPECT_FALSE(is_none(app.update(msg::Scroll{msg::ScrollKind::Page, 1})));
  app.workshop->viewer = 1;
  EXPECT_TRUE(dims_page(app));
  EXPECT_TRUE(is_none(app.update(msg::Scroll{msg::ScrollKind::Page, 1}))) << "the viewer holds the keys";
  app.workshop->viewer.reset();
  app.workshop->selected = "not-an-app";
  EXPECT_FALSE(has_open_detail(app));
}

// A resize drops the changelog's glass, which no longer matches the window,
// and takes a new picture of the window for it.
TEST_F(AppTest, AResizeUnderTheChangelogTakesItsGlassAgain) {
  App app = make(true);
  // No script runs here: a step of it due first would hold the new picture.
  app.capture->steps.clear();
  app.update(msg::Library{library::msg::OpenChangelog{"vantor"}});
  for (int i = 0; i < 3; ++i) app.update(msg::Tick{now_instant()});  // the capture's two frames, then the shot
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(64 * 64 * 4, 128);
  app.update(msg::BackdropShot{WindowShot{pixels, 64, 64, 1}});
  ASSERT_EQ(app.library->changelog, "vantor");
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
  EXPECT_EQ(app.library->changelog, "vantor");
}

}  // namespace

// The Games page has an open detail while one of the jigsaw's cards shows: the help, the pause
// card of a paused board, the play-again question off the board. The jigsaw veils its own page,
// so the window never dims it on top; a window overlay still does.
TEST_F(AppTest, AJigsawCardIsTheDetailOfTheGamesPage) {
  using jigsaw::Mode;
  struct Case {
    const char* what;
    bool page_open;
    Mode mode;
    bool help;
    std::optional<bool> board_paused;  // none: no board
    bool interrupted;                  // frozen for the capture, the card not yet delivered
    std::optional<std::size_t> pressed;
    bool detail;
  };
  const Case cases[] = {
      {"games card", false, Mode::Boxes, false, std::nullopt, false, std::nullopt, false},
      {"games card, help left over", false, Mode::Boxes, true, std::nullopt, false, std::nullopt, false},
      {"box grid", true, Mode::Boxes, false, std::nullopt, false, std::nullopt, false},
      {"help over the grid", true, Mode::Boxes, true, std::nullopt, false, std::nullopt, true},
      {"play-again question", true, Mode::Boxes, false, std::nullopt, false, 0, true},
      {"board in play", true, Mode::Board, false, false, false, std::nullopt, false},
      {"board frozen for its capture", true, Mode::Board, false, false, true, std::nullopt, false},
      {"pause card", true, Mode::Board, false, true, true, std::nullopt, true},
      {"help over the board", true, Mode::Board, true, true, true, std::nullopt, true},
      {"board stage without a board", true, Mode::Board, false, std::nullopt, false, 0, false},
      {"pressed box under a board in play", true, Mode::Board, false, false, false, 0, false},
      {"gallery", true, Mode::Picture, false, std::nullopt, false, std::nullopt, false},
      {"play-again question over the gallery", true, Mode::Picture, false, std::nullopt, false, 0, true},
  };
  App app = make(true);
  for (const Case& c : cases) {
    app.page = Page::Games;
    app.jigsaw->page_open = c.page_open;
    app.jigsaw->mode = c.mode;
    app.jigsaw->help_open = c.help;
    app.jigsaw->board.reset();
    if (c.board_paused) {
      app.jigsaw->board.emplace();
      app.jigsaw->board->paused = *c.board_paused;
      app.jigsaw->board->interrupted = c.interrupted;
    }
    app.jigsaw->pressed_box = c.pressed;
    EXPECT_EQ(has_open_detail(app), c.detail) << c.what;
    EXPECT_FALSE(dims_page(app)) << c.what;
    app.about_opened_at = now_instant();
    EXPECT_TRUE(dims_page(app)) << c.what << ", under About";
    app.about_opened_at.reset();
    app.page = Page::Library;
    EXPECT_FALSE(has_open_detail(app)) << c.what << ", seen from another page";
  }
}

namespace {

// Opens a board and pauses it the way a click does: the page freezes, the window is pictured,
// and the pause card comes with the picture.
void pause_a_jigsaw_board(App& app) {
  app.update(msg::UnlockGames{});
  app.dispatch(msg::Jigsaw{jigsaw::msg::Open{}});
  app.dispatch(msg::Jigsaw{jigsaw::msg::OpenBox{0}});
  app.dispatch(msg::Jigsaw{jigsaw::msg::PiecesReady{jigsaw::RenderedPieces{}, 0}});
  ASSERT_TRUE(app.jigsaw->board);
  app.dispatch(msg::Jigsaw{jigsaw::msg::Pause{}});
  ASSERT_TRUE(app.pending_overlay) << "the card waits for its picture";
  const Instant t0 = now_instant();
  for (int frame = 0; frame < 8 && app.overlay_capture_armed; ++frame)
    app.update(msg::Tick{t0 + std::chrono::milliseconds(700 * frame)});
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(64 * 64 * 4, 128);
  app.update(msg::BackdropShot{WindowShot{pixels, 64, 64, 1}});
  ASSERT_TRUE(app.jigsaw->board->paused);
  ASSERT_TRUE(app.overlay_backdrop);
}

// Drives the detail capture that a resize or a theme change armed through to its picture.
void take_the_detail_picture(App& app) {
  ASSERT_TRUE(app.detail_snapshot_due) << "no new picture asked for";
  const Instant t0 = *app.detail_snapshot_due;
  app.update(msg::Tick{t0});
  ASSERT_EQ(app.detail_snapshot, SnapshotState::Armed);
  // The Games page may hold the picture back for up to a second.
  for (int frame = 1; frame < 8 && app.detail_snapshot == SnapshotState::Armed; ++frame)
    app.update(msg::Tick{t0 + std::chrono::milliseconds(700 * frame)});
  ASSERT_EQ(app.detail_snapshot, SnapshotState::InFlight);
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(64 * 64 * 4, 90);
  app.update(msg::BackdropShot{WindowShot{pixels, 64, 64, 1}});
  EXPECT_TRUE(app.overlay_backdrop);
  EXPECT_EQ(app.detail_snapshot, SnapshotState::Idle);
}

}  // namespace

// The pause card's glass is a picture of the window: a resize or a theme change under it takes
// the picture again, and the card stays up throughout.
TEST_F(AppTest, AResizeOrThemeChangeUnderAJigsawCardTakesItsGlassAgain) {
  App app = make(true);
  // No script runs here: a step of it due first would hold the new picture.
  app.capture->steps.clear();
  pause_a_jigsaw_board(app);
  app.update(msg::WindowResized{{1300, 820}});
  EXPECT_FALSE(app.overlay_backdrop);
  take_the_detail_picture(app);
  EXPECT_TRUE(app.jigsaw->board->paused);

  app.update(msg::SetTheme{app.palette.dark ? ThemeChoice::Light : ThemeChoice::Dark});
  EXPECT_FALSE(app.overlay_backdrop);
  take_the_detail_picture(app);
  EXPECT_EQ(app.jigsaw->card_key(), "jigsaw-pause-2");
}

// "What's new" opens over the page only when nothing else is open on it, and never over a game.
TEST_F(AppTest, WhatsNewWaitsUntilTheJigsawIsPutAway) {
  App app = make(true);
  pause_a_jigsaw_board(app);
  app.update(msg::OpenWhatsNew{});
  EXPECT_FALSE(app.pending_overlay) << "under the pause card";
  app.dispatch(msg::Jigsaw{jigsaw::msg::Resume{}});
  ASSERT_FALSE(has_open_detail(app));
  app.update(msg::OpenWhatsNew{});
  EXPECT_FALSE(app.pending_overlay) << "over the board in play";
  app.dispatch(msg::Jigsaw{jigsaw::msg::Close{}});
  app.update(msg::OpenWhatsNew{});
  EXPECT_TRUE(app.pending_overlay) << "on the games card";
  EXPECT_TRUE(app.about_notes);
}

TEST_F(AppTest, WhatsNewWaitsUntilTheTowerGameIsClosed) {
  App app = make(true);
  app.update(msg::UnlockGames{});
  app.dispatch(msg::Tower{tower::msg::Open{}});
  ASSERT_TRUE(app.tower->shown);
  app.update(msg::OpenWhatsNew{});
  EXPECT_FALSE(app.pending_overlay);
  app.dispatch(msg::Tower{tower::msg::Quit{}});
  app.update(msg::OpenWhatsNew{});
  EXPECT_TRUE(app.pending_overlay);
}

namespace {

using namespace std::chrono_literals;

ui::AnyElement overlay_of(const App& app) {
  auto layer = page_overlay(app, overlay_palette(app.palette), 1);
  return layer ? ui::AnyElement(*layer) : ui::AnyElement();
}

bool holds_all(const std::vector<std::string>& big, const std::vector<std::string>& small) {
  for (const std::string& t : small)
    if (std::find(big.begin(), big.end(), t) == big.end()) return false;
  return true;
}

// On News a library dialog hides the news viewer, and the About panel hides
// both: never two layers over the page.
TEST_F(AppTest, AtMostOneLayerLiesOverThePage) {
  App app = make(true);
  app.page = Page::News;
  ASSERT_FALSE(app.news->items.empty());
  app.news->viewer = news::Viewer{true, 0, 0};
  const std::string viewer_title = widgets::upper(app.news->items[0].label);
  EXPECT_TRUE(walk::shows(overlay_of(app), viewer_title));

  app.library->changelog = "vantor";
  const std::vector<std::string> dialog = walk::texts(overlay_of(app));
  ASSERT_FALSE(dialog.empty());
  EXPECT_EQ(std::count(dialog.begin(), dialog.end(), viewer_title), 0) << "the news viewer waits under the dialog";

  app.about_opened_at = app.last_tick;
  const std::vector<std::string> about = walk::texts(overlay_of(app));
  EXPECT_EQ(std::count(about.begin(), about.end(), about::caption(app)), 1);
  EXPECT_EQ(std::count(about.begin(), about.end(), viewer_title), 0);
  EXPECT_FALSE(holds_all(about, dialog)) << "the changelog is not drawn under the About panel";
}

// Settings opens above the page's overlay, which stays, in the overlay
// palette.
TEST_F(AppTest, SettingsOverTheChangelogKeepsTheChangelog) {
  App app = make(true);
  app.page = Page::Library;
  app.library->changelog = "vantor";
  const ui::AnyElement dialog = overlay_of(app);
  const std::vector<std::string> dialog_texts = walk::texts(dialog);
  ASSERT_FALSE(dialog_texts.empty());
  app.settings_open = true;
  const ui::AnyElement window = window_view(app);
  EXPECT_TRUE(walk::shows(window, "SETTINGS"));
  EXPECT_TRUE(holds_all(walk::texts(window), dialog_texts));

  const ui::Color muted = overlay_palette(app.palette)[5];
  ASSERT_NE(muted, app.palette[5]);
  bool overlay_muted = false, page_muted = false;
  for (const ui::TextWidget* t : walk::all<ui::TextWidget>(dialog)) {
    overlay_muted |= t->color == muted;
    page_muted |= t->color == app.palette[5];
  }
  EXPECT_TRUE(overlay_muted);
  EXPECT_FALSE(page_muted) << "the dialog's muted texts take the overlay palette";
}

// "Refresh" is there from the start; the time of the check joins it once
// the catalog has answered.
TEST_F(AppTest, TheLibraryHeaderOffersRefreshBeforeTheFirstCheck) {
  App app = make(true);
  app.page = Page::Library;
  app.page_switched_at.reset();
  app.library->catalog_confirmed_at.reset();
  ui::AnyElement page = page_view(app);
  EXPECT_TRUE(walk::shows(page, "Refresh"));
  EXPECT_FALSE(walk::text_starting(page, "Checked"));
  bool refreshes = false;
  for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(page)) {
    if (!walk::shows(b->content, "Refresh") || !b->on_press) continue;
    const std::any pressed = b->on_press();
    if (const auto* m = std::any_cast<Message>(&pressed))
      if (const auto* l = std::get_if<msg::Library>(m))
        refreshes |= std::holds_alternative<library::msg::Refresh>(l->message);
  }
  EXPECT_TRUE(refreshes);

  app.library->catalog_confirmed_at = app.last_tick - 61s;
  page = page_view(app);
  EXPECT_TRUE(walk::shows(page, "Checked 1 min ago"));
  EXPECT_TRUE(walk::shows(page, "Refresh"));
}

}  // namespace

namespace {

// With the tower game and the jigsaw boxes both open, the Games page is the
// tower game's, as it is, without the opening wipe over it.
TEST_F(AppTest, OnGamesTheTowerGameWinsOverTheJigsawBoxes) {
  App app = make(true);
  app.update(msg::UnlockGames{});
  app.page = Page::Games;
  app.page_switched_at.reset();
  app.jigsaw->page_open = true;
  app.tower->shown = true;
  app.wipe = Wipe{app.last_tick, ui::ImageHandle::from_rgba(1, 1, {0, 0, 0, 255}), 0, 0, {800, 600}, {}, true};
  const Palette palette = faded_palette(app.palette, page_fade(app));
  const auto tower = tower_page(app, palette);
  ASSERT_TRUE(tower);
  EXPECT_EQ(walk::texts(page_view(app)), walk::texts(*tower));
  EXPECT_EQ(*ui::AnyElement(page_view(app))->tag().type, *ui::AnyElement(*tower)->tag().type) << "no wipe laid over it";
}

}  // namespace

namespace {

// The blocking update dialog: the offer's button, then the job's status over
// a bar that fills a 320-wide column.
TEST_F(AppTest, TheUpdateDialogOffersThenFollowsTheJob) {
  App app = make(true);
  apps::UpdateManifest offer;
  offer.version = catalog::Version::parse("1.3.0");
  app.update_offer = offer;
  app.update_overlay_open = true;
  ui::AnyElement window = window_view(app);
  EXPECT_TRUE(walk::shows(window, "Time to update Tarnwick"));
  EXPECT_TRUE(walk::shows(window, "UPDATE TO 1.3.0"));

  app.workshop->start_self_update(offer, app.last_tick);
  const auto status = workshop::job_status(app.workshop, apps::own_key);
  ASSERT_TRUE(status);
  window = window_view(app);
  EXPECT_FALSE(walk::shows(window, "UPDATE TO 1.3.0"));
  EXPECT_TRUE(walk::shows(window, status->text));
  std::size_t columns = 0;
  walk::each(window, [&](const ui::Widget& w) {
    const ui::SizeHint size = w.size();
    if (!size.width.is_fixed() || size.width.value != 320) return;
    ++columns;
    ASSERT_EQ(w.children().size(), 2u);
    EXPECT_TRUE(w.children()[1]->size().width.is_fill()) << "the bar fills the column";
  });
  EXPECT_EQ(columns, 1u);

  app.update_offer.reset();
  EXPECT_FALSE(walk::shows(window_view(app), "Time to update Tarnwick")) << "no offer, an empty card";
}

}  // namespace

namespace {

// Presses and the wheel as a user makes them over the whole window.
struct Window {
  std::unique_ptr<ui::runtime::Harness<App, Message>> harness;
  explicit Window(App app) {
    ui::runtime::Application<App, Message> a;
    a.state = std::make_shared<App>(std::move(app));
    a.update = [](App&, Message) { return Task::none(); };
    a.view = [](const App& s) { return window_view(s); };
    const ui::Size size = a.state->window_size;
    harness = std::make_unique<ui::runtime::Harness<App, Message>>(
        std::move(a), size, ui::Services{&ui::render::default_text_engine(), &ui::render::default_image_info()});
  }
  // What the press (or the wheel) at `at` sends, the pointer's arrival aside.
  std::vector<std::string> sent(ui::Point at, bool wheel) {
    harness->move_to(at);
    harness->clear_messages();
    if (wheel) {
      harness->wheel(0, -1);
    } else {
      harness->press();
      harness->release();
    }
    std::vector<std::string> out;
    for (const Message& m : harness->messages()) out.push_back(reading::describe(m));
    return out;
  }
  // Where the first widget `width` wide of `view` (the window's own tree)
  // was laid out.
  std::optional<ui::Rect> placed(const ui::AnyElement& view, float width) {
    std::optional<ui::Rect> found;
    find(*view.widget(), ui::Layout(harness->layout()), width, found);
    return found;
  }

 private:
  static void find(const ui::Widget& w, const ui::Layout& l, float width, std::optional<ui::Rect>& found) {
    if (found) return;
    if (w.size().width.is_fixed() && w.size().width.value == width) {
      found = l.bounds();
      return;
    }
    const auto kids = w.children();
    for (std::size_t i = 0; i < kids.size() && i < l.child_count(); ++i)
      if (kids[i].widget()) find(*kids[i].widget(), l.child(i), width, found);
  }
};

// The countdown bars under the notices, as their two width shares: what is
// left, what is spent.
std::vector<std::pair<std::uint16_t, std::uint16_t>> countdowns(const ui::AnyElement& window) {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
  for (const ui::LinearWidget* row : walk::all<ui::LinearWidget>(window)) {
    if (row->axis != ui::flex::Axis::Horizontal || row->height != ui::Length::fixed(2) || row->items.size() != 2)
      continue;
    out.emplace_back(row->items[0]->size().width.fill_factor(), row->items[1]->size().width.fill_factor());
  }
  return out;
}

// The buttons holding the chevron `icon` that are not a viewer's arrows,
// which send their screen's messages: the rail's.
std::vector<const ui::ButtonWidget*> rail_chevrons(const ui::AnyElement& window, std::string_view icon) {
  std::vector<const ui::ButtonWidget*> out;
  for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(window))
    if (walk::icons_of(b->content).find(icon) != std::string::npos && !reading::sent_up(b->on_press)) out.push_back(b);
  return out;
}

bool veiled(const ui::AnyElement& window, const Palette& palette) {
  const float alpha = palette.dark ? 0.5f : 0.3f;
  for (const ui::ContainerWidget* box : walk::all<ui::ContainerWidget>(window)) {
    if (!box->style) continue;
    const ui::ContainerStyle look = box->style(ui::Theme{});
    const auto* colour = std::get_if<ui::Color>(&look.background);
    if (colour && colour->r == 0 && colour->g == 0 && colour->b == 0 && colour->a == alpha) return true;
  }
  return false;
}

// The window's layers by state, what each shows and what its presses send:
// outside About or Settings closes them, outside the update dialog nothing
// does, the wheel over any of their backdrops goes nowhere; while a capture
// is pending only Settings and the notices draw; the resize areas stand
// except over a maximised window; the rail's chevron shows from 1000 pixels,
// pointing right while the rail is collapsed, and the rail's presses reach
// the window as its messages.
TEST_F(AppTest, TheWindowsLayersShowByStateAndTheirPressesSendTheirMessages) {
  ASSERT_TRUE(ui::qt::ensure_application());
  struct Press {
    ui::Point at;
    bool wheel;
    std::vector<std::string> sends;
  };
  struct Case {
    const char* what;
    std::function<void(App&)> set;
    std::vector<std::string> shown, hidden;
    bool veil = false;
    std::size_t resize_areas = 12;
    const char* chevron = "left";  // the rail's, or none
    std::vector<Message> buttons;  // each sent by one button of the tree
    std::vector<Press> presses;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> countdowns = {};  // each notice's bar: left, spent
    // A card of the page's overlay by its width, and the middle of the space
    // it is centred in.
    std::optional<std::pair<float, float>> card = std::nullopt;
  };
  const std::string nothing = reading::describe(Message(msg::Nothing{}));
  const std::string close_about = reading::describe(Message(msg::CloseAbout{}));
  const std::string close_settings = reading::describe(Message(msg::CloseSettings{}));
  const auto about = [](App& a) { a.about_opened_at = a.last_tick; };
  const auto settings = [](App& a) { a.settings_open = true; };
  const auto offer = [](App& a) {
    apps::UpdateManifest o;
    o.version = catalog::Version::parse("1.3.0");
    a.update_offer = o;
    a.update_overlay_open = true;
  };
  const auto notice = [](App& a) { a.notices.push_back({"Saved", "Your folder is kept.", a.last_tick - 2500ms, 42}); };
  const auto sticky = [](App& a) {
    Notice n{"Merrow \u2014 download failed", "The disk is full.", a.last_tick - 2500ms, 43};
    n.sticky = true;
    a.notices.push_back(n);
  };
  App probe = make(true);
  ASSERT_TRUE(probe.workshop->app("parlowen"));
  const std::string app_name = probe.workshop->app("parlowen")->name;
  ASSERT_FALSE(probe.articles->articles.empty());
  const std::string article = probe.articles->articles.front().title;
  const std::string article_slug = probe.articles->articles.front().slug;
  const auto workshop = [](App& a) {
    a.page = Page::Workshop;
    a.workshop->selected = "parlowen";
  };
  const auto games = [](App& a) {
    a.page = Page::Games;
    a.jigsaw->page_open = true;
    a.jigsaw->help_open = true;
  };
  const std::string dismiss = reading::describe(Message(msg::Workshop{workshop::msg::Dismiss{}}));
  // Just inside the About layer's padding, clear of the resize edges; and
  // inside the 640-wide About card, left of its content.
  const ui::Point outside_card{1420, 55}, inside_about{406, 479};
  const Case cases[] = {
      {.what = "plain window",
       .set = [](App&) {},
       .shown = {"QM", " TARNWICK"},
       .hidden = {"SETTINGS", "Time to update Tarnwick"},
       .presses = {{{110, 72}, false, {reading::describe(Message(msg::Navigate{Page::Library}))}},
                   {{110, 118}, false, {reading::describe(Message(msg::Navigate{Page::Catalog}))}},
                   {{195, 893}, false, {reading::describe(Message(msg::ToggleRailCompact{}))}}}},
      {.what = "maximised", .set = [](App& a) { a.maximized = true; }, .shown = {"QM"}, .resize_areas = 0},
      {.what = "a window too narrow for the wide rail",
       .set = [](App& a) { a.window_size.width = 999; },
       .chevron = nullptr},
      {.what = "the rail collapsed", .set = [](App& a) { a.rail_compact = true; }, .chevron = "right"},
      {.what = "About open",
       .set = about,
       .hidden = {"SETTINGS"},
       .veil = true,
       .presses = {{outside_card, false, {close_about}}, {outside_card, true, {nothing}}, {inside_about, false, {}}}},
      {.what = "Settings open",
       .set = settings,
       .shown = {"SETTINGS", "APPEARANCE"},
       .buttons = {msg::CloseSettings{}},
       .presses = {{{1300, 200}, false, {close_settings}}, {{1300, 200}, true, {nothing}}, {{236, 700}, false, {}}}},
      {.what = "update dialog",
       .set = offer,
       .shown = {"Time to update Tarnwick", "UPDATE TO 1.3.0",
                 "This version (1.2.0) can no longer work with " + api::site_host() +
                     ". Tarnwick 1.3.0 fixes that: it downloads, installs and restarts by itself, in a few seconds."},
       .veil = true,
       .buttons = {msg::StartSelfUpdate{}},
       .presses = {{outside_card, false, {nothing}}, {outside_card, true, {nothing}}}},
      {.what = "a notice",
       .set = notice,
       .shown = {"Saved", "Your folder is kept."},
       .buttons = {msg::DismissNotice{42}},
       .countdowns = {{500, 500}}},
      {.what = "a sticky notice",
       .set = sticky,
       .shown = {"Merrow \u2014 download failed", "The disk is full."},
       .buttons = {msg::DismissNotice{43}}},
      {.what = "an app's uninstall confirmation on Workshop",
       .set =
           [&](App& a) {
             workshop(a);
             a.workshop->confirm_uninstall = "parlowen";
           },
       .shown = {"Uninstall " + app_name + "?"},
       .veil = true,
       .buttons = {msg::Workshop{workshop::msg::Dismiss{}}, msg::Workshop{workshop::msg::ConfirmUninstall{}}},
       .presses = {{outside_card, false, {dismiss}}}},
      {.what = "an app's screenshot viewer on Workshop",
       .set =
           [&](App& a) {
             workshop(a);
             a.workshop->viewer = 0;
           },
       .shown = {widgets::upper(app_name) + " \u00B7 SCREENSHOTS"},
       .veil = true,
       .buttons = {msg::Workshop{workshop::msg::Dismiss{}}}},
      {.what = "the jigsaw's help on Games beside the wide rail",
       .set = games,
       .shown = {"HOW TO PLAY"},
       .buttons = {msg::Jigsaw{jigsaw::msg::HideHelp{}}},
       .card = std::pair{640.f, 220 + (1440 - 220) / 2.f}},
      {.what = "the jigsaw's help on Games beside the narrow rail",
       .set =
           [&](App& a) {
             games(a);
             a.window_size.width = 999;
           },
       .shown = {"HOW TO PLAY"},
       .chevron = nullptr,
       .buttons = {msg::Jigsaw{jigsaw::msg::HideHelp{}}},
       .card = std::pair{640.f, 64 + (999 - 64) / 2.f}},
      {.what = "an article's picture viewer on Articles",
       .set =
           [&](App& a) {
             a.page = Page::Articles;
             a.articles->open = article_slug;
             a.articles->viewer = 0;
           },
       .shown = {article},
       .veil = true,
       .buttons = {msg::Articles{articles::CloseImage{}}}},
      {.what = "everything open while a capture is pending",
       .set =
           [&](App& a) {
             about(a);
             settings(a);
             offer(a);
             notice(a);
             a.detail_snapshot = SnapshotState::Armed;
           },
       .shown = {"SETTINGS", "Saved"},
       .hidden = {"Time to update Tarnwick"},
       .buttons = {msg::CloseSettings{}, msg::DismissNotice{42}},
       .presses = {{{1300, 200}, false, {close_settings}}},
       .countdowns = {{500, 500}}},
      {.what = "compact window",
       .set = [](App& a) { a.window_mode = WindowMode::Compact; },
       .shown = {"No flight open.", "PIN"},
       .hidden = {"SETTINGS"},
       .chevron = nullptr},
      {.what = "compact window on top",
       .set =
           [](App& a) {
             a.window_mode = WindowMode::CompactPinned;
             a.maximized = true;
           },
       .shown = {"No flight open.", "ON TOP"},
       .chevron = nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    App app = make(true);
    app.page = Page::Library;
    app.page_switched_at.reset();
    app.fade_override = 1;
    app.window_size = {1440, 920};
    c.set(app);
    const bool about_open = app.about_opened_at && app.detail_snapshot == SnapshotState::Idle;
    const std::string about_caption = about::caption(app);
    const ui::AnyElement window = window_view(app);
    for (const std::string& t : c.shown) EXPECT_TRUE(walk::shows(window, t)) << t;
    for (const std::string& t : c.hidden) EXPECT_FALSE(walk::shows(window, t)) << t;
    EXPECT_EQ(walk::shows(window, about_caption), about_open);
    EXPECT_EQ(veiled(window, app.palette), c.veil);
    const auto controls = walk::controls<Message>(window);
    std::size_t resize_areas = 0;
    std::vector<std::string> sent;
    for (const auto& control : controls)
      if (control.press && std::holds_alternative<msg::DragResize>(*control.press)) ++resize_areas;
    for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(window))
      sent.push_back(reading::describe(reading::sent_up(b->on_press)));
    EXPECT_EQ(resize_areas, c.resize_areas);
    const auto left = rail_chevrons(window, R"(<path d="M15 6l-6 6 6 6"/>)");
    const auto right = rail_chevrons(window, R"(<path d="M9 6l6 6-6 6"/>)");
    const std::string chevron = c.chevron ? c.chevron : "none";
    EXPECT_EQ(left.size() + right.size(), c.chevron ? 1u : 0u);
    EXPECT_EQ(!left.empty() ? "left" : !right.empty() ? "right" : "none", chevron);
    for (const Message& m : c.buttons)
      EXPECT_EQ(std::count(sent.begin(), sent.end(), reading::describe(m)), 1) << reading::describe(m);
    EXPECT_EQ(countdowns(window), c.countdowns);
    Window shown(std::move(app));
    if (c.card) {
      const auto at = shown.placed(window, c.card->first);
      ASSERT_TRUE(at) << "no card " << c.card->first << " wide";
      EXPECT_FLOAT_EQ(at->x + at->width / 2, c.card->second);
    }
    for (const Press& p : c.presses)
      EXPECT_EQ(shown.sent(p.at, p.wheel), p.sends) << p.at.x << ", " << p.at.y << (p.wheel ? " wheel" : "");
  }
}

}  // namespace
