// The library's arms: its messages, the folder answers, the newcomer switch,
// the per-tick poll and the runner of the effects the library asks for.
#include "library/state.h"
#include "main/app_tasks.h"
#include "main/arms.h"
#include "main/checklist_cache.h"
#include "main/dialog_tasks.h"
#include "main/results_library.h"
#include "main/sfx.h"
#include "workshop/state.h"

namespace {

using library::Effects;
namespace effect = library::effect;
namespace request = library::request;

bool opens_overlay(const library::Message& m) {
  const library::Message& inner = library::innermost(m);
  return std::holds_alternative<library::msg::OpenChangelog>(inner) ||
         std::holds_alternative<library::msg::ConfirmMove>(inner) ||
         std::holds_alternative<library::msg::OpenManage>(inner) ||
         std::holds_alternative<library::msg::OpenViewer>(inner);
}

Task perform(App& app, const library::AppRequest& r) {
  return std::visit(
      [&](const auto& q) -> Task {
        using R = std::decay_t<decltype(q)>;
        if constexpr (std::is_same_v<R, request::OpenNewsPage>) return app.update(msg::Navigate{Page::News});
        if constexpr (std::is_same_v<R, request::OpenChecklistsPage>)
          return app.update(msg::Navigate{Page::Checklists});
        if constexpr (std::is_same_v<R, request::OpenChecklist>) {
          // From a product page the checklist keeps the way back to it.
          const bool from_product = app.open_product && (app.page == Page::Library || app.page == Page::Catalog ||
                                                         app.page == Page::News || app.page == Page::Account);
          if (from_product)
            app.checklist_return = ChecklistReturn{*app.open_product, app.page, app.product_view_mode};
          else
            app.checklist_return.reset();
          refresh_checklist_cache(app);
          return request_window_shot(app, WipeKind::Checklist, q.key);
        }
        if constexpr (std::is_same_v<R, request::OpenAccount>) return app.update(msg::Navigate{Page::Account});
        if constexpr (std::is_same_v<R, request::OpenArticlesPage>) return app.update(msg::Navigate{Page::Articles});
        if constexpr (std::is_same_v<R, request::OpenProduct>)
          return app.update(msg::OpenProduct{q.slug, app.simulator});
        if constexpr (std::is_same_v<R, request::ManageInstalls>) {
          // The panel opens over the product page once its wipe is over, so
          // that its glass is a picture of that page.
          Task open = app.update(msg::OpenProduct{q.slug, q.sim});
          library::Message manage = library::for_sim(q.sim, library::msg::OpenManage{q.slug});
          if (app.wipe || app.shot_pending) {
            app.deferred_library_message = std::move(manage);
            return open;
          }
          return ui::batch<Message>({std::move(open), app.update(msg::Library{std::move(manage)})});
        }
        if constexpr (std::is_same_v<R, request::CompanionApp>) return app.update(msg::ShowAppPage{q.key});
        return Task::none();
      },
      r);
}

Task pick_folder(App& app, const effect::PickFolder& e) {
  const product::Product* p = app.library->product(e.slug);
  const std::string name = p ? p->name : e.slug;
  const bool fs2024 = e.sim == Simulator::fs2024;
  std::string title = tasks::product_folder_title(name, fs2024, e.for_move);
  if (e.for_move)
    return tasks::to_task(tasks::folder_dialog_task(
        std::move(title), e.start, [slug = e.slug, sim = e.sim](std::optional<std::filesystem::path> path) -> Message {
          return msg::MoveTargetPicked{slug, std::move(path), sim};
        }));
  return tasks::to_task(tasks::folder_dialog_task(
      std::move(title), e.start, [slug = e.slug, sim = e.sim](std::optional<std::filesystem::path> path) -> Message {
        return msg::ProductFolderPicked{slug, std::move(path), sim};
      }));
}

}  // namespace

Task run_library_effects(App& app, Effects effects) {
  std::vector<Task> batch;
  for (library::LibraryEffect& e : effects) {
    if (auto* n = std::get_if<effect::Notify>(&e)) {
      notify(app, std::move(n->title), std::move(n->body), n->color, n->sticky);
    } else if (auto* a = std::get_if<effect::App>(&e)) {
      batch.push_back(perform(app, a->request));
    } else if (auto* w = std::get_if<effect::AwaitPurchase>(&e)) {
      // The claim goes on in the browser: the re-checks start when the user
      // comes back to the window, so the minute they run is not spent away.
      app.purchase_watch = PurchaseWatch{w->slug, std::nullopt};
    } else if (auto* f = std::get_if<effect::PickFolder>(&e)) {
      batch.push_back(pick_folder(app, *f));
    } else if (auto* s = std::get_if<effect::SetAddonFolder>(&e)) {
      set_product_folder(app, s->sim, s->slug, s->folder);
      if (app.library->folders_known) app.library->rescan();
    } else if (auto* o = std::get_if<effect::Open>(&e)) {
      batch.push_back(o->folder ? open_folder(std::move(o->address)) : open_url(std::move(o->address)));
    } else if (std::holds_alternative<effect::QueueDone>(e)) {
      sfx::play(8);
    }
  }
  return ui::batch<Message>(std::move(batch));
}

Task poll_library(App& app, Instant now) {
  Task task = run_library_effects(app, app.library->poll(now));
  // The self-update must not start its installer and end the program under
  // a running download, install, uninstall or folder move.
  app.library_busy = app.library->moving || std::any_of(app.library->downloads.begin(), app.library->downloads.end(),
                                                        [](auto& e) { return !e.paused; });
  return task;
}

Task handle(App& app, msg::Library m) {
  const library::Message& inner = library::innermost(m.message);
  if (std::holds_alternative<library::msg::Refresh>(inner)) {
    if (app.library->folders_known) app.library->rescan();
    app.workshop->scan_installed();  // companion apps installed or removed meanwhile
    // Demo runs show the fixtures and ask the service for nothing.
    return app.real_data ? refresh_feeds() : Task::none();
  }
  const auto& lib = *app.library;
  if (opens_overlay(m.message) && !lib.changelog && !lib.manage && !lib.viewer) {
    open_modal(app, overlay::Library{std::move(m.message)});
    return Task::none();
  }
  Task task = run_library_effects(app, app.library->update(m.message, app.simulator));
  if (app.page == Page::Catalog) follow_category_filter(app);
  return task;
}

Task handle(App& app, msg::MoveTargetPicked m) {
  if (m.path) app.library->start_move(m.sim, m.product, *m.path);
  return Task::none();
}

bool library_has_open_layer(const library::LibraryState& l) {
  return l.changelog || l.confirm || l.menu || l.manage || l.viewer || l.move_dialog || (l.moving && l.moving_shown);
}

bool library_overlay_page(Page page) {
  return page == Page::Library || page == Page::Catalog || page == Page::News || page == Page::Account;
}
