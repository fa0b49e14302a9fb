#pragma once
// The records of one airport document: the play frame, the map layers, the
// runways, the elevation grid and the settings that make each airport play
// differently. Positions are metres on a flat local plane centred on the
// airport, x east and y north. The records are read once and never changed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tower::airport {

struct Point {
  float x = 0, y = 0;
  friend bool operator==(Point, Point) = default;
};

// A ring lists its points as written (closed in every document); the first
// ring of a polygon is its outline, every further ring a hole.
using Ring = std::vector<Point>;
using Polygon = std::vector<Ring>;
using MultiPolygon = std::vector<Polygon>;

// A rectangle centred on the origin, from (-half_w, -half_h) to (half_w, half_h).
struct Half {
  float half_w = 0;
  float half_h = 0;
  friend bool operator==(const Half&, const Half&) = default;
};

struct Runway {
  std::string le;    // name of the end at `a` ("08", "6L"), kept as written
  std::string he;    // name of the end at `b`
  float len_ft = 0;  // what runway fit compares; independent of |b - a|
  float w_m = 0;
  Point a;
  Point b;
  friend bool operator==(const Runway&, const Runway&) = default;
};

// The elevation grid: `w` x `h` samples `res` metres apart, column 0 on the
// extent's west edge and row 0 on its north edge.
struct Dem {
  float res = 0;
  std::uint64_t w = 0;
  std::uint64_t h = 0;
  float ref_m = 0;  // reference elevation above sea level; heights are relative to it
  friend bool operator==(const Dem&, const Dem&) = default;
};

struct Taxiway {
  std::string ref;         // designator, often empty
  std::vector<Point> pts;  // open polyline
  friend bool operator==(const Taxiway&, const Taxiway&) = default;
};

// A racetrack: two legs along (cos a, sin a), `rad` either side of `c`,
// joined by half circles of radius `rad`.
struct Stack {
  Point c;
  float a = 0;  // degrees from east towards north
  float half = 0;
  float rad = 0;
  std::uint64_t cap = 4;
  friend bool operator==(const Stack&, const Stack&) = default;
};

// The sea-plane strip: a `len` x `wid` rectangle centred on `c`, its long side
// along the compass heading `hdg` (degrees from north towards east).
struct Lane {
  Point c;
  float hdg = 0;
  float len = 0;
  float wid = 0;
  friend bool operator==(const Lane&, const Lane&) = default;
};

struct Seg2 {
  Point p;
  Point q;
  friend bool operator==(const Seg2&, const Seg2&) = default;
};

struct Game {
  float capacity = 1.0f;  // traffic scale of the arrival waves
  std::vector<Stack> stacks;
  std::optional<Lane> lane;
  std::optional<Seg2> taxi_opt;  // the bush strip
  Point windsock;
  friend bool operator==(const Game&, const Game&) = default;
};

struct Data {
  std::string icao;
  std::string name;
  std::string city;
  Half frame;   // the rectangle the game is played in
  Half extent;  // the rectangle the map and the elevation grid cover
  MultiPolygon water;
  MultiPolygon aerodrome;
  MultiPolygon aprons;
  MultiPolygon terminals;
  MultiPolygon hangars;
  std::vector<Taxiway> taxiways;
  std::vector<Point> towers;
  std::vector<Point> helipads;
  std::vector<Runway> runways;
  Dem dem;
  Game game;
  std::string attribution;
  friend bool operator==(const Data&, const Data&) = default;
};

}  // namespace tower::airport
