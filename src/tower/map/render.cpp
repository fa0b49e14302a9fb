/*
 * Paints an airport's map into an RGBA picture in software. The logical layout is scaled once to
 * device pixels, and terrain and shapes are both placed through that result, which keeps them
 * aligned. Terrain is written straight into the picture as an opaque base. The ground, the shore
 * band and the works are then drawn as separate layers and composited in that order, later ones
 * covering earlier ones. An oversized request or a layer that can't be made ends the job with
 * nullopt, not a partial map.
 */
#include "tower/map/render.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/canvas/picture.h"
#include "ui/canvas/style.h"

namespace tower::map {

namespace {

using ui::canvas::Fill;
using ui::canvas::FillRule;
using ui::canvas::Frame;
using ui::canvas::LineCap;
using ui::canvas::LineJoin;
using ui::canvas::Path;
using ui::canvas::Stroke;

constexpr ui::Color rgb(float r, float g, float b, float a = 1) { return {r / 255, g / 255, b / 255, a}; }

// A colour the rasteriser cannot take is drawn opaque black rather than guessed at.
ui::Color checked(ui::Color c) {
  for (float v : {c.r, c.g, c.b, c.a}) {
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(v >= 0 && v <= 1)) return ui::Color::black();
  }
  return c;
}

MapLayout device_layout(const MapLayout& layout, float factor) {
  return {layout.width * factor,    layout.height * factor, layout.centre_x * factor,
          layout.centre_y * factor, layout.scale * factor,  layout.unit * factor};
}

// Airport y grows northwards and picture y downwards, hence the subtraction. With a scale of 2 and
// the centre at (100, 100), the point (10, 20) lands at (120, 60). The offsets are added after
// scaling, so they are in device pixels.
ui::Point place(const MapLayout& device, airport::Point p, float dx = 0, float dy = 0) {
  return {p.x * device.scale + device.centre_x + dx, device.centre_y - p.y * device.scale + dy};
}

struct Shading {
  float exaggeration;  // slope exaggeration
  float interval;      // metres between contour lines
  float height_scale;  // height at which the base colour is fully mixed
};

// A relief of 500 gives a slope factor of 0.6, contours every 50 metres and full colour at 400
// metres; 1000 gives 0.4, 100 and 800. The floor of 320 keeps flat airports from dividing by zero
// and from showing small bumps in high-ground colours.
Shading shading_for(float relief) {
  return {relief < 800 ? 0.6f : 0.4f,
          relief < 600    ? 50.0f
          : relief < 1200 ? 100.0f
                          : 200.0f,
          std::max(0.8f * relief, 320.0f)};
}

// Hill shading lit from the north-west, with contour lines, one pixel at a
// time. Each pixel reads its four neighbours, so only three rows of heights
// (with a one-pixel border) are sampled at once instead of the whole picture.
void draw_terrain(const airport::Airport& airport, const MapTheme& theme, const MapLayout& device,
                  ui::canvas::Picture& out) {
  const std::size_t w = out.width, h = out.height;
  const std::size_t gw = w + 2;
  std::vector<float> rows(gw * 3);
  const auto sample = [&](std::size_t i, float* into) {
    // This inverts place(), with 1 taken off for the border: grid row 1 is picture row 0.
    const float y = (device.centre_y - (static_cast<float>(i) - 1)) / device.scale;
    for (std::size_t j = 0; j < gw; ++j) {
      const float x = (static_cast<float>(j) - 1 - device.centre_x) / device.scale;
      into[j] = airport.height_at(x, y);
    }
  };
  // Grid row i (0 is the border above the picture) lives in slot i % 3.
  const auto slot = [&](std::size_t i) { return &rows[(i % 3) * gw]; };
  // The first two rows must be ready before the loop, which adds only the row below. Loading row
  // py + 2 overwrites row py - 1, the one no longer needed: at py = 1, row 3 replaces row 0.
  sample(0, slot(0));
  sample(1, slot(1));
  const Shading sh = shading_for(airport.relief);
  // Neighbours on either side are two pixels apart and a pixel covers 1 / scale metres, so a
  // height difference times scale / 2 is the slope.
  const float k = sh.exaggeration * device.scale / 2;
  const Rgb lo = theme.terrain_low, hi = theme.terrain_high, shade = theme.terrain_shade;
  for (std::size_t py = 0; py < h; ++py) {
    sample(py + 2, slot(py + 2));
    // Stepping past the left border makes index -1 valid, and the right border does the same for
    // index w.
    const float* north = slot(py) + 1;
    const float* row = slot(py + 1) + 1;
    const float* south = slot(py + 2) + 1;
    for (std::size_t px = 0; px < w; ++px) {
      const float hc = row[px], he = row[px + 1], hw = row[px - 1];
      const float hs = south[px], hn = north[px];
      const float gx = (he - hw) * k, gy = (hs - hn) * k;
      // Dividing by the flat-ground term makes level land exactly 1. Land rising to the east or
      // south faces the light and comes out brighter, unless it is so steep that the square root
      // outweighs the gain.
      const float light = (0.5581456f * (gx + gy) + 0.6139601f) / (0.6139601f * std::sqrt(gx * gx + gy * gy + 1));
      const float f = std::min(hc / sh.height_scale, 1.0f);
      float c[3] = {lo.r + 0.55f * f * (hi.r - lo.r), lo.g + 0.55f * f * (hi.g - lo.g),
                    lo.b + 0.55f * f * (hi.b - lo.b)};
      const float dark[3] = {shade.r, shade.g, shade.b};
      for (int ch = 0; ch < 3; ++ch) {
        // Below 1 the colour moves towards the shade, 30 percent of the way at a light of 0.5.
        // Above 1 a constant is added to each channel: 1.2 with a gain of 26 adds 5.2.
        c[ch] = light < 1 ? c[ch] + 0.6f * (1 - light) * (dark[ch] - c[ch])
                          : std::min(c[ch] + (light - 1) * theme.highlight_gain, 255.0f);
      }
      const float band = std::floor(hc / sh.interval);
      // A contour is drawn where the band changes towards the east or south neighbour. With a 50
      // metre interval, 98 beside 101 is band 1 against band 2. Looking only two ways marks a
      // crossing from one side, which keeps the line thin. The 5 metre limit avoids speckles where
      // low ground wavers around zero.
      if (hc > 5 && (band != std::floor(he / sh.interval) || band != std::floor(hs / sh.interval))) {
        for (float& v : c) v = std::min(v * theme.contour_factor, 255.0f);
      }
      std::uint8_t* p = out.pixel(static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py));
      // The clamp must precede the cast, as converting a float outside the byte's range is
      // undefined.
      for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<std::uint8_t>(std::clamp(c[ch], 0.0f, 255.0f));
      p[3] = 255;
    }
  }
}

Path open_lines(const MapLayout& device, const std::vector<airport::Taxiway>& taxiways) {
  Path path;
  for (const auto& t : taxiways) {
    // Skipping empty taxiways protects the front() call below.
    if (t.pts.empty()) continue;
    path.move_to(place(device, t.pts.front()));
    for (std::size_t i = 1; i < t.pts.size(); ++i) path.line_to(place(device, t.pts[i]));
  }
  return path;
}

// A building layer: each polygon's shadow on its own, then the layer on top.
void draw_buildings(const MapLayout& device, Frame& f, const airport::MultiPolygon& layer, ui::Color shadow,
                    ui::Color colour, float offset) {
  // Filling the shadows one polygon at a time matters because fills are even-odd: in a shared
  // path, overlapping shadows would cancel out. All shadows go down before any building, so none
  // falls on a building of the same layer.
  for (const auto& polygon : layer) fill_polygons(device, f, {polygon}, shadow, offset, offset);
  fill_polygons(device, f, layer, colour, 0, 0);
}

// The shadow line starts at the tower's centre and is drawn first, so the octagon hides its near
// end. Sizes are multiples of the unit: the octagon reaches 8, the inner disc 4.8 and the white
// ring 11.
void draw_tower(const MapLayout& device, Frame& f, airport::Point at, const MapTheme& theme) {
  const float u = device.unit;
  const ui::Point c = place(device, at);
  f.stroke(
      Path::line(c, {c.x + 11.2f * u, c.y + 11.2f * u}),
      Stroke{}.with_color(checked(theme.shadow)).with_width(4 * u).with_cap(LineCap::Butt).with_join(LineJoin::Miter));
  Path octagon;
  for (int k = 0; k < 8; ++k) {
    // Starting at 22.5 degrees gives the octagon flat sides at the top, bottom, left and right
    // instead of corners.
    const float a = (22.5f + 45.0f * static_cast<float>(k)) * 3.14159265f / 180;
    const ui::Point p{c.x + 8 * u * std::cos(a), c.y + 8 * u * std::sin(a)};
    k == 0 ? octagon.move_to(p) : octagon.line_to(p);
  }
  octagon.close();
  f.fill(octagon, Fill(checked(theme.terminal)));
  f.fill(Path::make_circle(c, 0.6f * 8 * u), Fill(rgb(93, 116, 135)));
  f.stroke(Path::make_circle(c, 3 * u + 8 * u), Stroke{}.with_color(ui::Color::white()).with_width(2 * u));
}

}  // namespace

MapTheme MapTheme::dark() {
  return {rgb(43, 52, 40),
          rgb(26, 43, 58),
          rgb(43, 71, 92),
          rgb(59, 60, 62),
          rgb(75, 76, 79),
          rgb(90, 89, 83),
          rgb(75, 73, 68),
          rgb(0, 0, 0, 0.38f),
          {47, 48, 44},
          {76, 74, 65},
          {18, 17, 14},
          26,
          1.22f};
}

MapTheme MapTheme::light() {
  return {rgb(203, 211, 184),
          rgb(120, 165, 196),
          rgb(169, 203, 224),
          rgb(202, 201, 194),
          rgb(183, 182, 176),
          rgb(246, 243, 236),
          rgb(227, 221, 208),
          rgb(40, 45, 60, 0.22f),
          {220, 219, 208},
          {241, 236, 220},
          {138, 130, 108},
          40,
          0.9f};
}

// Anything below 1, and NaN, becomes 1, so a picture never has an empty side. Huge values saturate
// before the cast and are left for render() to turn down. 760 at a factor of 1.5 gives 1140.
std::uint32_t device_pixels(float logical, float factor) {
  const double v = std::round(static_cast<double>(logical) * static_cast<double>(factor));
  if (!(v >= 1)) return 1;
  return v >= 4294967295.0 ? std::numeric_limits<std::uint32_t>::max() : static_cast<std::uint32_t>(v);
}

// All rings go into one path, so an even-odd fill leaves inner rings open as holes. When there is
// nothing to draw the result is nullopt, which lets callers skip the layer.
std::optional<Path> polygon_path(const MapLayout& device, const airport::MultiPolygon& polygons, float dx, float dy) {
  Path path;
  for (const auto& polygon : polygons) {
    for (const auto& ring : polygon) {
      if (ring.empty()) continue;
      path.move_to(place(device, ring.front(), dx, dy));
      for (std::size_t i = 1; i < ring.size(); ++i) path.line_to(place(device, ring[i], dx, dy));
      path.close();
    }
  }
  if (path.empty()) return std::nullopt;
  return path;
}

void fill_polygons(const MapLayout& device, Frame& bitmap, const airport::MultiPolygon& polygons, ui::Color colour,
                   float dx, float dy) {
  if (auto path = polygon_path(device, polygons, dx, dy)) bitmap.fill(*path, Fill(checked(colour), FillRule::EvenOdd));
}

std::optional<MapPicture> render(const airport::Airport& airport, const MapTheme& theme, float width, float height,
                                 float factor, const MapLayout& layout, bool no_towers) {
  const std::uint32_t w = device_pixels(width, factor), h = device_pixels(height, factor);
  // The limits are checked before the pixel buffer is allocated, and the product is taken in 64
  // bits because two 32-bit sides could overflow.
  if (w > ui::canvas::kMaxPictureSide || h > ui::canvas::kMaxPictureSide ||
      std::uint64_t(w) * h > ui::canvas::kMaxPicturePixels) {
    return std::nullopt;
  }
  const MapLayout device = device_layout(layout, factor);
  const auto& d = airport.data;
  const float u = device.unit;

  ui::canvas::Picture picture{w, h, ui::canvas::Alpha::Premultiplied,
                              std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
  draw_terrain(airport, theme, device, picture);

  // Each layer is let go once composited, so no more than two full-size
  // layers are held beside the picture.
  {
    auto ground = ui::canvas::render_picture(w, h, [&](Frame& f) {
      // Water is filled after the aerodrome area, so it shows where the two overlap.
      fill_polygons(device, f, d.aerodrome, theme.aerodrome, 0, 0);
      fill_polygons(device, f, d.water, theme.water, 0, 0);
    });
    if (!ground) return std::nullopt;
    ui::canvas::composite(picture, *ground, {0, 0});
  }

  // The shore band: a stroke along every water ring, kept only inside the water.
  if (auto shore = polygon_path(device, d.water, 0, 0)) {
    auto band = ui::canvas::render_picture(w, h, [&](Frame& f) {
      // The stroke is centred on the shoreline, so of its 8 units of width about 4 lie on the
      // water side and remain after masking.
      f.stroke(*shore, Stroke{}
                           .with_color(checked(theme.water_edge))
                           .with_width(8 * u)
                           .with_cap(LineCap::Butt)
                           .with_join(LineJoin::Round));
    });
    auto mask = ui::canvas::render_picture(
        w, h, [&](Frame& f) { f.fill(*shore, Fill(ui::Color::white(), FillRule::EvenOdd)); });
    if (!band || !mask) return std::nullopt;
    ui::canvas::CompositeOptions keep_inside;
    keep_inside.mode = ui::canvas::Composite::DestinationIn;
    // The band is cut to the mask before it reaches the picture; doing this on the picture itself
    // would erase the land.
    ui::canvas::composite(*band, *mask, {0, 0}, keep_inside);
    ui::canvas::composite(picture, *band, {0, 0});
  }

  auto works = ui::canvas::render_picture(w, h, [&](Frame& f) {
    fill_polygons(device, f, d.aprons, theme.apron, 0, 0);
    // All taxiways are stroked as one path in a single call.
    const Path lines = open_lines(device, d.taxiways);
    if (!lines.empty()) {
      f.stroke(lines, Stroke{}
                          .with_color(checked(theme.taxiway))
                          .with_width(4.5f * u)
                          .with_cap(LineCap::Round)
                          .with_join(LineJoin::Round));
    }
    // Shadow offsets stand for height: 2.1 units for hangars and 2.8 for terminals. Terminals come
    // second, so their shadows can fall on hangars, and towers are drawn over both.
    draw_buildings(device, f, d.hangars, theme.shadow, theme.hangar, 0.7f * u * 3);
    draw_buildings(device, f, d.terminals, theme.shadow, theme.terminal, 0.7f * u * 4);
    if (!no_towers) {
      for (const auto& t : d.towers) draw_tower(device, f, t, theme);
    }
  });
  if (!works) return std::nullopt;
  ui::canvas::composite(picture, *works, {0, 0});

  return MapPicture{w, h, std::move(picture.rgba)};
}

}  // namespace tower::map
