#pragma once
// The control-tower game's part of the application state: the attract run of
// the title card, the player's run, the map pictures and their requests, the
// pointer's selection and hover, the pause flags, the last run's summary and
// the scores. Only the interface thread touches it.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "blur/picture.h"
#include "tower/airport/airport.h"
#include "tower/game/hit.h"
#include "tower/game/message.h"
#include "tower/map/jobs.h"
#include "tower/medal.h"
#include "tower/scores.h"
#include "tower/sim/model.h"
#include "ui/core/compiled_once.h"
#include "ui/core/image.h"
#include "ui/runtime/task.h"

namespace tower {

using Instant = std::chrono::steady_clock::time_point;

struct MapPicture {
  MapRequest key;
  std::optional<ui::ImageHandle> picture;
};

// The attract run with what the title card keeps beside it.
struct Demo {
  sim::DemoRun run;
  MapPicture map;
  std::optional<MapRequest> map_pending;
  std::optional<Instant> last_tick;
  std::string_view icao;
};

struct RunSummary {
  std::optional<Medal> medal;
  std::string icao;
  std::uint32_t takeoffs = 0;
  std::uint32_t departures = 0;
  std::uint32_t wave = 0;
  std::uint32_t score = 0;
  std::uint32_t landings = 0;
  std::uint32_t butters = 0;
  std::uint32_t previous_best = 0;
  bool lost = false;
  bool endless = false;
};

using TowerTask = ui::Task<Message>;

struct Tower {
  std::optional<RunSummary> last_run;
  std::optional<Demo> demo;
  std::optional<sim::Sim> game;
  bool game_plus = false;  // the run plays new game plus
  // Shared with the panel's frosted layers, which keep it per frame.
  std::shared_ptr<const blur::WindowSnapshot> game_backdrop;
  MapPicture game_map;
  std::string icao;
  std::vector<std::pair<std::string, bool>> thumbs_requested;
  std::optional<MapRequest> game_map_pending;
  std::optional<std::uint32_t> selected;
  std::optional<float> wind_seen;
  Hit hover;
  Instant hovered_at;
  std::optional<Instant> start_hover_since;
  std::optional<Instant> start_hover_left;
  std::optional<Instant> last_tick;
  std::optional<std::string_view> unhovered;
  std::optional<Instant> unhovered_at;
  airport::Cache airports;
  struct Thumb {
    ui::ImageHandle image;
    std::uint32_t width = 0, height = 0;
  };
  std::map<std::pair<std::string, bool>, Thumb> thumbs;
  Scores scores;
  std::uint64_t demo_turn = 0;
  std::optional<std::string_view> hovered;
  std::uint64_t seed = 1;
  float clock = 0;
  float wind_shift_at = -10;
  std::uint32_t butters_banked = 0;
  float ui_scale = 1;
  bool shown = false;
  bool in_run = false;
  bool held = false;
  bool paused = false;
  bool scripted = false;
  std::optional<bool> confirm_leave;
  // Sound clips due, played by the application after each call.
  std::vector<std::uint8_t> sounds;

  static Tower create(bool scripted);

  airport::Shared airport(std::string_view icao);
  void start_run(std::string_view icao);
  void close();
  void restart_demo();
  void tick_demo(Instant now);
  void tick(Instant now);
  void advance_game(float dt);
  TowerTask on_escape();
  std::optional<TowerTask> title_map_job(float scale, bool dark);
  TowerTask game_map_jobs(float width, float height, float scale, bool dark);
  bool is_animating(Instant now) const;
  bool map_pending(bool title) const;
  TowerTask update(Message message);

  // A run on screen that takes orders and advances.
  bool playable() const { return shown && in_run && !last_run && !held && !paused && game.has_value(); }
  bool pausable() const { return in_run && !last_run; }
};

// Run state of the player's run as the shell tells them apart: 0 not
// started, 1 running, 2 over.
std::uint8_t run_code(const sim::Sim& sim);
bool run_lost(const sim::Sim& sim);
// Whether an aircraft still takes orders (selection, autopilot).
bool can_take_orders(const sim::Aircraft& a);
// The base wind direction, turned by a wind event in force.
float shifted_wind_direction(const sim::Sim& sim);
// Kind names the scripts use, exactly as written; none for any other text.
std::optional<sim::AircraftKind> kind_named(std::string_view name);

}  // namespace tower
