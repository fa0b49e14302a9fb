// tower.json as any bytes. Scores that read are written in a form that reads
// back as the same scores, and that form is again written the same. A run
// ending on top of them never lowers a best score or the butter total, and
// never raises the fewest strikes of a cleared airport.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "check.h"
#include "tower/run_scores.h"
#include "tower/scores.h"

namespace {

void check_round_trip(const tower::Scores& scores, std::string_view input) {
  const std::string written = scores.serialize();
  fuzz::require(fuzz::valid_utf8(written), "written scores are not UTF-8: " + written, input);
  const auto again = tower::Scores::deserialize(written);
  fuzz::require(again.value.has_value(), "written scores do not read back (" + again.error + "): " + written, input);
  fuzz::require(*again == scores, "scores changed through the file", input);
  fuzz::require(again->serialize() == written, "scores changed on their second way through the file", input);
}

std::uint32_t stored(const tower::Scores::CountMap& table, const std::string& icao) {
  auto it = table.find(icao);
  return it == table.end() ? 0 : it->second;
}

// A run made from the input's last bytes, at an airport the record holds.
void check_run_end(const tower::Scores& before, std::string_view input) {
  if (before.best.empty() || input.size() < 8) return;
  const std::string icao = before.best.begin()->first;
  const auto* tail = reinterpret_cast<const unsigned char*>(input.data() + input.size() - 8);
  float score = 0;
  std::memcpy(&score, tail, sizeof score);
  tower::RunFacts run;
  run.icao = icao;
  run.score = score;
  run.strikes = tail[4] % 5;
  run.lost = tail[5] & 1;
  run.endless = tail[5] & 2;
  run.new_game_plus = tail[5] & 4;
  run.butters = tail[6];
  std::uint32_t banked = tail[7];

  tower::Scores after = before;
  tower::score_run(after, banked, run);
  const bool diamond = tower::award_medal(after, run) == tower::Medal::DIAMOND;
  const auto& table = run.endless ? &tower::Scores::endless : &tower::Scores::best;
  fuzz::require(stored(after.*table, icao) >= stored(before.*table, icao), "a run lowered a best score", input);
  fuzz::require(after.butters >= before.butters, "a run lowered the butter total", input);
  auto was = before.cleared.find(icao);
  auto now = after.cleared.find(icao);
  if (was != before.cleared.end())
    fuzz::require(now != after.cleared.end() && now->second <= was->second, "a run raised the fewest strikes", input);
  fuzz::require(diamond == (!run.lost && !run.endless && run.strikes == 0 && run.new_game_plus),
                "a diamond went to the wrong run", input);
  check_round_trip(after, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = fuzz::text_of(data, size);
  // The file reader skips byte-order marks before the record reader runs.
  while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const auto scores = tower::Scores::deserialize(text);
  if (!scores) return 0;
  check_round_trip(*scores, text);
  check_run_end(*scores, text);
  return 0;
}
