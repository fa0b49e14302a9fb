// The memory the tower game costs the program: the peak resident size of the
// whole program playing the "tower" screenshot scenario (the about card, the
// games page, the airport menu with its twenty thumbnails in both themes and
// runs at four airports, each with its map picture and frosted backdrop),
// drawn by the software renderer on the offscreen platform. Reported against
// the plain alternatives of the same run: the "games" scenario, the same
// program over the same pages without the tower ("ratio"), and a bare Qt
// window of the program's size ("bare_ratio"). "tower_share_MB" is what the
// tower adds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/fresh_profile.h"


namespace {

// Runs `argv` in a fresh profile with the software renderer on the offscreen
// platform; its peak resident size in bytes, or 0 when it failed.
std::size_t peak_of(std::vector<std::string> args) {
  const std::filesystem::path profile =
      std::filesystem::temp_directory_path() / ("tw-tower-memory-" + std::to_string(::getpid()));
  std::filesystem::remove_all(profile);
  std::filesystem::create_directories(profile / "shots");
  std::vector<std::string> env = bench::fresh_profile_env(profile);
  env.push_back("TARNWICK_RENDERER=software");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (auto& a : args)
    if (a == "{shots}") a = (profile / "shots").string();
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  std::size_t peak = 0;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
      peak = static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
  }
  posix_spawn_file_actions_destroy(&quiet);
  std::error_code ignored;
  std::filesystem::remove_all(profile, ignored);
  return peak;
}

void TowerScenarioPeakMemory(benchmark::State& state) {
  std::size_t tower = 0, games = 0, bare = 0;
  for (auto _ : state) {
    tower = peak_of({TARNWICK_BIN, "--shots", "{shots}", "tower"});
    games = peak_of({TARNWICK_BIN, "--shots", "{shots}", "games"});
    bare = peak_of({BARE_WINDOW_BIN});
    if (!tower || !games || !bare) {
      state.SkipWithError("a program did not finish its run");
      return;
    }
  }
  constexpr double MB = 1 << 20;
  state.counters["tower_MB"] = double(tower) / MB;
  state.counters["games_MB"] = double(games) / MB;
  state.counters["bare_MB"] = double(bare) / MB;
  state.counters["tower_share_MB"] = (double(tower) - double(games)) / MB;
  state.counters["ratio"] = double(tower) / double(games);
  state.counters["bare_ratio"] = double(tower) / double(bare);
}
BENCHMARK(TowerScenarioPeakMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
