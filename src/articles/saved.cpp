#include "articles/saved.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <tuple>

#include "json/read.h"
#include "json/state_file.h"

namespace articles {

namespace fs = std::filesystem;

namespace {

// The file as it is read: the record types below name the file's own value
// readers, found by argument-dependent lookup, and are then unwrapped.
namespace file {

// A JSON number as the nearest 32-bit float; past the float range it is held
// at the largest float, so every value read can be written again.
struct F32 {
  float value = 0;
};
// An array of strings; a repeated slug is kept once.
struct Seen {
  std::set<std::string> slugs;
};
struct ProgressRecord {
  F32 at;
  F32 y;
  bool done = false;
};
// An object of progress records; a repeated slug keeps its later entry.
struct ProgressMap {
  std::map<std::string, Progress> entries;
};
struct SavedRecord {
  Seen seen;
  ProgressMap progress;
};

constexpr auto json_fields(const ProgressRecord*) {
  return std::tuple{json::required("at", &ProgressRecord::at), json::required("y", &ProgressRecord::y),
                    json::required("done", &ProgressRecord::done)};
}
constexpr auto json_fields(const SavedRecord*) {
  return std::tuple{json::defaulted("seen", &SavedRecord::seen), json::defaulted("progress", &SavedRecord::progress)};
}

bool read_value(json::Reader& r, json::Value v, F32& out) {
  float f = 0;
  if (!json::read_value(r, v, f)) return false;
  constexpr float largest = std::numeric_limits<float>::max();
  if (std::isinf(f)) f = f < 0 ? -largest : largest;
  out.value = f;
  return true;
}

bool read_value(json::Reader& r, json::Value v, Seen& out) {
  return json::read_elements(r, v, [&](json::Value item) {
    std::string slug;
    if (!json::read_value(r, item, slug)) return false;
    out.slugs.insert(std::move(slug));
    return true;
  });
}

bool read_value(json::Reader& r, json::Value v, ProgressMap& out) {
  return json::read_members(r, v, [&](std::string_view slug, json::Value item) {
    ProgressRecord p;
    if (!json::read_value(r, item, p)) return false;
    out.entries.insert_or_assign(std::string(slug), Progress{p.at.value, p.y.value, p.done});
    return true;
  });
}

}  // namespace file

}  // namespace

std::optional<Saved> Saved::from_json(std::string_view text) {
  auto r = json::parse<file::SavedRecord>(text, json::Duplicates::Fail);
  if (!r) return std::nullopt;
  return Saved{std::move(r->seen.slugs), std::move(r->progress.entries)};
}

namespace {

// No JSON number stands for these; writing one would make the whole file
// unreadable, so it goes out as 0 (no position) instead.
double finite_or_zero(float v) { return std::isfinite(v) ? static_cast<double>(v) : 0.0; }

nlohmann::ordered_json progress_json(const Progress& p) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["at"] = finite_or_zero(p.at);
  j["y"] = finite_or_zero(p.y);
  j["done"] = p.done;
  return j;
}

}  // namespace

std::string Progress::serialize() const { return state_json(progress_json(*this)); }

std::string Saved::to_json() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  auto& seen_list = j["seen"] = nlohmann::ordered_json::array();
  for (const auto& slug : seen) seen_list.push_back(slug);
  auto& progress_map = j["progress"] = nlohmann::ordered_json::object();
  for (const auto& [slug, p] : progress) progress_map[slug] = progress_json(p);
  return state_json(j);
}

std::optional<fs::path> path() { return state_file_path("articles.json"); }

std::optional<Saved> load_saved(const fs::path& file) {
  return read_state_file(file, [](std::string_view text) { return Saved::from_json(text); });
}

void save_state(const Saved& saved, bool persist) {
  if (!persist) return;
  auto file = path();
  if (!file) return;
  write_state_file(*file, saved.to_json());
}

}  // namespace articles
