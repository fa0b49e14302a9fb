#include <algorithm>

#include "articles/state.h"
#include "jigsaw/state.h"
#include "library/state.h"
#include "main/helpers.h"
#include "main/tower_steps.h"
#include "news/state.h"
#include "tower/game/tower.h"
#include "workshop/state.h"

bool has_open_detail(const App& app) {
  if (app.update_overlay_open || app.about_opened_at) return true;
  const library::LibraryState& l = app.library;
  if (library_overlay_page(app.page) && (l.changelog || l.manage || l.viewer)) return true;
  switch (app.page) {
    case Page::News:
      return app.news->viewer.open;
    case Page::Articles:
      return app.articles->open.has_value();
    case Page::Workshop:
      return app.workshop->selected && app.workshop->app(*app.workshop->selected);
    case Page::Games:
      return app.jigsaw->page_open && app.jigsaw->card_shown();
    default:
      return false;
  }
}

// An open article or app page is read as a page of its own, not shown over
// one: only what opens over it (or a window overlay) dims it.
bool reading_detail(const App& app) {
  if (app.update_overlay_open || app.about_opened_at) return false;
  if (app.page == Page::Articles) return app.articles->open && !app.articles->viewer;
  if (app.page == Page::Workshop)
    return has_open_detail(app) && !app.workshop->viewer && !app.workshop->confirm_uninstall;
  return false;
}

namespace {
// The jigsaw dims its paused board itself and its cards bring their own veil:
// the window adds none under them, only under a window overlay.
bool jigsaw_veils_itself(const App& app) {
  return app.page == Page::Games && !app.update_overlay_open && !app.about_opened_at;
}
}  // namespace

bool dims_page(const App& app) { return has_open_detail(app) && !reading_detail(app) && !jigsaw_veils_itself(app); }

std::optional<std::size_t> rail_index_of(Page page, bool games_unlocked) {
  switch (page) {
    case Page::Library:
    case Page::Catalog:
    case Page::Checklists:
    case Page::Workshop:
    case Page::News:
    case Page::Articles:
      return static_cast<std::size_t>(page);
    case Page::Games:
      if (games_unlocked) return 6;
      return std::nullopt;
    case Page::Contact:
      return games_unlocked ? 7 : 6;
    default:
      return std::nullopt;
  }
}
std::optional<std::size_t> rail_index(const App& app) { return rail_index_of(app.page, app.games_unlocked); }

void switch_page(App& app, Page page) {
  if (app.page == page) return;
  const auto old_index = rail_index(app);
  app.page = page;
  if (const auto index = rail_index(app)) {
    app.rail_slide_from = static_cast<float>(old_index.value_or(*index));
    app.rail_slide_at = now_instant();
  }
}

void pause_tower_run(App& app) {
  auto& t = *app.tower;
  if (!t.in_run) return;
  // A live run stops under whatever now covers it, and the aircraft chosen
  // for an order is let go. It is held as Space holds it, not given the pause
  // menu: the centred card would sit under the Settings panel, and the run's
  // own banner tells how to carry on once the cover is gone. A pause menu the
  // player opened stays.
  if (t.pausable() && !t.paused) t.held = true;
  t.selected.reset();
}

void open_modal(App& app, OverlayRequest request) {
  if (std::holds_alternative<overlay::Settings>(request) || std::holds_alternative<overlay::About>(request) ||
      std::holds_alternative<overlay::UpdateOffer>(request))
    pause_tower_run(app);
  app.settings_open = false;
  app.about_opened_at.reset();
  app.overlay_backdrop.reset();
  app.pending_overlay = std::move(request);
  app.overlay_capture_armed = true;
  app.overlay_capture_wait = 2;
  app.detail_snapshot_due.reset();
  app.detail_snapshot = SnapshotState::Idle;
  app.page_fade_mark.reset();
}

std::string scroll_target(const App& app) {
  const bool product_page =
      app.page == Page::Library || app.page == Page::Catalog || app.page == Page::News || app.page == Page::Account;
  if (app.open_product && product_page) return "product";
  if (app.page == Page::News) return "news";
  if (app.page == Page::Workshop && app.workshop->selected && app.workshop->app(*app.workshop->selected))
    return "workshop";
  if (app.page == Page::Articles && app.articles->open) return "article";
  return "page";
}

bool snapshot_gate(App& app, Instant now) {
  // The Games page holds captures back while its map pictures are outdated,
  // for a second at most.
  const bool waiting = (tower_game_shown(app) && app.tower->map_pending(false)) ||
                       (games_list_shown(app) && app.tower->map_pending(true));
  if (!waiting) {
    app.snapshot_gate_since.reset();
    return true;
  }
  if (!app.snapshot_gate_since) app.snapshot_gate_since = now;
  if (now - *app.snapshot_gate_since < std::chrono::seconds(1)) return false;
  app.snapshot_gate_since.reset();
  return true;
}

std::optional<std::string> compute_overlay_key(const App& app) {
  if (app.update_overlay_open) return "tarnwick-block";
  if (app.settings_open) return "settings";
  if (app.about_opened_at) return "about";
  if (app.page == Page::News && app.news->viewer.open) return app.news->viewer_key();
  if (app.page == Page::Articles) return app.articles->viewer_key();
  if (app.page == Page::Workshop) return app.workshop->overlay_key();
  if (library_overlay_page(app.page)) return app.library->overlay_key();
  if (app.page == Page::Games) return app.jigsaw->card_key();
  return std::nullopt;
}
