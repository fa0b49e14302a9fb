/*
 * Builds the JSON text of one site by appending to a single string, so the order of the appends is
 * the order of the keys. Small helpers cover the shapes that recur: points builds on point, which
 * rounds through num, and layer nests points once more for polygons and their rings.
 * write_document draws on the site's Data and on the displaced pairs kept beside it. Coordinates
 * lose their fractions here, so finish has to run first for the text to match the Data.
 */
#include "document.h"

#include <cmath>
#include <cstdio>

namespace author {

namespace {

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Going through an integer also turns
// -0.4 into 0 rather than -0.
std::string num(float v) { return std::to_string(std::lround(v)); }

// Only the quote and the backslash get an escape; other bytes, UTF-8 sequences included, are
// copied as they stand.
std::string text(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string point(Point p) { return "[" + num(p.x) + "," + num(p.y) + "]"; }

std::string points(const std::vector<Point>& pts) {
  std::string out = "[";
  for (std::size_t i = 0; i < pts.size(); ++i) out += (i ? "," : "") + point(pts[i]);
  return out + "]";
}

// One polygon a line.
std::string layer(const MultiPolygon& m) {
  if (m.empty()) return "[]";
  std::string out = "[";
  for (std::size_t i = 0; i < m.size(); ++i) {
    out += i ? ",\n  [" : "\n  [";
    for (std::size_t k = 0; k < m[i].size(); ++k) out += (k ? "," : "") + points(m[i][k]);
    out += "]";
  }
  return out + "]";
}

std::string half(const tower::airport::Half& h) {
  return "{\"half_w\":" + num(h.half_w) + ",\"half_h\":" + num(h.half_h) + "}";
}

}  // namespace

std::string write_document(const Site& site) {
  const Data& d = site.d;
  std::string o = "{\"icao\":" + text(d.icao) + ",\n";
  o += "\"name\":" + text(d.name) + ",\n";
  o += "\"city\":" + text(d.city) + ",\n";
  o += "\"frame\":" + half(d.frame) + ",\n";
  o += "\"extent\":" + half(d.extent) + ",\n";
  o += "\"water\":" + layer(d.water) + ",\n";
  o += "\"aerodrome\":" + layer(d.aerodrome) + ",\n";
  o += "\"aprons\":" + layer(d.aprons) + ",\n";
  o += "\"terminals\":" + layer(d.terminals) + ",\n";
  o += "\"hangars\":" + layer(d.hangars) + ",\n";
  o += "\"taxiways\":[";
  for (std::size_t i = 0; i < d.taxiways.size(); ++i) {
    // Both arms of the conditional are plain literals, so the next piece is wrapped in std::string
    // to make + join text.
    o += (i ? ",\n  " : "\n  ") + std::string("{\"ref\":") + text(d.taxiways[i].ref) +
         ",\"pts\":" + points(d.taxiways[i].pts) + "}";
  }
  o += "],\n";
  o += "\"towers\":" + points(d.towers) + ",\n";
  o += "\"helipads\":" + points(d.helipads) + ",\n";
  o += "\"runways\":[";
  for (std::size_t i = 0; i < d.runways.size(); ++i) {
    const Runway& r = d.runways[i];
    // displaced is read by the runway's index, so it needs an entry for each runway, in the same
    // order.
    o += (i ? ",\n  " : "\n  ") + std::string("{\"le\":") + text(r.le) + ",\"he\":" + text(r.he) +
         ",\"len_ft\":" + num(r.len_ft) + ",\"w_m\":" + num(r.w_m) + ",\"a\":" + point(r.a) + ",\"b\":" + point(r.b) +
         ",\"le_disp_ft\":" + std::to_string(site.displaced[i].first) +
         ",\"he_disp_ft\":" + std::to_string(site.displaced[i].second) + "}";
  }
  o += "],\n";
  o += "\"dem\":{\"res\":" + num(d.dem.res) + ",\"w\":" + std::to_string(d.dem.w) +
       ",\"h\":" + std::to_string(d.dem.h) + ",\"ref_m\":" + num(d.dem.ref_m) + "},\n";
  const auto& g = d.game;
  char capacity[16];
  // Unlike num this keeps one decimal, so 3.0f is written as 3.0.
  std::snprintf(capacity, sizeof capacity, "%.1f", static_cast<double>(g.capacity));
  o += "\"game\":{\"capacity\":" + std::string(capacity) + ",\"stacks\":[";
  for (std::size_t i = 0; i < g.stacks.size(); ++i) {
    const auto& s = g.stacks[i];
    o += (i ? "," : "") + std::string("{\"c\":") + point(s.c) + ",\"a\":" + num(s.a) + ",\"half\":" + num(s.half) +
         ",\"rad\":" + num(s.rad) + ",\"cap\":" + std::to_string(s.cap) + "}";
  }
  o += "],\"lane\":";
  // The key is written either way; null stands for a site without a lane, and taxi_opt below works
  // alike.
  if (g.lane) {
    o += "{\"c\":" + point(g.lane->c) + ",\"hdg\":" + num(g.lane->hdg) + ",\"len\":" + num(g.lane->len) +
         ",\"wid\":" + num(g.lane->wid) + "}";
  } else {
    o += "null";
  }
  o += ",\"taxi_opt\":";
  o += g.taxi_opt ? "{\"p\":" + point(g.taxi_opt->p) + ",\"q\":" + point(g.taxi_opt->q) + "}" : std::string("null");
  o += ",\"windsock\":" + point(g.windsock) + "},\n";
  o += "\"attribution\":" + text(d.attribution) + "}\n";
  return o;
}

}  // namespace author
