#pragma once
// articles.json in the data folder: the articles the user has seen and how
// far each opened article was read. Ordered containers, so the file lists
// slugs in byte order and is written the same way every time.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace articles {

struct Progress {
  float at = 0;  // fraction read, 0..1
  float y = 0;   // the reader's scroll offset when it was recorded
  bool done = false;

  // The object written for one article, members "at", "y", "done".
  std::string serialize() const;
  friend bool operator==(const Progress&, const Progress&) = default;
};

struct Saved {
  std::set<std::string> seen;
  std::map<std::string, Progress> progress;

  // The record from the file's text (after its byte-order marks); none when
  // the text is not a reading-state document.
  static std::optional<Saved> from_json(std::string_view text);
  // The file's exact text: two-space indentation, "seen" then "progress".
  std::string to_json() const;
  friend bool operator==(const Saved&, const Saved&) = default;
};

// Where the file lives: the roaming data folder, "Quillmoor", "Tarnwick",
// "articles.json"; none without a roaming folder.
std::optional<std::filesystem::path> path();

// The file at `file`: none when it is missing, unreadable or refused (a
// refused file is put aside as "articles.json.bak").
std::optional<Saved> load_saved(const std::filesystem::path& file);

// Writes the record when `persist` is on and there is a path; a failure is
// left for the next save.
void save_state(const Saved& saved, bool persist);

}  // namespace articles
