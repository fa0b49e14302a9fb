/*
 * Builds the application's starting state from the saved preferences and the boot options, and the
 * first task to run with it. A normal start uses the stored token, the real date and saving; a
 * screenshot run uses fixed values, no token and no saving, and real feeds only if the service
 * variable is set. The order matters: feeds are fetched before the pages load, and the startup
 * task is made last from the filled state.
 */
#include "main/app.h"

#include <algorithm>
#include <cstdio>

#include "account/account.h"
#include "api/cache.h"
#include "api/token_store.h"
#include "articles/list.h"
#include "articles/state.h"
#include "atc/scene.h"
#include "capture/fixtures.h"
#include "capture/script.h"
#include "checklists/progress/file.h"
#include "checklists/screen.h"
#include "contact/contact.h"
#include "jigsaw/list/list.h"
#include "jigsaw/state.h"
#include "library/state.h"
#include "main/app_tasks.h"
#include "main/dates.h"
#include "main/helpers.h"
#include "main/sfx.h"
#include "media/paths.h"
#include "news/state.h"
#include "platform/paths.h"
#include "tower/game/tower.h"
#include "workshop/state.h"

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
    // A failed feed is reported on stderr and the rest are still fetched.
    if (auto* failed = std::get_if<api::Failed>(&answer))
      std::fprintf(stderr, "%s%s\n", label, failed->description.c_str());
  }
  // Reads the list that the loop above has just tried to fetch, so it has to come after it.
  const auto list = api::read_cache("articles");
  for (const auto& slug : articles::list_slugs(list ? *list : std::string_view{}))
    (void)api::fetch_article(slug, reads_as_article);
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
    // The old visit is read before today's date overwrites it; the other way round, the previous
    // visit would always be today. Without a stored visit today is used.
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
    // Screenshot runs leave the real disk alone unless the flag asks for it.
    real_disk = std::find(boot.args.begin(), boot.args.end(), "--real-disk") != boot.args.end();
  }

  app.theme_mode = theme_choice(prefs.theme);
  app.palette = Palette::resolve(app.theme_mode);
  app.zoom = prefs.effective_zoom();
  // The saved size is divided by the zoom: a width of 1500 at zoom 1.25 becomes 1200.
  app.window_size = {prefs.width / app.zoom, prefs.height / app.zoom};
  app.maximized = prefs.maximized;
  app.rail_compact = prefs.rail_compact;
  app.simulator = prefs.fs2024 ? Simulator::fs2024 : Simulator::fs2020;
  // A fixed seed gives each screenshot run the same starting value.
  app.radar = atc::generate(shots ? std::optional<std::uint64_t>(2026) : std::nullopt);
  const Instant now = std::chrono::steady_clock::now();
  app.last_tick = now;
  app.overlay_key_at = now;

  if (shots) {
    // An error in making the folder is dropped and the start goes on.
    std::error_code ignored;
    std::filesystem::create_directories(boot.shots->folder, ignored);
    app.capture = CaptureRun{boot.shots->folder, capture::script(boot.shots->scenario), now, 0};
  }

  app.library = library::demo_installed(app.real_data);
  app.workshop = Workshop::create(!shots || service_set, !shots || real_disk);
  app.checklists->progress = checklists::progress::load(app.persist);
  app.contact = contact::new_state(shots ? capture::demo_contact_name : prefs.contact_name);
  app.news = news::load(app.real_data, app.persist);
  app.articles = articles::load(app.real_data, app.persist);
  // `prefs` is moved from here, so the lines below must read `app.prefs`.
  app.prefs = std::move(prefs);
  app.account = account::initial_state(shots ? std::nullopt : api::load_token());
  app.games_unlocked = app.prefs.games_unlocked || service_set;
  // The boxes of the last jigsaws feed, before the page counts its boxes.
  if (!shots) jigsaw::list::store_cached();
  app.jigsaw = jigsaw::Jigsaw::create(shots, service_set);
  app.jigsaw->background = app.prefs.backdrop;
  app.tower = tower::Tower::create(shots);

  // Has to run before the return, which moves `app` away.
  Task start = startup_tasks(app, shots, real_disk);
  return {std::move(app), std::move(start)};
}
