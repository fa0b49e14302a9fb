/*
 * Reads the settings from a JSON file in the data folder and writes them back. Loading gives the
 * defaults when there is no folder or the file can't be read as settings. Saving has two steps:
 * the text and a rising number are fixed when the save is asked for, and the returned job does the
 * writing, possibly later. The numbers, kept under one mutex, stop a late job from putting older
 * settings over newer ones.
 */
#include "main/prefs.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "json/state_file.h"
#include "placement/zoom.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace json {

bool read_value(Reader& r, Value v, placement::Rect& out) {
  std::array<std::int32_t, 4> sides{};
  std::size_t count = 0;
  bool ok = read_elements(r, v, [&](Value item) {
    // Checked before `count++` is used as an index, so a fifth number fails instead of writing
    // past the array.
    if (count >= sides.size()) return r.fail("a rectangle has exactly four numbers");
    return read_value(r, item, sides[count++]);
  });
  if (!ok) return false;
  if (count != sides.size()) return r.fail("a rectangle has exactly four numbers");
  // Assigned only after four numbers were read, so a failure leaves `out` as it was.
  out = placement::Rect{sides[0], sides[1], sides[2], sides[3]};
  return true;
}

bool read_value(Reader& r, Value v, std::map<std::string, std::string>& out) {
  // Old entries go first; a failure further on can leave the map partly filled.
  out.clear();
  return read_members(r, v, [&](std::string_view key, Value item) {
    std::string folder;
    if (!read_value(r, item, folder)) return false;
    out.insert_or_assign(std::string(key), std::move(folder));
    return true;
  });
}

}  // namespace json

std::optional<fs::path> Prefs::path() {
  auto folder = data_folder();
  if (!folder) return std::nullopt;
  return *folder / "prefs.json";
}

std::optional<Prefs> Prefs::read_map(std::string_view text) {
  auto r = json::parse<Prefs>(text, json::Duplicates::Fail);
  if (!r) return std::nullopt;
  return std::move(*r.value);
}

std::size_t Prefs::field_index(std::string_view key) { return json::field_index<Prefs>(key); }

Prefs Prefs::load() {
  auto p = path();
  if (!p) return Prefs{};
  auto prefs = read_state_file(*p, [](std::string_view text) { return read_map(text); });
  if (!prefs) return Prefs{};
  // A stored size of 700 by 500 becomes 900 by 600; larger sizes are kept.
  prefs->width = std::max(prefs->width, 900.0f);
  prefs->height = std::max(prefs->height, 600.0f);
  return std::move(*prefs);
}

namespace {

nlohmann::ordered_json rect_json(const std::optional<placement::Rect>& r) {
  // An absent value is written as null, so its key is still in the file.
  if (!r) return nullptr;
  return nlohmann::ordered_json::array({r->left, r->top, r->right, r->bottom});
}

template <class T>
nlohmann::ordered_json optional_json(const std::optional<T>& v) {
  if (!v) return nullptr;
  return *v;
}

nlohmann::ordered_json folders_json(const std::map<std::string, std::string>& m) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [key, folder] : m) out[key] = folder;
  return out;
}

// A float with no JSON form (infinite, not a number) is written as the
// field's default, so the file stays readable.
double finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

std::string Prefs::to_json() const {
  // A default-built object supplies the fallbacks for floats that aren't finite.
  const Prefs d;
  // The ordered kind keeps the fields in the order they are set below.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["theme"] = theme;
  j["rail_compact"] = rail_compact;
  j["fs2024"] = fs2024;
  j["width"] = finite_or(width, d.width);
  j["height"] = finite_or(height, d.height);
  j["placement"] = rect_json(placement);
  j["maximized"] = maximized;
  j["dir_fs2020"] = optional_json(dir_fs2020);
  j["dir_fs2024"] = optional_json(dir_fs2024);
  j["aircraft_fs2020"] = folders_json(aircraft_fs2020);
  j["aircraft_fs2024"] = folders_json(aircraft_fs2024);
  j["hide_fs2020"] = hide_fs2020;
  j["hide_fs2024"] = hide_fs2024;
  j["contact_name"] = contact_name;
  j["last_visit"] = optional_json(last_visit);
  j["mini_place"] = rect_json(mini_place);
  j["sfx_volume"] = finite_or(sfx_volume, d.sfx_volume);
  j["last_version"] = last_version;
  j["backdrop"] = optional_json(backdrop);
  j["games_unlocked"] = games_unlocked;
  j["zoom"] = finite_or(zoom, d.zoom);
  return state_json(j);
}

namespace {
std::mutex save_order;
std::uint64_t saves_asked = 0;    // under save_order
std::uint64_t saves_written = 0;  // under save_order

// Writes the settings asked for as save number `asked`, unless a later
// save is already on disk.
void write_in_order(const fs::path& file, const std::string& text, std::uint64_t asked) {
  std::lock_guard lock(save_order);
  // If saves 1 and 2 are asked for and 2 runs first, 1 finds 2 already written and returns. The
  // lock is held through the write, so two jobs never write at once.
  if (asked <= saves_written) return;
  write_state_file(file, text);
  saves_written = asked;
}

std::uint64_t ask_for_save() {
  std::lock_guard lock(save_order);
  // Incremented before it is returned: the first save is number 1, above the initial
  // `saves_written` of 0, and so isn't skipped.
  return ++saves_asked;
}
}  // namespace

void Prefs::save() const {
  if (auto job = save_job()) job();
}

std::function<void()> Prefs::save_job() const {
  auto p = path();
  // Without a data folder the function is empty; callers must test it before calling, as save()
  // does.
  if (!p) return nullptr;
  // The job owns copies of all it needs, so the settings may change or be destroyed before it
  // runs.
  return [file = *p, text = to_json(), asked = ask_for_save()] { write_in_order(file, text, asked); };
}

float Prefs::effective_zoom() const {
  auto text = platform::env("TARNWICK_ZOOM");
  // The view points into `text`, which must stay alive until the call returns.
  return placement::effective_zoom(text ? std::optional<std::string_view>(*text) : std::nullopt, zoom);
}
