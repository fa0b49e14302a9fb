/*
 * Collects the picture addresses to download, queues the blur jobs, runs the featured backdrop's
 * cross-fade and lists what is new since the last visit. Addresses are read from the cached feeds,
 * while blur jobs start from the file paths on the loaded products. `start_featured` requests the
 * blurred backdrops, `featured_keys` lists those that have arrived, and `select_featured` stacks
 * them in `backdrop_fades`, whose entries `fade_opacity` evaluates for a given moment.
 */
#include <algorithm>
#include <cmath>

#include "account/account.h"
#include "api/cache.h"
#include "apps/workshop_app.h"
#include "articles/list.h"
#include "articles/state.h"
#include "jigsaw/list/list.h"
#include "jigsaw/pictures.h"
#include "library/state.h"
#include "main/app_tasks.h"
#include "main/blur_tasks.h"
#include "main/catalog_media.h"
#include "main/dates.h"
#include "main/media_tasks.h"
#include "main/results_library.h"
#include "news/pictures.h"
#include "news/state.h"
#include "product/order.h"
#include "widgets/routines.h"
#include "workshop/state.h"

namespace {
using Waves = std::pair<std::vector<std::string>, std::vector<std::string>>;

std::string cached(std::string_view name) { return api::read_cache(name).value_or(std::string()); }

// Both media lists of each cached feed, in the order they are fetched.
std::vector<Waves> feed_waves() {
  std::vector<Waves> out;
  auto c = catalog::media_urls(cached("catalog"));
  out.emplace_back(std::move(c.first), std::move(c.second));
  auto a = apps::media_urls(cached("apps"));
  out.emplace_back(std::move(a.first), std::move(a.later));
  out.push_back(news::media_urls(cached("news")));
  out.push_back(articles::media_urls(cached("articles")));
  return out;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& from) {
  to.insert(to.end(), from.begin(), from.end());
}
}  // namespace

Task cached_media_urls(App& app, std::uint64_t wave) {
  // One fetch runs at a time: a call during it starts nothing and only leaves `media_fetch_again`
  // set. Neither flag is cleared here, so that falls to the code that handles the result.
  if (app.media_fetch_running) {
    app.media_fetch_again = true;
    return Task::none();
  }
  std::vector<std::string> urls;
  // Wave 0 takes the first list of each feed, any other number the second. The number travels back
  // in `ReloadFromCache`, so the receiver knows which wave has ended.
  for (const auto& w : feed_waves()) append(urls, wave == 0 ? w.first : w.second);
  app.media_fetch_running = true;
  return tasks::to_task(tasks::fetch_media_list_task(std::move(urls), [wave](std::uint64_t stored) -> Message {
    return msg::ReloadFromCache{wave, stored};
  }));
}

std::vector<std::string> all_media_urls(const App&) {
  std::vector<std::string> urls;
  for (const auto& w : feed_waves()) {
    append(urls, w.first);
    append(urls, w.second);
  }
  // Pictures inside article bodies and the jigsaw boxes' two addresses each are added after the
  // feeds' waves. Duplicates are not removed.
  append(urls, articles::body_media_urls(cached("articles")));
  for (const auto& box : jigsaw::list::boxes()) {
    urls.push_back(jigsaw::thumb_url(box));
    urls.push_back(jigsaw::image_url(box));
  }
  return urls;
}

prefetch::BlurJobSequence catalog_blur_jobs(const App& app, std::vector<std::filesystem::path> covers,
                                            std::vector<std::filesystem::path> backdrops) {
  // The sequence holds `app` by reference and asks it about a backdrop while jobs are drawn, so it
  // must not outlive the App.
  return prefetch::BlurJobSequence(std::move(covers), std::move(backdrops), [&app](const std::filesystem::path& p) {
    return app.backdrop_pictures.contains(p);
  });
}

Task prefetch_catalog_media(App& app) {
  std::vector<std::filesystem::path> covers, backdrops;
  // Covers already blurred are dropped here. Backdrops are all listed below, because the sequence
  // checks them against `backdrop_pictures` itself.
  for (const auto& p : app.library->products)
    if (p.cover_path && !app.library->blurred_covers.contains(*p.cover_path)) covers.push_back(*p.cover_path);
  for (const auto& p : app.library->products)
    if (p.backdrop_path) backdrops.push_back(*p.backdrop_path);

  std::vector<Task> batch;
  auto jobs = catalog_blur_jobs(app, std::move(covers), std::move(backdrops));
  while (auto job = jobs.next()) {
    if (job->kind == prefetch::BlurKind::Cover)
      batch.push_back(tasks::to_task(tasks::blur_cover_task(
          std::move(job->path), [](std::optional<blur::BlurredPicture> picture, std::filesystem::path path) -> Message {
            return msg::CoverBlurred{std::move(picture), std::move(path)};
          })));
    else
      batch.push_back(tasks::to_task(tasks::blur_backdrop_file_task(
          std::move(job->path), [](std::optional<blur::BlurredPicture> picture, std::filesystem::path path) -> Message {
            return msg::BackdropFileBlurred{std::move(picture), std::move(path)};
          })));
  }
  if (batch.empty()) return Task::none();
  return ui::batch<Message>(std::move(batch));
}

std::vector<std::string> featured_keys(const App& app) {
  std::vector<std::string> keys;
  // A product counts only once its blurred picture is there, so the first key is the
  // highest-ranked backdrop that can be shown at once.
  for (const product::Product& p : app.library->sorted_products(catalog::Sort::Featured))
    if (app.featured_pictures.contains(p.slug)) keys.push_back(p.slug);
  return keys;
}

std::pair<bool, std::size_t> index_of(const std::vector<std::string>& list, std::string_view text) {
  const auto it = std::find(list.begin(), list.end(), text);
  // For a missing text the index equals the list's size, so check the flag before using it.
  return {it != list.end(), static_cast<std::size_t>(it - list.begin())};
}

float fade_opacity(const FadeEntry& entry, Instant now) {
  if (entry.frozen) return entry.opacity;
  // The fade runs 1.6 s and slows towards its end. An entry that started at 0.2 has t = 0.5 after
  // 0.8 s, eased = 1 - 0.125 = 0.875, and so shows 0.2 + 0.875 * 0.8 = 0.9. The limits hold it at
  // its start for an earlier `now` and at 1 once the time is over.
  const float t = std::min(std::chrono::duration<float>(now - entry.started).count() / 1.6f, 1.0f);
  const float eased = 1 - std::pow(1 - std::max(t, 0.0f), 3.0f);
  return entry.opacity + eased * (1 - entry.opacity);
}

void select_featured(App& app, const std::string& key, Instant now) {
  auto& fades = app.backdrop_fades;
  // Choosing the backdrop already on top must not restart its fade.
  if (!fades.empty() && fades.back().key == key) return;
  for (auto& e : fades)
    if (!e.frozen) {
      // The opacity is computed before `frozen` is set: once frozen, `fade_opacity` returns the
      // stored value, which would still be the one the fade started from.
      e.opacity = fade_opacity(e, now);
      e.frozen = true;
    }
  // Searching from the top finds the uppermost opaque entry, and what lies under it cannot be
  // seen. Of opacities 1, 0.4, 1, 0.3 the first two go, leaving 1 and 0.3. This keeps the stack
  // from growing with each change.
  for (std::size_t i = fades.size(); i-- > 0;)
    if (fades[i].opacity >= 0.999f) {
      fades.erase(fades.begin(), fades.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  float start = 0;
  if (auto it = std::find_if(fades.begin(), fades.end(), [&](const FadeEntry& e) { return e.key == key; });
      it != fades.end()) {
    // A key still in the stack moves to the top and continues from the opacity it had, so a
    // backdrop frozen at 0.4 does not drop back to 0. Each key thus appears once.
    start = it->opacity;
    fades.erase(it);
  }
  fades.push_back(FadeEntry{key, now, start, false});
}

// The backdrop follows the catalog card under the pointer when its picture is ready.
void follow_category_filter(App& app) {
  const auto slug = catalog::hovered_catalog_slug(app.library->selected);
  if (!slug) return;
  const auto keys = featured_keys(app);
  if (index_of(keys, *slug).first) select_featured(app, *slug, now_instant());
}

Task start_featured(App& app) {
  // The timer below carries this number, so a rotation left over from an earlier start can be told
  // from the current one.
  ++app.featured_generation;
  if (app.backdrop_fades.empty())
    if (const auto keys = featured_keys(app); !keys.empty()) select_featured(app, keys.front(), now_instant());
  // The blur jobs are marked as awaited, so a screenshot run holds its next step until they
  // finish. The six-second timer is not, or the run would wait for it too.
  std::vector<Task> batch;
  for (const product::Product& p : app.library->sorted_products(catalog::Sort::Featured))
    if (p.backdrop_path && !app.featured_pictures.contains(p.slug))
      batch.push_back(ui::awaited(tasks::to_task(tasks::blur_backdrop_task(
          p.slug, *p.backdrop_path, [](std::optional<ui::ImageHandle> picture, std::string slug) -> Message {
            return msg::BackdropReady{std::move(picture), std::move(slug)};
          }))));
  batch.push_back(delay(std::chrono::seconds(6), msg::FeaturedRotate{app.featured_generation}));
  return ui::batch<Message>(std::move(batch));
}

void sync_owned_products(App& app) {
  if (app.capturing()) return;
  if (std::holds_alternative<account::SignedIn>(app.account->sign_in)) {
    // Signed in, but the account's details are not there yet: the owned set stays as it was. When
    // signed out the library gets no set at all, which differs from an account that owns nothing.
    if (!app.account->me) return;
    std::set<std::string> keys;
    for (const auto& o : app.account->me->owned) keys.insert(o.slug);
    app.library->set_owned(std::move(keys));
  } else {
    app.library->set_owned(std::nullopt);
  }
}

std::vector<library::VisitNote> since_last_visit(const App& app, std::int64_t today) {
  using library::VisitKind;
  std::vector<library::VisitNote> notes;
  const auto in_range = [&](const std::optional<std::string>& date) {
    if (!date) return false;
    const auto day = parse_date(*date);
    // Both ends count. With a previous visit on day 100 and today being 107, days 100 and 107 are
    // in, 99 and 108 are out. A missing or unreadable date is never in range.
    return day && *day >= app.previous_visit && *day <= today;
  };
  for (const product::Product& p : app.library->sorted_products(catalog::Sort::Featured))
    if (p.available && in_range(p.released)) notes.push_back({p.name + " is out", VisitKind::Product, p.slug});
  if (const std::size_t unread = app.news->unread_count(); unread > 0)
    notes.push_back({std::to_string(unread) + " studio news", VisitKind::News, std::nullopt});
  std::size_t unseen = 0;
  for (const auto& a : app.articles->articles)
    if (!app.articles->saved.seen.contains(a.slug)) ++unseen;
  if (unseen == 1) notes.push_back({"1 new article", VisitKind::Articles, std::nullopt});
  if (unseen > 1) notes.push_back({std::to_string(unseen) + " new articles", VisitKind::Articles, std::nullopt});
  // The list is rebuilt on each dispatch, so an app's note disappears as soon as
  // `update_available` no longer holds for it.
  for (const apps::WorkshopApp& a : app.workshop->apps)
    if (app.workshop->update_available(a) && in_range(a.released))
      notes.push_back({a.name + " " + a.version.to_string(), VisitKind::App, a.key});
  return notes;
}
