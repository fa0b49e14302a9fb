// Arms of the update: feed answers, the media cache, pictures and the
// program's own update offer.
#include <cstdio>

#include "api/cache.h"
#include "apps/workshop_app.h"
#include "articles/list.h"
#include "articles/state.h"
#include "checklists/doc.h"
#include "jigsaw/list/list.h"
#include "jigsaw/state.h"
#include "library/state.h"
#include "main/app_tasks.h"
#include "main/arms.h"
#include "main/checklist_cache.h"
#include "main/results_articles.h"
#include "main/results_news.h"
#include "media/fetch.h"
#include "news/state.h"
#include "product/load.h"
#include "product/service_sources.h"
#include "workshop/state.h"

namespace {
// Null for NotModified and Failed alike, so callers test for a failure separately. The pointer
// leads into `r` and must not outlive it.
const std::string* fresh_body(const api::CachedResponse& r) {
  if (const auto* f = std::get_if<api::Fresh>(&r)) return &f->body;
  return nullptr;
}
// Used by the general refresh and by the update check: both answers arrive as AppsFetched, so a
// check also renews the workshop's lists.
Task apps_feed_task() {
  return feed_task("apps", [](api::CachedResponse r) -> Message { return msg::AppsFetched{r}; });
}
// A body that does not parse returns false and leaves the current products in place. The checklist
// cache is refreshed only after the new products are set, since it is handed the App that holds
// them.
bool load_catalog(App& app, std::string_view body) {
  auto products = catalog::products_from_bytes(body, product::service_sources(checklists::read_checklist));
  if (!products) return false;
  app.library->set_products(std::move(*products));
  refresh_checklist_cache(app);
  return true;
}
}  // namespace

// Each feed answers with its own message, so one that fails does not keep the others from being
// applied.
Task refresh_feeds() {
  return ui::batch<Message>(
      {apps_feed_task(), feed_task("news", [](api::CachedResponse r) -> Message { return msg::NewsFetched{r}; }),
       feed_task("catalog", [](api::CachedResponse r) -> Message { return msg::CatalogFetched{r}; }),
       feed_task("articles", [](api::CachedResponse r) -> Message { return msg::ArticlesFetched{r}; })});
}

Task handle(App& app, msg::CheckForUpdates) {
  app.update_check_at = now_instant();
  // A screenshot run sends no request here, so no answer would end a Checking state: the result is
  // set at once.
  if (app.capturing()) {
    app.update_check = UpdateCheck::Reachable;
    return Task::none();
  }
  app.update_check = UpdateCheck::Checking;
  return apps_feed_task();
}

Task handle(App& app, msg::UpdateOfferFetched m) {
  if (!m.offer) return Task::none();
  const catalog::Version running = apps::running_version();
  // Offers only when the running version is below the required minimum and the offered one is
  // newer. Running 1.2 with minimum 1.3 and offer 1.4 opens the modal; a minimum of 1.2 does not,
  // as equal is not below. Without a minimum nothing is shown.
  if (!m.offer->min_version || !(running < *m.offer->min_version) || !(m.offer->version > running)) return Task::none();
  app.update_offer = std::move(m.offer);
  open_modal(app, overlay::UpdateOffer{});
  return Task::none();
}

Task handle(App& app, msg::AppsFetched m) {
  // Settles only a check in progress; otherwise the shown result stays as it is. Anything but
  // Failed counts as reachable, even an unchanged feed or a body that does not parse below.
  if (app.update_check_at && app.update_check == UpdateCheck::Checking)
    app.update_check = std::holds_alternative<api::Failed>(m.response) ? UpdateCheck::Failed : UpdateCheck::Reachable;
  if (const std::string* body = fresh_body(m.response)) {
    if (auto feed = apps::parse_feed(*body)) {
      // Must run before set_feed, which is given the entries by move. Without a matching entry the
      // version known so far stays.
      for (const apps::WorkshopApp& entry : feed->apps)
        if (entry.key == "tarnwick") app.own_app_version = entry.version;
      app.workshop->set_feed(std::move(feed->groups), std::move(feed->apps));
    } else {
      std::fprintf(stderr, "applis illisibles (%zu octets)\n", body->size());
    }
  } else if (const auto* f = std::get_if<api::Failed>(&m.response)) {
    std::fprintf(stderr, "applis injoignables : %s\n", f->description.c_str());
  }
  return cached_media_urls(app, 0);
}

Task handle(App& app, msg::JigsawsFetched m) {
  if (const std::string* body = fresh_body(m.response)) {
    auto boxes = jigsaw::list::parse(*body);
    // A list that is refused leaves the present boxes alone.
    if (!boxes)
      std::fprintf(stderr, "jigsaws illisibles ou vides (%zu octets)\n", body->size());
    else
      app.jigsaw->set_boxes(std::move(*boxes));
  } else if (const auto* f = std::get_if<api::Failed>(&m.response)) {
    std::fprintf(stderr, "jigsaws injoignables : %s\n", f->description.c_str());
  }
  return Task::none();
}

// An unchanged feed takes neither branch and adds no news work, but the media are still asked for.
Task handle(App& app, msg::NewsFetched m) {
  std::vector<Task> batch;
  if (const std::string* body = fresh_body(m.response)) {
    batch.push_back(apply_news_outcome(app, {app.news->apply_feed(*body), {}}));
  } else if (const auto* f = std::get_if<api::Failed>(&m.response)) {
    std::fprintf(stderr, "annonces injoignables : %s\n", f->description.c_str());
  }
  batch.push_back(cached_media_urls(app, 0));
  return ui::batch<Message>(std::move(batch));
}

Task handle(App& app, msg::ArticlesFetched m) {
  if (const std::string* body = fresh_body(m.response)) {
    app.articles->apply_list_json(*body);
  } else if (const auto* f = std::get_if<api::Failed>(&m.response)) {
    std::fprintf(stderr, "articles injoignables : %s\n", f->description.c_str());
  }
  // The slugs come from the cached list, not from this answer, so bodies are still requested after
  // an unchanged or failed one. With no cached list the request goes out with no slugs.
  const auto list = api::read_cache("articles");
  std::vector<std::string> slugs = list ? articles::list_slugs(*list) : std::vector<std::string>{};
  return ui::batch<Message>(
      {tasks::to_task(api::fetch_article_task(
           std::move(slugs), [](std::uint64_t n) -> Message { return msg::ArticleFetched{n}; }, reads_as_article)),
       cached_media_urls(app, 0)});
}

Task handle(App& app, msg::ArticleFetched m) {
  if (m.fresh != 0) app.articles->load_bodies();
  return Task::none();
}

Task handle(App& app, msg::CatalogFetched m) {
  std::vector<Task> batch;
  // The confirmation time moves on an unchanged answer or a fresh one that parsed. A failure or an
  // unreadable body leaves it, so it keeps telling when the catalogue was last known to be
  // current.
  if (std::holds_alternative<api::NotModified>(m.response)) {
    app.library->catalog_confirmed_at = now_instant();
  } else if (const std::string* body = fresh_body(m.response)) {
    if (load_catalog(app, *body)) {
      // A fresh copy was checked just now as much as an unchanged one.
      app.library->catalog_confirmed_at = now_instant();
      batch.push_back(prefetch_catalog_media(app));
    } else
      std::fprintf(stderr, "catalogue illisible (%zu octets)\n", body->size());
  } else if (const auto* f = std::get_if<api::Failed>(&m.response)) {
    std::fprintf(stderr, "catalogue injoignable : %s\n", f->description.c_str());
  }
  batch.push_back(cached_media_urls(app, 0));
  return ui::batch<Message>(std::move(batch));
}

// Ends one wave of the media fetch and decides on the next. Wave 0 leads to wave 1; after that, a
// round asked for meanwhile starts again at wave 0, and otherwise the cache is pruned.
Task handle(App& app, msg::ReloadFromCache m) {
  app.media_fetch_running = false;
  std::vector<Task> batch;
  // With nothing stored, the parsing is skipped. The catalogue read here does not touch
  // catalog_confirmed_at, because a cached copy is no word from the server.
  if (m.stored != 0) {
    if (const auto body = api::read_cache("catalog"); body && load_catalog(app, *body))
      batch.push_back(prefetch_catalog_media(app));
    if (const auto body = api::read_cache("news"))
      batch.push_back(apply_news_outcome(app, {app.news->apply_feed(*body), {}}));
    batch.push_back(apply_articles_outcome(app, {app.articles->reload_list(), {}}));
    if (const auto body = api::read_cache("apps"))
      if (auto feed = apps::parse_feed(*body)) app.workshop->set_feed(std::move(feed->groups), std::move(feed->apps));
  }
  if (m.wave == 0) {
    // A pending media_fetch_again is left set here and is looked at only after the later wave.
    batch.push_back(cached_media_urls(app, 1));
  } else if (std::exchange(app.media_fetch_again, false)) {
    // The exchange in the condition has already cleared the flag, so one request brings one more
    // round, not an endless series.
    batch.push_back(cached_media_urls(app, 0));
  } else {
    // Pruning waits until no further round is due.
    media::prune(all_media_urls(app));
  }
  return ui::batch<Message>(std::move(batch));
}

Task handle(App& app, msg::BytesFetched m) {
  if (m.bytes) app.library->store_picture(std::move(m.key), ui::ImageHandle::from_bytes(std::move(*m.bytes)));
  return Task::none();
}
Task handle(App& app, msg::CoverBlurred m) {
  if (m.picture) app.library->store_blurred_picture(std::move(m.path), std::move(*m.picture));
  return Task::none();
}
Task handle(App& app, msg::BackdropFileBlurred m) {
  if (m.picture) app.backdrop_pictures.insert_or_assign(std::move(m.path), std::move(*m.picture));
  return Task::none();
}
Task handle(App& app, msg::BackdropReady m) {
  if (m.picture) app.featured_pictures.insert_or_assign(m.product, *m.picture);
  // Runs for an answer without a picture too. Once a fade exists, pictures that land later are
  // only stored and do not change the selection.
  if (app.backdrop_fades.empty() && app.page == Page::Catalog)
    if (const auto keys = featured_keys(app); !keys.empty()) select_featured(app, keys.front(), now_instant());
  return Task::none();
}
Task handle(App& app, msg::GalleryPictureBlurred m) {
  // The gallery may have closed or moved to another product since the job began; the key test
  // drops such late answers. Storing by index lets pictures land in any order.
  if (m.picture && app.gallery && app.gallery->key == m.product)
    app.gallery->blurred.insert_or_assign(static_cast<std::size_t>(m.index), std::move(*m.picture));
  return Task::none();
}
Task handle(App& app, msg::GalleryPictureLoaded m) {
  // Appended in order of arrival, which need not be the gallery's order.
  if (m.picture && app.gallery && app.gallery->key == m.product) app.gallery->loaded.push_back(*m.picture);
  return Task::none();
}
Task handle(App& app, msg::JigsawPictureLoaded m) {
  // Cleared even when no picture came: load_backdrop asks for nothing while the same key is
  // pending, so a key left here would block another try. On failure the previous picture stays.
  app.jigsaw_picture_key.reset();
  if (m.picture) app.jigsaw_picture = JigsawPicture{*m.picture, {std::move(m.slug), m.dark}};
  return Task::none();
}
