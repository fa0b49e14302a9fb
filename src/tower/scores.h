#pragma once
// The player's results across program starts, kept in tower.json in the data
// folder. Airports are keyed by ICAO code; codes the game does not know are
// kept as they are and written back unchanged.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "json/fields.h"

// A set of names: an array of strings, a name given twice kept once.
namespace json {
bool read_value(Reader& r, Value v, std::unordered_set<std::string>& out);
}  // namespace json

namespace tower {

struct Scores {
  using CountMap = std::unordered_map<std::string, std::uint32_t>;
  using NameSet = std::unordered_set<std::string>;

  CountMap best;              // best score of a normal run per airport
  std::uint32_t butters = 0;  // butter landings over all runs
  CountMap cleared;           // fewest strikes of a completed service (0: none)
  CountMap endless;           // best score of a run continued in endless mode
  NameSet diamonds;           // airports with a strike-free new-game-plus service
  NameSet plus;               // airports with "NEW GAME +" switched on

  // tower.json in the data folder; absent when there is no data folder, and
  // then the scores live in memory only.
  static std::optional<std::filesystem::path> path();
  // The scores on disk, or the empty record when there are none or the file
  // is damaged (it is then put aside as tower.json.bak).
  static Scores load();
  static Scores load(const std::filesystem::path& file);
  // Rewrites the whole file; a failure is dropped and the next save tries
  // again with what is in memory.
  void save() const;
  bool save(const std::filesystem::path& file) const;

  // The record of a tower.json text; the error names what was wrong.
  static json::Result<Scores> deserialize(std::string_view text);
  // The bytes `save` writes: the six keys in file order, entries of each map
  // and set sorted by code so that the same record always gives the same text.
  std::string serialize() const;

  // An object of ICAO codes to integers 0 to 4,294,967,295.
  static bool read_count_map(json::Reader& r, json::Value v, CountMap& out);
  // An array of strings; a code given twice is kept once.
  static bool read_name_set(json::Reader& r, json::Value v, NameSet& out);

  friend bool operator==(const Scores&, const Scores&) = default;
};

constexpr auto json_fields(const Scores*) {
  return std::tuple{json::defaulted("best", &Scores::best, &Scores::read_count_map),
                    json::defaulted("butters", &Scores::butters),
                    json::defaulted("cleared", &Scores::cleared, &Scores::read_count_map),
                    json::defaulted("endless", &Scores::endless, &Scores::read_count_map),
                    json::defaulted("diamonds", &Scores::diamonds, &Scores::read_name_set),
                    json::defaulted("plus", &Scores::plus, &Scores::read_name_set)};
}

}  // namespace tower
