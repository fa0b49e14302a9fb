// A run's lifecycle: starting, ending with its medal and scores, the frozen
// scripted clock, and the map requests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tower/game/tower.h"

namespace tower {
namespace {

// Drives whole runs through Tower::update and checks what they leave behind. A scripted Tower is
// opened and started by messages, fields of its game are set directly to reach a situation
// quickly, and FinishRun or Advance then brings the run to its summary in last_run and its records
// in scores. Scripted time moves the game by Advance and not by tick. The map cases follow a
// request from game_map_jobs to the answer message that settles it, and one case uses an
// unscripted Tower to read the scores back from disk.
Tower scripted_run(std::string_view icao) {
  Tower t = Tower::create(true);
  t.update(msg::Open{});
  t.update(msg::StartRun{icao});
  return t;
}

TEST(TowerRun, StartingAtAnUnknownAirportChangesNothing) {
  Tower t = Tower::create(true);
  t.update(msg::Open{});
  t.update(msg::StartRun{"ZZZZ"});
  EXPECT_FALSE(t.game);
  EXPECT_FALSE(t.in_run);
  EXPECT_TRUE(t.icao.empty());
}

TEST(TowerRun, FinishedRunEarnsTheMedalOfItsStrikes) {
  struct Case {
    std::uint32_t strikes;
    bool plus;
    // No strikes give gold, one silver, two or more bronze. New Game Plus lifts gold to diamond
    // but leaves a run with a strike at its usual medal.
    std::optional<Medal> medal;
  } cases[] = {{0, false, Medal::GOLD},   {1, false, Medal::SILVER}, {2, false, Medal::BRONZE},
               {5, false, Medal::BRONZE}, {0, true, Medal::DIAMOND}, {1, true, Medal::SILVER}};
  for (const auto& c : cases) {
    Tower t = scripted_run("LXGB");
    ASSERT_TRUE(t.game);
    t.game->strikes = c.strikes;
    t.game->extra_lives = 10;  // keep the run alive past its strikes
    t.game_plus = c.plus;
    t.update(msg::FinishRun{});
    ASSERT_TRUE(t.last_run) << c.strikes;
    EXPECT_EQ(t.last_run->medal, c.medal) << c.strikes << " plus " << c.plus;
    EXPECT_FALSE(t.last_run->lost);
    // cleared stores the number of strikes, not a flag, so an entry of 0 is the best clear and
    // differs from having no entry.
    EXPECT_EQ(t.scores.cleared.at("LXGB"), c.strikes);
    EXPECT_EQ(t.scores.diamonds.contains("LXGB"), c.medal == Medal::DIAMOND);
  }
}

TEST(TowerRun, LostRunHasNoMedalAndDoesNotClearTheAirport) {
  Tower t = scripted_run("LFKJ");
  // Three strikes use up a run that has no extra lives. The short Advance then gives the tower a
  // step before the summary is read.
  for (int i = 0; i < 3; ++i) t.update(msg::Strike{"HOLDS FULL", 0});
  t.update(msg::Advance{0.1f});
  ASSERT_TRUE(t.last_run);
  EXPECT_TRUE(t.last_run->lost);
  EXPECT_FALSE(t.last_run->medal);
  EXPECT_FALSE(t.scores.cleared.contains("LFKJ"));
}

TEST(TowerRun, LowerScoreKeepsTheStoredBestAndReportsIt) {
  Tower t = scripted_run("KBOS");
  t.scores.best["KBOS"] = 5000;
  // The summary rounds to the nearest whole number, so 1234.6 is reported as 1235. That is below
  // 5000, so the stored best stays and is also handed over as previous_best.
  t.game->score = 1234.6f;
  t.update(msg::FinishRun{});
  ASSERT_TRUE(t.last_run);
  EXPECT_EQ(t.last_run->score, 1235u);
  EXPECT_EQ(t.last_run->previous_best, 5000u);
  EXPECT_EQ(t.scores.best.at("KBOS"), 5000u);
}

TEST(TowerRun, ButtersAreBankedOnceAcrossAnEndlessContinuation) {
  Tower t = scripted_run("LFKJ");
  t.game->butters = 3;
  t.update(msg::FinishRun{});
  EXPECT_EQ(t.scores.butters, 3u);
  t.update(msg::KeepGoing{});
  EXPECT_FALSE(t.last_run);
  EXPECT_TRUE(t.game->endless);
  // The run's own count goes on from 3 to 5, so the second finish may add just the 2 new ones.
  // Adding the full count again would bank 3 + 5 = 8.
  t.game->butters = 5;
  t.update(msg::FinishRun{});
  EXPECT_EQ(t.scores.butters, 5u);
  EXPECT_TRUE(t.last_run->endless);
  EXPECT_FALSE(t.last_run->medal);
  // An endless score is recorded only when it is above zero, so the check follows the score this
  // run happened to reach.
  EXPECT_EQ(t.scores.endless.contains("LFKJ"), t.last_run->score > 0);
}

TEST(TowerRun, NewGamePlusNeedsAStrikeFreeClearAndTheSwitch) {
  struct Case {
    std::optional<std::uint32_t> cleared;
    bool plus;
    bool expected;
  } cases[] = {{0, true, true}, {1, true, false}, {0, false, false}, {std::nullopt, true, false}};
  for (const auto& c : cases) {
    Tower t = Tower::create(true);
    if (c.cleared) t.scores.cleared["EGLL"] = *c.cleared;
    if (c.plus) t.scores.plus.insert("EGLL");
    t.update(msg::StartRun{"EGLL"});
    EXPECT_EQ(t.game_plus, c.expected);
  }
}

TEST(TowerRun, ScriptedTicksMoveTheClockButNotTheRun) {
  Tower t = scripted_run("LXGB");
  const auto start = std::chrono::steady_clock::now();
  // The first tick has no earlier time to measure from, so the clock gains just the 50 ms between
  // the two calls.
  t.tick(start);
  t.tick(start + std::chrono::milliseconds(50));
  EXPECT_NEAR(t.clock, 0.05f, 1e-4f);
  EXPECT_EQ(t.game->clock, 0.f);
}

TEST(TowerRun, AdvanceOfNothingMakesNoStep) {
  Tower t = scripted_run("LXGB");
  t.update(msg::Advance{0});
  EXPECT_EQ(t.clock, 0.f);
  EXPECT_EQ(t.game->clock, 0.f);
  t.update(msg::Advance{1});
  EXPECT_NEAR(t.game->clock, 1.f, 1e-3f);
  EXPECT_NEAR(t.clock, 1.f, 1e-6f);
}

TEST(TowerRun, StartAndWaveCuesPlayInOrder) {
  Tower t = scripted_run("LXGB");
  EXPECT_EQ(t.sounds, (std::vector<std::uint8_t>{0}));
  // The start cue 0 is still queued here. Without emptying the list, front() would return it
  // instead of the wave cue 1.
  t.sounds.clear();
  t.update(msg::Advance{3});  // the first wave starts after its break
  ASSERT_FALSE(t.sounds.empty());
  EXPECT_EQ(t.sounds.front(), 1);
  t.sounds.clear();
  t.update(msg::FinishRun{});
  // A run that is already over when the summary is written plays nothing more.
  EXPECT_TRUE(t.sounds.empty());
}

TEST(TowerRun, ScoresAndMedalsSurviveARestart) {
  // The process id keeps test processes that run side by side out of each other's folder. Removing
  // the folder first clears what an earlier process with the same id may have left, since the
  // first Tower must find no scores.
  const auto folder = std::filesystem::temp_directory_path() / ("tower-scores-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  ::setenv("APPDATA", folder.c_str(), 1);
  {
    // This Tower is not scripted and keeps its scores under APPDATA, which therefore has to be set
    // before it is created. It is destroyed at the end of the block, so the second one can get the
    // scores from disk alone.
    Tower t = Tower::create(false);
    EXPECT_TRUE(t.scores.best.empty());
    t.update(msg::Open{});
    t.update(msg::StartRun{"LOWI"});
    ASSERT_TRUE(t.game);
    t.game->score = 2500;
    t.game->butters = 2;
    t.update(msg::FinishRun{});
    EXPECT_EQ(t.last_run->medal, Medal::GOLD);
    // The switch is turned after the run has been finished, so it has to be saved on its own and
    // not just with the run's scores.
    t.update(msg::SetNewGamePlus{"LOWI", true});
  }
  Tower again = Tower::create(false);
  EXPECT_EQ(again.scores.best.at("LOWI"), 2500u);
  EXPECT_EQ(again.scores.cleared.at("LOWI"), 0u);
  EXPECT_EQ(again.scores.butters, 2u);
  EXPECT_TRUE(again.scores.plus.contains("LOWI"));
  // A restored clear with 0 strikes and the restored switch must together start New Game Plus.
  again.start_run("LOWI");
  EXPECT_TRUE(again.game_plus);
  ::unsetenv("APPDATA");
  std::filesystem::remove_all(folder);
}

TEST(TowerMaps, GameMapIsAskedOnceAndNeverWhenTiny) {
  Tower t = scripted_run("LXGB");
  auto first = t.game_map_jobs(1000, 700, 1, false);
  ASSERT_TRUE(t.game_map_pending);
  const MapRequest key = *t.game_map_pending;
  // The same size and look give an equal key, so the pending request stays as it is.
  t.game_map_jobs(1000, 700, 1, false);
  EXPECT_EQ(*t.game_map_pending, key);
  EXPECT_TRUE(t.map_pending(false));

  // A late answer for an older key is dropped; a failed one clears the request.
  MapRequest other = key;
  // Changing the width alone is enough to make the key differ from the pending one.
  other.width = 10;
  t.update(msg::GameMapReady{ui::ImageHandle::from_rgba(1, 1, {0, 0, 0, 0}), std::nullopt, other});
  EXPECT_FALSE(t.game_map.picture);
  t.update(msg::GameMapReady{std::nullopt, std::nullopt, key});
  EXPECT_FALSE(t.game_map_pending);

  Tower tiny = scripted_run("LXGB");
  // A width of 10 is too small for a map, even though the height is the usual 700.
  tiny.game_map_jobs(10, 700, 1, false);
  EXPECT_FALSE(tiny.game_map_pending);
}

TEST(TowerMaps, FailedThumbnailIsNotAskedAgain) {
  Tower t = Tower::create(true);
  t.update(msg::Open{});
  t.game_map_jobs(1000, 700, 1, true);
  EXPECT_EQ(t.thumbs_requested.size(), 20u);
  // The empty picture reports a failure. The key stays in thumbs_requested, which is what stops
  // the next call from asking again.
  t.update(msg::ThumbReady{{"LXGB", true}, std::nullopt, 0, 0});
  EXPECT_FALSE(t.thumbs.contains({"LXGB", true}));
  t.game_map_jobs(1000, 700, 1, true);
  EXPECT_EQ(t.thumbs_requested.size(), 20u);
  // The last argument is part of a thumbnail's key, so its other value asks for a second set of
  // 20.
  t.game_map_jobs(1000, 700, 1, false);
  EXPECT_EQ(t.thumbs_requested.size(), 40u);
}

TEST(TowerDemo, CyclesThroughTheAirportsInOrder) {
  Tower t = Tower::create(true);
  t.restart_demo();
  ASSERT_TRUE(t.demo);
  EXPECT_EQ(t.demo->icao, "LFKJ");
  t.restart_demo();
  EXPECT_EQ(t.demo->icao, "KBOS");
  // The warm-up plays 25 s of the attract run.
  EXPECT_GT(t.demo->run.elapsed, 24.f);
}

}  // namespace
}  // namespace tower
