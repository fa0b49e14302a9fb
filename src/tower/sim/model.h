#pragma once
// One run of the control-tower game: its runways and their halves, the
// aircraft and their states, waves, upgrade cards, the airport's event, the
// wind, the clocks, the counters and the five random streams. Positions are
// metres on the airport plane (x east, y north); time is the run clock in
// seconds; wind directions and runway headings for wind are compass degrees,
// aircraft headings mathematical radians. Everything lives on the interface
// thread; a copy of a run shares only the immutable airport.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "tower/airport/airport.h"
#include "tower/airport/water.h"
#include "tower/sim/kinds.h"
#include "tower/sim/vec.h"

namespace tower::sim {

struct TakenUpgrade {
  std::optional<std::uint64_t> runway;  // none for upgrades that are not runway upgrades
  bool face_down = false;
  std::uint8_t kind = 0;  // Upgrade
  float at = 0;
};

// An airport event scheduled or in force (start <= clock < end).
struct ActiveEvent {
  std::optional<std::uint64_t> runway;  // the runway a closure event closes
  float start = 0;
  float end = 0;
  float angle = 0;  // wind-event parameter, degrees
  std::uint8_t kind = 0;
};

struct CardOffer {
  float offer_until = 0;  // +infinity while a runway upgrade waits for its runway
  std::uint8_t pending_runway_upgrade = kNoCard;
  std::array<std::uint8_t, 3> kinds = {kNoCard, kNoCard, kNoCard};  // slot 2 face down; kinds[0] 255 = no offer
};

struct Banner {
  std::string text;
  float at = 0;
};

struct StrikeNotice {
  float at = 0;
  std::string reason;
};

struct ComboLost {
  float at = 0;
  std::uint32_t multiplier = 1;
};

struct WindShift {
  float at = 0;
  float dir = 0;
  float speed = 0;
  float gust = 0;
};

struct Running {
  std::uint32_t arrivals_left = 0;
};
struct Break {
  float resume_at = 0;
};
struct Over {
  bool lost = false;
};
using RunState = std::variant<Running, Break, Over>;

struct Wake {
  std::uint64_t half = 0;
  float laid = 0;
  float expiry = 0;
  std::uint8_t wake_class = 0;
};

// The lit approach funnel of a half that has just been given a landing
// clearance; it fades out by `end`.
struct ApproachFlash {
  std::uint64_t half = 0;
  float start = 0;
  float end = 0;
};
inline constexpr float kApproachFlashSeconds = 1.5f;

struct QueueEntry {
  std::optional<float> follow_gap;  // seconds to the next arrival when the next slot is an entry too
  bool vip = false;
  bool full_tanks = false;
  AircraftKind kind = AircraftKind::MERROW;
};

struct Crossing {
  std::uint64_t runway = 0;
  Point point;
};

struct RunwayState {
  std::vector<Crossing> crossings;  // runways whose centre segment properly crosses this one
  Point a, b;
  float closed_until = 0;
  std::uint8_t surface = kPaved;
};

struct RunwayHalf {
  std::string name;  // "27L"; "TAXIWAY" on a strip, "WATER" on a lane
  std::uint64_t runway = 0;
  Point threshold;
  Point dir;  // from this threshold toward the other end
  float length_m = 0;
  float length_ft = 0;
};

struct AircraftLabel {
  std::optional<std::string> line1, line2;
  std::uint8_t style = kStyleOrdinary;
  float at = 0;
};

// Aircraft states; the variant index is the state's tag.
struct ToHold {
  std::uint64_t stack = 0;
  float phase = 0;  // entry phase, fixed while flying there
  float elapsed = 0;
};
struct Holding {
  std::uint64_t stack = 0;
  float phase = 0;  // only grows; the racetrack wraps it
};
struct Flying {
  std::vector<Point> points;
  std::vector<float> cum;  // path length at each point, first 0
  std::uint64_t half = 0;
  float flown = 0;
  float final_len = 0;
};
struct GoAround {
  Point dir;
  float elapsed = 0;
};
struct Rollout {
  std::uint64_t half = 0;
  float dist = 0;   // from the half's threshold
  float speed = 0;  // m/s
  float stop = 0;
  float elapsed = 0;
  LandingGrade grade = LandingGrade::Smooth;
  bool leaving = false;  // an overrun past the runway's end no longer blocks it
  bool takes_fast_exit = false;
};
struct TaxiOff {
  float elapsed = 0;
  Point from, side, dir;
  bool fast = false;
};
struct Vanish {
  float elapsed = 0;
  float duration = 0;
};
struct Divert {
  Point dir;
  float elapsed = 0;
};
struct ToPad {
  std::optional<std::uint64_t> pad;  // none: hovering, waiting for a pad
  Point target;
  bool holding_short = false;
};
struct OnPad {
  std::uint64_t pad = 0;
  float elapsed = 0;
};
struct Ready {
  std::uint64_t half = 0;
  float elapsed = 0;
};
struct TakeoffRoll {
  std::uint64_t half = 0;
  Point start;
  float elapsed = 0;
  float dist = 0;     // rolled from the threshold
  float liftoff = 0;  // lift-off distance
  float end = 0;      // end of the protected zone
};
struct ClimbOut {
  Point dir;
  float elapsed = 0;
};
using AircraftState = std::variant<ToHold, Holding, Flying, GoAround, Rollout, TaxiOff, Vanish, Divert, ToPad, OnPad,
                                   Ready, TakeoffRoll, ClimbOut>;

struct Aircraft {
  std::optional<std::uint64_t> queue_ref;  // arrival_queue / queue_status slot it came from
  std::optional<AircraftLabel> label;
  AircraftState state;
  Point pos;
  std::uint32_t id = 0;
  float heading = 0;  // radians, mathematical angle
  float fuel = 1;     // 1 = full tank
  float altitude = 0;
  float alpha = 1;
  float crab = 0;  // sideways skew while rolling out, radians
  bool vip = false;
  AircraftKind kind = AircraftKind::MERROW;
};

struct RunwayFit {
  float headwind = 0;   // kt, negative for a tailwind
  float crosswind = 0;  // kt, absolute
  float needed_ft = 0;  // after wind and surface
  std::uint8_t light = 0;
};
inline constexpr std::uint8_t kGreen = 0, kAmber = 1, kRed = 2, kNotForThisAircraft = 3;

struct Wind {
  float dir = 0;    // degrees the wind comes from
  float speed = 0;  // kt
  float gust = 0;   // kt
};

struct DemoRun;

struct Sim {
  std::optional<TakenUpgrade> taken_upgrade;
  std::optional<ActiveEvent> event;
  std::vector<RunwayState> runways;  // document runways, then the bush strip, then the water lane
  std::vector<RunwayHalf> halves;    // 2i the le end of runway i, 2i + 1 its he end
  std::vector<Point> helipads;       // at most 3
  std::vector<Aircraft> aircraft;    // in spawn order
  std::vector<Wake> wakes;
  std::vector<ApproachFlash> flashes;
  std::vector<std::uint8_t> queue_status;  // per arrival slot (plus the wave's helicopter)
  std::vector<bool> fast_exit;
  std::vector<bool> crosswind_kit;
  std::vector<bool> ils;
  std::optional<std::uint32_t> fuel_reserve;  // wave whose arrivals start with full tanks
  std::uint64_t extra_holding = 0;
  std::uint32_t extra_lives = 0;
  std::vector<Point> exit_sides;  // per half: the side an aircraft leaves the runway toward
  std::vector<float> departure_times;
  std::vector<std::optional<QueueEntry>> arrival_queue;
  std::optional<Banner> banner;
  std::optional<StrikeNotice> strike_notice;
  std::optional<float> heli_pending;
  CardOffer cards;
  airport::Shared airport;
  std::uint64_t rng = 0;
  std::uint64_t rng_heli = 0;
  std::uint64_t rng_dept = 0;
  std::uint64_t rng_event = 0;
  std::uint64_t rng_plus = 0;
  std::optional<WindShift> wind_shift;
  // A wind a scripted scene fixed: wave starts and shifts leave it alone.
  std::optional<Wind> pinned_wind;
  std::optional<ComboLost> combo_lost;
  RunState run_state = Break{1.5f};
  float next_arrival_at = 0;
  std::uint32_t next_id = 1;
  float clock = 0;
  std::uint32_t wave = 0;
  float wind_dir = 0;
  float wind_speed = 0;
  float wind_gust = 0;
  float score = 0;
  std::uint32_t combo = 0;
  std::uint32_t strikes = 0;
  std::uint32_t landings = 0;
  std::uint32_t butters = 0;
  std::uint32_t departed = 0;
  std::uint32_t departures = 0;
  float base_speed = 0;  // m/s: the frame's width over 30 s
  bool endless = false;
  bool events_on = false;
  std::uint8_t wave_special = kNoSpecial;
  std::uint8_t next_special = kNoSpecial;
  std::uint8_t next_event = kNoEvent;

  // ---- Building (build.cpp) ----
  static Sim create(airport::Shared airport, std::uint64_t seed);
  float exit_wetness(std::uint64_t half, Point normal) const;
  float side_score(std::uint64_t half, Point at, Point normal) const;
  Point exit_side(std::uint64_t half) const;

  // ---- Wind, events and runway fit (weather.cpp) ----
  Wind wind() const;
  Wind steady_wind() const;  // without the gust cycle
  bool is_slippery(std::uint64_t runway) const;
  RunwayFit runway_fit(AircraftKind kind, std::uint64_t half) const;
  bool can_land_on(std::uint32_t id, std::uint64_t half) const;
  bool event_in_force() const;

  // ---- Upgrade cards, strikes, endless (upgrades.cpp) ----
  CardOffer draw_upgrade_cards();
  bool choose_upgrade(std::uint8_t slot);
  bool pick_upgrade_runway(std::uint64_t runway);
  void apply_upgrade(std::uint8_t kind, bool has_runway, std::uint64_t runway, bool face_down);
  void apply_upgrade_named(std::uint8_t kind, std::optional<std::string_view> half_name);
  std::uint32_t strike(std::string_view reason);
  void continue_endless();
  void roll_wave_special(std::uint32_t w);
  bool cards_on_offer() const { return cards.kinds[0] != kNoCard; }
  std::uint32_t strike_limit() const { return 3 + extra_lives; }

  // ---- Holding stacks and helipads (holding.cpp) ----
  bool can_hold(std::uint32_t id, std::uint64_t stack) const;
  bool send_to_hold(std::uint32_t id, std::uint64_t stack);
  float hold_entry_phase(std::uint64_t stack, Point pos, float heading) const;
  float hold_entry_cost(std::uint64_t stack, std::span<const float> others, Point pos, float heading,
                        float phase) const;
  bool send_to_helipad(std::uint32_t id, std::uint64_t pad);
  std::optional<std::pair<std::uint32_t, std::uint64_t>> next_pad_assignment() const;
  std::uint64_t stack_occupancy(std::uint64_t stack) const;

  // ---- Spawning (spawn.cpp) ----
  std::pair<bool, std::uint32_t> spawn_arrival(AircraftKind kind, float fuel);
  void spawn_queued_helicopter(std::uint64_t index);
  std::uint32_t spawn_departure(AircraftKind kind, std::uint64_t half);
  void place_on_runway(std::string_view half_name);
  // An airliner two kilometres out on the half's extended centre line,
  // lined up and cleared to land.
  void place_on_final(std::string_view half_name);
  void place_ready_named(AircraftKind kind, std::string_view half_name);
  std::optional<std::uint64_t> choose_stack(bool prefer_near, Point p) const;
  std::pair<Point, Point> heli_entry();  // (entry, target)
  bool departure_half_ok(std::uint64_t half, AircraftKind kind, std::uint8_t light) const;

  // ---- Approach and landing clearance (approach.cpp) ----
  bool clear_to_land(std::uint32_t id, std::uint64_t half);
  std::optional<Flying> approach_for(const Aircraft& a, std::uint64_t half) const;
  float stop_distance(AircraftKind kind, std::uint64_t half) const;
  float stop_distance_with_exit(AircraftKind kind, std::uint64_t half) const;
  bool fast_exit_shortens(AircraftKind kind, std::uint64_t half) const;

  // ---- Touchdown grades (grades.cpp) ----
  void record_landing(std::size_t index, LandingGrade grade);
  void divert_with_strike(std::size_t index, std::string_view reason);
  std::optional<std::pair<bool, float>> nearest_opposite_traffic(std::uint64_t half) const;
  std::optional<std::pair<bool, float>> opposite_traffic_end(std::uint64_t half, const Aircraft& a) const;

  // ---- Departures (departures.cpp) ----
  std::pair<float, float> takeoff_profile(AircraftKind kind, std::uint64_t half) const;
  bool zone_conflict(std::uint64_t half, float zone_end, std::uint64_t other, float a, float b) const;
  std::optional<std::string_view> takeoff_blocker(std::uint32_t id) const;
  std::pair<bool, float> takeoff_gap(std::uint32_t id) const;
  bool clear_takeoff(std::uint32_t id, std::uint64_t clicked_half);

  // ---- The step (step*.cpp) ----
  void step(float dt);
  Wind wave_wind(std::uint32_t w);
  Point turnoff_side(std::uint64_t half, Point at) const;

  // ---- Advancing the demo (advance.cpp) ----
  static void advance(DemoRun& demo, float dt);

  // Lookups.
  Aircraft* find(std::uint32_t id);
  const Aircraft* find(std::uint32_t id) const;
  std::optional<std::size_t> index_of(std::uint32_t id) const;
  const airport::Data& data() const { return airport->data; }
  const airport::Stack& stack(std::uint64_t s) const { return airport->data.game.stacks[s]; }
  bool is_paved(std::uint64_t runway) const { return runways[runway].surface == kPaved; }
  std::optional<std::uint64_t> half_named(std::string_view name) const;
};

// The attract-mode run the title screen shows; the shell keeps its own
// display fields beside it.
struct DemoRun {
  Sim sim;
  std::string airport_code;
  float pilot_timer = 0;  // seconds until the demo pilot looks again
  float elapsed = 0;      // frame time fed in
};

// ---- Free helpers ----

// Point and heading of a stack's racetrack at a phase (wrapped into [0, 1)).
std::pair<Point, float> hold_position(const airport::Stack& stack, float phase);

// Remaining path length of a flight (last cumulative length, 0 for an empty path, minus flown).
inline float remaining(const Flying& f) { return (f.cum.empty() ? 0.f : f.cum.back()) - f.flown; }
inline bool on_short_final(const Flying& f) { return remaining(f) <= f.final_len; }

// Whether a runway of `length_ft` is shorter than 1.2 times the length
// needed. Compared in double so that exactly 1.2 times counts as enough,
// where the float product would round above it (1.2f x 1500 > 1800).
inline bool lacks_margin(float needed_ft, float length_ft) {
  return 1.2 * static_cast<double>(needed_ft) > static_cast<double>(length_ft);
}

// Whether an aircraft is in one of the airborne states that burn fuel.
bool is_airborne(const AircraftState& s);

// True when `p` is more than 240 m from the centre segment of every paved
// runway, each extended by 250 m beyond both ends.
bool far_from_runways(Point p, std::span<const RunwayState> runways);

// Whether a point lies in the airport's water.
inline bool in_water(const airport::MultiPolygon& water, Point p) { return airport::in_water(water, p.x, p.y); }

// Kinds random arrivals and departures of a wave are drawn from.
std::vector<AircraftKind> kinds_for_wave(const airport::Airport& airport, std::uint32_t wave);
std::vector<std::uint64_t> paved_runways(std::span<const RunwayState> runways);
std::vector<float> paved_headings(const Sim& sim);

// Whether another aircraft flies to the same half with less path left (or as
// much, with a smaller id).
bool arrival_ahead(std::span<const Aircraft> aircraft, std::size_t index, std::uint64_t half, float rem);

// Points from `start` along `dir` every 25 m (at most `remaining` far, 120 of
// them) while they stay within 120 m of the runway's extended centre segment.
std::vector<Point> samples_in_runway_zone(Point start, Point dir, float remaining, const RunwayState& runway);

// Seconds a roll-out needs from distance `from` to `to`, slowing to `end_speed`.
float time_to_clear(float base_speed, float from, float to, float end_speed);

// The turn-straight-turn path from a position and heading to the fix at
// distance `x` before the threshold: (score, points), or none.
std::optional<std::pair<float, std::vector<Point>>> approach_path(Point threshold, Point dir, airport::Half frame,
                                                                  Point start, float heading, float radius, float x);

// The cubic curve P0..P3 sampled at 49 points.
std::vector<Point> bezier_points(Point p0, Point p1, Point p2, Point p3);

// Applicability of an upgrade card given the kinds already drawn for the offer.
bool upgrade_applicable(const Sim& sim, std::uint8_t kind, std::span<const std::uint8_t> drawn);

}  // namespace tower::sim

namespace tower {

// The shell's automatic half for a landing: the lowest light among the halves
// the aircraft may land on, then the least busy runway, then the earlier half.
std::optional<std::uint64_t> best_landing_half(const sim::Sim& sim, std::uint32_t id);

}  // namespace tower
