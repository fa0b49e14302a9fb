#pragma once
// A small airport built in code for the simulation tests: two runways that
// cross at the centre, a bush strip, a water lane in a bay, a parallel
// taxiway, two holding stacks and a handful of helipad sites.
#include <memory>

#include "tower/airport/airport.h"
#include "tower/sim/model.h"

namespace fixture {

using tower::airport::Point;

inline tower::airport::Ring box(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

struct Options {
  bool lane = true;
  bool strip = true;
  bool helipads = true;
  bool water = true;
  bool crossing = true;
  std::uint64_t cap = 4;
  float capacity = 1.0f;
  std::string icao = "TEST";
};

inline tower::airport::Data data(const Options& o = {}) {
  tower::airport::Data d;
  d.icao = o.icao;
  d.name = "Test Field";
  d.city = "Testing";
  d.frame = {3000, 2000};
  d.extent = {4200, 2800};
  if (o.water) d.water = {{box(900, -1600, 2100, -1000)}};
  d.aerodrome = {{box(-1800, -900, 1800, 1500)}};
  d.taxiways = {{"A", {{-1400, -150}, {1400, -150}}}, {"", {{-800, -600}, {-300, -600}}}};
  d.towers = {{300, 300}};
  if (o.helipads) d.helipads = {{-1800, 900}, {-1700, 1000}, {1800, 1000}, {0, 1500}, {2900, 0}, {-600, 1000}};
  d.runways.push_back({"09", "27", 9843, 45, {-1500, 0}, {1500, 0}});
  if (o.crossing) d.runways.push_back({"18", "36", 7874, 45, {0, 1200}, {0, -1200}});
  d.dem = {10, 841, 561, 5};
  d.game.capacity = o.capacity;
  d.game.stacks = {{{-2200, 1300}, 0, 480, 300, o.cap}, {{2200, 1300}, 90, 480, 300, o.cap}};
  if (o.lane) d.game.lane = tower::airport::Lane{{1500, -1300}, 90, 900, 80};
  if (o.strip) d.game.taxi_opt = tower::airport::Seg2{{-800, -600}, {-300, -600}};
  d.game.windsock = {-200, 200};
  d.attribution = "test";
  return d;
}

inline tower::airport::Shared airport(const Options& o = {}) {
  auto a = std::make_shared<tower::airport::Airport>();
  a->data = data(o);
  return a;
}

inline tower::sim::Sim sim(const Options& o = {}, std::uint64_t seed = 7) {
  return tower::sim::Sim::create(airport(o), seed);
}

// Calm air: no wind and no gust, whatever the run drew.
inline void calm(tower::sim::Sim& s) {
  s.wind_dir = 0;
  s.wind_speed = 0;
  s.wind_gust = 0;
}

}  // namespace fixture
