// The blur of a window screenshot runs on the user-interface thread every time
// a modal opens; it must stay a small fraction of a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "blur/blur.h"
#include "blur/picture.h"

namespace {

// A busy picture: gradients with a pseudo-random speckle, like a page of cards.
std::vector<std::uint8_t> screenshot(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
  std::uint32_t noise = 12345;
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      noise = noise * 1664525u + 1013904223u;
      std::uint8_t* p = px.data() + (std::size_t(y) * w + x) * 4;
      p[0] = static_cast<std::uint8_t>(x * 255 / w);
      p[1] = static_cast<std::uint8_t>(y * 255 / h);
      p[2] = static_cast<std::uint8_t>(noise >> 24);
      p[3] = 255;
    }
  return px;
}

void BM_WindowSnapshot1920x1080(benchmark::State& state) {
  const auto px = screenshot(1920, 1080);
  for (auto _ : state) {
    auto snapshot = blur::window_snapshot(px, 1920, 1080, 1.0f);
    benchmark::DoNotOptimize(snapshot);
  }
}
BENCHMARK(BM_WindowSnapshot1920x1080)->Unit(benchmark::kMillisecond);

void BM_WindowSnapshot3840x2160AtScale2(benchmark::State& state) {
  const auto px = screenshot(3840, 2160);
  for (auto _ : state) {
    auto snapshot = blur::window_snapshot(px, 3840, 2160, 2.0f);
    benchmark::DoNotOptimize(snapshot);
  }
}
BENCHMARK(BM_WindowSnapshot3840x2160AtScale2)->Unit(benchmark::kMillisecond);

void BM_ShrinkBlurBackdropFactor8(benchmark::State& state) {
  const auto px = screenshot(1920, 1080);
  for (auto _ : state) {
    auto out = blur::shrink_blur(px, 1920, 1080, 0, 8, 6);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_ShrinkBlurBackdropFactor8)->Unit(benchmark::kMillisecond);

// One pass over the shrunk window picture (480x260), rows or columns.
void BM_BoxPass(benchmark::State& state) {
  const bool horizontal = state.range(0) != 0;
  std::vector<float> floats(480 * 260 * 4);
  for (std::size_t i = 0; i < floats.size(); ++i) floats[i] = static_cast<float>(i % 251);
  for (auto _ : state) {
    auto out = blur::box_pass(floats, 480, 260, horizontal, 6);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_BoxPass)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
