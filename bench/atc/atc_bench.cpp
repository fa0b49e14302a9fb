// The radar picture is rendered when the window opens and after every resize,
// on the user-interface thread.
#include <benchmark/benchmark.h>

#include "atc/render.h"

namespace {

const atc::Inks kDark{ui::Color::from_hex(0x6A7385), ui::Color::from_hex(0x3A4050)};

void BM_RadarRender1920x1080(benchmark::State& state) {
  const atc::Scene scene = atc::generate(2026);
  for (auto _ : state) {
    // The window's height less its 38-pixel title strip.
    auto picture = atc::render(scene, 1920, 1080 - 38, 1, kDark);
    benchmark::DoNotOptimize(picture);
  }
}
BENCHMARK(BM_RadarRender1920x1080)->Unit(benchmark::kMillisecond);

void BM_RadarGenerate(benchmark::State& state) {
  std::uint64_t seed = 0;
  for (auto _ : state) benchmark::DoNotOptimize(atc::generate(seed++));
}
BENCHMARK(BM_RadarGenerate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
