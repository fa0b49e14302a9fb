// The arms of a screenshot run: the pacing tick and the shots it asks for.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "capture/demo_disk.h"
#include "capture/script.h"
#include "capture/shot_file.h"
#include "capture/shot_writer.h"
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
// be pushed past its moment. Nor does a timer of the window's own that falls
// due after `step_due`: in the script's time the step comes first, however
// late the tick that runs it.
bool window_waits(const App& app, CaptureRun& run, Instant now, Instant step_due) {
  const auto waits = capture_waits(app, std::min(now, step_due));
  if (!waits.empty() || ui::runtime::decodes_in_flight() > 0) {
    if (!run.held_since) run.held_since = now;
    if (now - *run.held_since < wait_cap) return true;
  } else {
    run.held_since.reset();
  }
  return ui::runtime::awaited_jobs(now - wait_cap) > 0;
}

// Waits, off the interface thread, for the shots still being written, and
// names on standard error each one that could not be: the script went on
// without it, and the run's folder lacks it.
Task finish_shots(std::shared_ptr<capture::ShotWriter> writer) {
  return ui::perform([writer] { return writer->finish(); },
                     [](const std::vector<std::string>& failed) -> Message {
                       for (const std::string& name : failed)
                         std::fprintf(stderr, "shot not written: %s.png\n", name.c_str());
                       return msg::Nothing{};
                     });
}
}  // namespace

Task run_capture_step(App& app, Instant now) {
  if (!app.capture) return Task::none();
  CaptureRun& run = *app.capture;
  if (run.next_step >= run.steps.size()) return Task::none();
  const auto step_due = script_step_due(app);
  // The script's clock stands still while the window waits, so a step's
  // delay counts from when the work of the steps before it landed: a shot
  // timed after an overlay opens catches it at that moment of its rise.
  if (window_waits(app, run, now, *step_due)) {
    run.last_step_at = now;
    return Task::none();
  }
  if (now < *step_due) return Task::none();
  // A busy interface thread (a shot being written, a long update) can hold
  // off the window's frames past a step's delay: the frame due is taken now,
  // so the step meets, and a shot shows, the animations as they stand at
  // this instant rather than where the last frame left them. The step is
  // still pending then, so a timer that falls due after it waits for it.
  const bool ends = std::holds_alternative<capture::End>(run.steps[run.next_step].action);
  Task frame = !ends && wants_frames(app, now) ? app.update(msg::Tick{now}) : Task::none();
  // A copy: the message's arm may change the run and its steps.
  auto action = run.steps[run.next_step].action;
  ++run.next_step;
  run.last_step_at = now;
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
  // The program ends once every shot is on the disk.
  if (!run.writer) return ui::exit<Message>();
  return finish_shots(run.writer).then([](Message) { return ui::exit<Message>(); });
}

std::optional<Instant> script_step_due(const App& app) {
  if (!app.capture || app.capture->next_step >= app.capture->steps.size()) return std::nullopt;
  const CaptureRun& run = *app.capture;
  return run.last_step_at + std::chrono::milliseconds(run.steps[run.next_step].delay_ms);
}

bool script_step_due_by(const App& app, Instant t) {
  const auto due = script_step_due(app);
  return due && *due <= t;
}

Task handle(App& app, msg::CaptureTick) {
  // No tick is ever armed outside a capture run; one that strays in is not
  // re-armed, so nothing keeps waking the program.
  if (!app.capture) return Task::none();
  const Instant now = std::chrono::steady_clock::now();
  app.last_tick = now;
  Task step = run_capture_step(app, now);
  // After the end the run only waits for its last shots to be written: a
  // tick still out then would answer a window already closed.
  const CaptureRun& run = *app.capture;
  if (!run.steps.empty() && run.next_step >= run.steps.size() &&
      std::holds_alternative<capture::End>(run.steps.back().action))
    return step;
  return ui::batch<Message>({std::move(step), capture::tick()});
}

Task handle(App& app, msg::ShotTaken m) {
  if (!app.capture) return Task::none();
  if (!app.capture->writer) app.capture->writer = std::make_shared<capture::ShotWriter>(capture::write_shot);
  app.capture->writer->submit(app.capture->shots_dir, std::move(m.name), std::move(m.shot));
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
