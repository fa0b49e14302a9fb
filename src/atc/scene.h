#pragma once
// The radar backdrop's scene: weather, range rings, fixes joined by airways
// and traffic, in a square of 1000 by 1000 scene units (x right, y down).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/core/geometry.h"

namespace atc {

struct Blob {
  std::vector<ui::Point> points;  // a closed polygon, 7 to 10 points
  unsigned level = 0;             // index in its storm; sets the density of its dot grid
  friend bool operator==(const Blob&, const Blob&) = default;
};

struct Storm {
  std::vector<Blob> blobs;  // 2 or 3, the first the largest
  friend bool operator==(const Storm&, const Storm&) = default;
};

struct Fix {
  std::string_view name;  // one of fix_names
  float x = 0, y = 0;
  friend bool operator==(const Fix&, const Fix&) = default;
};

struct Traffic {
  std::string callsign;
  std::string label;  // flight level and speed, as "080 - 18"
  float x = 0, y = 0;
  float heading = 0;  // degrees clockwise from up
  friend bool operator==(const Traffic&, const Traffic&) = default;
};

struct Scene {
  std::vector<Storm> storms;
  std::vector<Fix> fixes;
  std::vector<std::pair<std::size_t, std::size_t>> airways;  // fix indices, lower first
  std::vector<Traffic> traffic;
  ui::Point centre;  // of the range rings
  float ring_spacing = 0;
  friend bool operator==(const Scene&, const Scene&) = default;
};

inline constexpr std::array<std::string_view, 15> fix_names = {"BIPGI", "DLOMA", "SUPRY", "VEXEN", "TUTAR",
                                                               "RAPIX", "GOGSK", "HZSKI", "BELOC", "MONOK",
                                                               "ZENOB", "TINOR", "NIVUL", "OBIKO", "RAMSI"};
inline constexpr std::array<std::string_view, 17> airline_codes = {"DLH", "AFR", "BAW", "KLM", "EZY", "RYR",
                                                                   "UAL", "DAL", "AAL", "AUA", "SWR", "THY",
                                                                   "AZA", "IBE", "TAP", "LOT", "SAS"};
inline constexpr std::array<std::string_view, 8> special_callsigns = {"Q-UILL", "TOLVEY", "MARDO", "V4NTR",
                                                                      "MRRW",   "QUIL01", "QUILL", "QLLET"};

// Whether a fix at `b` would crowd one at `a`: closer than 160 units across
// and 100 units up or down at the same time.
inline bool too_close(ui::Point a, ui::Point b) {
  return (a.x > b.x ? a.x - b.x : b.x - a.x) < 160 && (a.y > b.y ? a.y - b.y : b.y - a.y) < 100;
}

// Invents a scene; the same seed always gives the same scene. Without a seed
// the thread's own random source picks one.
Scene generate(std::optional<std::uint64_t> seed);

}  // namespace atc
