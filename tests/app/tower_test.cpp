// The tower game inside the App: opening it from any page, the keys it
// takes, and the frames it asks for.
#include "tower/game/tower.h"

#include "app_fixture.h"
#include "jigsaw/state.h"
#include "main/dispatch.h"
#include "main/tower_steps.h"

namespace {
namespace k = ui::keyboard;

std::optional<Message> key(k::Physical physical, std::string text, ui::Modifiers mods, bool captured = false) {
  return key_filter(ui::Event{k::Event{k::KeyPressed{k::Named::None, physical, std::move(text), mods}}},
                    captured ? ui::EventStatus::Captured : ui::EventStatus::Ignored);
}

// The slot follows the key's place: Shift, a French layout's "&é\"" and the
// keypad choose as the plain digits do.
TEST(TowerKeys, DigitKeysChooseUpgradeSlotsByTheirPlace) {
  using P = k::Physical;
  const ui::Modifiers none{}, shift{true, false, false}, ctrl{false, true, false}, alt{false, false, true};
  struct Case {
    P physical;
    std::string text;
    ui::Modifiers mods;
    bool captured;
    std::optional<std::size_t> slot;
  };
  const Case cases[] = {
      {P::Digit1, "1", none, false, 0},
      {P::Digit2, "2", none, false, 1},
      {P::Digit3, "3", none, false, 2},
      {P::Digit1, "!", shift, false, 0},
      {P::Digit1, "&", none, false, 0},
      {P::Digit2, "\xc3\xa9", none, false, 1},
      {P::Numpad3, "3", none, false, 2},
      {P::Unknown, "1", none, false, std::nullopt},
      {P::Digit1, "1", ctrl, false, std::nullopt},
      {P::Digit1, "1", alt, false, std::nullopt},
      {P::Digit2, "2", none, true, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto m = key(c.physical, c.text, c.mods, c.captured);
    const tower::msg::ChooseUpgrade* choice = nullptr;
    if (m)
      if (const auto* t = std::get_if<msg::Tower>(&*m)) choice = std::get_if<tower::msg::ChooseUpgrade>(&t->message);
    ASSERT_EQ(choice != nullptr, c.slot.has_value()) << "'" << c.text << "'";
    if (choice) {
      EXPECT_EQ(choice->slot, *c.slot) << "'" << c.text << "'";
    }
  }
}

TEST_F(AppTest, OpeningTheGameShowsTheGamesPageAndARunWantsFrames) {
  App app = make(true);
  app.update(msg::UnlockGames{});
  EXPECT_EQ(app.page, Page::Library);
  app.dispatch(msg::Tower{tower::msg::Open{}});
  EXPECT_EQ(app.page, Page::Games);
  EXPECT_TRUE(tower_game_shown(app));
  app.dispatch(msg::Tower{tower::msg::StartRun{"LXGB"}});
  ASSERT_TRUE(app.tower->game);
  EXPECT_TRUE(tower_wants_frames(app, now_instant()));
  // The run's map picture is asked for after the message.
  EXPECT_TRUE(app.tower->game_map_pending);
  app.update(msg::SpacePressed{});
  EXPECT_TRUE(app.tower->held);
  EXPECT_FALSE(tower_wants_frames(app, now_instant()));
  app.update(msg::Escape{});
  EXPECT_TRUE(app.tower->paused);
  EXPECT_FALSE(app.tower->held);
}

// The games menu's demos run only while the menu itself shows in the full
// window: not under the opened jigsaws, and their clocks start afresh.
TEST_F(AppTest, TheGamesMenuDemosStandStillUnderTheJigsaws) {
  App app = make(true);
  app.update(msg::UnlockGames{});
  app.update(msg::Navigate{Page::Games});
  EXPECT_TRUE(games_list_shown(app));
  app.update(msg::Tick{now_instant()});
  app.dispatch(msg::Jigsaw{jigsaw::msg::Open{}});
  ASSERT_TRUE(app.jigsaw->page_open);
  EXPECT_FALSE(games_list_shown(app));
  app.update(msg::Tick{now_instant()});
  if (app.jigsaw->demo) {
    EXPECT_FALSE(app.jigsaw->demo->last_tick);
  }
  if (app.tower->demo) {
    EXPECT_FALSE(app.tower->demo->last_tick);
  }
  app.jigsaw->page_open = false;
  EXPECT_TRUE(games_list_shown(app));
  app.window_mode = WindowMode::Compact;
  EXPECT_FALSE(games_list_shown(app));
}

// The menu's demos alone draw at their own slower pace; any other animation
// on top of them brings every frame back, and without them there are none.
TEST_F(AppTest, TheGamesMenuDemosAloneAskForPacedFrames) {
  App app = make(true);
  app.update(msg::UnlockGames{});
  app.update(msg::Navigate{Page::Games});
  const Instant later = now_instant() + std::chrono::seconds(5);
  app.page_switched_at.reset();
  app.rail_slide_at.reset();
  app.page_fade_mark.reset();
  ASSERT_TRUE(games_list_shown(app));
  EXPECT_EQ(frame_interval(app, later), std::optional<std::chrono::nanoseconds>(games_demo_frame_interval));
  app.page_switched_at = later;
  EXPECT_EQ(frame_interval(app, later), std::optional<std::chrono::nanoseconds>(0));
  app.page_switched_at.reset();
  app.window_mode = WindowMode::Compact;
  EXPECT_EQ(frame_interval(app, later), std::nullopt);
  EXPECT_FALSE(wants_frames(app, later));
}

// Opening the tower game puts an open jigsaw board away (its play is saved) so the game shows.
TEST_F(AppTest, OpeningTheTowerClosesAnOpenJigsawBoard) {
  App app = make(true);
  app.update(msg::UnlockGames{});
  app.dispatch(msg::Jigsaw{jigsaw::msg::Open{}});
  app.dispatch(msg::Jigsaw{jigsaw::msg::OpenBox{0}});
  ASSERT_TRUE(app.jigsaw->board);
  app.dispatch(msg::Tower{tower::msg::Open{}});
  EXPECT_FALSE(app.jigsaw->board);
  EXPECT_FALSE(app.jigsaw->page_open);
  EXPECT_TRUE(tower_game_shown(app));
}

}  // namespace

// A jigsaw card waits for the picture of the frozen board: the message is held as the pending
// overlay and reaches the page only with the capture's answer; a second card message while one
// shows goes straight through.
TEST_F(AppTest, JigsawCardsOpenOnlyOnceTheBoardIsPictured) {
  App app = make(true);
  app.update(msg::UnlockGames{});
  app.dispatch(msg::Jigsaw{jigsaw::msg::Open{}});
  app.dispatch(msg::Jigsaw{jigsaw::msg::OpenBox{0}});
  app.dispatch(msg::Jigsaw{jigsaw::msg::PiecesReady{jigsaw::RenderedPieces{}, 0}});
  ASSERT_TRUE(app.jigsaw->board);
  app.dispatch(msg::Jigsaw{jigsaw::msg::Pause{}});
  EXPECT_TRUE(app.pending_overlay);
  EXPECT_FALSE(app.jigsaw->board->paused);
  EXPECT_TRUE(app.jigsaw->board->interrupted);
  // Frames until the capture leaves (the Games page may hold it back up to a second).
  const Instant t0 = now_instant();
  for (int frame = 0; frame < 8 && app.overlay_capture_armed; ++frame)
    app.update(msg::Tick{t0 + std::chrono::milliseconds(700 * frame)});
  ASSERT_FALSE(app.overlay_capture_armed);
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(64 * 64 * 4, 128);
  app.update(msg::BackdropShot{WindowShot{pixels, 64, 64, 1}});
  EXPECT_FALSE(app.pending_overlay);
  EXPECT_TRUE(app.jigsaw->board->paused);
  app.dispatch(msg::Jigsaw{jigsaw::msg::ShowHelp{}});
  EXPECT_FALSE(app.pending_overlay) << "a card already shows: no second capture";
  EXPECT_TRUE(app.jigsaw->help_open);
}

namespace {

// A live run stops under whatever covers it or takes its page; it does not
// keep landing and losing aircraft under Settings, About, another page or
// the jigsaws. It is held, without the pause menu's card that the Settings
// panel would cover.
TEST_F(AppTest, ALiveTowerRunPausesWhenCoveredOrLeft) {
  struct Case {
    const char* what;
    Message message;
    bool shown_after;
  };
  const Case cases[] = {
      {"Settings", msg::Navigate{Page::Settings}, true},
      {"About", msg::OpenAbout{}, true},
      {"another page", msg::Navigate{Page::Library}, true},
      {"the jigsaws", msg::Jigsaw{jigsaw::msg::Open{}}, false},
  };
  for (const Case& c : cases) {
    App app = make(true);
    app.update(msg::UnlockGames{});
    app.dispatch(msg::Tower{tower::msg::Open{}});
    app.dispatch(msg::Tower{tower::msg::StartRun{"LXGB"}});
    ASSERT_TRUE(app.tower->playable()) << c.what;
    app.dispatch(Message(c.message));
    EXPECT_TRUE(app.tower->held) << c.what;
    EXPECT_FALSE(app.tower->paused) << c.what;
    EXPECT_FALSE(app.tower->playable()) << c.what;
    EXPECT_EQ(app.tower->shown, c.shown_after) << c.what;
  }
}

// The pause menu the player opened stays as it is under an overlay; Space
// does not let a held run go on while an overlay opens or shows over it.
TEST_F(AppTest, ACoveredTowerRunStaysStill) {
  App app = make(true);
  app.update(msg::UnlockGames{});
  app.dispatch(msg::Tower{tower::msg::Open{}});
  app.dispatch(msg::Tower{tower::msg::StartRun{"LXGB"}});
  app.dispatch(msg::Escape{});
  ASSERT_TRUE(app.tower->paused);
  app.dispatch(msg::Navigate{Page::Settings});
  EXPECT_TRUE(app.tower->paused);
  EXPECT_FALSE(app.tower->held);

  struct Case {
    const char* what;
    void (*cover)(App&);
  };
  const Case cases[] = {
      {"Settings opening", [](App& a) { a.dispatch(msg::Navigate{Page::Settings}); }},
      {"Settings open", [](App& a) { a.settings_open = true; }},
      {"update offer open", [](App& a) { a.update_overlay_open = true; }},
  };
  for (const Case& c : cases) {
    App run = make(true);
    run.update(msg::UnlockGames{});
    run.dispatch(msg::Tower{tower::msg::Open{}});
    run.dispatch(msg::Tower{tower::msg::StartRun{"LXGB"}});
    run.dispatch(msg::SpacePressed{});
    ASSERT_TRUE(run.tower->held) << c.what;
    c.cover(run);
    run.dispatch(msg::SpacePressed{});
    EXPECT_TRUE(run.tower->held) << c.what;
  }
}

// Navigating to the Games page itself leaves the run alone.
TEST_F(AppTest, TheGamesPageItselfLeavesTheRunGoing) {
  App app = make(true);
  app.update(msg::UnlockGames{});
  app.dispatch(msg::Tower{tower::msg::Open{}});
  app.dispatch(msg::Tower{tower::msg::StartRun{"LXGB"}});
  app.dispatch(msg::Navigate{Page::Games});
  EXPECT_TRUE(app.tower->playable());
}

}  // namespace

namespace {

// The jigsaws fetch their boxes' pictures only once the games are unlocked.
TEST_F(AppTest, LockedGamesFetchNoJigsawPictures) {
  for (bool unlocked : {false, true}) {
    App app = make(true);
    if (unlocked) app.update(msg::UnlockGames{});
    app.page = Page::Games;
    app.dispatch(msg::Tick{now_instant()});
    EXPECT_EQ(app.jigsaw->list_job_started, unlocked) << "unlocked " << unlocked;
  }
}

}  // namespace
