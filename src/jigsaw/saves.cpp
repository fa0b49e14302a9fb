/*
 * Turns unfinished boards and solve records into JSON text and back, and keeps them in one state
 * file. Reading descends from Saves through nested readers to single cells and floats; each level
 * returns false on failure, so one bad member fails the whole text. The record readers fill a
 * local object and hand it over only at the end, so the caller's object is unchanged on failure.
 * Writing goes the same way down, each record building its own JSON. Recording a solve changes
 * memory only; save must follow to keep it.
 */
#include "jigsaw/saves.h"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "json/state_file.h"

namespace jigsaw {

namespace {

using nlohmann::ordered_json;
using simdjson::ondemand::json_type;

// Doubles from here on round to infinity as floats.
const double float_overflow = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);

// The members of one object: `keys` names them, those in `required` must be
// there, none may be given twice; `read(index, value)` reads one.
template <std::size_t N, class Read>
bool read_record(json::Reader& r, json::Value v, const std::array<std::string_view, N>& keys, std::bitset<N> required,
                 Read&& read) {
  json_type type;
  if (auto e = v.type().get(type)) return r.fail(e);
  if (type != json_type::object) return r.fail("invalid type: expected an object");
  std::bitset<N> seen;
  const bool ok = json::read_members(r, v, [&](std::string_view key, json::Value item) {
    const auto i = static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
    // An unknown key gives i == N, which has no slot in `seen`, so this test has to come before
    // the duplicate check.
    if (i == N) return json::skip_value(r, item);
    if (seen[i]) return r.fail("duplicate field `" + std::string(key) + "`");
    seen[i] = true;
    return read(i, item);
  });
  if (!ok) return false;
  // Members may come in any order, so a missing one is known only once the whole object has been
  // read.
  for (std::size_t i = 0; i < N; ++i)
    if (required[i] && !seen[i]) return r.fail("missing field `" + std::string(keys[i]) + "`");
  return true;
}

// Calls `each(value)` for exactly `n` elements of an array.
template <class Each>
bool read_exactly(json::Reader& r, json::Value v, std::size_t n, const char* what, Each&& each) {
  std::size_t count = 0;
  const bool ok = json::read_elements(r, v, [&](json::Value item) {
    // Stops a surplus element before `each` sees it: callers index fixed arrays with the count,
    // and index n would write past their end. Arrays that are too short are caught after the loop.
    if (count == n) return r.fail(what);
    return each(count++, item);
  });
  if (!ok) return false;
  return count == n || r.fail(what);
}

// The float's shortest decimal form as a JSON number (the writer keeps a
// fraction part on whole values: 12.0).
ordered_json number(float f) {
  // Infinity and NaN have no JSON form, so they become 0.
  if (!std::isfinite(f)) f = 0;
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  // Going through the shortest text drops the digits a direct widening would show: 0.1f becomes
  // the double 0.1, not 0.10000000149011612.
  double d = 0;
  std::from_chars(buf, end, d);
  return d;
}

ordered_json optional_number(const std::optional<float>& f) {
  if (!f || !std::isfinite(*f)) return nullptr;
  return number(*f);
}

ordered_json camera(const std::optional<Camera>& cam) {
  // One non-finite number drops the whole camera, since read_camera accepts either null or three
  // numbers.
  if (!cam || !std::isfinite(cam->x) || !std::isfinite(cam->y) || !std::isfinite(cam->zoom)) return nullptr;
  return ordered_json::array({number(cam->x), number(cam->y), number(cam->zoom)});
}

// A map's entries in slug order, so the same saves always give the same text.
template <class T>
ordered_json entries(const std::unordered_map<std::string, T>& map) {
  // The ordered JSON object keeps insertion order, while the unordered map's own order is
  // unspecified; inserting by sorted key is what makes the text repeatable.
  ordered_json out = ordered_json::object();
  for (const auto* entry : in_key_order(map)) out[entry->first] = entry->second.serialize();
  return out;
}

bool read_float(json::Reader& r, json::Value v, float& out) {
  double d = 0;
  if (auto e = v.get_double().get(d)) {
    return r.fail(e == simdjson::INCORRECT_TYPE ? std::string("invalid type: expected a number")
                                                : simdjson::error_message(e));
  }
  // The limit is 2^128 - 2^103, halfway between the largest float and 2^128. Values just above the
  // largest float still pass, and the sign is ignored.
  if (std::fabs(d) >= float_overflow) return r.fail("a number too large for a 32-bit float");
  out = json::nearest_float(v, d);
  return true;
}

bool read_optional_float(json::Reader& r, json::Value v, std::optional<float>& out) {
  // Null and an absent member end up alike: both leave the optional empty.
  if (json::is_null(v)) {
    out.reset();
    return true;
  }
  float f = 0;
  if (!read_float(r, v, f)) return false;
  out = f;
  return true;
}

bool read_cells(json::Reader& r, json::Value v, std::vector<Cell>& out) {
  out.clear();
  return json::read_elements(r, v, [&](json::Value item) {
    std::array<std::uint16_t, 2> pair{};
    // Only the shape is checked here. Whether the cells fit a grid or repeat is not tested while
    // reading; covers_grid in play.h is declared for that.
    if (!read_exactly(r, item, 2, "a cell is a [row, column] pair",
                      [&](std::size_t i, json::Value n) { return json::read_value(r, n, pair[i]); }))
      return false;
    out.push_back(Cell{pair[0], pair[1]});
    return true;
  });
}

bool read_offset(json::Reader& r, json::Value v, std::array<float, 2>& out) {
  return read_exactly(r, v, 2, "an offset has exactly two numbers",
                      [&](std::size_t i, json::Value n) { return read_float(r, n, out[i]); });
}

bool read_camera(json::Reader& r, json::Value v, std::optional<Camera>& out) {
  if (json::is_null(v)) {
    out.reset();
    return true;
  }
  std::array<float, 3> xyz{};
  if (!read_exactly(r, v, 3, "a camera has exactly three numbers",
                    [&](std::size_t i, json::Value n) { return read_float(r, n, xyz[i]); }))
    return false;
  out = Camera{xyz[0], xyz[1], xyz[2]};
  return true;
}

bool read_groups(json::Reader& r, json::Value v, std::vector<Group>& out) {
  out.clear();
  // The element is appended first and filled in place. After a failure a default group stays at
  // the end of the list, which does no harm because the Play reader then discards its local.
  return json::read_elements(r, v, [&](json::Value item) { return read_value(r, item, out.emplace_back()); });
}

}  // namespace

bool read_value(json::Reader& r, json::Value v, Group& out) {
  Group group;
  static constexpr std::array<std::string_view, 3> keys{"cells", "off", "placed"};
  // The rightmost digit of a bitset string is bit 0, so "011" requires cells and off, while placed
  // may be absent and stays false.
  if (!read_record(r, v, keys, std::bitset<3>("011"), [&](std::size_t i, json::Value item) {
        if (i == 0) return read_cells(r, item, group.cells);
        if (i == 1) return read_offset(r, item, group.off);
        return json::read_value(r, item, group.placed);
      }))
    return false;
  out = std::move(group);
  return true;
}

bool read_value(json::Reader& r, json::Value v, Play& out) {
  Play play;
  static constexpr std::array<std::string_view, 4> keys{"groups", "elapsed", "peeked", "cam"};
  // Only bit 0, groups, is required; without the others a board has 0 seconds, no peek and no
  // camera.
  if (!read_record(r, v, keys, std::bitset<4>("0001"), [&](std::size_t i, json::Value item) {
        if (i == 0) return read_groups(r, item, play.groups);
        if (i == 1) return read_float(r, item, play.elapsed);
        if (i == 2) return json::read_value(r, item, play.peeked);
        return read_camera(r, item, play.cam);
      }))
    return false;
  out = std::move(play);
  return true;
}

bool read_value(json::Reader& r, json::Value v, Solved& out) {
  Solved solved;
  static constexpr std::array<std::string_view, 3> keys{"secs", "no_peek", "peekless"};
  if (!read_record(r, v, keys, std::bitset<3>("011"), [&](std::size_t i, json::Value item) {
        if (i == 0) return read_float(r, item, solved.secs);
        if (i == 1) return json::read_value(r, item, solved.no_peek);
        return read_optional_float(r, item, solved.peekless);
      }))
    return false;
  out = solved;
  return true;
}

bool read_value(json::Reader& r, json::Value v, Saves& out) {
  Saves saves;
  static constexpr std::array<std::string_view, 2> keys{"plays", "solved"};
  // Neither member is required, so an empty object reads as empty saves.
  if (!read_record(r, v, keys, std::bitset<2>(), [&](std::size_t i, json::Value item) {
        if (i == 0) return json::read_value(r, item, saves.plays);
        return json::read_value(r, item, saves.solved);
      }))
    return false;
  out = std::move(saves);
  return true;
}

ordered_json Group::serialize() const {
  ordered_json list = ordered_json::array();
  for (const Cell& c : cells) list.push_back(ordered_json::array({c.row, c.col}));
  ordered_json j = ordered_json::object();
  j["cells"] = std::move(list);
  j["off"] = ordered_json::array({number(off[0]), number(off[1])});
  j["placed"] = placed;
  return j;
}

ordered_json Play::serialize() const {
  ordered_json list = ordered_json::array();
  for (const Group& g : groups) list.push_back(g.serialize());
  ordered_json j = ordered_json::object();
  j["groups"] = std::move(list);
  j["elapsed"] = number(elapsed);
  j["peeked"] = peeked;
  j["cam"] = camera(cam);
  return j;
}

ordered_json Solved::serialize() const {
  ordered_json j = ordered_json::object();
  j["secs"] = number(secs);
  j["no_peek"] = no_peek;
  j["peekless"] = optional_number(peekless);
  return j;
}

std::optional<float> best_peekless(const Solved& record) {
  // The explicit time has to be tried first: `secs` is the best of all solves and may come from
  // one with a peek.
  if (record.peekless) return record.peekless;
  if (record.no_peek) return record.secs;
  return std::nullopt;
}

Solved after_solve(const std::optional<Solved>& before, float secs, bool peeked) {
  Solved after;
  std::optional<float> best;
  if (before) {
    after.secs = std::min(before->secs, secs);
    // Taken from the old record, not from after.secs, which may already hold a faster solve with a
    // peek. With an old best of 90 without a peek and a new 80 with one, secs becomes 80 and
    // peekless stays 90.
    best = best_peekless(*before);
  } else {
    after.secs = secs;
  }
  // Only a solve without a peek can set or lower this time; the first such solve sets it.
  if (!peeked) best = best ? std::min(*best, secs) : secs;
  after.peekless = best;
  after.no_peek = best.has_value();
  return after;
}

std::optional<Saves> Saves::deserialize(std::string_view text) {
  while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  auto saves = json::parse<Saves>(text, json::Duplicates::Fail);
  if (!saves) return std::nullopt;
  return std::move(*saves.value);
}

std::string Saves::serialize() const {
  ordered_json j = ordered_json::object();
  j["plays"] = entries(plays);
  j["solved"] = entries(solved);
  // An indent of -1 gives compact text, and the replace handler substitutes invalid UTF-8 in a
  // slug where the default handler would throw.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

void Saves::record_solve(const std::string& slug, float secs, bool peeked) {
  const auto old = solved.find(slug);
  // The right side of an assignment is evaluated first, so `old` is used before solved[slug] can
  // insert an entry and invalidate iterators by rehashing.
  solved[slug] = after_solve(old == solved.end() ? std::nullopt : std::optional<Solved>(old->second), secs, peeked);
  plays.erase(slug);
}

std::optional<std::filesystem::path> saves_path() { return state_file_path("jigsaws.json"); }

Saves Saves::load() {
  auto path = saves_path();
  if (!path) return {};
  auto saves = read_state_file(*path, [](std::string_view text) { return deserialize(text); });
  // No data folder and no usable file both end as empty saves, so callers have no error to handle.
  return saves ? std::move(*saves) : Saves{};
}

bool Saves::save() const {
  auto path = saves_path();
  return path && write_state_file(*path, serialize());
}

}  // namespace jigsaw
