#pragma once
// checklists.json: every checklist's ticks and chosen alternatives between
// runs. Read once at start, rewritten whole after every change; an unreadable
// file is put aside as checklists.json.bak and the progress starts empty.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "checklists/progress/progress.h"
#include "json/fields.h"

// The ticked item indices: an array of non-negative integers; repeats
// collapse and the order does not matter.
namespace json {
bool read_value(Reader& r, Value v, std::set<std::uint64_t>& out);
}

namespace checklists::progress {

// The top-level object of the file.
struct Saved {
  std::unordered_map<std::string, Flight> flights;

  friend bool operator==(const Saved&, const Saved&) = default;
};

constexpr auto json_fields(const Marks*) {
  return std::tuple{json::required("sig", &Marks::sig), json::required("checked", &Marks::checked)};
}
constexpr auto json_fields(const Flight*) {
  return std::tuple{json::defaulted("phases", &Flight::phases), json::defaulted("chosen", &Flight::chosen)};
}
constexpr auto json_fields(const Saved*) { return std::tuple{json::defaulted("flights", &Saved::flights)}; }

// "Quillmoor/Tarnwick/checklists.json" in the roaming data folder; none
// without one (the progress then lives in memory only).
std::optional<std::filesystem::path> path();

// The file's text as saved progress; none when it breaks the format.
std::optional<Saved> read_saved(std::string_view text);
// The bytes of the file for these flights: members in byte order of their
// names, two-space indentation, no newline at the end.
std::string saved_json(const std::unordered_map<std::string, Flight>& flights);

// The progress at start: from the file when `persist` and the file reads,
// else empty. A file that does not parse is put aside.
ChecklistProgress load(bool persist);
// Drops the flights without any phase marks, then, when persistent, rewrites
// the file. A failed write leaves the previous file; nothing is reported.
void save(ChecklistProgress& progress);

}  // namespace checklists::progress
