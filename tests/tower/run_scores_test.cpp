/*
 * Exercises scoring, medals, new game plus and demo records purely in memory, with no file access.
 * The helpers build a RunFacts, a test passes it with a Scores and a banked butter count to
 * score_run or award_medal, then checks the return value and what changed in the record. Scores
 * carries results from run to run, while banked follows a single run, so a test scoring a second,
 * separate run zeroes it first.
 */
#include "tower/run_scores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tower/airport_list.h"

using tower::Medal;
using tower::RunFacts;
using tower::Scores;

namespace {

RunFacts completed(const char* icao, float score, std::uint32_t strikes) {
  RunFacts run;
  run.icao = icao;
  run.score = score;
  run.strikes = strikes;
  return run;
}

// Starts from three strikes, but the separate lost flag is what marks the run as lost. The medal
// cases reset strikes to 0 to show that the flag alone denies a medal.
RunFacts lost(const char* icao, float score) {
  RunFacts run = completed(icao, score, 3);
  run.lost = true;
  return run;
}

}  // namespace

// Halves round up: 2.5 gives 3, where rounding to even would give 2. Limits must apply before
// conversion to an integer, because converting NaN or an out-of-range float is undefined.
// 4294967296.0f is one past the largest 32-bit count, so it becomes 4294967295, while NaN and
// negatives become 0.
TEST(TowerRunScores, FinalScoreRoundsAndStaysInRange) {
  struct Case {
    float score;
    std::uint32_t expected;
  } cases[] = {
      {0.0f, 0},
      {1839.5f, 1840},
      {1840.49f, 1840},
      {2.5f, 3},
      {-0.4f, 0},
      {-250.0f, 0},
      {4294967296.0f, 4294967295u},
      {1e30f, 4294967295u},
      {std::numeric_limits<float>::infinity(), 4294967295u},
      {-std::numeric_limits<float>::infinity(), 0},
      {std::nanf(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(tower::final_score(c.score), c.expected) << c.score;
}

TEST(TowerRunScores, BestIsRaisedNeverLowered) {
  Scores s;
  std::uint32_t banked = 0;
  auto first = tower::score_run(s, banked, completed("KBOS", 1840.2f, 1));
  EXPECT_EQ(first.score, 1840u);
  EXPECT_EQ(first.previous_best, 0u);
  EXPECT_EQ(s.best.at("KBOS"), 1840u);

  banked = 0;
  auto lower = tower::score_run(s, banked, completed("KBOS", 900, 0));
  EXPECT_EQ(lower.score, 900u);
  EXPECT_EQ(lower.previous_best, 1840u);
  EXPECT_EQ(s.best.at("KBOS"), 1840u);

  // Losing does not cancel a score: 2000 replaces 1840. The run is not endless, so the endless
  // table stays empty.
  banked = 0;
  tower::score_run(s, banked, lost("KBOS", 2000));
  EXPECT_EQ(s.best.at("KBOS"), 2000u);
  EXPECT_TRUE(s.endless.empty());
}

TEST(TowerRunScores, EndlessRunsKeepTheirOwnTable) {
  Scores s;
  s.best = {{"KSFO", 5000}};
  s.endless = {{"KSFO", 100}};
  std::uint32_t banked = 0;
  RunFacts run = lost("KSFO", 3000);
  run.endless = true;
  auto scored = tower::score_run(s, banked, run);
  // The earlier best comes from the endless table, 100 rather than 5000, and 3000 is stored there
  // although it is below the ordinary best.
  EXPECT_EQ(scored.previous_best, 100u);
  EXPECT_EQ(s.endless.at("KSFO"), 3000u);
  EXPECT_EQ(s.best.at("KSFO"), 5000u);
  EXPECT_EQ(tower::award_medal(s, run), std::nullopt);
}

TEST(TowerRunScores, ButtersAreCountedOnceAcrossAnEndlessContinuation) {
  Scores s;
  s.butters = 10;
  std::uint32_t banked = 0;
  RunFacts run = completed("LFPM", 100, 0);
  run.butters = 4;
  tower::score_run(s, banked, run);
  EXPECT_EQ(s.butters, 14u);
  EXPECT_EQ(banked, 4u);

  // The same run continued in endless mode, ending again with 3 more.
  run.endless = true;
  run.lost = true;
  run.butters = 7;
  tower::score_run(s, banked, run);
  // Only the part not yet banked is added: 7 - 4 = 3, so 14 becomes 17. Zeroing banked between the
  // two calls would count the first four twice.
  EXPECT_EQ(s.butters, 17u);
  EXPECT_EQ(banked, 7u);
}

TEST(TowerRunScores, ButterTotalStopsAtItsLargestValue) {
  Scores s;
  s.butters = 4294967290u;
  std::uint32_t banked = 0;
  RunFacts run = completed("LFPM", 0, 0);
  run.butters = 10;
  tower::score_run(s, banked, run);
  // Plain 32-bit addition would wrap round to 4 here, so the sum has to saturate.
  EXPECT_EQ(s.butters, 4294967295u);

  // A banked count above the run's own adds nothing.
  s.butters = 5;
  // An unguarded unsigned 10 - 20 would wrap to 4294967286. The total stays at 5, yet banked still
  // moves down to the run's own 10.
  banked = 20;
  tower::score_run(s, banked, run);
  EXPECT_EQ(s.butters, 5u);
  EXPECT_EQ(banked, 10u);
}

TEST(TowerRunScores, ClearedKeepsTheFewestStrikesOfCompletedRuns) {
  struct Case {
    const char* name;
    std::optional<std::uint32_t> stored;
    RunFacts run;
    std::optional<std::uint32_t> expected;
  } cases[] = {
      {"first completion", std::nullopt, completed("KBOS", 1, 2), 2},
      {"more strikes than before", 1, completed("KBOS", 1, 2), 1},
      {"fewer strikes than before", 2, completed("KBOS", 1, 0), 0},
      {"lost run leaves no entry", std::nullopt, lost("KBOS", 1), std::nullopt},
      {"lost run leaves the entry", 1, lost("KBOS", 1), 1},
  };
  for (const auto& c : cases) {
    Scores s;
    if (c.stored) s.cleared = {{"KBOS", *c.stored}};
    std::uint32_t banked = 0;
    tower::score_run(s, banked, c.run);
    auto it = s.cleared.find("KBOS");
    // Stops the test on a mismatch, so the iterator is dereferenced below only when an entry
    // exists.
    ASSERT_EQ(it != s.cleared.end(), c.expected.has_value()) << c.name;
    if (c.expected) {
      EXPECT_EQ(it->second, *c.expected) << c.name;
    }
  }
}

TEST(TowerRunScores, MedalsFollowStrikesAndNewGamePlus) {
  auto plus = [](RunFacts run) {
    run.new_game_plus = true;
    return run;
  };
  struct Case {
    const char* name;
    RunFacts run;
    std::optional<Medal> medal;
    bool diamond;
  } cases[] = {
      {"no strike, new game plus", plus(completed("LXGB", 1, 0)), Medal::DIAMOND, true},
      {"no strike", completed("LXGB", 1, 0), Medal::GOLD, false},
      {"one strike", completed("LXGB", 1, 1), Medal::SILVER, false},
      {"one strike, new game plus", plus(completed("LXGB", 1, 1)), Medal::SILVER, false},
      {"two strikes", completed("LXGB", 1, 2), Medal::BRONZE, false},
      {"five strikes", completed("LXGB", 1, 5), Medal::BRONZE, false},
      {"lost", lost("LXGB", 1), std::nullopt, false},
      {"lost, new game plus, no strike", plus([] {
         RunFacts r = lost("LXGB", 1);
         r.strikes = 0;
         return r;
       }()),
       std::nullopt, false},
      {"endless, new game plus, no strike", plus([] {
         RunFacts r = completed("LXGB", 1, 0);
         r.endless = true;
         return r;
       }()),
       std::nullopt, false},
  };
  for (const auto& c : cases) {
    // award_medal also records diamonds, so a fresh record per case keeps an earlier diamond from
    // showing up in a later one.
    Scores s;
    EXPECT_EQ(tower::award_medal(s, c.run), c.medal) << c.name;
    EXPECT_EQ(s.diamonds.contains("LXGB"), c.diamond) << c.name;
  }
}

TEST(TowerRunScores, NewGamePlusNeedsAStrikeFreeClearAndTheSwitch) {
  Scores s;
  s.cleared = {{"KSFO", 0}, {"EGLL", 1}};
  EXPECT_TRUE(tower::new_game_plus_offered(s, "KSFO"));
  EXPECT_FALSE(tower::new_game_plus_offered(s, "EGLL"));
  // An airport with no cleared entry must not be taken for one cleared with zero strikes.
  EXPECT_FALSE(tower::new_game_plus_offered(s, "KBOS"));
  EXPECT_FALSE(tower::starts_new_game_plus(s, "KSFO"));

  tower::set_new_game_plus(s, "KSFO", true);
  // The switch is stored even where new game plus is not offered. Starting needs both conditions,
  // so EGLL with its one strike still does not start it.
  tower::set_new_game_plus(s, "EGLL", true);
  EXPECT_TRUE(tower::starts_new_game_plus(s, "KSFO"));
  EXPECT_FALSE(tower::starts_new_game_plus(s, "EGLL"));

  tower::set_new_game_plus(s, "KSFO", false);
  EXPECT_FALSE(s.plus.contains("KSFO"));
  EXPECT_FALSE(tower::starts_new_game_plus(s, "KSFO"));
  // Switching off twice is harmless and leaves the entry for EGLL alone.
  tower::set_new_game_plus(s, "KSFO", false);
  EXPECT_EQ(s.plus, Scores::NameSet{"EGLL"});
}

TEST(TowerRunScores, DemoScoresAddToWhatIsThere) {
  Scores s;
  s.best = {{"KBOS", 10}};
  s.cleared = {{"EGLL", 0}, {"KJFK", 2}};
  tower::add_demo_scores(s);
  EXPECT_EQ(s.best, (Scores::CountMap{{"KBOS", 10}}));
  // A demo entry overwrites a stored count, even a better one: EGLL goes from 0 to 1. KJFK, which
  // the demo does not set, keeps its 2.
  EXPECT_EQ(
      s.cleared,
      (Scores::CountMap{
          {"LXGB", 0}, {"KDCA", 0}, {"LFPM", 0}, {"KSFO", 0}, {"LOWI", 0}, {"LFKJ", 0}, {"EGLL", 1}, {"KJFK", 2}}));
  EXPECT_EQ(s.diamonds, Scores::NameSet{"LXGB"});
  EXPECT_EQ(s.plus, Scores::NameSet{"KDCA"});
  for (const auto& [icao, strikes] : s.cleared) EXPECT_TRUE(tower::is_listed_airport(icao)) << icao;
}
