#pragma once
// The read marks: the ids of the posts the user has had on screen, kept in
// news.json in the data folder. The set only grows; the whole set is written
// each time it does.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "json/fields.h"

namespace json {
// An array of strings as a set: a text given twice counts once.
bool read_value(Reader& r, Value v, std::set<std::string>& out);
}  // namespace json

namespace news {

// The content of news.json. An ordered set, so the file lists the ids in
// ascending byte order and a membership test compares bytes.
struct Saved {
  std::set<std::string> read;
  friend bool operator==(const Saved&, const Saved&) = default;
};

constexpr auto json_fields(const Saved*) { return std::tuple{json::required("read", &Saved::read)}; }

// A news.json text (byte-order marks already skipped); none when refused.
std::optional<Saved> read_saved(std::string_view text);
// The bytes of news.json for a set of marks.
std::string saved_text(const Saved& saved);

// "Quillmoor/Tarnwick/news.json" under the roaming application-data folder;
// none when there is no such folder.
std::optional<std::filesystem::path> path();

struct ReadMarks {
  std::set<std::string> ids;
  // Persistence is on but no saved marks were read: the first non-empty post
  // list is taken as read as a whole, so a first run shows no NEW badges.
  bool seed_pending = false;
  bool persist = false;  // off in screenshot mode: news.json is neither read nor written

  // The marks at start. With persistence, from news.json (a file that does
  // not read is put aside); without, empty and not waiting for a seed.
  static ReadMarks load(bool persist);
  // Writes news.json when persistence is on and there is a path. A failed
  // write is dropped: the marks stay in memory and the next save tries again.
  void save() const;

  bool contains(std::string_view id) const { return ids.find(std::string(id)) != ids.end(); }
  // Adds an id; true when it was not there yet.
  bool insert(std::string id) { return ids.insert(std::move(id)).second; }
};

}  // namespace news
