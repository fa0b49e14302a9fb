// The side rail's record, read off the App, and the rail's events as the
// App's messages.
#include "main/view_rail.h"

#include <algorithm>

#include "account/account.h"
#include "articles/state.h"
#include "library/state.h"
#include "main/helpers.h"
#include "main/view_parts.h"
#include "news/state.h"
#include "rail/entries.h"
#include "rail/view.h"
#include "workshop/state.h"

namespace {

// What a badge counts depends on the page: unread news, articles whose slug is not among the seen
// ones, workshop apps with an update, and library updates for the App's current simulator. Other
// pages get 0.
std::size_t badge_count(const App& app, Page page) {
  switch (page) {
    case Page::News:
      return app.news->unread_count();
    case Page::Articles:
      return static_cast<std::size_t>(
          std::count_if(app.articles->articles.begin(), app.articles->articles.end(),
                        [&](const auto& a) { return !app.articles->saved.seen.contains(a.slug); }));
    case Page::Workshop:
      return static_cast<std::size_t>(std::count_if(app.workshop->apps.begin(), app.workshop->apps.end(),
                                                    [&](const auto& a) { return app.workshop->update_available(a); }));
    case Page::Library:
      return app.library->update_count(app.simulator);
    default:
      return 0;
  }
}

// Sliding over 250 ms from where it stood when the page changed.
std::optional<float> highlight_position(const App& app) {
  const auto index = rail_index(app);
  // With no rail entry for the current state there is nothing to highlight, and a slide still
  // under way is dropped.
  if (!index) return std::nullopt;
  const auto i = static_cast<float>(*index);
  if (!app.rail_slide_at) return i;
  // The factor 4 turns 250 ms into 1. Sliding from 1 to 3, at 125 ms e is 0.875 and the position
  // 2.75. Time is the last frame tick, so the highlight moves only as ticks arrive.
  const float e = ease_out_cubic(4 * seconds_between(*app.rail_slide_at, app.last_tick));
  return app.rail_slide_from + (i - app.rail_slide_from) * e;
}

// The last branch takes whatever is neither Navigate nor OpenDownloads, so a new rail event
// compiles without a branch of its own and toggles the compact rail.
Message rail_message(rail::Event event) {
  return std::visit(
      [](auto&& e) -> Message {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, rail::Navigate>)
          return msg::Navigate{e.page};
        else if constexpr (std::is_same_v<E, rail::OpenDownloads>)
          return msg::OpenDownloads{e.sim};
        else
          return msg::ToggleRailCompact{};
      },
      event);
}

}  // namespace

namespace {
std::uint64_t steady_ns(Instant at) {
  return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count());
}
}  // namespace

ui::ImageCycle catalog_cycle(const App& app) {
  ui::ImageCycle cycle;
  // With no instant set, origin_ns keeps the default of ui::ImageCycle.
  cycle.first = app.cycle_step;
  // The icon keeps turning in the background too: it repaints only itself.
  if (app.cycle_at) cycle.origin_ns = steady_ns(*app.cycle_at);
  return cycle;
}

rail::Model rail_model(const App& app) {
  rail::Model m;
  m.palette = app.palette;
  m.games_unlocked = app.games_unlocked;
  m.page = app.page;
  m.settings_open = app.settings_open;
  m.about_open = app.about_opened_at.has_value();
  m.signed_in = std::holds_alternative<account::SignedIn>(app.account->sign_in);
  // Slot i belongs to the page with value i, so the badges must follow the order of the Page enum.
  for (std::size_t i = 0; i < m.badges.size(); ++i) m.badges[i] = badge_count(app, static_cast<Page>(i));
  m.downloads = rail::download_rows(app.library->downloads, app.library);
  // The width in force decides the layout; the user's choice travels separately in compact_chosen.
  m.compact = rail_width(app) < rail::wide_width;
  m.compact_chosen = app.rail_compact;
  // At a window width of 999 the chevron is gone, at 1000 it shows.
  m.chevron_shown = app.window_size.width >= 1000;
  m.highlight = highlight_position(app);
  m.catalog_cycle = catalog_cycle(app);
  return m;
}

ui::Element<Message> rail_view(const App& app) { return rail::view(rail_model(app)).map(rail_message); }
