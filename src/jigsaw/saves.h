#pragma once
// jigsaws.json: per box slug, the board left unfinished and the record of
// the box once solved. Read once at start, written whole (compact JSON, no
// blanks) after each change through a temporary file and a rename.
//
//   {"plays":{"<slug>":{"groups":[{"cells":[[row,col],...],"off":[x,y],"placed":false},...],
//                       "elapsed":12.5,"peeked":false,"cam":[x,y,zoom] or null}},
//    "solved":{"<slug>":{"secs":90.0,"no_peek":true,"peekless":90.0 or null}}}
//
// Reading is strict: records are objects, a required member missing, a
// member of the wrong type, a number out of range or a member named twice in
// one object makes the whole file unreadable (it is then put aside and the
// saves start empty). Unknown members are ignored; in a map the later entry
// of a repeated slug wins. Entries of slugs no longer in the box list stay.
#include <array>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "jigsaw/records.h"
#include "json/fields.h"

namespace jigsaw {

// The table camera: the board point at the view's centre and the zoom.
struct Camera {
  float x = 0;
  float y = 0;
  float zoom = 1;
  friend bool operator==(const Camera&, const Camera&) = default;
};

// Pieces joined together. `off` is the offset from the solved position in
// board units; a placed group sits at home and no longer moves.
struct Group {
  std::vector<Cell> cells;
  std::array<float, 2> off{};
  bool placed = false;

  nlohmann::ordered_json serialize() const;
  friend bool operator==(const Group&, const Group&) = default;
};

// A board left unfinished: its groups in drawing order, seconds of play,
// whether the full picture was peeked at, and the camera when saved.
struct Play {
  std::vector<Group> groups;
  float elapsed = 0;
  bool peeked = false;
  std::optional<Camera> cam;

  nlohmann::ordered_json serialize() const;
  friend bool operator==(const Play&, const Play&) = default;
};

// A solved box: the best time, whether it was ever solved without peeking,
// and the best time among those solves (none while there is none).
struct Solved {
  float secs = 0;
  bool no_peek = false;
  std::optional<float> peekless;

  nlohmann::ordered_json serialize() const;
  friend bool operator==(const Solved&, const Solved&) = default;
};

// The best time without a peek: "peekless", or, for a record written
// without it, "secs" when the box was solved without peeking.
std::optional<float> best_peekless(const Solved& record);

// The record after a solve in `secs` seconds, with or without a peek, given
// the record before it (none for a first solve). Afterwards `no_peek` holds
// exactly when `peekless` is a number.
Solved after_solve(const std::optional<Solved>& before, float secs, bool peeked);

struct Saves {
  std::unordered_map<std::string, Play> plays;
  std::unordered_map<std::string, Solved> solved;

  // The saves on disk; empty without a data folder or a readable file (a
  // file that does not parse is put aside as "jigsaws.json.bak").
  static Saves load();
  // Writes the whole record; false when it could not be written (nothing is
  // changed on disk then).
  bool save() const;

  // The record of a jigsaws.json text (leading byte-order marks skipped);
  // none when the text is not a valid saves document.
  static std::optional<Saves> deserialize(std::string_view text);
  // The compact text `save` writes. Entries are written in slug order; a
  // float without a JSON form (infinite, not a number) is written as 0, or
  // as null for "cam" and "peekless", so the file always reads back.
  std::string serialize() const;

  // Records a solve of the box `slug` and drops its unfinished board.
  void record_solve(const std::string& slug, float secs, bool peeked);

  friend bool operator==(const Saves&, const Saves&) = default;
};

// "Quillmoor/Tarnwick/jigsaws.json" under the roaming application-data
// folder; none without one.
std::optional<std::filesystem::path> saves_path();

// The readers of the records, found by the shared json readers; each takes
// only an object.
bool read_value(json::Reader& r, json::Value v, Group& out);
bool read_value(json::Reader& r, json::Value v, Play& out);
bool read_value(json::Reader& r, json::Value v, Solved& out);
bool read_value(json::Reader& r, json::Value v, Saves& out);

}  // namespace jigsaw
