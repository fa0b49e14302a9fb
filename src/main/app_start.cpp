// The tasks of the start-up: the window's queries, the feeds, the update
// check and the notices of a first start after an update. Apart from the
// App's construction so that neither file is among the heaviest compiles.
#include <algorithm>

#include "account/tasks.h"
#include "apps/workshop_app.h"
#include "capture/script.h"
#include "catalog/parse.h"
#include "checklists/progress/file.h"
#include "checklists/screen.h"
#include "library/state.h"
#include "main/app_tasks.h"
#include "main/checklist_cache.h"
#include "main/helpers.h"
#include "text/white_space.h"
#include "workshop/state.h"

namespace {

// The "updated to" notice of the first start after an update.
Task updated_notice(App& app) {
  const catalog::Version current = apps::running_version();
  const std::string stored_text{text::trim(app.prefs.last_version)};
  if (stored_text.empty()) return Task::none();
  const catalog::Version stored = catalog::Version::parse(stored_text);
  if (!(stored < current)) return Task::none();

  const apps::WorkshopApp* own = app.workshop->app(apps::own_key);
  ui::Color color = app.palette[8];
  std::string body = "You were on " + stored.to_string() + ".";
  if (own) {
    color = own->color;
    const std::string notes{text::trim(own->notes)};
    if (own->version == current && !notes.empty()) body = notes;
  }
  notify(app, "Tarnwick updated to " + current.to_string(), std::move(body), color, false);

  const auto notes = catalog::release_notes();
  if (!notes.empty() && notes.front().version == current.to_string())
    return delay(std::chrono::milliseconds(1500), msg::OpenWhatsNew{});
  return Task::none();
}

}  // namespace

Task startup_tasks(App& app, bool shots, bool real_disk) {
  std::vector<Task> batch;
  batch.push_back(window_queries());
  if (!shots || real_disk) community_folders(app);

  if (!shots) {
    batch.push_back(feed_task("catalog", [](api::CachedResponse r) -> Message { return msg::CatalogFetched{r}; }));
    batch.push_back(feed_task("apps", [](api::CachedResponse r) -> Message { return msg::AppsFetched{r}; }));
    batch.push_back(feed_task("jigsaws", [](api::CachedResponse r) -> Message { return msg::JigsawsFetched{r}; }));
    batch.push_back(feed_task("news", [](api::CachedResponse r) -> Message { return msg::NewsFetched{r}; }));
    batch.push_back(feed_task("articles", [](api::CachedResponse r) -> Message { return msg::ArticlesFetched{r}; }));
    batch.push_back(restore_placement(app.prefs.placement, app.prefs.maximized));
    batch.push_back(delay(std::chrono::seconds(2), msg::CycleStep{}));
    apps::remove_update_leftover();
    batch.push_back(update_manifest_task());
    batch.push_back(updated_notice(app));
    app.prefs.last_version = app_version;
    // One write for the visit and the version, on a thread of its own: a
    // durable write waits for the disk, which the first frame need not do.
    if (auto job = app.prefs.save_job())
      batch.push_back(ui::perform(
                          [job = std::move(job)] {
                            job();
                            return std::monostate{};
                          },
                          [](std::monostate done) { return done; })
                          .discard<Message>());
    app.library->set_owned(std::nullopt);
  } else {
    batch.push_back(capture::tick());
    if (app.real_data) batch.push_back(cached_media_urls(app, 0));
    std::vector<product::Product>& products = app.library->products;
    checklists::seed_demo_progress(app.checklists->progress, products);
  }

  refresh_checklist_cache(app);
  batch.push_back(prefetch_catalog_media(app));
  batch.push_back(account_refresh(app));
  return ui::batch<Message>(std::move(batch));
}
