#pragma once
// The fixed tables of the tower game: aircraft kinds, upgrade cards, the
// airports' special events, landing grades and wave specials.
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

namespace tower::sim {

enum class AircraftKind : std::uint8_t {
  BUSH_DUNMORE = 0,
  SEA_DUNMORE = 1,
  MERROW = 2,
  CORVANE = 3,
  TALLOW = 4,
  VANTOR = 5,
  BRAKKA = 6,  // the helicopter
  AIRLINER = 7,
  REGIONAL_JET = 8,
  BIZJET = 9,
  MILITARY_JET = 10,
};
inline constexpr std::size_t kKindCount = 11;

struct KindInfo {
  std::string_view label;  // what the scene shows
  float needed_ft;         // runway length needed in calm wind; 0 for the helicopter
  float crosswind_kt;      // crosswind limit
  float size;              // display length; metres on an airport = size x half_w / 1280
  float endurance_s;       // a full tank while airborne; infinite burns nothing
  std::uint8_t wake_class;
  std::uint32_t points;  // base score of a landing
};

inline constexpr float kInfinite = std::numeric_limits<float>::infinity();

inline constexpr std::array<KindInfo, kKindCount> KINDS = {{
    {"BUSH DUNMORE", 300, 20, 48, 85, 0, 100},
    {"SEA DUNMORE", 300, 20, 48, 85, 0, 100},
    {"MERROW", 1500, 20, 44, 140, 0, 100},
    {"Corvane", 3000, 24, 60, 200, 1, 200},
    {"TALLOW", 8000, 28, 84, 200, 2, 400},
    {"VANTOR", 4000, 30, 88, kInfinite, 3, 600},
    {"BRAKKA", 0, 28, 72, 140, 2, 400},
    {"AIRLINER", 5500, 24, 72, 170, 1, 100},
    {"REGIONAL JET", 4500, 24, 60, 150, 1, 100},
    {"BIZJET", 3500, 20, 48, 140, 0, 50},
    {"MILITARY JET", 6000, 24, 52, 90, 1, 100},
}};

inline const KindInfo& info(AircraftKind k) { return KINDS[static_cast<std::size_t>(k)]; }

// Runway surfaces.
inline constexpr std::uint8_t kPaved = 0, kStrip = 1, kWater = 2;

// Whether a kind may use a runway of that surface: the helicopter none, the
// bush kind also strips, the sea kind also water lanes; strips and lanes take
// only their own kind.
inline bool may_use_surface(AircraftKind k, std::uint8_t surface) {
  if (k == AircraftKind::BRAKKA) return false;
  if (surface == kStrip) return k == AircraftKind::BUSH_DUNMORE;
  if (surface == kWater) return k == AircraftKind::SEA_DUNMORE;
  return true;
}

// Wake a landing or takeoff of the kind leaves: class and seconds, or class 0.
struct WakeLaid {
  std::uint8_t wake_class;
  float seconds;
};
inline WakeLaid wake_laid(AircraftKind k) {
  if (k == AircraftKind::TALLOW || k == AircraftKind::BRAKKA) return {2, 6};
  if (k == AircraftKind::VANTOR) return {3, 8};
  return {0, 0};
}

enum class Upgrade : std::uint8_t {
  FAST_EXIT = 0,
  EXTRA_HOLDING = 1,
  FUEL_RESERVE = 2,
  CROSSWIND_KIT = 3,
  ILS = 4,
  EXTRA_LIFE = 5,
};
inline constexpr std::uint8_t kNoCard = 255;

struct UpgradeInfo {
  std::string_view title;
  std::string_view text;
};
inline constexpr std::array<UpgradeInfo, 6> UPGRADES = {{
    {"FAST EXIT", "A high-speed exit on a runway of your choice: whoever would roll past it leaves there, at speed."},
    {"EXTRA HOLDING", "One more place in every holding pattern."},
    {"FUEL RESERVE", "The next wave arrives with full tanks."},
    {"CROSSWIND KIT", "A runway of your choice takes 8 kt more crosswind."},
    {"ILS", "Every landing on a runway of your choice is a butter, unless the light is red."},
    {"EXTRA LIFE", "A fourth strike before the end of the shift."},
}};

inline bool is_runway_upgrade(std::uint8_t kind) { return kind == 0 || kind == 3 || kind == 4; }

// The airports' special events; an airport's event number is its index in
// the fixed airport order (`airport_index`).
inline constexpr std::uint8_t kNoEvent = 255;
struct EventInfo {
  std::string_view airport;
  std::string_view name;
  std::string_view text;
};
inline constexpr std::array<EventInfo, 20> EVENTS = {{
    {"LOWI", "FÖHN", "The foehn tumbles down the Alps: strong, gusty wind."},
    {"NZQN", "WIND SHEAR", "The wind swings hard in the valley."},
    {"LICJ", "SIROCCO", "A hot crosswind from the south, and gusts."},
    {"VHHH", "TYPHOON", "A typhoon closes in. The wind keeps rising."},
    {"KBOS", "NOR'EASTER", "A nor'easter blows in from the sea."},
    {"KLAX", "SANTA ANA", "The Santa Ana flips the wind: turn the runways around."},
    {"KMDW", "LAKE-EFFECT SNOW", "Snow off Lake Michigan: runways get slippery."},
    {"SBGL", "TROPICAL DOWNPOUR", "A tropical downpour floods the runways."},
    {"TNCM", "SQUALL", "A squall sweeps the island: wet runway."},
    {"KEDW", "WET LAKEBED", "The dry lake is wet: lakebed runways get slippery."},
    {"KSFO", "FOG", "Fog rolls in. Without ILS, nobody sees the runway."},
    {"PAJN", "LOW CEILING", "Low ceiling in the channel. ILS runways only."},
    {"LFKJ", "MAQUIS FIRE SMOKE", "Smoke from a maquis fire. ILS runways only."},
    {"RJTT", "BAY HAZE", "Haze over the bay. ILS runways only."},
    // The street is named as the model's event table names it; the preview
    // texts elsewhere call it "Pellbrook Avenue".
    {"LXGB", "LEVEL CROSSING", "Pellmore Avenue crosses the runway: closed for traffic."},
    {"EGLL", "RUNWAY ALTERNATION", "Runway alternation: one runway closes for a while."},
    {"LFPM", "AIR SHOW", "The annual air show: a pack of military jets."},
    {"LFMN", "GRAND PRIX SHUTTLE", "Monaco Grand Prix: Brakkas shuttle the guests."},
    {"KDCA", "VIP FLIGHT", "A VIP flight. No holding: land it fast, for double points."},
    {"KJFK", "TRANSATLANTIC WAVE", "The transatlantic wave: airliners in a row."},
}};

inline bool is_wind_event(std::uint8_t k) { return k <= 5; }
inline bool is_wet_event(std::uint8_t k) { return k >= 6 && k <= 9; }
inline bool is_no_visual_event(std::uint8_t k) { return k >= 10 && k <= 13; }
inline bool is_closure_event(std::uint8_t k) { return k == 14 || k == 15; }
inline bool is_traffic_event(std::uint8_t k) { return k >= 16 && k <= 19; }

// The index 0-19 of a code in the airport order of the events, 255 for any
// other text (exact, upper case, four bytes).
std::uint8_t airport_index(std::string_view code);

enum class LandingGrade : std::uint8_t { Butter = 0, Smooth, Firm, Hard, Crab, Excursion, Overrun };

struct GradeInfo {
  std::string_view text;  // the label's first line
  std::uint32_t percent;
  float factor;
  std::uint8_t style;        // label style: 0 good, 1 bad, 2 ordinary
  std::uint8_t queue_badge;  // what the arrival's queue_status entry becomes
};
inline constexpr std::array<GradeInfo, 7> GRADES = {{
    {"100 % \u2013 BUTTER", 100, 1.0f, 0, 2},
    {"SMOOTH \u00b7 85 %", 85, 0.85f, 2, 2},
    {"FIRM \u00b7 70 %", 70, 0.7f, 2, 2},
    {"HARD \u00b7 50 %", 50, 0.5f, 2, 3},
    {"CRAB \u00b7 50 %", 50, 0.5f, 2, 3},
    {"EXCURSION \u00b7 30 %", 30, 0.3f, 1, 3},
    {"OVERRUN \u00b7 20 %", 20, 0.2f, 1, 3},
}};
inline const GradeInfo& info(LandingGrade g) { return GRADES[static_cast<std::size_t>(g)]; }

// Label styles.
inline constexpr std::uint8_t kStyleGood = 0, kStyleBad = 1, kStyleOrdinary = 2;

// Special traffic of a wave.
inline constexpr std::uint8_t kRush = 0, kConvoy = 1, kNoSpecial = 2;
inline constexpr std::array<std::string_view, 2> SPECIAL_NAMES = {"DUNMORE RUSH", "TALLOW CONVOY"};

// queue_status entries.
inline constexpr std::uint8_t kPending = 0, kSpawned = 1, kLandedWell = 2, kLandedBadly = 3, kDiverted = 4;

}  // namespace tower::sim
