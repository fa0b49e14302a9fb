#pragma once
// Building blocks for drawing airport documents: local axes along runways,
// rings and polygons, and a site record that collects the layers of one
// airport together with the recipe of its terrain.
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tower/airport/data.h"

namespace author {

using tower::airport::Data;
using tower::airport::MultiPolygon;
using tower::airport::Point;
using tower::airport::Polygon;
using tower::airport::Ring;
using tower::airport::Runway;
using tower::airport::Taxiway;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kFeet = 0.3048f;

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, float s) { return {a.x * s, a.y * s}; }
inline float length(Point a) { return std::hypot(a.x, a.y); }
inline float dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
// Unit vector of a compass heading (degrees clockwise from north).
inline Point heading(float degrees) {
  const float r = degrees * kPi / 180;
  return {std::sin(r), std::cos(r)};
}

// A local frame: `along` follows the compass heading `hdg`, `across` grows to
// the right of it.
struct Axis {
  Point o;
  float hdg = 0;

  Point dir() const { return heading(hdg); }
  Point right() const { return heading(hdg + 90); }
  Point at(float along, float across) const { return o + dir() * along + right() * across; }
  Axis moved(float along, float across) const { return {at(along, across), hdg}; }
  Axis turned(float degrees) const { return {o, hdg + degrees}; }
};

// A ring through `points`, closed by repeating the first.
Ring closed(std::vector<Point> points);
// The rectangle along [a0, a1] and across [c0, c1] of `axis`.
Ring rect(const Axis& axis, float a0, float a1, float c0, float c1);
// A closed ring through the corners given in axis coordinates (along, across).
Ring shape(const Axis& axis, const std::vector<Point>& along_across);
// A closed, rounded outline from a coarse closed outline (corner cutting).
Ring smooth(const std::vector<Point>& coarse, int rounds = 3);
// A rounded open line through coarse points, its two ends kept.
std::vector<Point> smooth_open(const std::vector<Point>& coarse, int rounds = 3);
// Water bounded by a coast: the rounded coast line followed by the sharp
// corners (extent corners, usually) that close it.
Ring sea(const std::vector<Point>& coast, const std::vector<Point>& corners);
// Water between two shores (a river, a channel): the first shore, then the
// second walked back.
Ring band(const std::vector<Point>& one_shore, const std::vector<Point>& other_shore);
// A regular outline of `n` corners around `c`.
Ring circle(Point c, float r, int n = 24);
// An outline with a wavy edge, for islands and lakes.
Ring blob(Point c, float rx, float ry, float hdg, unsigned seed, float wobble = 0.18f, int n = 28);
// Convex hull of points, as a closed ring.
Ring hull(std::vector<Point> points);
// A ring that widens the convex hull of `points` by `margin`, its corners rounded.
Ring hull_around(const std::vector<Point>& points, float margin);
// A polyline along `axis` from a0 to a1 at `across`, a point every `step`.
std::vector<Point> along_line(const Axis& axis, float across, float a0, float a1, float step = 250);

// Smooth step from 0 at e0 to 1 at e1.
float smoothstep(float e0, float e1, float x);
// Lattice value noise in [-1, 1], smooth, the same for the same seed.
float noise(float x, float y, unsigned seed);
// Fractal sum of noise octaves with the largest wavelength `wave` metres.
float fbm(float x, float y, float wave, int octaves, unsigned seed);

// A height feature in metres, added to the reference elevation.
using Feature = std::function<float(float x, float y)>;

Feature peak(Point c, float height, float radius);
// A mountain ridge from a to b, `width` the half width of its flanks.
Feature ridge(Point a, Point b, float height, float width);
// Rolling relief over the whole extent.
Feature hills(float amplitude, float wave, unsigned seed);
// Sharp-crested mountain relief: ridges and valleys `wave` metres apart.
Feature rugged(float amplitude, float wave, unsigned seed);
// A feature scaled by a second one read as a 0..1 mask.
Feature masked(Feature f, std::function<float(float, float)> mask);
// A tilted plane through the origin: `rise` metres per km along `hdg`.
Feature tilt(float hdg, float rise_per_km);

struct Terrain {
  bool flat = true;  // a picture of zeros
  float lowest_dm = 0;
  float highest_dm = 0;
  float water_level_m = 0;   // the surface of every water polygon
  float coast_ramp_m = 250;  // land rises from the water level over this distance
  float flat_ramp_m = 500;   // the aerodrome blends into the terrain over this distance
  std::vector<Feature> features;
};

struct Site {
  Data d;
  Terrain terrain;
  std::size_t taxiway_target = 0;
  std::size_t helipad_target = 0;
  std::size_t tower_target = 0;
  std::vector<Axis> axes;                      // one per runway, centred on it, heading le to he
  std::vector<std::pair<int, int>> displaced;  // le_disp_ft, he_disp_ft per runway

  Site(std::string icao, std::string name, std::string city, float half_w, float half_h, float ref_m,
       std::size_t taxiways, std::size_t helipads, std::size_t towers);

  // A runway centred on `centre` whose le end points along `hdg`; the
  // centre line is `ratio` times the nominal length.
  void runway(std::string le, std::string he, float len_ft, float w_m, Point centre, float hdg, float ratio = 1.0f,
              int le_disp_ft = 0, int he_disp_ft = 0);
  const Axis& rw(std::size_t i) const { return axes.at(i); }
  // The runway's own axis moved to one of its ends (-1: le, +1: he).
  Axis rw_end(std::size_t i, int end) const;

  void water(Polygon p) { d.water.push_back(std::move(p)); }
  void aerodrome(Polygon p) { d.aerodrome.push_back(std::move(p)); }
  void apron(Polygon p) { d.aprons.push_back(std::move(p)); }
  void terminal(Polygon p) { d.terminals.push_back(std::move(p)); }
  void hangar(Polygon p) { d.hangars.push_back(std::move(p)); }
  // A row of `n` hangars along `axis` from `a0`, each `w` long and `depth`
  // deep, `gap` apart, at across [c0, c0 + depth].
  void hangar_row(const Axis& axis, float a0, int n, float w, float gap, float c0, float depth);

  Taxiway& taxi(std::string ref, std::vector<Point> pts);
  // A taxiway parallel to runway `i`, `across` metres to its right (negative: left).
  void parallel(std::size_t i, float across, float a0, float a1, std::string ref, float step = 300);
  // Links from the runway's centre line to `across` at each along position;
  // `slant` metres of along travel turns them into rapid exits.
  void links(std::size_t i, float across, const std::vector<float>& alongs, const std::string& prefix, float slant = 0,
             int first_number = 1);
  // A taxiway from a point on runway `i`'s centre line straight to `to`.
  void link_to(std::size_t i, float along, Point to, std::string ref);

  // The gameplay settings: two stacks sharing their size, an optional lane
  // and bush strip, the windsock.
  void game(float capacity, Point c0, float a0, Point c1, float a1, float half, float rad, unsigned cap,
            std::optional<tower::airport::Lane> lane, std::optional<tower::airport::Seg2> bush, Point windsock);

  void tower(Point p) { d.towers.push_back(p); }
  void helipad(Point p) { d.helipads.push_back(p); }
  // `n` helipads in a row from `from` towards `to` (both included).
  void helipads_row(Point from, Point to, int n);

  // A terminal apron: the apron along [a0, a1] x [c0, c1] of `axis`, the
  // building on its far side (`depth` deep beyond c1), `piers` fingers
  // reaching into the apron, an unnamed taxilane along its front and an
  // unnamed lead-in line to every stand.
  void terminal_block(const Axis& axis, float a0, float a1, float c0, float c1, float depth, int piers,
                      int stands_per_side = 3);
  // A plain apron with a taxilane along its front and `stands` lead-in lines.
  void apron_block(const Axis& axis, float a0, float a1, float c0, float c1, int stands);

  // The aerodrome as the widened hull of every runway end and apron corner.
  Polygon hull_aerodrome(float margin, std::vector<Point> extra = {}) const;
};

using SiteBuilder = Site (*)();
std::vector<SiteBuilder> all_sites();

}  // namespace author
