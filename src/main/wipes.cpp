/*
 * Opens a product's page behind a shot of the window and runs the picture gallery on it.
 * start_backdrop builds the gallery in App, queues its first picture and its timer, then asks for
 * the shot; gallery_show moves to another picture and starts a new timer. The generation in App
 * ties a timer to the switch that started it. The state changes at once, while pictures, timers
 * and shots come back as messages.
 */
#include <algorithm>

#include "atc/render.h"
#include "blur/picture.h"
#include "library/state.h"
#include "main/app_tasks.h"
#include "main/blur_tasks.h"
#include "main/helpers.h"
#include "main/media_tasks.h"

Task request_window_shot(App& app, WipeKind kind, std::optional<std::string> key) {
  // One shot or wipe at a time: the flag goes up before the task is handed back, so a second
  // request made meanwhile yields nothing.
  if (app.wipe || app.shot_pending) return Task::none();
  app.shot_pending = true;
  return window_shot([target = WipeTarget{kind, std::move(key)}](WindowShot shot) -> Message {
    return msg::WipeShotTaken{target, std::move(shot)};
  });
}

namespace {
// The first generation of a newly opened gallery. A gallery's advance timer
// carries its generation, so a timer still pending from a page opened before
// must not match the new one: each gallery starts past every earlier one's
// range (2^20 switches, 7 s apart, is months of one page left open).
std::uint32_t next_gallery_generation() {
  static std::uint32_t opened = 0;
  // The first gallery starts at 1048576 and the second at 2097152.
  return ++opened << 20;
}
}  // namespace

namespace {
// The preview picture of each of the product's videos not yet in the
// library's preview map, stored under the video's id when it arrives.
Task fetch_video_previews(const App& app, const product::Product& p) {
  std::vector<Task> batch;
  for (const catalog::Video& v : p.videos) {
    if (v.youtube.empty() || app.library->preview_pictures.contains(v.youtube)) continue;
    batch.push_back(tasks::to_task(
        tasks::get_bytes_task(v.youtube, tasks::video_preview_url(v.youtube),
                              [](std::string key, std::optional<std::vector<std::uint8_t>> bytes) -> Message {
                                return msg::BytesFetched{std::move(key), std::move(bytes)};
                              })));
  }
  return ui::batch<Message>(std::move(batch));
}
}  // namespace

Task start_backdrop(App& app, std::optional<std::string> key) {
  if (app.wipe || app.shot_pending) return Task::none();
  app.shot_pending = true;
  std::vector<Task> batch;
  // The old gallery goes even when no key is given or the new product has fewer than two pictures.
  app.gallery.reset();
  if (key) {
    if (const product::Product* p = app.library->product(*key)) {
      // A backdrop is blurred here, within the call, only when it is not in the map yet. If that
      // fails nothing is stored, and the page opens without it.
      if (p->backdrop_path && !app.backdrop_pictures.contains(*p->backdrop_path))
        if (auto blurred = blur::load_blurred(*p->backdrop_path, 8, 6))
          app.backdrop_pictures.insert_or_assign(*p->backdrop_path, std::move(*blurred));
      if (p->hero_paths.size() >= 2) {
        GalleryState gallery;
        gallery.key = *key;
        gallery.switched_at = now_instant();
        gallery.generation = next_gallery_generation();
        // Picture 0 takes the backdrop's blurred copy, so the gallery starts with it in place.
        if (p->backdrop_path)
          if (auto found = app.backdrop_pictures.find(*p->backdrop_path); found != app.backdrop_pictures.end())
            gallery.blurred.insert_or_assign(0, found->second);
        // The gallery must be in App before load_gallery_picture runs, because that reads its key
        // and its set of requested pictures from there.
        app.gallery = std::move(gallery);
        batch.push_back(load_gallery_picture(app, 1));
        batch.push_back(delay(std::chrono::seconds(7), msg::GalleryAdvance{app.gallery->generation}));
      }
      batch.push_back(fetch_video_previews(app, *p));
    }
  }
  // request_window_shot returns an empty task while this flag is up, so it is lowered just before
  // the call, which raises it again.
  app.shot_pending = false;
  batch.push_back(request_window_shot(app, WipeKind::Product, std::move(key)));
  return ui::batch<Message>(std::move(batch));
}

Task load_gallery_picture(App& app, std::size_t index) {
  if (!app.gallery) return Task::none();
  const product::Product* p = app.library->product(app.gallery->key);
  if (!p || index >= p->hero_paths.size()) return Task::none();
  // The index is recorded before loading starts, so a picture asked for both as the next one and
  // as the current one loads once. The range check comes first, which keeps a bad index out of the
  // set.
  if (!app.gallery->requested.insert(index).second) return Task::none();
  const std::filesystem::path file = p->hero_paths[index];
  const std::string key = app.gallery->key;
  Task blurred = ui::awaited(tasks::to_task(tasks::blur_backdrop_media_task(
      key, index, file, [](std::optional<blur::BlurredPicture> picture, std::string slug, std::uint64_t at) -> Message {
        return msg::GalleryPictureBlurred{std::move(picture), std::move(slug), at};
      })));
  Task loaded = ui::done<Message>(msg::GalleryPictureLoaded{key, ui::ImageHandle::from_path(file)});
  return ui::batch<Message>({blurred, loaded});
}

Task gallery_show(App& app, std::size_t index) {
  if (!app.gallery || app.gallery->current == index) return Task::none();
  GalleryState& g = *app.gallery;
  g.previous = g.current;
  g.switched_at = now_instant();
  g.current = index;
  // The new number makes the timer of the previous switch stale: a gallery begun at 1048576 is at
  // 1048577 after its first switch.
  ++g.generation;
  const product::Product* p = app.library->product(g.key);
  // At least 1, even when the product is gone, since the count divides below. With three pictures,
  // showing index 2 preloads (2 + 1) % 3 = 0.
  const std::size_t count = std::max<std::size_t>(p ? p->hero_paths.size() : 1, 1);
  const std::uint32_t generation = g.generation;
  return ui::batch<Message>({load_gallery_picture(app, index), load_gallery_picture(app, (index + 1) % count),
                             delay(std::chrono::seconds(7), msg::GalleryAdvance{generation})});
}

void render_atc(App& app) {
  // The title strip is not part of the picture; the floor of 1 keeps the height positive in a
  // window lower than the strip.
  const float height = std::max(app.window_size.height - title_strip_height, 1.0f);
  app.atc_picture = atc::render(app.radar, app.window_size.width, height, app.scale_factor * app.zoom, app.palette);
  app.radar_cache.clear();
  // The picture now matches the current size, so a redraw still waiting from a resize is dropped.
  app.resize_due.reset();
}
