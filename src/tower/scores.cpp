/*
 * Turns the score record into JSON text and back, and reads or writes it at a given path or at the
 * default one. Loading goes from the state file through deserialize, where a wrapper type checks
 * that the root is an object before the fields are read. Saving goes the other way: serialize
 * builds the text and write_state_file stores it. Load falls back to an empty record when no
 * usable file is found, so callers get a Scores in either case.
 */
#include "tower/scores.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "json/state_file.h"

namespace fs = std::filesystem;

namespace tower {

namespace {

// The file holds one object; the list form that other records may take is
// not a scores file.
struct ScoresFile {
  Scores scores;
};

bool read_value(json::Reader& r, json::Value v, ScoresFile& out) {
  simdjson::ondemand::json_type type;
  if (auto e = v.type().get(type)) return r.fail(e);
  if (type != simdjson::ondemand::json_type::object) return r.fail("invalid type: expected an object");
  return json::read_value(r, v, out.scores);
}

nlohmann::ordered_json counts_json(const Scores::CountMap& counts) {
  auto out = nlohmann::ordered_json::object();
  // The map is a hash table with no fixed order, so it is walked by sorted key; the ordered object
  // then keeps that order.
  for (const auto* entry : in_key_order(counts)) out[entry->first] = entry->second;
  return out;
}

nlohmann::ordered_json names_json(const Scores::NameSet& names) {
  auto out = nlohmann::ordered_json::array();
  for (const auto* code : in_key_order(names)) out.push_back(*code);
  return out;
}

}  // namespace

bool Scores::read_count_map(json::Reader& r, json::Value v, CountMap& out) { return json::read_value(r, v, out); }

bool Scores::read_name_set(json::Reader& r, json::Value v, NameSet& out) { return json::read_value(r, v, out); }

json::Result<Scores> Scores::deserialize(std::string_view text) {
  auto file = json::parse<ScoresFile>(text, json::Duplicates::Fail);
  if (!file) return {std::nullopt, "struct Scores: " + file.error};
  return {std::move(file->scores), {}};
}

std::string Scores::serialize() const {
  // Keys come out in the order they are assigned here, so moving a line changes the file text.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["best"] = counts_json(best);
  j["butters"] = butters;
  j["cleared"] = counts_json(cleared);
  j["endless"] = counts_json(endless);
  j["diamonds"] = names_json(diamonds);
  j["plus"] = names_json(plus);
  return state_json(j);
}

std::optional<fs::path> Scores::path() { return state_file_path("tower.json"); }

Scores Scores::load(const fs::path& file) {
  auto scores = read_state_file(file, [](std::string_view text) -> std::optional<Scores> {
    auto read = deserialize(text);
    if (!read) return std::nullopt;
    return std::move(*read.value);
  });
  return scores ? std::move(*scores) : Scores{};
}

Scores Scores::load() {
  auto file = path();
  return file ? load(*file) : Scores{};
}

bool Scores::save(const fs::path& file) const { return write_state_file(file, serialize()); }

void Scores::save() const {
  if (auto file = path()) save(*file);
}

}  // namespace tower

bool json::read_value(Reader& r, Value v, std::unordered_set<std::string>& out) {
  // Emptied first, so names from an earlier read do not survive. A bad element stops the read and
  // leaves the names before it in the set.
  out.clear();
  return read_elements(r, v, [&](Value item) {
    std::string name;
    if (!read_value(r, item, name)) return false;
    out.insert(std::move(name));
    return true;
  });
}
