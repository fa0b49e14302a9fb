#pragma once
// The fixed points on an airport's water where the scene draws wave glints.
#include <vector>

#include "tower/airport/data.h"

namespace tower::airport {

inline constexpr int kWaterTries = 2600;
inline constexpr std::size_t kMaxWaterPoints = 700;

// Whether (x, y) lies inside `water` by crossing parity over every ring of
// every polygon taken together (rings of fewer than three points skipped).
bool in_water(const MultiPolygon& water, float x, float y);

// Up to 700 points of `water`, drawn uniformly over `extent` from a generator
// with a fixed start, so a document always gives the same points; `tries`,
// when given, receives the number of candidates drawn.
std::vector<Point> draw_water_points(const MultiPolygon& water, const Half& extent, int* tries = nullptr);

}  // namespace tower::airport
