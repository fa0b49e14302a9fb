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
#include "main/capture_waits.h"
#include "main/dispatch.h"
#include "platform/paths.h"
#include "tasks/delay_task.h"
#include "ui/runtime/awaited.h"

namespace {
// The longest a step waits for work that does not land. A sanitizer build
// beside a busy loop per core was measured taking over nine seconds to cut
// a jigsaw board.
constexpr std::chrono::seconds wait_cap{12};

// Whether the window still waits for work a step asked for: its effect
// (a modal rising, a wipe sliding, a board drawn) starts only when it lands,
// which a slow machine may take longer than a step's delay to bring. The App's
// waits and the pictures the steps' views started decoding hold the steps
// `wait_cap` at most together; each awaited job of a step `wait_cap` at most
// from its start. What the window's own timers set going (a slideshow's next
// slide, a rotation's blur) holds nothing: a step timed on the clock would
// be pushed past its moment.
bool window_waits(const App& app, CaptureRun& run, Instant now) {
  const auto waits = capture_waits(app, now);
  if (!waits.empty() || ui::runtime::decodes_in_flight() > 0) {
    if (!run.held_since) run.held_since = now;
    if (now - *run.held_since < wait_cap) return true;
  } else {
    run.held_since.reset();
  }
  return ui::runtime::awaited_jobs(now - wait_cap) > 0;
}
}  // namespace

Task run_capture_step(App& app, Instant now) {
  if (!app.capture) return Task::none();
  CaptureRun& run = *app.capture;
  if (run.next_step >= run.steps.size()) return Task::none();
  // The script's clock stands still while the window waits, so a step's
  // delay counts from when the work of the steps before it landed: a shot
  // timed after an overlay opens catches it at that moment of its rise.
  if (window_waits(app, run, now)) {
    run.last_step_at = now;
    return Task::none();
  }
  const capture::Step& step = run.steps[run.next_step];
  if (now - run.last_step_at < std::chrono::milliseconds(step.delay_ms)) return Task::none();
  ++run.next_step;
  run.last_step_at = now;
  // A copy: the message's arm may change the run and its steps.
  auto action = step.action;
  // A busy interface thread (a shot being written, a long update) can hold
  // off the window's frames past a step's delay: the frame due is taken now,
  // so the step meets, and a shot shows, the animations as they stand at
  // this instant rather than where the last frame left them.
  const bool ends = std::holds_alternative<capture::End>(action);
  Task frame = !ends && wants_frames(app, now) ? app.update(msg::Tick{now}) : Task::none();
  const auto after_frame = [&frame](Task task) {
    return std::holds_alternative<ui::task_detail::None>(frame.node()->kind)
               ? task
               : ui::batch<Message>({std::move(frame), std::move(task)});
  };
  // What the message sets going is the step's work, which the steps after it
  // wait on; what the window does meanwhile on its own clock is not.
  if (auto* message = std::get_if<Message>(&action)) return after_frame(ui::step_work(app.update(std::move(*message))));
  if (auto* shot = std::get_if<capture::Shot>(&action)) {
    // A window action runs at once, on the view built before this tick's
    // update; a view that has not been rebuilt since (a slow frame under an
    // opening overlay) would show the window as it was then. The shot waits
    // for this tick's view, a pace that sets nothing going.
    Task after_view =
        ui::pacing(tasks::to_task(tasks::delay_task(std::chrono::nanoseconds(0), Message{msg::Nothing{}})));
    return after_frame(after_view.then([name = std::move(shot->name)](Message) {
      return window_shot([name](WindowShot s) -> Message { return msg::ShotTaken{name, std::move(s)}; });
    }));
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
