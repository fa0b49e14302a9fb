// The tower game inside the App: opening it from any page, the keys it
// takes, and the frames it asks for.
#include "app_fixture.h"
#include "main/dispatch.h"
#include "main/tower_steps.h"

namespace {
namespace k = ui::keyboard;

std::optional<Message> key(std::string text, ui::Modifiers mods, bool captured = false) {
  return key_filter(ui::Event{k::Event{k::KeyPressed{k::Named::None, k::Physical::Unknown, std::move(text), mods}}},
                    captured ? ui::EventStatus::Captured : ui::EventStatus::Ignored);
}

TEST(TowerKeys, DigitsChooseUpgradeSlotsUnlessModifiedOrTyped) {
  const ui::Modifiers none{}, ctrl{false, true, false};
  for (const auto& [text, slot] : {std::pair{"1", 0u}, {"2", 1u}, {"3", 2u}}) {
    const auto m = key(text, none);
    ASSERT_TRUE(m && std::holds_alternative<msg::Tower>(*m)) << text;
    const auto& inner = std::get<msg::Tower>(*m).message;
    ASSERT_TRUE(std::holds_alternative<tower::msg::ChooseUpgrade>(inner));
    EXPECT_EQ(std::get<tower::msg::ChooseUpgrade>(inner).slot, slot);
  }
  EXPECT_FALSE(key("1", ctrl));
  EXPECT_FALSE(key("2", none, true));
  EXPECT_FALSE(key("4", none));
}

TEST_F(AppTest, OpeningTheGameShowsTheGamesPageAndARunWantsFrames) {
  App app = make(true);
  app.update(msg::UnlockGames{});
  EXPECT_EQ(app.page, Page::Library);
  app.dispatch(msg::Tower{tower::msg::Open{}});
  EXPECT_EQ(app.page, Page::Games);
  EXPECT_TRUE(tower_game_shown(app));
  app.dispatch(msg::Tower{tower::msg::StartRun{"LXGB"}});
  ASSERT_TRUE(app.tower.game);
  EXPECT_TRUE(tower_wants_frames(app, now_instant()));
  // The run's map picture is asked for after the message.
  EXPECT_TRUE(app.tower.game_map_pending);
  app.update(msg::SpacePressed{});
  EXPECT_TRUE(app.tower.held);
  EXPECT_FALSE(tower_wants_frames(app, now_instant()));
  app.update(msg::Escape{});
  EXPECT_TRUE(app.tower.paused);
  EXPECT_FALSE(app.tower.held);
}

// Opening the tower game puts an open jigsaw board away (its play is saved) so the game shows.
TEST_F(AppTest, OpeningTheTowerClosesAnOpenJigsawBoard) {
  App app = make(true);
  app.update(msg::UnlockGames{});
  app.dispatch(msg::Jigsaw{jigsaw::msg::Open{}});
  app.dispatch(msg::Jigsaw{jigsaw::msg::OpenBox{0}});
  ASSERT_TRUE(app.jigsaw.board);
  app.dispatch(msg::Tower{tower::msg::Open{}});
  EXPECT_FALSE(app.jigsaw.board);
  EXPECT_FALSE(app.jigsaw.page_open);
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
  ASSERT_TRUE(app.jigsaw.board);
  app.dispatch(msg::Jigsaw{jigsaw::msg::Pause{}});
  EXPECT_TRUE(app.pending_overlay);
  EXPECT_FALSE(app.jigsaw.board->paused);
  EXPECT_TRUE(app.jigsaw.board->interrupted);
  // Frames until the capture leaves (the Games page may hold it back up to a second).
  const Instant t0 = now_instant();
  for (int frame = 0; frame < 8 && app.overlay_capture_armed; ++frame)
    app.update(msg::Tick{t0 + std::chrono::milliseconds(700 * frame)});
  ASSERT_FALSE(app.overlay_capture_armed);
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(64 * 64 * 4, 128);
  app.update(msg::BackdropShot{WindowShot{pixels, 64, 64, 1}});
  EXPECT_FALSE(app.pending_overlay);
  EXPECT_TRUE(app.jigsaw.board->paused);
  app.dispatch(msg::Jigsaw{jigsaw::msg::ShowHelp{}});
  EXPECT_FALSE(app.pending_overlay) << "a card already shows: no second capture";
  EXPECT_TRUE(app.jigsaw.help_open);
}

namespace {

// A live run stops under whatever covers it or takes its page; it does not
// keep landing and losing aircraft under Settings, About, another page or
// the jigsaws.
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
    ASSERT_TRUE(app.tower.playable()) << c.what;
    app.dispatch(Message(c.message));
    EXPECT_TRUE(app.tower.paused) << c.what;
    EXPECT_FALSE(app.tower.playable()) << c.what;
    EXPECT_EQ(app.tower.shown, c.shown_after) << c.what;
  }
}

// Navigating to the Games page itself leaves the run alone.
TEST_F(AppTest, TheGamesPageItselfLeavesTheRunGoing) {
  App app = make(true);
  app.update(msg::UnlockGames{});
  app.dispatch(msg::Tower{tower::msg::Open{}});
  app.dispatch(msg::Tower{tower::msg::StartRun{"LXGB"}});
  app.dispatch(msg::Navigate{Page::Games});
  EXPECT_TRUE(app.tower.playable());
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
    EXPECT_EQ(app.jigsaw.list_job_started, unlocked) << "unlocked " << unlocked;
  }
}

}  // namespace
