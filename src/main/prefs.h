#pragma once
// The user's settings, kept in prefs.json in the data folder.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "json/fields.h"
#include "placement/clamp.h"

struct Prefs {
  std::string theme = "system";  // "light", "dark", anything else follows the system
  bool rail_compact = false;
  bool fs2024 = true;
  float width = 1440;  // window size multiplied by the zoom
  float height = 920;
  std::optional<placement::Rect> placement;
  bool maximized = false;
  std::optional<std::string> dir_fs2020;
  std::optional<std::string> dir_fs2024;
  std::map<std::string, std::string> aircraft_fs2020;  // product key -> folder
  std::map<std::string, std::string> aircraft_fs2024;
  bool hide_fs2020 = false;
  bool hide_fs2024 = false;
  std::string contact_name;
  std::optional<std::int64_t> last_visit;  // day number of the latest start
  std::optional<placement::Rect> mini_place;
  float sfx_volume = 0.7f;  // unclamped; clamped where applied
  std::string last_version;
  std::optional<std::string> backdrop;  // jigsaw box slug
  bool games_unlocked = false;
  float zoom = 1.0f;

  static constexpr std::size_t key_count = 21;

  static std::optional<std::filesystem::path> path();
  // The settings on disk, or the defaults; never fails.
  static Prefs load();
  // Writes the whole record; a failure leaves the file as it was.
  void save() const;
  // The same write as a job for another thread, so that its wait for the
  // disk comes after the first frame. Saves are written in the order they
  // were asked for: a job that runs after a later save is dropped, so an
  // older state never replaces a newer one.
  std::function<void()> save_job() const;
  // The record from a prefs.json text; absent (with nothing changed on disk)
  // when the text is not a valid settings document.
  static std::optional<Prefs> read_map(std::string_view text);
  // A key's position 0..20, or key_count for any other text.
  static std::size_t field_index(std::string_view key);
  // The bytes `save` writes.
  std::string to_json() const;
  // The zoom the window uses (TARNWICK_ZOOM overrides the setting).
  float effective_zoom() const;

  friend bool operator==(const Prefs&, const Prefs&) = default;
};

// Readers of the settings' own value types, found beside the record readers.
namespace json {
// An array of exactly four 32-bit integers: left, top, right, bottom.
bool read_value(Reader& r, Value v, placement::Rect& out);
// An object of string values, keys in byte order.
bool read_value(Reader& r, Value v, std::map<std::string, std::string>& out);
}  // namespace json

constexpr auto json_fields(const Prefs*) {
  return std::tuple{json::defaulted("theme", &Prefs::theme),
                    json::defaulted("rail_compact", &Prefs::rail_compact),
                    json::defaulted("fs2024", &Prefs::fs2024),
                    json::defaulted("width", &Prefs::width),
                    json::defaulted("height", &Prefs::height),
                    json::optional_defaulted("placement", &Prefs::placement),
                    json::defaulted("maximized", &Prefs::maximized),
                    json::optional_defaulted("dir_fs2020", &Prefs::dir_fs2020),
                    json::optional_defaulted("dir_fs2024", &Prefs::dir_fs2024),
                    json::defaulted("aircraft_fs2020", &Prefs::aircraft_fs2020),
                    json::defaulted("aircraft_fs2024", &Prefs::aircraft_fs2024),
                    json::defaulted("hide_fs2020", &Prefs::hide_fs2020),
                    json::defaulted("hide_fs2024", &Prefs::hide_fs2024),
                    json::defaulted("contact_name", &Prefs::contact_name),
                    json::optional_defaulted("last_visit", &Prefs::last_visit),
                    json::optional_defaulted("mini_place", &Prefs::mini_place),
                    json::defaulted("sfx_volume", &Prefs::sfx_volume),
                    json::defaulted("last_version", &Prefs::last_version),
                    json::optional_defaulted("backdrop", &Prefs::backdrop),
                    json::defaulted("games_unlocked", &Prefs::games_unlocked),
                    json::defaulted("zoom", &Prefs::zoom)};
}
