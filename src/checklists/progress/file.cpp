/*
 * Reads and writes the saved checklist progress as JSON. At start, load passes the file's text
 * through read_saved, which fills Saved by the field lists in the header. After a change, save
 * prunes the flights and writes the text that saved_json builds from the nested maps. Both leave
 * the file alone when persist is off or there is no path.
 */
#include "checklists/progress/file.h"

#include <vector>

#include "json/state_file.h"

// Stops with false at the first element that does not read as an unsigned 64-bit number; [2, 0, 2]
// gives {0, 2}.
bool json::read_value(Reader& r, Value v, std::set<std::uint64_t>& out) {
  out.clear();
  return read_elements(r, v, [&](Value item) {
    std::uint64_t index = 0;
    if (!read_value(r, item, index)) return false;
    out.insert(index);
    return true;
  });
}

namespace checklists::progress {

namespace fs = std::filesystem;

std::optional<fs::path> path() { return state_file_path("checklists.json"); }

std::optional<Saved> read_saved(std::string_view text) {
  auto saved = json::parse<Saved>(text, json::Duplicates::Fail);
  if (!saved) return std::nullopt;
  return std::move(*saved.value);
}

namespace {

using nlohmann::ordered_json;

ordered_json marks_json(const Marks& marks) {
  ordered_json checked = ordered_json::array();
  for (const std::uint64_t index : marks.checked) checked.push_back(index);
  ordered_json out = ordered_json::object();
  out["checked"] = std::move(checked);
  out["sig"] = marks.sig;
  return out;
}

ordered_json flight_json(const Flight& flight) {
  ordered_json chosen = ordered_json::object();
  // The maps are unordered, so walking them in key order is what gives equal progress equal bytes.
  for (const auto* entry : in_key_order(flight.chosen)) chosen[entry->first] = entry->second;
  ordered_json phases = ordered_json::object();
  for (const auto* entry : in_key_order(flight.phases)) phases[entry->first] = marks_json(entry->second);
  ordered_json out = ordered_json::object();
  out["chosen"] = std::move(chosen);
  out["phases"] = std::move(phases);
  return out;
}

}  // namespace

std::string saved_json(const std::unordered_map<std::string, Flight>& flights) {
  ordered_json all = ordered_json::object();
  for (const auto* entry : in_key_order(flights)) all[entry->first] = flight_json(entry->second);
  ordered_json top = ordered_json::object();
  top["flights"] = std::move(all);
  return state_json(top);
}

ChecklistProgress load(bool persist) {
  ChecklistProgress progress;
  // Stays on even when no file could be read, so the next save still writes one.
  progress.persist = persist;
  if (!persist) return progress;
  const auto file = path();
  if (!file) return progress;
  if (auto saved = read_state_file(*file, [](std::string_view text) { return read_saved(text); })) {
    progress.flights = std::move(saved->flights);
  }
  return progress;
}

void save(ChecklistProgress& progress) {
  // Runs before the persist check, so progress kept only in memory is pruned too. A reference to a
  // dropped flight is invalid after save.
  std::erase_if(progress.flights, [](const auto& entry) { return entry.second.phases.empty(); });
  if (!progress.persist) return;
  const auto file = path();
  if (!file) return;
  write_state_file(*file, saved_json(progress.flights));
}

}  // namespace checklists::progress
