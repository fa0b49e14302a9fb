// Arms of the update driven by time: the frame tick, the delay cycles and the
// page wipe.
#include "articles/state.h"
#include "checklists/screen.h"
#include "jigsaw/state.h"
#include "library/state.h"
#include "main/app_tasks.h"
#include "main/arms.h"
#include "main/capture_step.h"
#include "main/results_articles.h"
#include "main/sfx.h"
#include "main/tower_steps.h"
#include "news/state.h"
#include "product/order.h"
#include "workshop/update.h"

namespace {
using std::chrono::milliseconds;

// Clears a clock once more than the given length has passed. With 160 ms, a tick at exactly 160
// keeps it and one at 161 ends it; an empty clock stays empty.
void end_after(std::optional<Instant>& started, Instant now, milliseconds length) {
  if (started && now - *started > length) started.reset();
}
void end_after(std::optional<SwitchAnim>& anim, Instant now, milliseconds length) {
  if (anim && now - anim->start > length) anim.reset();
}

// Both captures in Tick use this and get the same BackdropShot message back. Which of them it was
// for is read from the App's state, so that state must be set before the call.
Task overlay_screenshot() {
  return window_shot([](WindowShot shot) -> Message { return msg::BackdropShot{std::move(shot)}; });
}
}  // namespace

// Advances whatever runs on time. A due capture returns at once and skips the rest of the tick;
// the work left out is kept in state and done on a later one.
Task handle(App& app, msg::Tick m) {
  const Instant now = m.now;
  app.last_tick = now;

  if (app.pending_overlay && app.overlay_capture_armed) {
    // The wait counts ticks, and after it snapshot_gate may hold the capture back further.
    // Disarming before the request is what lets the BackdropShot arm accept the picture.
    if (app.overlay_capture_wait > 0) {
      --app.overlay_capture_wait;
    } else if (snapshot_gate(app, now)) {
      app.overlay_capture_armed = false;
      app.overlay_capture_wait = 255;
      return overlay_screenshot();
    }
  }
  if (app.detail_snapshot_due && now >= *app.detail_snapshot_due &&
      !script_step_due_by(app, *app.detail_snapshot_due)) {
    app.detail_snapshot_due.reset();
    if (has_open_detail(app)) {
      app.detail_snapshot = SnapshotState::Armed;
      // The block below runs in this same tick, so the count goes 2 to 1 now and 1 to 0 on the
      // next tick. The picture is asked for on the third at the earliest.
      app.detail_snapshot_wait = 2;
    } else {
      app.page_fade_mark.reset();
    }
  }
  if (app.detail_snapshot == SnapshotState::Armed) {
    if (app.detail_snapshot_wait > 0) {
      --app.detail_snapshot_wait;
    } else if (snapshot_gate(app, now)) {
      app.detail_snapshot = SnapshotState::InFlight;
      return overlay_screenshot();
    }
  }

  if (app.page == Page::Games) {
    app.jigsaw->frame_tick(now);
    // The menu's demo stands still while something covers it, and its clock
    // starts afresh when the menu shows again.
    if (games_list_shown(app)) {
      app.jigsaw->tick_demo(now);
    } else if (app.jigsaw->demo) {
      app.jigsaw->demo->last_tick.reset();
    }
  }
  end_after(app.page_switched_at, now, milliseconds(160));
  end_after(app.rail_slide_at, now, milliseconds(250));
  end_after(app.sim_switch_anim, now, milliseconds(300));
  end_after(app.mode_switch_anim, now, milliseconds(300));

  std::vector<Task> batch;
  tower_tick(app, now);
  if (app.wipe && now - app.wipe->start >= milliseconds(900)) {
    app.wipe.reset();
    // The slot is emptied before the message is handled, so it runs once. It is sent after the
    // wipe is cleared, because a panel opened by it takes a picture of the page for its backdrop.
    if (auto deferred = std::exchange(app.deferred_library_message, std::nullopt))
      batch.push_back(app.update(msg::Library{std::move(*deferred)}));
  }
  // Filled when an article closes and taken by a later tick, so the scroll position is applied
  // after the switch back to the list.
  if (auto y = std::exchange(app.pending_page_scroll, std::nullopt))
    // The offset was recorded in pixels, so it goes back in pixels.
    batch.push_back(ui::scroll_to<Message>("page", ui::AbsoluteOffset{std::nullopt, *y}));
  prune_notices(app.notices, now);
  if (app.resize_due && now >= *app.resize_due) render_atc(app);
  // The deadline is cleared first, so that one due save reads the window placement once and not on
  // each following tick.
  if (app.save_deadline && now >= *app.save_deadline) {
    app.save_deadline.reset();
    batch.push_back(read_placement());
  }
  // The library first: the workshop reads this tick's busy flag.
  batch.push_back(poll_library(app, now));
  batch.push_back(workshop_tick(app, now));
  return ui::batch<Message>(std::move(batch));
}

Task handle(App& app, msg::FeaturedRotate m) {
  // A message from an older generation, or one that arrives away from the Catalog, ends its chain
  // here because no new delay is set. Only one chain therefore keeps running.
  if (m.generation != app.featured_generation || app.page != Page::Catalog) return Task::none();
  // A hovered card holds its own backdrop until the pointer leaves.
  if (!app.open_product && !catalog::hovered_catalog_slug(app.library->selected)) {
    const auto keys = featured_keys(app);
    if (!keys.empty()) {
      const std::string current = app.backdrop_fades.empty() ? std::string() : app.backdrop_fades.back().key;
      const auto [found, at] = index_of(keys, current);
      // Steps to the next key and wraps: of 3 keys, index 2 gives (2 + 1) % 3 = 0. A current key
      // that is not in the list, or none at all, starts at the first.
      select_featured(app, keys[found ? (at + 1) % keys.size() : 0], now_instant());
    }
  }
  // Set again even when the step was skipped for a hovered card or an open product, or the
  // rotation would never resume.
  return delay(std::chrono::seconds(6), msg::FeaturedRotate{m.generation});
}

Task handle(App& app, msg::AccountRecheck m) {
  // Each new watch start raises the generation, so the checks of an earlier one stop here instead
  // of running alongside.
  if (m.generation != app.recheck_generation || !app.purchase_watch || !app.purchase_watch->started)
    return Task::none();
  const Instant now = now_instant();
  // The cast drops fractions, so 59.9 seconds counts as 59 and still asks. From 60 seconds on, the
  // chain ends.
  if (std::chrono::duration_cast<std::chrono::seconds>(now - *app.purchase_watch->started).count() > 59) {
    // No frame runs while idle: the page learns here that the minute is over.
    app.last_tick = std::max(app.last_tick, now);
    return Task::none();
  }
  return ui::batch<Message>({delay(std::chrono::seconds(5), msg::AccountRecheck{m.generation}), account_refresh(app)});
}

Task handle(App& app, msg::CycleStep) {
  // The step starts the rail icon's clock, which turns on by itself every
  // two seconds from here: the icon repaints itself alone, where a chain of
  // steps would rebuild and redraw the whole window each time.
  app.cycle_step = (app.cycle_step + 1) % 5;
  app.cycle_at = now_instant();
  return Task::none();
}

Task handle(App& app, msg::GalleryAdvance m) {
  // Drops an advance meant for an earlier gallery run or for a product that is no longer the open
  // one.
  if (!app.gallery || app.gallery->generation != m.generation || app.gallery->key != app.open_product)
    return Task::none();
  const product::Product* p = app.library->product(app.gallery->key);
  // At least 1, since a missing product or an empty picture list would make the remainder below
  // divide by zero. With 4 pictures, index 3 goes on to 0.
  const std::size_t count = std::max<std::size_t>(p ? p->hero_paths.size() : 1, 1);
  return gallery_show(app, (app.gallery->current + 1) % count);
}

Task handle(App& app, msg::WatchPurchase m) {
  if (!app.open_product) {
    app.purchase_watch.reset();
    return Task::none();
  }
  const Instant now = now_instant();
  std::optional<Instant> start = now;
  if (m.expired) {
    // An expired watch starts 61 seconds back, past the limit in the AccountRecheck arm. If the
    // clock's own count is shorter than that, the subtraction would fall before its epoch, so the
    // watch is left without a start.
    if (now.time_since_epoch() >= std::chrono::seconds(61))
      start = now - std::chrono::seconds(61);
    else
      start.reset();
  }
  app.purchase_watch = PurchaseWatch{app.open_product, start};
  return Task::none();
}

Task handle(App& app, msg::ShowAppPage m) {
  app.about_opened_at.reset();
  return request_window_shot(app, WipeKind::App, std::move(m.key));
}

Task handle(App&, msg::WipeShotTaken m) {
  if (!m.shot.pixels) return Task::none();
  return ui::perform(
      [shot = std::move(m.shot)] {
        return ui::ImageHandle::from_rgba(shot.width, shot.height,
                                          std::vector<std::uint8_t>(shot.pixels->begin(), shot.pixels->end()));
      },
      [target = m.target](ui::ImageHandle picture) -> Message {
        return msg::WipePictureReady{target, picture};
      },
      // Without its picture the wipe still ends the wait and opens its target.
      [target = m.target]() -> Message {
        return msg::WipePictureReady{target, ui::ImageHandle{}};
      });
}

// Finishes what request_window_shot began: starts the wipe, then changes the page state under it.
// A key in the target means opening that item, no key means closing the open one.
Task handle(App& app, msg::WipePictureReady m) {
  app.shot_pending = false;
  const auto& key = m.target.key;
  std::optional<ui::Color> color;
  switch (m.target.kind) {
    case WipeKind::Product:
      // When closing, the colour comes from the item still open, so it has to be read before the
      // second switch changes that state.
      if (const auto* p = app.library->product(key ? *key : app.open_product.value_or(""))) color = p->color;
      break;
    case WipeKind::App:
      if (const apps::WorkshopApp* a = app.workshop->app(key ? *key : app.workshop->selected.value_or("")))
        color = a->color;
      break;
    case WipeKind::Checklist:
      color = key ? checklists::product_color(app.library->products, *key)
                  : checklists::open_color(app.checklists, app.library->products);
      break;
    case WipeKind::Article:
      color = key ? app.articles->color_of(*key) : std::nullopt;
      if (!color) color = app.articles->open_color();
      break;
  }
  if (key) sfx::play(11);
  const Instant now = now_instant();
  // A window narrower than 1000 counts as compact even with rail_compact off: 999 gives -64, while
  // 1000 with the full rail gives -220.
  const float x = app.window_size.width < 1000 || app.rail_compact ? -64.0f : -220.0f;
  app.wipe =
      Wipe{now, m.picture, x, -title_strip_height, app.window_size, color.value_or(app.palette[8]), key.has_value()};
  // Keeps last_tick from lying before the wipe's start until the next Tick arrives.
  app.last_tick = now;

  switch (m.target.kind) {
    case WipeKind::Product: {
      if (key) {
        app.product_view_mode = 0;
        app.mode_switch_anim.reset();
      }
      // A product reached on the way back from a checklist returns to its former page and view
      // mode. This comes after the reset to mode 0 above, which would otherwise wipe out the
      // restored mode.
      if (app.checklist_return_mode != 2) {
        switch_page(app, app.checklist_return_page);
        app.checklists->close();
        app.product_view_mode = app.checklist_return_mode;
      }
      app.checklist_return_mode = 2;
      // A product page lies over one of these four pages only; opened from elsewhere, it moves to
      // the Library.
      if (key && app.page != Page::Library && app.page != Page::Catalog && app.page != Page::News &&
          app.page != Page::Account)
        switch_page(app, Page::Library);
      if (!key && app.page == Page::News) app.news->arm_restore();
      app.open_product = key;
      return Task::none();
    }
    case WipeKind::App:
      switch_page(app, Page::Workshop);
      return ui::batch<Message>({ui::snap_to<Message>("workshop", ui::RelativeOffset{0, 0}),
                                 workshop::select_app(app.workshop, key).map([](workshop::Message m) -> Message {
                                   return msg::Workshop{std::move(m)};
                                 })});
    case WipeKind::Checklist:
      if (app.page != Page::Checklists) {
        switch_page(app, Page::Checklists);
        app.open_product.reset();
      }
      app.checklists->open(key);
      return Task::none();
    case WipeKind::Article: {
      // The list's old offset is only noted here. Tick sends it once the article has given way to
      // the list.
      if (!key) app.pending_page_scroll = app.article_return_scroll;
      return apply_articles_outcome(app, {articles::open(app.articles, key), {}});
    }
  }
  return Task::none();
}
