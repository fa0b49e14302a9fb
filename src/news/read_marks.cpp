/*
 * Reads, writes and loads the set of read post ids. Loading goes from path() through
 * read_state_file to read_saved, and saving goes the other way through saved_text, so the two text
 * functions must agree on the "read" array.
 */
#include "news/read_marks.h"

#include <nlohmann/json.hpp>

#include "json/state_file.h"

namespace json {

bool read_value(Reader& r, Value v, std::set<std::string>& out) {
  out.clear();
  return read_elements(r, v, [&](Value item) {
    std::string text;
    // An element that is not a string fails the whole array instead of being skipped.
    if (!read_value(r, item, text)) return false;
    out.insert(std::move(text));
    return true;
  });
}

}  // namespace json

namespace news {

std::optional<Saved> read_saved(std::string_view text) {
  auto saved = json::parse<Saved>(text, json::Duplicates::Fail);
  if (!saved) return std::nullopt;
  return std::move(*saved.value);
}

std::string saved_text(const Saved& saved) {
  nlohmann::ordered_json ids = nlohmann::ordered_json::array();
  for (const auto& id : saved.read) ids.push_back(id);
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["read"] = std::move(ids);
  return state_json(document);
}

std::optional<std::filesystem::path> path() { return state_file_path("news.json"); }

ReadMarks ReadMarks::load(bool persist) {
  ReadMarks marks;
  marks.persist = persist;
  if (!persist) return marks;
  // Set before the file is tried, so that both a missing folder and an unreadable file leave the
  // seed waiting.
  marks.seed_pending = true;
  const auto file = path();
  if (!file) return marks;
  if (auto saved = read_state_file(*file, read_saved)) {
    marks.ids = std::move(saved->read);
    marks.seed_pending = false;
  }
  return marks;
}

void ReadMarks::save() const {
  if (!persist) return;
  const auto file = path();
  if (!file) return;
  write_state_file(*file, saved_text(Saved{ids}));
}

}  // namespace news
