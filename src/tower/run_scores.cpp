/*
 * Folds the facts of an ended run into the in-memory Scores and answers questions about a new game
 * plus. score_run must read the stored best before replacing it, since ScoredRun reports the old
 * value. award_medal works from the run's facts alone, while the new game plus checks read the
 * `cleared` entry that score_run keeps. A lost run still counts for best score and butter landings
 * but leaves `cleared` and the medals alone.
 */
#include "tower/run_scores.h"

#include <cmath>
#include <limits>
#include <string>

namespace tower {

namespace {

constexpr std::uint32_t most = std::numeric_limits<std::uint32_t>::max();

std::uint32_t stored(const Scores::CountMap& table, std::string_view icao) {
  auto it = table.find(std::string(icao));
  return it == table.end() ? 0 : it->second;
}

}  // namespace

std::uint32_t final_score(float score) {
  if (std::isnan(score)) return 0;
  // 2.5 becomes 3 and -0.4 becomes 0. Both range checks come before the cast, because converting
  // an out-of-range floating value to an integer is undefined.
  const double rounded = std::round(static_cast<double>(score));
  if (rounded <= 0) return 0;
  if (rounded >= static_cast<double>(most)) return most;
  return static_cast<std::uint32_t>(rounded);
}

ScoredRun score_run(Scores& scores, std::uint32_t& butters_banked, const RunFacts& run) {
  ScoredRun scored;
  scored.score = final_score(run.score);

  auto& table = run.endless ? scores.endless : scores.best;
  scored.previous_best = stored(table, run.icao);
  if (scored.score > scored.previous_best) table.insert_or_assign(std::string(run.icao), scored.score);

  // A run continued in endless mode ends twice; only landings since the first
  // end are new. The total stops at its largest value instead of wrapping.
  const std::uint32_t fresh = run.butters > butters_banked ? run.butters - butters_banked : 0;
  // Comparing with the room left avoids a sum that could wrap. With 3 banked and 5 in the run, 2
  // are added.
  scores.butters = fresh > most - scores.butters ? most : scores.butters + fresh;
  butters_banked = run.butters;

  if (!run.lost) {
    auto [it, added] = scores.cleared.try_emplace(std::string(run.icao), run.strikes);
    // A repeat clear can lower the stored strikes but not raise them, so one clean run keeps new
    // game plus on offer.
    if (!added && run.strikes < it->second) it->second = run.strikes;
  }
  return scored;
}

std::optional<Medal> award_medal(Scores& scores, const RunFacts& run) {
  if (run.lost || run.endless) return std::nullopt;
  if (run.strikes == 0 && run.new_game_plus) {
    scores.diamonds.insert(std::string(run.icao));
    return Medal::DIAMOND;
  }
  if (run.strikes == 0) return Medal::GOLD;
  return run.strikes == 1 ? Medal::SILVER : Medal::BRONZE;
}

bool new_game_plus_offered(const Scores& scores, std::string_view icao) {
  auto it = scores.cleared.find(std::string(icao));
  return it != scores.cleared.end() && it->second == 0;
}

bool starts_new_game_plus(const Scores& scores, std::string_view icao) {
  return new_game_plus_offered(scores, icao) && scores.plus.contains(std::string(icao));
}

void set_new_game_plus(Scores& scores, std::string_view icao, bool on) {
  if (on)
    scores.plus.insert(std::string(icao));
  else
    scores.plus.erase(std::string(icao));
}

void add_demo_scores(Scores& scores) {
  for (const char* icao : {"LXGB", "KDCA", "LFPM", "KSFO", "LOWI", "LFKJ"}) scores.cleared.insert_or_assign(icao, 0u);
  scores.cleared.insert_or_assign("EGLL", 1u);
  scores.diamonds.insert("LXGB");
  scores.plus.insert("KDCA");
}

}  // namespace tower
