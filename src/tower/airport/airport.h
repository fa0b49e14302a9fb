#pragma once
// An airport ready for play: its document, its terrain and the points the
// scene draws wave glints at. Built once per code and then shared read-only
// between the interface thread and the map workers.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tower/airport/data.h"

namespace tower::airport {

struct Airport {
  Data data;
  // Elevation in decimetres above sea level, dem.w x dem.h, row 0 the north
  // edge; ground that is level everywhere keeps its one sample (a grid of a
  // few megabytes saying the same number for each of the menu's airports).
  std::vector<std::uint16_t> heights;
  std::vector<Point> water_points;  // up to 700, the same for a given document
  float relief = 0;                 // highest terrain above dem.ref_m in metres, never negative

  // Terrain height in metres above dem.ref_m, never negative; points outside
  // the extent take the height at the nearest border of the grid.
  float height_at(float x, float y) const;
};

using Shared = std::shared_ptr<const Airport>;

// The airports built so far, keyed by the code exactly as requested; entries
// are added once and never replaced.
struct Cache {
  std::unordered_map<std::string, Shared> entries;
};

// The airport of one of the twenty registered codes, built on first request
// and kept in `cache`; null for any other code or when its document or
// elevation picture cannot be read.
Shared cached(Cache& cache, std::string_view code);

// Builds an airport from a document and its elevation picture (any format
// the picture library reads); null when either cannot be read.
Shared build(std::string_view document, std::span<const std::uint8_t> picture);

}  // namespace tower::airport
