#pragma once
// How the scores change: at the end of a run, from the menu's "NEW GAME +"
// switch and for the scripted demo. Pure functions of the record; the callers
// save the file where the rules say so.
#include <cstdint>
#include <optional>
#include <string_view>

#include "tower/medal.h"
#include "tower/scores.h"

namespace tower {

// What the scores need of a run that has just ended.
struct RunFacts {
  std::string_view icao;
  float score = 0;  // the run's own score, before rounding
  bool endless = false;
  bool lost = false;
  std::uint32_t strikes = 0;
  std::uint32_t butters = 0;  // butter landings of the whole run, counted or not
  bool new_game_plus = false;
};

// A run's score as the scores keep it: rounded to the nearest integer (halves
// away from zero) and held within 0 to 4,294,967,295; not a number gives 0.
std::uint32_t final_score(float score);

struct ScoredRun {
  std::uint32_t score = 0;          // final_score of the run
  std::uint32_t previous_best = 0;  // the airport's stored score before the run, 0 when none
};

// First step at the end of a run: raises the airport's best (endless best for
// an endless run), adds the butter landings not banked yet and, for a
// completed run, keeps the fewest strikes in `cleared`. The file is saved
// after this step.
ScoredRun score_run(Scores& scores, std::uint32_t& butters_banked, const RunFacts& run);

// Second step: the medal of a completed normal run, none for a lost or
// endless one. DIAMOND adds the airport to `diamonds`; the file is then saved
// a second time.
std::optional<Medal> award_medal(Scores& scores, const RunFacts& run);

// "NEW GAME +" is offered once the airport's service was completed without a
// strike, and a run starts with it when the player also switched it on.
bool new_game_plus_offered(const Scores& scores, std::string_view icao);
bool starts_new_game_plus(const Scores& scores, std::string_view icao);
// The menu switch; the caller saves at once.
void set_new_game_plus(Scores& scores, std::string_view icao, bool on);

// The fixed results the screenshot runs show (never saved).
void add_demo_scores(Scores& scores);

}  // namespace tower
