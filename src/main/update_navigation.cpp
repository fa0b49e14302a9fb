// Arms of the update: navigation, overlays, keys and scrolling.
#include <cmath>
#include <limits>

#include "articles/state.h"
#include "checklists/screen.h"
#include "jigsaw/state.h"
#include "library/state.h"
#include "main/app_tasks.h"
#include "main/arms.h"
#include "main/results_articles.h"
#include "main/results_contact.h"
#include "main/results_library.h"
#include "main/results_news.h"
#include "main/results_workshop.h"
#include "main/sfx.h"
#include "main/tower_steps.h"
#include "news/state.h"
#include "tower/game/tower.h"
#include "workshop/state.h"

namespace {
constexpr sfx::Sfx page_cue = 10;

// The scroll-to messages carry an offset in logical pixels from the top
// ("scrolled to 520"); the scrollable clamps it to its content.
Task snap(std::string id, float y) {
  return ui::scroll_to<Message>(std::move(id), ui::AbsoluteOffset{std::nullopt, y});
}

// Page hooks run on every navigation, also to the page already shown.
Task page_hooks(App& app, Page target) {
  // The hooks run before Navigate assigns the new page, so app.page here is still the page being
  // left. Comparing it with the target tells an arrival from a second press on the same rail
  // entry.
  std::vector<Task> batch;
  switch (target) {
    case Page::Checklists:
      // Done on each navigation to this page, so pressing the entry again while a checklist is
      // open also closes it.
      app.checklists->close();
      break;
    case Page::Contact:
      // load_once hands back a command only when there is something to run; an empty result adds
      // nothing to the batch.
      if (auto command = contact::load_once(app.contact))
        batch.push_back(run_contact_command(app, std::move(*command)));
      break;
    case Page::News:
      // Entering happens only on arrival from another page. Navigating to News while it shows
      // leaves the screen as it is.
      if (app.page != Page::News) {
        news::Outcome entered;
        entered.commands = app.news->enter(app.window_size.height - title_strip_height);
        batch.push_back(apply_news_outcome(app, std::move(entered)));
      }
      break;
    case Page::Workshop:
      batch.push_back(workshop::select_app(app.workshop, std::nullopt).map([](workshop::Message m) -> Message {
        return msg::Workshop{std::move(m)};
      }));
      break;
    case Page::Articles:
      // The articles are marked as seen on arrival only, while the open call below runs each time.
      // With no key it leads back from an open article to the list.
      if (app.page != Page::Articles) app.articles->mark_all_seen();
      batch.push_back(apply_articles_outcome(app, {articles::open(app.articles, std::nullopt), {}}));
      break;
    default:
      break;
  }
  return ui::batch<Message>(std::move(batch));
}
// Sends the library one Back when one of its layers is open, and does nothing otherwise, so
// callers need no check of their own.
Task close_library_layer(App& app) {
  if (!library_has_open_layer(app.library)) return Task::none();
  return app.update(msg::Library{library::msg::Back{}});
}
}  // namespace

// Settings and About are overlays and return early: app.page, the open product and the checklist's
// way back stay untouched behind them. A real page first drops those leftovers, then runs its
// hooks, and only then becomes app.page.
Task handle(App& app, msg::Navigate m) {
  if (m.page == Page::Settings) {
    // Asking for Settings while it is open closes it, so the same entry works as a switch. About
    // does the same below.
    if (app.settings_open) {
      app.settings_open = false;
      return Task::none();
    }
    sfx::play(page_cue);
    open_modal(app, overlay::Settings{});
    return measure_monitor();
  }
  if (m.page == Page::About) {
    if (app.about_opened_at) return app.update(msg::CloseAbout{});
    sfx::play(page_cue);
    return app.update(msg::OpenAbout{});
  }
  app.settings_open = false;
  app.checklist_return.reset();
  // 2 means that no return from a checklist is waiting. The values 0 and 1 are product view modes,
  // which the product wipe would restore.
  app.checklist_return_mode = 2;
  app.open_product.reset();
  if (m.page != Page::Games) pause_tower_run(app);
  // This must come before app.page changes, since it needs to know that Games is the page being
  // left.
  if (app.page == Page::Games && m.page != Page::Games && app.jigsaw->page_open) app.jigsaw->leave_board();
  std::vector<Task> batch{page_hooks(app, m.page)};
  if (m.page != app.page) {
    sfx::play(page_cue);
    // rail_index reads the App, so the old position has to be taken before app.page is overwritten
    // and the new one after it.
    const auto from = rail_index(app);
    app.page = m.page;
    app.page_switched_at = now_instant();
    if (const auto to = rail_index(app)) {
      // Without an old position the slide starts at its own destination, so the marker has no way
      // to travel. From entry 1 to entry 4 it starts at 1.
      app.rail_slide_from = from ? static_cast<float>(*from) : static_cast<float>(*to);
      app.rail_slide_at = now_instant();
    }
    if (m.page == Page::Catalog) batch.push_back(start_featured(app));
  }
  return ui::batch<Message>(std::move(batch));
}

Task handle(App& app, msg::CloseSettings) {
  app.settings_open = false;
  return Task::none();
}
// About is not open yet when this returns. open_modal files the request, and about_opened_at is
// set in the BackdropShot arm once the window picture has arrived.
Task handle(App& app, msg::OpenAbout) {
  open_modal(app, overlay::About{});
  app.about_notes = false;
  return Task::none();
}
Task handle(App& app, msg::CloseAbout) {
  app.about_opened_at.reset();
  return Task::none();
}
Task handle(App& app, msg::ShowReleaseNotes m) {
  app.about_notes = m.show;
  return Task::none();
}
// Uses the About overlay with its release notes turned on. It opens unasked for nothing else on
// screen: an open detail, a waiting overlay, Settings or a running game makes it give up without a
// retry.
Task handle(App& app, msg::OpenWhatsNew) {
  if (has_open_detail(app) || app.pending_overlay || app.settings_open) return Task::none();
  // Nor over a game in play.
  if (app.tower->shown || app.jigsaw->page_open) return Task::none();
  open_modal(app, overlay::About{});
  app.about_notes = true;
  return Task::none();
}

// One window picture can serve two waits: an overlay that opens only after it, or a detail already
// open whose backdrop is taken afresh. The picture becomes the shared overlay_backdrop, and then
// the wait it belongs to is ended.
Task handle(App& app, msg::BackdropShot m) {
  // While the capture is still armed, Tick has not asked for this overlay's picture, so an
  // arriving shot cannot be the one it waits for.
  const bool for_overlay = app.pending_overlay && !app.overlay_capture_armed;
  const bool for_detail = app.detail_snapshot == SnapshotState::InFlight;
  // A picture may arrive after Escape has dropped the overlay that wanted it. Nobody waits for it
  // then, and the present backdrop must stay.
  if (!for_overlay && !for_detail) return Task::none();
  // A shot without pixels keeps the previous backdrop, and the code below still ends the wait, so
  // a failed capture does not block the overlay.
  if (m.shot.pixels) {
    blur::WindowSnapshot s = blur::window_snapshot(*m.shot.pixels, m.shot.width, m.shot.height, m.shot.scale_factor);
    app.overlay_backdrop = Backdrop{s.image,
                                    s.luma,
                                    s.columns,
                                    static_cast<std::uint32_t>(s.pixel_size.width),
                                    static_cast<std::uint32_t>(s.pixel_size.height),
                                    s.logical_size};
  }
  const SnapshotState was = std::exchange(app.detail_snapshot, SnapshotState::Idle);
  if (was != SnapshotState::Idle) {
    app.page_fade_mark.reset();
    if (app.overlay_key) app.overlay_key_at = now_instant();
    return Task::none();
  }
  // Reading the optional is valid here: the detail state was Idle, so the early return above was
  // passed on for_overlay alone, which requires a pending overlay. It is moved out and cleared
  // before the visit, so that the steps below no longer see an overlay waiting.
  OverlayRequest request = std::move(*app.pending_overlay);
  app.pending_overlay.reset();
  return std::visit(
      [&](auto& r) -> Task {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, overlay::Settings>) {
          app.settings_open = true;
        } else if constexpr (std::is_same_v<R, overlay::About>) {
          app.about_opened_at = now_instant();
          app.update_check_at.reset();
          // The art is made on the first opening and kept. If ascii_art gives nothing, about_art
          // stays empty and the next opening tries again.
          if (!app.about_art)
            if (auto grid = about::ascii_art()) app.about_art = std::make_shared<const about::Grid>(std::move(*grid));
        } else if constexpr (std::is_same_v<R, overlay::UpdateOffer>) {
          app.update_overlay_open = true;
        } else if constexpr (std::is_same_v<R, overlay::News>) {
          // The stored message goes straight to the module's update. Sent through the News arm it
          // would find the viewer still closed and ask for another picture instead of opening. The
          // same holds for Articles and Library below.
          return apply_news_outcome(app, news::update(app.news, std::move(r.message)));
        } else if constexpr (std::is_same_v<R, overlay::Articles>) {
          return apply_articles_outcome(app, articles::update(app.articles, std::move(r.message)));
        } else if constexpr (std::is_same_v<R, overlay::Workshop>) {
          return apply_workshop_update(
              app, workshop::update(app.workshop, std::move(r.message), app.page == Page::Workshop));
        } else if constexpr (std::is_same_v<R, overlay::Library>) {
          return run_library_effects(app, app.library->update(r.message, app.simulator));
        } else if constexpr (std::is_same_v<R, overlay::Jigsaw>) {
          return deliver_jigsaw(app, std::move(r.message));
        }
        return Task::none();
      },
      request);
}

Task handle(App& app, msg::Back) { return app.update(msg::Escape{}); }

// Closes one layer per press, from the topmost down, by returning at the first match. The order of
// the tests is therefore the stacking order: a new layer has to be tested before whatever it
// covers.
Task handle(App& app, msg::Escape) {
  if (app.window_mode != WindowMode::Full) return Task::none();
  // The overlay has not opened yet, so dropping the request is enough. A picture already on its
  // way is ignored by the BackdropShot arm.
  if (app.pending_overlay) {
    app.pending_overlay.reset();
    return Task::none();
  }
  if (app.about_opened_at) {
    app.about_opened_at.reset();
    return Task::none();
  }
  if (app.settings_open) {
    app.settings_open = false;
    return Task::none();
  }
  if (app.page == Page::News && app.news->viewer.open) return app.update(msg::News{news::CloseViewer{}});
  // Three layers in turn: the enlarged image, the open article, then a library layer. The branch
  // always returns, so the tests further down do not run for a plain Articles page.
  if (app.page == Page::Articles && !app.open_product) {
    if (app.articles->viewer) return app.update(msg::Articles{articles::CloseImage{}});
    // No key means closing. The article stays open until the window picture is ready, and the
    // WipePictureReady arm then goes back to the list.
    if (app.articles->open) return request_window_shot(app, WipeKind::Article, std::nullopt);
    return close_library_layer(app);
  }
  // The game decides for itself what Escape means, and its answer is wrapped so that it comes back
  // as a tower message.
  if (tower_game_shown(app)) {
    return app.tower->on_escape().map([](tower::Message m) -> Message { return msg::Tower{std::move(m)}; });
  }
  if (app.page == Page::Games && app.jigsaw->page_open) return app.update(msg::Jigsaw{jigsaw_escape(app.jigsaw)});
  if (app.page == Page::Checklists) {
    // The new-flight question lies over the checklist, so it is cancelled first and the checklist
    // closes with the next press. With neither open, the tests below go on.
    if (app.checklists->confirm_new_flight) return app.update(msg::Checklists{checklists::msg::CancelNewFlight{}});
    if (app.checklists->open_key) return app.update(msg::Checklists{checklists::msg::Back{}});
  }
  if (app.page == Page::Workshop) {
    if (app.workshop->overlay_key()) return app.update(msg::Workshop{workshop::msg::Dismiss{}});
    // An open app page closes the way it opened, with its wipe.
    if (app.workshop->selected && app.workshop->app(*app.workshop->selected))
      return request_window_shot(app, WipeKind::App, std::nullopt);
  }
  // Library layers can lie over a product page, so they go first; only a press with none open
  // leaves the product.
  if (library_has_open_layer(app.library)) return close_library_layer(app);
  if (app.open_product) return start_backdrop(app, std::nullopt);
  return Task::none();
}

Task handle(App& app, msg::SpacePressed) {
  // Space would let a held run go on under an overlay that is opening or open.
  if (tower_game_shown(app)) {
    // The key is swallowed here and not passed on to the checklist, which is the receiver only
    // when no tower game shows.
    if (app.settings_open || app.about_opened_at || app.update_overlay_open || app.pending_overlay) return Task::none();
    return run_tower(app, tower::msg::Hold{});
  }
  // Sent whatever the page is: the Checklists arm drops it unless an open checklist is showing.
  return app.update(msg::Checklists{checklists::msg::CheckCursor{}});
}

Task handle(App& app, msg::ArrowKey m) {
  if (app.page == Page::News && app.news->viewer.open) return app.update(msg::News{news::GalleryStep{m.direction}});
  if (app.page == Page::Workshop && app.workshop->viewer)
    return app.update(msg::Workshop{workshop::msg::StepViewer{m.direction}});
  if (app.page == Page::Articles && app.articles->viewer)
    return app.update(msg::Articles{articles::StepImage{m.direction}});
  // The arrows step through the solved pictures, unless a play-again question is up.
  const jigsaw::Jigsaw& j = app.jigsaw;
  if (app.page == Page::Games && j.page_open && j.mode == jigsaw::Mode::Picture && !j.pressed_box)
    return app.update(msg::Jigsaw{jigsaw::msg::StepPicture{m.direction}});
  // Tested without a page, unlike the viewers above, because library layers can open over several
  // pages.
  if (app.library->viewer) return app.update(msg::Library{library::msg::ViewerStep{m.direction}});
  return Task::none();
}

Task handle(App& app, msg::Scroll m) {
  // In an open checklist a line step moves the cursor instead of the view. Page, Start and End
  // still scroll.
  if (m.kind == msg::ScrollKind::Lines && app.page == Page::Checklists && app.checklists->open_key) {
    std::int32_t count = 0;
    // Converting NaN or an out-of-range value to an integer is undefined, so NaN counts as 0 and
    // the rest is clamped first. The cast cuts towards zero: 2.9 moves 2 lines, -1.5 moves -1.
    if (!std::isnan(m.amount))
      count = static_cast<std::int32_t>(std::clamp<double>(m.amount, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
    return app.update(msg::Checklists{checklists::msg::MoveCursor{count}});
  }
  // An open article is a detail too, but it is the page being read: the keys scroll it.
  if ((has_open_detail(app) && !reading_detail(app)) || app.settings_open || app.pending_overlay) return Task::none();
  const std::string target = scroll_target(app);
  switch (m.kind) {
    case msg::ScrollKind::Lines:
      // One line is 70 units, so an amount of 3 scrolls by 210 and -1 goes back by 70.
      return ui::scroll_by<Message>(target, 0, m.amount * 70);
    case msg::ScrollKind::Page:
      // A page is 85 percent of the height below the title strip, which keeps some of the old view
      // in sight. With 1000 visible, an amount of 1 scrolls by 850.
      return ui::scroll_by<Message>(target, 0, m.amount * (app.window_size.height - title_strip_height) * 0.85f);
    case msg::ScrollKind::Start:
      return ui::snap_to<Message>(target, ui::RelativeOffset{0, 0});
    case msg::ScrollKind::End:
      return ui::snap_to<Message>(target, ui::RelativeOffset{1, 1});
  }
  return Task::none();
}

Task handle(App&, msg::ScrollWorkshopTo m) { return snap("workshop", m.y); }
Task handle(App&, msg::ScrollChecklistTo m) { return snap("checklist-flight", m.y); }
Task handle(App&, msg::ScrollArticleTo m) { return snap("article", m.y); }
Task handle(App&, msg::ScrollChangelogTo m) { return snap("changelog", m.y); }
Task handle(App&, msg::ScrollProductTo m) { return snap("product", m.y); }
Task handle(App&, msg::ScrollPageTo m) { return snap("page", m.y); }

Task handle(App& app, msg::PageScrolled m) {
  // An offset above the top is stored as 0, so readers of page_scroll need not expect a negative
  // one.
  app.page_scroll = std::max(m.y, 0.0f);
  return Task::none();
}
Task handle(App& app, msg::SetFadeOverride m) {
  app.fade_override = m.value;
  return Task::none();
}
Task handle(App&, msg::Nothing) { return Task::none(); }
Task handle(App&, msg::OpenUrl m) { return open_url(std::move(m.url)); }

// The simulator is set before the early returns, so a request for the product already shown, or
// one that comes during a wipe, still switches the simulator.
Task handle(App& app, msg::OpenProduct m) {
  app.settings_open = false;
  (void)app.update(msg::SetSimulator{m.sim});
  // The product already shows: a second wipe into it would only flash.
  if (app.open_product == m.product && library_overlay_page(app.page)) return Task::none();
  // One transition at a time: a request during a wipe or while its picture is awaited is dropped,
  // not queued.
  if (app.wipe || app.shot_pending) return Task::none();
  return start_backdrop(app, std::move(m.product));
}
