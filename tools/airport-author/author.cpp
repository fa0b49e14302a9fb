/*
 * Builds the outlines, taxiway lines and terrain functions that make up an airport document.
 * Positions are given along and across an Axis and turned into map points, and the ring builders
 * finish through one closing step so that an outline ends where it began. Terrain features are
 * functions of position that capture their parameters by value and can be combined. Site gathers
 * the layers: a runway must be added before anything placed by its index, and the aerodrome hull
 * comes last because it reads the runways, aprons and taxiways gathered so far.
 */
#include "author.h"

#include <algorithm>
#include <cstdint>

namespace author {

Ring closed(std::vector<Point> points) {
  // The empty test guards front() and back(). Comparison is exact, so an already closed ring gains
  // no second closing point.
  if (!points.empty() && !(points.front() == points.back())) points.push_back(points.front());
  return points;
}

Ring rect(const Axis& axis, float a0, float a1, float c0, float c1) {
  return closed({axis.at(a0, c0), axis.at(a1, c0), axis.at(a1, c1), axis.at(a0, c1)});
}

Ring shape(const Axis& axis, const std::vector<Point>& along_across) {
  std::vector<Point> out;
  for (Point p : along_across) out.push_back(axis.at(p.x, p.y));
  return closed(out);
}

Ring smooth(const std::vector<Point>& coarse, int rounds) {
  std::vector<Point> pts = coarse;
  // The closing point is dropped first, or the wrap from last to first would cut a zero-length
  // edge and leave duplicate points.
  if (pts.size() > 1 && pts.front() == pts.back()) pts.pop_back();
  // Each round replaces every corner with two points at a quarter and three quarters of each edge,
  // doubling the count: 4 corners become 32 after three rounds, 33 once closed. Fewer than three
  // points pass through unrounded.
  for (int k = 0; k < rounds && pts.size() >= 3; ++k) {
    std::vector<Point> next;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Point a = pts[i], b = pts[(i + 1) % pts.size()];
      next.push_back(a * 0.75f + b * 0.25f);
      next.push_back(a * 0.25f + b * 0.75f);
    }
    pts = std::move(next);
  }
  return closed(pts);
}

std::vector<Point> smooth_open(const std::vector<Point>& coarse, int rounds) {
  std::vector<Point> pts = coarse;
  for (int k = 0; k < rounds && pts.size() >= 3; ++k) {
    std::vector<Point> next{pts.front()};
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const Point a = pts[i], b = pts[i + 1];
      // The first edge skips its quarter point and the last edge its three-quarter point, since
      // the fixed ends stand in for them. So n points become 2n - 2: 3, then 4, 6 and 10.
      if (i > 0) next.push_back(a * 0.75f + b * 0.25f);
      if (i + 2 < pts.size()) next.push_back(a * 0.25f + b * 0.75f);
    }
    next.push_back(pts.back());
    pts = std::move(next);
  }
  return pts;
}

// The second shore is appended in the order given, so it must run opposite to the first or the
// outline crosses itself.
Ring band(const std::vector<Point>& one_shore, const std::vector<Point>& other_shore) {
  std::vector<Point> pts = smooth_open(one_shore);
  const auto other = smooth_open(other_shore);
  pts.insert(pts.end(), other.begin(), other.end());
  return closed(pts);
}

Ring sea(const std::vector<Point>& coast, const std::vector<Point>& corners) {
  std::vector<Point> pts = smooth_open(coast);
  pts.insert(pts.end(), corners.begin(), corners.end());
  return closed(pts);
}

Ring circle(Point c, float r, int n) {
  std::vector<Point> pts;
  for (int i = 0; i < n; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  return closed(pts);
}

Ring blob(Point c, float rx, float ry, float hdg, unsigned seed, float wobble, int n) {
  std::vector<Point> pts;
  const Point u = heading(hdg), v = heading(hdg + 90);
  for (int i = 0; i < n; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    // Noise is sampled around a circle, so the edge meets itself without a step at the full turn.
    // A wobble of 0.18 keeps the radius factor within about 0.82 to 1.18.
    const float k = 1 + wobble * noise(std::cos(t) * 2.3f + 7, std::sin(t) * 2.3f + 3, seed);
    pts.push_back(c + u * (rx * k * std::cos(t)) + v * (ry * k * std::sin(t)));
  }
  return closed(pts);
}

// Monotone chain: after sorting by x, then y, one pass builds the lower side and a second pass the
// upper side, giving a counterclockwise ring.
Ring hull(std::vector<Point> points) {
  std::sort(points.begin(), points.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return closed(points);
  auto cross = [](Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Point> h(2 * points.size());
  std::size_t k = 0;
  // Points that make no left turn are popped, which also removes duplicates and points in the
  // middle of a straight side.
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], points[i]) <= 0) --k;
    h[k++] = points[i];
  }
  // The limit t protects the finished lower side from being popped while the upper side is built.
  for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], points[i - 1]) <= 0) --k;
    h[k++] = points[i - 1];
  }
  // The upper pass ends on the starting point again, so that copy is cut before the ring is
  // closed.
  h.resize(k - 1);
  return closed(h);
}

Ring hull_around(const std::vector<Point>& points, float margin) {
  std::vector<Point> widened;
  for (Point p : points) {
    // Each point becomes an octagon whose corners lie at the margin. Its flat sides are nearer, at
    // cos 22.5° of it, so a margin of 100 gives about 92 straight north or east.
    for (int i = 0; i < 8; ++i) widened.push_back(p + heading(22.5f + 45.0f * static_cast<float>(i)) * margin);
  }
  return hull(widened);
}

std::vector<Point> along_line(const Axis& axis, float across, float a0, float a1, float step) {
  // The step is an upper limit: 1000 m at a step of 300 gives four pieces of 250 m. At least one
  // piece is made, so equal ends yield two equal points. The step must be above zero.
  const int n = std::max(1, static_cast<int>(std::ceil(std::abs(a1 - a0) / step)));
  std::vector<Point> pts;
  for (int i = 0; i <= n; ++i)
    pts.push_back(axis.at(a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n), across));
  return pts;
}

// The edges must differ. With e0 above e1 the curve falls instead: edges 10 and 0 at x = 2.5 give
// t = 0.75 and a result of about 0.84.
float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

namespace {
float lattice(int x, int y, unsigned seed) {
  // Unsigned arithmetic lets negative coordinates wrap in a defined way, so the hash is
  // repeatable. Its low 24 bits are then scaled to about -1 to 1.
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0x7fffff) - 1.0f;
}
}  // namespace

float noise(float x, float y, unsigned seed) {
  // Floor, not truncation, keeps cells even below zero: x = -0.25 lies in cell -1 at fraction
  // 0.75.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  // Easing the fractions makes the slope zero at cell borders, so neighbouring cells join without
  // a crease.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
  const float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Each octave halves wavelength and amplitude and has its own rotation and seed. Dividing by the
// amplitude sum (1.875 for four octaves) keeps the range of a single noise, so at least one octave
// is needed.
float fbm(float x, float y, float wave, int octaves, unsigned seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    const float a = 0.4f + 1.3f * static_cast<float>(i);
    const float u = (x * std::cos(a) - y * std::sin(a)) / wave, v = (x * std::sin(a) + y * std::cos(a)) / wave;
    sum += amp * noise(u, v, seed + static_cast<unsigned>(i) * 101u);
    norm += amp;
    amp *= 0.5f;
    wave *= 0.5f;
  }
  return sum / norm;
}

// Height falls to about 37% at one radius from the centre and never quite reaches zero.
Feature peak(Point c, float height, float radius) {
  return [=](float x, float y) {
    const float d2 = ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y)) / (radius * radius);
    return height * std::exp(-d2);
  };
}

// Clamping t measures distance to the segment, so the ends are rounded off. The crest is at full
// height midway and 85% at the ends: 1000 m drops to 850 m. The points a and b must differ.
Feature ridge(Point a, Point b, float height, float width) {
  return [=](float x, float y) {
    const Point ab = b - a, ap = Point{x, y} - a;
    const float t = std::clamp(dot(ap, ab) / dot(ab, ab), 0.0f, 1.0f);
    const float d = length(ap - ab * t) / width;
    // Crests sag a little between their ends and along their length.
    const float crest = 0.85f + 0.15f * std::sin(t * kPi);
    return height * crest * std::exp(-d * d);
  };
}

// The noise is shifted to run from about 0 to the amplitude, so hills add height and do not dig
// below the reference.
Feature hills(float amplitude, float wave, unsigned seed) {
  return [=](float x, float y) { return amplitude * (0.5f + 0.5f * fbm(x, y, wave, 4, seed)); };
}

Feature rugged(float amplitude, float wave, unsigned seed) {
  return [=](float x, float y) {
    float sum = 0, amp = 1, norm = 0, wl = wave;
    for (int i = 0; i < 4; ++i) {
      // Each octave turned by its own angle so no grid direction shows.
      const float a = 0.6f + 1.1f * static_cast<float>(i);
      const float u = (x * std::cos(a) - y * std::sin(a)) / wl, v = (x * std::sin(a) + y * std::cos(a)) / wl;
      // The absolute value folds the noise, so crests form sharply where it crosses zero.
      sum += amp * (1 - std::abs(noise(u, v, seed + static_cast<unsigned>(i) * 31u)));
      norm += amp;
      amp *= 0.5f;
      wl *= 0.5f;
    }
    return amplitude * sum / norm;
  };
}

Feature masked(Feature f, std::function<float(float, float)> mask) {
  return [=](float x, float y) { return f(x, y) * mask(x, y); };
}

// Ground behind the origin, against the heading, gets negative heights.
Feature tilt(float hdg, float rise_per_km) {
  const Point u = heading(hdg);
  return [=](float x, float y) { return (u.x * x + u.y * y) * rise_per_km / 1000; };
}

Site::Site(std::string icao, std::string name, std::string city, float half_w, float half_h, float ref_m,
           std::size_t taxiways, std::size_t helipads, std::size_t towers)
    : taxiway_target(taxiways), helipad_target(helipads), tower_target(towers) {
  d.icao = std::move(icao);
  d.name = std::move(name);
  d.city = std::move(city);
  d.frame = {half_w, half_h};
  d.extent = {half_w * 1.4f, half_h * 1.4f};
  d.dem.res = 10;
  // The resolution must be set first. The extra one counts both edges: a half width of 7000 m at
  // 10 m gives 1401 columns.
  d.dem.w = static_cast<std::uint64_t>(std::floor(2 * d.extent.half_w / d.dem.res)) + 1;
  d.dem.h = static_cast<std::uint64_t>(std::floor(2 * d.extent.half_h / d.dem.res)) + 1;
  d.dem.ref_m = ref_m;
  d.attribution = "\u00a9 OpenStreetMap contributors \u00b7 OurAirports \u00b7 Terrain Tiles (SRTM)";
}

// Nominal length is stored unscaled, while the ends use the ratio: 10000 ft at ratio 1 puts them
// 1524 m either side of the centre. The runway, axis and displacement lists grow together, so one
// index fits all three.
void Site::runway(std::string le, std::string he, float len_ft, float w_m, Point centre, float hdg, float ratio,
                  int le_disp_ft, int he_disp_ft) {
  const Axis axis{centre, hdg};
  const float half = len_ft * kFeet * ratio / 2;
  Runway r;
  r.le = std::move(le);
  r.he = std::move(he);
  r.len_ft = len_ft;
  r.w_m = w_m;
  r.a = axis.at(-half, 0);
  r.b = axis.at(half, 0);
  d.runways.push_back(r);
  axes.push_back(axis);
  displaced.push_back({le_disp_ft, he_disp_ft});
}

// The heading is the same at both ends, so positive along leads onto the runway from the le end
// but away from it at the he end.
Axis Site::rw_end(std::size_t i, int end) const {
  const Runway& r = d.runways.at(i);
  return {end < 0 ? r.a : r.b, axes.at(i).hdg};
}

void Site::hangar_row(const Axis& axis, float a0, int n, float w, float gap, float c0, float depth) {
  for (int i = 0; i < n; ++i) {
    const float s = a0 + static_cast<float>(i) * (w + gap);
    hangar({rect(axis, s, s + w, c0, c0 + depth)});
  }
}

// The returned reference points into the list, so use it before adding another taxiway.
Taxiway& Site::taxi(std::string ref, std::vector<Point> pts) {
  d.taxiways.push_back({std::move(ref), std::move(pts)});
  return d.taxiways.back();
}

void Site::parallel(std::size_t i, float across, float a0, float a1, std::string ref, float step) {
  taxi(std::move(ref), along_line(rw(i), across, a0, a1, step));
}

void Site::links(std::size_t i, float across, const std::vector<float>& alongs, const std::string& prefix, float slant,
                 int first_number) {
  int n = first_number;
  for (float a : alongs) {
    const std::string ref = prefix.empty() ? std::string() : prefix + std::to_string(n);
    ++n;
    const Axis& ax = rw(i);
    if (slant == 0) {
      taxi(ref, {ax.at(a, 0), ax.at(a, across)});
    } else {
      // The bend leaves the centre line at a shallow angle, then steepens: slant 200 and across
      // 100 pass through 140 along, 60 across. A negative slant leans towards the le end.
      taxi(ref, {ax.at(a, 0), ax.at(a + slant * 0.7f, across * 0.6f), ax.at(a + slant, across)});
    }
  }
}

void Site::link_to(std::size_t i, float along, Point to, std::string ref) {
  taxi(std::move(ref), {rw(i).at(along, 0), to});
}

void Site::game(float capacity, Point c0, float a0, Point c1, float a1, float half, float rad, unsigned cap,
                std::optional<tower::airport::Lane> lane, std::optional<tower::airport::Seg2> bush, Point windsock) {
  d.game.capacity = capacity;
  d.game.stacks = {{c0, a0, half, rad, cap}, {c1, a1, half, rad, cap}};
  d.game.lane = lane;
  d.game.taxi_opt = bush;
  d.game.windsock = windsock;
}

void Site::helipads_row(Point from, Point to, int n) {
  for (int i = 0; i < n; ++i) {
    // A single pad sits at the start, which avoids dividing zero by zero.
    const float t = n == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(n - 1);
    helipad(from + (to - from) * t);
  }
}

void Site::terminal_block(const Axis& axis, float a0, float a1, float c0, float c1, float depth, int piers,
                          int stands_per_side) {
  apron({rect(axis, a0, a1, c0, c1)});
  const float front = c0 + 25;
  taxi("", {axis.at(a0 + 10, front), axis.at(a1 - 10, front)});
  const float span = (a1 - a0) / static_cast<float>(piers + 1);
  const float pier_w = std::min(40.0f, span * 0.25f);
  const float reach = (c1 - c0) * 0.62f;
  // The building and its piers as one outline, so that no two shapes of the
  // layer overlap.
  std::vector<Point> outline{{a0 + 20, c1 + depth}, {a1 - 20, c1 + depth}, {a1 - 20, c1}};
  // Piers are added from the highest along position down, continuing from the far corner so the
  // outline does not cross itself.
  for (int p = piers; p >= 1; --p) {
    const float a = a0 + span * static_cast<float>(p);
    outline.insert(
        outline.end(),
        {{a + pier_w / 2, c1}, {a + pier_w / 2, c1 - reach}, {a - pier_w / 2, c1 - reach}, {a - pier_w / 2, c1}});
  }
  outline.push_back({a0 + 20, c1});
  terminal({shape(axis, outline)});
  for (int p = 1; p <= piers; ++p) {
    const float a = a0 + span * static_cast<float>(p);
    for (int side : {-1, 1}) {
      const float sd = static_cast<float>(side);
      const float lane = a + sd * (pier_w / 2 + 45);
      taxi("", {axis.at(lane, front), axis.at(lane, c1 - 12)});
      for (int k = 0; k < stands_per_side; ++k) {
        // Stands start 15% of the way down the pier from the building; with three per side they
        // sit at about 15%, 42% and 68% of its reach.
        const float c = c1 - reach * (0.15f + 0.8f * static_cast<float>(k) / static_cast<float>(stands_per_side));
        taxi("", {axis.at(lane, c), axis.at(a + sd * (pier_w / 2 + 6), c)});
      }
    }
  }
}

void Site::apron_block(const Axis& axis, float a0, float a1, float c0, float c1, int stands) {
  apron({rect(axis, a0, a1, c0, c1)});
  const float front = c0 + 25;
  taxi("", {axis.at(a0 + 10, front), axis.at(a1 - 10, front)});
  for (int k = 0; k < stands; ++k) {
    // The half step centres each line in its share: four stands over 200 m fall at 25, 75, 125 and
    // 175.
    const float a = a0 + (a1 - a0) * (static_cast<float>(k) + 0.5f) / static_cast<float>(stands);
    taxi("", {axis.at(a, front), axis.at(a, c1 - 15)});
  }
}

// Taxiway points count too, but terminals, hangars and helipads do not, so pass their points in
// extra if they must be enclosed. Each apron needs an outer ring, as only its first ring is read.
Polygon Site::hull_aerodrome(float margin, std::vector<Point> extra) const {
  for (const Runway& r : d.runways) {
    extra.push_back(r.a);
    extra.push_back(r.b);
  }
  for (const Polygon& p : d.aprons) {
    for (Point q : p.front()) extra.push_back(q);
  }
  for (const Taxiway& t : d.taxiways) extra.insert(extra.end(), t.pts.begin(), t.pts.end());
  return {hull_around(extra, margin)};
}

}  // namespace author
