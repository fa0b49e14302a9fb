/*
 * Works out where an airport's frame lands in each kind of picture and runs the renderer with that
 * layout. The title, thumbnail and game layouts differ only in the box and centre they hand to one
 * fitting function. The workers pass the layout and a shared theme to the renderer, then move the
 * finished pixels into an image handle. An empty result from the renderer is passed on as nullopt.
 */
#include "tower/map/jobs.h"

#include <algorithm>
#include <cmath>

namespace tower {

// The negated test also sends NaN to 0. The upper bound is checked before the cast, since
// converting an out-of-range double to an integer is undefined. 2.5 becomes 3.
std::uint32_t saturated_pixels(double v) {
  if (!(v > 0)) return 0;
  const double r = std::round(v);
  return r >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(r);
}

}  // namespace tower

namespace tower::map {

MapLayout fit(const airport::Half& frame, float box_w, float box_h, float width, float height, float cx, float cy) {
  const float fw = 2 * frame.half_w, fh = 2 * frame.half_h;
  const float across = box_w / fw, down = box_h / fh;
  float zoom = std::isnan(across) ? down : std::isnan(down) ? across : std::min(across, down);
  zoom = std::max(zoom, 0.0001f);
  // A frame drawn 1280 pixels wide gives a unit of 1; one drawn 720 wide gives 0.5625, which is
  // raised to 0.65 so that lines don't get too thin.
  const float unit = std::clamp(fw * zoom / 1280, 0.65f, 1.7f);
  return {width, height, cx, cy, zoom, unit};
}

MapLayout title_layout(const airport::Half& frame) { return fit(frame, 720, 266, 760, 300, 380, 147); }

MapLayout thumbnail_layout(const airport::Half& frame) { return fit(frame, 300, 195, 300, 195, 150, 97.5f); }

// Keeps 76 pixels free above, and 36 below and on each side. A 1000 x 800 window gives a 928 x 688
// box centred at (500, 420). The floors of 100 keep the box positive in a tiny window.
MapLayout game_layout(const airport::Half& frame, float width, float height) {
  const float box_w = std::max(width - 72, 100.0f);
  const float box_h = std::max(height - 76 - 36, 100.0f);
  return fit(frame, box_w, box_h, width, height, width / 2, 76 + box_h / 2);
}

const MapTheme& theme_for(bool dark) {
  // Function-local statics are built once, even when several worker threads arrive together, and
  // the returned reference stays valid after the call.
  static const MapTheme dark_theme = MapTheme::dark();
  static const MapTheme light_theme = MapTheme::light();
  return dark ? dark_theme : light_theme;
}

namespace {

std::optional<ui::ImageHandle> draw(const airport::Airport& airport, const MapLayout& layout, float scale, bool dark,
                                    bool no_towers) {
  auto picture = render(airport, theme_for(dark), layout.width, layout.height, scale, layout, no_towers);
  if (!picture) return std::nullopt;
  return ui::ImageHandle::from_rgba(picture->width, picture->height, std::move(picture->pixels));
}

}  // namespace

std::optional<ui::ImageHandle> render_tower_map_worker(const airport::Airport& airport, float scale, bool dark) {
  return draw(airport, title_layout(airport.data.frame), scale, dark, false);
}

std::optional<ui::ImageHandle> render_tower_map_b_worker(const airport::Airport& airport, float scale, bool dark) {
  return draw(airport, thumbnail_layout(airport.data.frame), scale, dark, true);
}

std::optional<GameMap> backdrop_with_map_worker(const airport::Airport& airport, float width, float height, float scale,
                                                bool dark) {
  const MapLayout layout = game_layout(airport.data.frame, width, height);
  auto picture = render(airport, theme_for(dark), width, height, scale, layout, false);
  if (!picture) return std::nullopt;
  // The backdrop has to be made first, because the next statement moves the pixels away.
  auto backdrop = blur::backdrop_from_pixels(picture->width, picture->height, picture->pixels, width, height, dark);
  return GameMap{ui::ImageHandle::from_rgba(picture->width, picture->height, std::move(picture->pixels)),
                 std::move(backdrop)};
}

}  // namespace tower::map
