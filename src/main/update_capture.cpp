// The arms of a screenshot run: the pacing tick and the shots it asks for.
#include <chrono>
#include <cstdio>
#include <utility>

#include "capture/demo_disk.h"
#include "capture/script.h"
#include "capture/shot_file.h"
#include "library/state.h"
#include "main/app_tasks.h"
#include "main/arms.h"
#include "main/capture_step.h"
#include "platform/paths.h"
#include "tasks/delay_task.h"

Task run_capture_step(App& app, Instant now) {
  if (!app.capture) return Task::none();
  CaptureRun& run = *app.capture;
  if (run.next_step >= run.steps.size()) return Task::none();
  // An opening modal first waits a few frames for the picture of the window
  // under its glass; a slow machine can take longer than a step's delay. The
  // script's clock stands still meanwhile, so a shot timed after an overlay
  // opens catches it at that moment of its rise, not before it shows.
  if (app.pending_overlay) {
    if (!run.held_since) run.held_since = now;
    if (now - *run.held_since < std::chrono::seconds(2)) {
      run.last_step_at = now;
      return Task::none();
    }
  } else {
    run.held_since.reset();
  }
  const capture::Step& step = run.steps[run.next_step];
  if (now - run.last_step_at < std::chrono::milliseconds(step.delay_ms)) return Task::none();
  ++run.next_step;
  run.last_step_at = now;
  // A copy: the message's arm may change the run and its steps.
  auto action = step.action;
  if (auto* message = std::get_if<Message>(&action)) return app.update(std::move(*message));
  if (auto* shot = std::get_if<capture::Shot>(&action)) {
    // A window action runs at once, on the view built before this tick's
    // update; a view that has not been rebuilt since (a slow frame under an
    // opening overlay) would show the window as it was then. The shot waits
    // for this tick's view.
    Task after_view = tasks::to_task(tasks::delay_task(std::chrono::nanoseconds(0), Message{msg::Nothing{}}));
    return after_view.then([name = std::move(shot->name)](Message) {
      return window_shot([name](WindowShot s) -> Message { return msg::ShotTaken{name, std::move(s)}; });
    });
  }
  return ui::exit<Message>();
}

Task handle(App& app, msg::CaptureTick) {
  // No tick is ever armed outside a capture run; one that strays in is not
  // re-armed, so nothing keeps waking the program.
  if (!app.capture) return Task::none();
  const Instant now = std::chrono::steady_clock::now();
  app.last_tick = now;
  Task step = run_capture_step(app, now);
  return ui::batch<Message>({std::move(step), capture::tick()});
}

Task handle(App& app, msg::ShotTaken m) {
  // A shot that cannot be written is skipped; the script goes on.
  if (const auto* folder = app.shots_dir()) (void)capture::write_shot(*folder, m.name, m.shot);
  return Task::none();
}

Task handle(App& app, msg::LeaveLinkDead m) {
  // Only a screenshot run may write demo folders, and only into its profile.
  if (!app.capture) return Task::none();
  const auto local = platform::local_app_data();
  if (!local) return Task::none();
  const std::filesystem::path base = *local / "Quillmoor" / "Tarnwick" / "shots-disk";
  auto written = capture::write_demo_disk(base, app.library, library::InstalledKey{m.sim, m.product});
  if (const auto* error = std::get_if<std::string>(&written)) {
    std::fprintf(stderr, "%s\n", error->c_str());
    return Task::none();
  }
  // The throw-away disk stands for the demo disk: its folders show as the demo's.
  if (app.library->shown_folders.empty()) {
    const sims::TestFolders layout = sims::test_folders(base);
    for (std::size_t s = 0; s < 2; ++s) {
      if (const auto& demo = app.library->folders[s].addons)
        app.library->shown_folders.emplace_back(layout.addons[s], *demo);
      if (const auto& demo = app.library->folders[s].community)
        app.library->shown_folders.emplace_back(layout.community[s], *demo);
    }
  }
  app.library->second_folder.reset();
  app.library->set_folders(std::get<capture::DemoFolders>(std::move(written)));
  return Task::none();
}
