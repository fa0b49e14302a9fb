// The map pictures the tower screens ask for. A key is sent only when neither
// the stored picture nor the pending request has it, so the dispatch may ask
// after every message without sending the same picture twice. A worker that
// dies still answers, with no picture, so its request does not stay pending.
#include <cmath>

#include "tower/airport_list.h"
#include "tower/game/tower.h"

namespace tower {

namespace {

std::uint32_t scale_pct(float scale) { return saturated_pixels(static_cast<double>(scale) * 100.0); }

bool due(const MapPicture& map, const std::optional<MapRequest>& pending, const MapRequest& key) {
  if (map.picture && map.key == key) return false;
  return !(pending && *pending == key);
}

std::pair<std::uint32_t, std::uint32_t> picture_size(const std::optional<ui::ImageHandle>& image) {
  if (!image || !image->source()) return {0, 0};
  if (const auto* rgba = std::get_if<ui::ImageHandle::Rgba>(image->source())) return {rgba->width, rgba->height};
  return {0, 0};
}

// The tasks one after another, each answer delivered as it comes: the
// picker's twenty thumbnails drawn at once would hold twenty sets of
// full-size layers, each on a thread of its own, at the same moment.
TowerTask one_after_another(std::vector<TowerTask> tasks) {
  TowerTask rest = TowerTask::none();
  for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
    rest = it->then([rest](Message answer) { return ui::batch<Message>({ui::done(std::move(answer)), rest}); });
  return rest;
}

}  // namespace

std::optional<TowerTask> Tower::title_map_job(float scale, bool dark) {
  if (!demo) restart_demo();
  ui_scale = scale;
  if (!demo) return std::nullopt;
  MapRequest key{std::string(demo->icao), 760, 300, scale_pct(scale), dark};
  if (!due(demo->map, demo->map_pending, key)) return std::nullopt;
  demo->map_pending = key;
  airport::Shared shared = demo->run.sim.airport;
  return ui::perform([shared, scale, dark] { return map::render_tower_map_worker(*shared, scale, dark); },
                     [key](std::optional<ui::ImageHandle> picture) -> Message {
                       return msg::TitleMapReady{std::move(picture), key};
                     },
                     [key]() -> Message {
                       return msg::TitleMapReady{std::nullopt, key};
                     });
}

TowerTask Tower::game_map_jobs(float width, float height, float scale, bool dark) {
  if (!shown) return TowerTask::none();
  ui_scale = scale;
  std::vector<TowerTask> tasks;
  if (in_run) {
    if (width > 10 && height > 10) {
      MapRequest key{icao, saturated_pixels(std::round(width)), saturated_pixels(std::round(height)), scale_pct(scale),
                     dark};
      auto shared = due(game_map, game_map_pending, key) ? airport(icao) : nullptr;
      if (shared) {
        game_map_pending = key;
        tasks.push_back(
            ui::perform([shared, width, height, scale,
                         dark] { return map::backdrop_with_map_worker(*shared, width, height, scale, dark); },
                        [key](std::optional<map::GameMap> drawn) -> Message {
                          if (!drawn) return msg::GameMapReady{std::nullopt, std::nullopt, key};
                          return msg::GameMapReady{std::move(drawn->map), std::move(drawn->backdrop), key};
                        },
                        [key]() -> Message {
                          return msg::GameMapReady{std::nullopt, std::nullopt, key};
                        }));
      }
    }
  } else {
    std::vector<TowerTask> thumbnails;
    for (std::string_view code : AIRPORT_LIST) {
      std::pair<std::string, bool> key{std::string(code), dark};
      if (thumbs.contains(key)) continue;
      if (std::find(thumbs_requested.begin(), thumbs_requested.end(), key) != thumbs_requested.end()) continue;
      auto shared = airport(code);
      if (!shared) continue;
      thumbs_requested.push_back(key);
      thumbnails.push_back(
          ui::perform([shared, scale, dark] { return map::render_tower_map_b_worker(*shared, scale, dark); },
                      [key](std::optional<ui::ImageHandle> picture) -> Message {
                        auto [w, h] = picture_size(picture);
                        return msg::ThumbReady{key, std::move(picture), w, h};
                      },
                      [key]() -> Message {
                        return msg::ThumbReady{key, std::nullopt, 0, 0};
                      }));
    }
    if (!thumbnails.empty()) tasks.push_back(one_after_another(std::move(thumbnails)));
  }
  return ui::batch<Message>(std::move(tasks));
}

}  // namespace tower
