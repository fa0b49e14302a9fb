#pragma once
// The blocking bodies of the three map pictures the tower screens ask for:
// the title screen's map, an airport picker thumbnail and the game screen's
// map with its frosted backdrop. Each runs on a worker thread of its own and
// only reads the shared airport; the screens wrap them into tasks.
#include <cstdint>
#include <optional>
#include <string>

#include "blur/picture.h"
#include "tower/airport/airport.h"
#include "tower/map/render.h"
#include "tower/map/request.h"
#include "ui/core/image.h"

namespace tower::map {

// The airport's play frame fitted into a box of box_w x box_h logical pixels
// of a picture of width x height with the origin at (cx, cy): the smaller of
// the two ratios (the other when one is not a number), at least 0.0001, and
// lines sized to the frame's width on a 1280-pixel screen.
MapLayout fit(const airport::Half& frame, float box_w, float box_h, float width, float height, float cx, float cy);

MapLayout title_layout(const airport::Half& frame);
MapLayout thumbnail_layout(const airport::Half& frame);
MapLayout game_layout(const airport::Half& frame, float width, float height);

const MapTheme& theme_for(bool dark);

// 760 x 300 with the control towers.
std::optional<ui::ImageHandle> render_tower_map_worker(const airport::Airport& airport, float scale, bool dark);
// 300 x 195 without the control towers.
std::optional<ui::ImageHandle> render_tower_map_b_worker(const airport::Airport& airport, float scale, bool dark);

struct GameMap {
  ui::ImageHandle map;
  blur::WindowSnapshot backdrop;
};
// The playfield's map and the frosted backdrop made from the same pixels.
std::optional<GameMap> backdrop_with_map_worker(const airport::Airport& airport, float width, float height, float scale,
                                                bool dark);

}  // namespace tower::map
