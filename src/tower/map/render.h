#pragma once
// The airport map picture: shaded relief with contour lines under the
// aerodrome, water, aprons, taxiways, buildings and control towers, drawn
// offscreen into RGBA pixels. Runways and everything that moves are the
// scene's. Safe on any thread: it only reads the shared airport.
#include <cstdint>
#include <optional>
#include <vector>

#include "tower/airport/airport.h"
#include "ui/canvas/frame.h"
#include "ui/canvas/path.h"
#include "ui/core/color.h"

namespace tower::map {

struct Rgb {
  float r = 0, g = 0, b = 0;  // 0..255
};

struct MapTheme {
  ui::Color aerodrome, water, water_edge, apron, taxiway, terminal, hangar, shadow;
  Rgb terrain_low, terrain_high, terrain_shade;
  float highlight_gain = 0;
  float contour_factor = 1;

  static MapTheme dark();
  static MapTheme light();
};

// Where the airport lands in the picture: its origin at (centre_x,
// centre_y), `scale` pixels per metre, `unit` the size of lines and symbols;
// all in logical pixels.
struct MapLayout {
  float width = 0, height = 0;
  float centre_x = 0, centre_y = 0;
  float scale = 1;
  float unit = 1;
};

struct MapPicture {
  std::uint32_t width = 0, height = 0;  // device pixels
  std::vector<std::uint8_t> pixels;     // R, G, B, A from the top-left, every pixel opaque
};

// The picture of `width` x `height` logical pixels at `factor` device pixels
// per logical one; nothing when a bitmap of that size cannot be made.
std::optional<MapPicture> render(const airport::Airport& airport, const MapTheme& theme, float width, float height,
                                 float factor, const MapLayout& layout, bool no_towers);

// Every ring of every polygon as a closed sub-path, local metres placed
// through the device layout and shifted by (dx, dy) pixels; nothing when
// there is nothing to draw.
std::optional<ui::canvas::Path> polygon_path(const MapLayout& device, const airport::MultiPolygon& polygons, float dx,
                                             float dy);

// Fills the polygons in one colour, even-odd (inner rings are holes), with
// smoothed edges.
void fill_polygons(const MapLayout& device, ui::canvas::Frame& bitmap, const airport::MultiPolygon& polygons,
                   ui::Color colour, float dx, float dy);

// Device pixels of a logical size: rounded half away from zero, at least 1,
// saturated to 32 bits.
std::uint32_t device_pixels(float logical, float factor);

}  // namespace tower::map
