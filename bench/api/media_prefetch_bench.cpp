// A media prefetch of 200 files from the local service: one batch over four
// threads sharing one client, against the same files fetched one by one.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "media/fetch.h"
#include "media/paths.h"
#include "service.h"
#include "test_env.h"

namespace {

using namespace local_service;

// Serves generated pictures from an in-process service and measures how long the client takes to
// bring them all into a local folder. One shared Setup owns the service, the folder and the list
// of addresses, and both benchmarks use it. Each iteration empties the media folder with the clock
// stopped, then fetches the whole list, so both figures cover the same work.
constexpr int kFiles = 200;
constexpr std::size_t kBytes = 48 * 1024;  // a typical thumbnail

// Member order matters: the service and the folder must exist before the two environment overrides
// read their address and path, and the overrides are undone first on destruction.
struct Setup {
  Service service;
  TempDir local;
  ScopedEnv api{"TARNWICK_API", service.base_url()};
  ScopedEnv appdata{"LOCALAPPDATA", local.path().string()};
  std::vector<std::string> urls;

  Setup() {
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = "media/bench/" + std::to_string(i) + ".jpg";
      // The fill letter cycles through the alphabet: file 27 holds only 'b', since 27 % 26 is 1.
      service.set_media(path, std::string(kBytes, static_cast<char>('a' + i % 26)));
      urls.push_back(service.media_url(path));
    }
  }
  void clear() {
    // The error code keeps a folder that cannot be removed from throwing.
    std::error_code ec;
    std::filesystem::remove_all(*media::dir(), ec);
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

void BM_PrefetchBatch(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    state.PauseTiming();
    s.clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(media::fetch_all(s.urls));
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<std::int64_t>(kBytes));
}

void BM_OneByOne(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    state.PauseTiming();
    s.clear();
    state.ResumeTiming();
    for (const auto& url : s.urls) benchmark::DoNotOptimize(media::fetch(url));
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
  state.SetBytesProcessed(state.iterations() * kFiles * static_cast<std::int64_t>(kBytes));
}

// Real time is what counts here, because work done on other threads is absent from the main
// thread's CPU time.
BENCHMARK(BM_PrefetchBatch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
