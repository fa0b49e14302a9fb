#include "main/app.h"

#include <algorithm>
#include <cstdio>

#include "account/tasks.h"
#include "api/cache.h"
#include "api/feed_tasks.h"
#include "api/token_store.h"
#include "apps/workshop_app.h"
#include "articles/list.h"
#include "capture/fixtures.h"
#include "capture/script.h"
#include "catalog/parse.h"
#include "checklists/progress/file.h"
#include "jigsaw/list/list.h"
#include "main/app_tasks.h"
#include "main/arms.h"
#include "main/checklist_cache.h"
#include "main/dates.h"
#include "main/helpers.h"
#include "main/sfx.h"
#include "media/paths.h"
#include "platform/paths.h"
#include "text/white_space.h"

namespace {

// The day screenshots pretend to be taken after.
constexpr const char* capture_previous_visit = "2026-10-15";

// Screenshot mode with the service at hand: the feeds are fetched before the
// window shows anything, so the shots show real data.
void prefetch_feeds_for_shots() {
  const std::pair<const char*, const char*> feeds[] = {
      {"catalog", "catalogue : "}, {"apps", "applis : "}, {"news", "annonces : "}, {"articles", "articles : "}};
  for (const auto& [name, label] : feeds) {
    auto answer = api::get_cached(name, name);
    if (auto* failed = std::get_if<api::Failed>(&answer))
      std::fprintf(stderr, "%s%s\n", label, failed->description.c_str());
  }
  const auto list = api::read_cache("articles");
  for (const auto& slug : articles::list_slugs(list ? *list : std::string_view{})) (void)api::fetch_article(slug);
}

// The "updated to" notice of the first start after an update.
Task updated_notice(App& app) {
  const catalog::Version current = apps::running_version();
  const std::string stored_text{text::trim(app.prefs.last_version)};
  if (stored_text.empty()) return Task::none();
  const catalog::Version stored = catalog::Version::parse(stored_text);
  if (!(stored < current)) return Task::none();

  const apps::WorkshopApp* own = app.workshop.app(apps::own_key);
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

std::pair<App, Task> App::create(BootOptions boot) {
  App app;
  Prefs prefs = std::move(boot.prefs);
  const bool shots = boot.shots.has_value();
  const bool service_set = platform::env("TARNWICK_API").has_value();
  bool real_disk = true;

  if (!shots) {
    const std::int64_t today = today_day_number();
    app.previous_visit = prefs.last_visit.value_or(today);
    prefs.last_visit = today;
    sfx::set_volume(std::clamp(prefs.sfx_volume, 0.0f, 1.0f));
    media::set_mirror_mode(false);
  } else {
    app.previous_visit = parse_date(capture_previous_visit).value_or(0);
    sfx::set_volume(0);
    app.real_data = service_set;
    app.persist = false;
    media::set_mirror_mode(!service_set);
    if (app.real_data) prefetch_feeds_for_shots();
    real_disk = std::find(boot.args.begin(), boot.args.end(), "--real-disk") != boot.args.end();
  }

  app.theme_mode = theme_choice(prefs.theme);
  app.palette = Palette::resolve(app.theme_mode);
  app.zoom = prefs.effective_zoom();
  app.window_size = {prefs.width / app.zoom, prefs.height / app.zoom};
  app.maximized = prefs.maximized;
  app.rail_compact = prefs.rail_compact;
  app.simulator = prefs.fs2024 ? Simulator::fs2024 : Simulator::fs2020;
  app.radar = atc::generate(shots ? std::optional<std::uint64_t>(2026) : std::nullopt);
  const Instant now = std::chrono::steady_clock::now();
  app.last_tick = now;
  app.overlay_key_at = now;

  if (shots) {
    std::error_code ignored;
    std::filesystem::create_directories(boot.shots->folder, ignored);
    app.capture = CaptureRun{boot.shots->folder, capture::script(boot.shots->scenario), now, 0};
  }

  app.library = library::demo_installed(app.real_data);
  app.workshop = Workshop::create(!shots || service_set, !shots || real_disk);
  app.checklists.progress = checklists::progress::load(app.persist);
  app.contact = contact::new_state(shots ? capture::demo_contact_name : prefs.contact_name);
  app.news = news::load(app.real_data, app.persist);
  app.articles = articles::load(app.real_data, app.persist);
  app.prefs = std::move(prefs);
  app.account = account::initial_state(shots ? std::nullopt : api::load_token());
  app.games_unlocked = app.prefs.games_unlocked || service_set;
  // The boxes of the last jigsaws feed, before the page counts its boxes.
  if (!shots) jigsaw::list::store_cached();
  app.jigsaw = jigsaw::Jigsaw::create(shots, service_set);
  app.jigsaw.background = app.prefs.backdrop;
  app.tower = tower::Tower::create(shots);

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
    app.library.set_owned(std::nullopt);
  } else {
    batch.push_back(capture::tick());
    if (app.real_data) batch.push_back(cached_media_urls(app, 0));
    std::vector<product::Product>& products = app.library.products;
    checklists::seed_demo_progress(app.checklists.progress, products);
  }

  refresh_checklist_cache(app);
  batch.push_back(prefetch_catalog_media(app));
  batch.push_back(account_refresh(app));
  return {std::move(app), ui::batch<Message>(std::move(batch))};
}

Task App::update(Message message) {
  return std::visit([this](auto&& m) { return handle(*this, std::move(m)); }, std::move(message));
}
