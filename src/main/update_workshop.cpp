// Arms of the update for the companion-apps page: its messages and effects,
// its share of the frame tick, and the program's own update it carries out.
#include "apps/update.h"
#include "main/arms.h"
#include "main/results_workshop.h"
#include "main/sfx.h"
#include "workshop/state.h"

namespace {
Message wrap(workshop::Message m) { return msg::Workshop{std::move(m)}; }
}  // namespace

Task apply_workshop_update(App& app, workshop::Update update) {
  std::vector<Task> batch;
  // A task that does nothing stays nothing, so an idle tick asks for nothing.
  if (!std::holds_alternative<ui::task_detail::None>(update.task.node()->kind)) batch.push_back(update.task.map(wrap));
  for (auto& effect : update.effects) {
    if (auto* n = std::get_if<workshop::NoticeEffect>(&effect)) {
      if (n->notice.sound) sfx::play(*n->notice.sound);
      notify(app, std::move(n->notice.title), std::move(n->notice.body), n->notice.color, n->notice.sticky);
    } else {
      batch.push_back(request_window_shot(app, WipeKind::App, std::get<workshop::RouteEffect>(effect).key));
    }
  }
  if (batch.empty()) return Task::none();
  return ui::batch<Message>(std::move(batch));
}

Task handle(App& app, msg::Workshop m) {
  // The viewer opens over a blurred picture of the window: it waits for it.
  if (std::holds_alternative<workshop::msg::OpenViewer>(m.message) && !app.workshop->viewer) {
    open_modal(app, overlay::Workshop{std::move(m.message)});
    return Task::none();
  }
  return apply_workshop_update(app, workshop::update(app.workshop, std::move(m.message), app.page == Page::Workshop));
}

Task handle(App& app, msg::StartSelfUpdate) {
  if (!app.update_offer) return Task::none();
  app.workshop->start_self_update(*app.update_offer, now_instant());
  return Task::none();
}

Task workshop_tick(App& app, Instant now) {
  Workshop& w = app.workshop;
  // Set by the library's own poll, which runs first: a download or a folder move.
  w.other_installs_busy = app.library_busy;
  std::vector<Task> batch;
  workshop::Update polled{workshop::Task::none(), {}};
  for (auto& n : w.poll_jobs(now)) polled.effects.push_back(workshop::NoticeEffect{std::move(n)});
  if (!polled.effects.empty()) batch.push_back(apply_workshop_update(app, std::move(polled)));
  if (auto ready = w.self_update_ready()) {
    if (auto failure = apps::run_installer(ready->first, ready->second)) {
      workshop::Update failed{workshop::Task::none(), {}};
      for (auto& n : workshop::self_update_failed(w, *failure))
        failed.effects.push_back(workshop::NoticeEffect{std::move(n)});
      batch.push_back(apply_workshop_update(app, std::move(failed)));
    } else {
      // The installer puts the new version in place and starts it again.
      return ui::exit<Message>();
    }
  }
  if (batch.empty()) return Task::none();
  return ui::batch<Message>(std::move(batch));
}
