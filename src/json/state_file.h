#pragma once
// The small JSON documents the program keeps in its data folder. Reading is
// forgiving (a broken or unreadable file is put aside as "<name>.bak" and
// the caller uses its defaults); writing replaces the file atomically, so a crash leaves
// either the old or the new content, never a mix.
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/read.h"

// The data folder: "Quillmoor" then "Tarnwick" under the roaming
// application-data folder; absent when there is none.
std::optional<std::filesystem::path> data_folder();
// The state file `name` in the data folder; absent without a data folder
// (the state then lives in memory only).
std::optional<std::filesystem::path> state_file_path(std::string_view name);

// The text of a state file with every leading byte-order mark skipped; absent
// when it is missing, cannot be read or is not UTF-8.
std::optional<std::string> read_state_text(const std::filesystem::path& path);

// Moves a file that does not parse to its name plus ".bak", replacing an
// older copy; a failed move is ignored.
void set_aside_state_file(const std::filesystem::path& path);
// The same for a file whose text could not be read, when one stands there
// (a folder of that name is left alone: no save can replace it).
void set_aside_unread_state_file(const std::filesystem::path& path);

// Reads a state file with `read` (text -> optional record). A file that
// cannot be read as UTF-8 text, or whose document `read` refuses, is put
// aside: the caller's next save would otherwise write over it.
template <class Read>
auto read_state_file(const std::filesystem::path& path, Read&& read) -> decltype(read(std::string_view{})) {
  auto text = read_state_text(path);
  if (!text) {
    set_aside_unread_state_file(path);
    return std::nullopt;
  }
  auto record = read(std::string_view(*text));
  if (!record) set_aside_state_file(path);
  return record;
}

// Reads a state file as a record described by its `json_fields`.
template <json::Record T>
std::optional<T> read_state_file(const std::filesystem::path& path) {
  return read_state_file(path, [](std::string_view text) -> std::optional<T> {
    auto r = json::parse<T>(text, json::Duplicates::Fail);
    if (!r) return std::nullopt;
    return std::move(*r.value);
  });
}

// Writes `bytes` through "<name>.tmp" and a rename, creating missing folders
// first; true when the file now holds exactly `bytes`.
bool write_state_file(const std::filesystem::path& path, std::string_view bytes);

// A document as state files are written: two-space indentation, keys in the
// order given, no newline after the last brace. A number that is exactly a
// 32-bit float is written in the shortest form that reads back as that float
// (1440 as 1440.0, 0.7f as 0.7).
std::string state_json(const nlohmann::ordered_json& document);

// The entries of a hashed map or set in byte order of their keys: the
// containers are unordered in memory, a state file must not be, so the same
// state always gives the same text.
template <class Container>
std::vector<const typename Container::value_type*> in_key_order(const Container& entries) {
  using Entry = typename Container::value_type;
  auto key = [](const Entry* e) -> const auto& {
    if constexpr (std::is_same_v<Entry, typename Container::key_type>)
      return *e;
    else
      return e->first;
  };
  std::vector<const Entry*> out;
  out.reserve(entries.size());
  for (const auto& entry : entries) out.push_back(&entry);
  std::sort(out.begin(), out.end(), [&](const Entry* a, const Entry* b) { return key(a) < key(b); });
  return out;
}
