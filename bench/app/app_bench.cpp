// The program as a whole, each figure against its plain alternative in the
// same run (the "ratio" counter):
// - start of the process to its first frame presented, against a Qt window
//   of the same size that registers the same embedded fonts and draws 40
//   lines of text ("ratio"), and against a bare Qt window ("bare_ratio");
// - one message through update, view and layout of the full window, against
//   the same round of a one-text view;
// - a full frame drawn offscreen at 1920x1080, against the same frame of a
//   one-text view.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/fresh_profile.h"
#include "capture/script.h"
#include "main/startup.h"
#include "ui/qt/run.h"
#include "ui/render/services.h"
#include "ui/runtime/headless.h"
#include "ui/ui.h"


namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Runs `bin` in a fresh profile on the offscreen platform until it exits;
// the wall time in milliseconds, or a negative value when it failed.
double run_to_first_frame(const char* bin) {
  const std::filesystem::path profile = std::filesystem::temp_directory_path() / ("tw-bench-" + std::to_string(rand()));
  std::filesystem::create_directories(profile);
  std::vector<std::string> env = bench::fresh_profile_env(profile);
  env.push_back("TARNWICK_EXIT_AT_FIRST_FRAME=1");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(bin), nullptr};

  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  double ms = -1;
  if (posix_spawn(&pid, bin, &quiet, nullptr, argv, envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ms = ms_since(start);
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::error_code ignored;
  std::filesystem::remove_all(profile, ignored);
  return ms;
}

void StartupToFirstFrame(benchmark::State& state) {
  double bare = 0, text = 0, app = 0;
  for (auto _ : state) {
    const double b = run_to_first_frame(BARE_WINDOW_BIN), t = run_to_first_frame(TEXT_WINDOW_BIN),
                 a = run_to_first_frame(TARNWICK_BIN);
    if (b < 0 || t < 0 || a < 0) {
      state.SkipWithError("a program did not reach its first frame");
      return;
    }
    bare += b;
    text += t;
    app += a;
  }
  const double n = double(state.iterations());
  state.counters["bare_ms"] = bare / n;
  state.counters["text_ms"] = text / n;
  state.counters["tarnwick_ms"] = app / n;
  state.counters["ratio"] = app / text;
  state.counters["bare_ratio"] = app / bare;
}
BENCHMARK(StartupToFirstFrame)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

ui::Services services() { return {&ui::render::default_text_engine(), &ui::render::default_image_info()}; }

// The App as the program runs it, in screenshot mode so that nothing is
// read from or written to the user's folders.
ui::runtime::Application<App, Message> program() {
  BootOptions boot;
  boot.shots = ShotsArgs{std::filesystem::temp_directory_path() / "tw-bench-shots", std::nullopt};
  return application(std::move(boot));
}

// The plain alternative: one text on a background, the same message type.
ui::runtime::Application<App, Message> plain() {
  auto a = program();
  a.view = [](const App& app) -> ui::Element<Message> {
    return ui::container(ui::text(app.rail_compact ? "compact" : "wide"))
        .width(ui::Length::fill())
        .height(ui::Length::fill());
  };
  return a;
}

template <class Round>
void against_plain(benchmark::State& state, ui::Size size, Round round) {
  ui::qt::ensure_application();
  ui::runtime::Harness<App, Message> full(program(), size, services());
  ui::runtime::Harness<App, Message> bare(plain(), size, services());
  round(full);  // warm caches: fonts, pictures, the radar
  round(bare);
  Clock::duration full_time{}, bare_time{};
  for (auto _ : state) {
    auto t = Clock::now();
    round(full);
    full_time += Clock::now() - t;
    t = Clock::now();
    round(bare);
    bare_time += Clock::now() - t;
  }
  const double n = double(state.iterations());
  state.counters["full_us"] = std::chrono::duration<double, std::micro>(full_time).count() / n;
  state.counters["plain_us"] = std::chrono::duration<double, std::micro>(bare_time).count() / n;
  state.counters["ratio"] = double(full_time.count()) / double(bare_time.count());
}

void MessageUpdateViewLayout(benchmark::State& state) {
  against_plain(state, {1440, 920}, [](ui::runtime::Harness<App, Message>& h) {
    h.send(msg::ToggleRailCompact{});
    benchmark::DoNotOptimize(h.layout());
  });
}
BENCHMARK(MessageUpdateViewLayout)->Unit(benchmark::kMicrosecond);

void FullFrameOffscreen1920x1080(benchmark::State& state) {
  against_plain(state, {1920, 1080}, [](ui::runtime::Harness<App, Message>& h) {
    auto shot = h.render();
    benchmark::DoNotOptimize(shot.rgba);
  });
}
BENCHMARK(FullFrameOffscreen1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace

// The in-process rounds make a Qt application; without a display it can only
// be the offscreen one. A platform named by the caller is kept.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
