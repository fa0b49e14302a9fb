// The page wipe draws on every frame of a page change; the radar labels are
// laid out once per window size.
#include <benchmark/benchmark.h>

#include "atc/scene.h"
#include "palette/palette.h"
#include "ui/canvas/picture.h"
#include "widgets/page_wipe.h"
#include "widgets/radar_canvas.h"

namespace {

// A full-size picture of one flat colour, used as the page being left. Both wipe benchmarks make
// it before their loops, so rendering it is not timed.
ui::ImageHandle old_page() {
  auto pic = ui::canvas::render_picture(
      1920, 1080,
      [](ui::canvas::Frame& f) {
        f.fill_rectangle({0, 0}, {1920, 1080}, ui::Color::from_hex(0x23324A));
      },
      ui::canvas::Alpha::Straight);
  return std::move(*pic).into_handle();
}

// One frame halfway through the sweep: both programs recorded, then drawn
// into a 1920 x 1080 picture.
void BM_PageWipeFrame1920x1080(benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  const widgets::PageTransition t{start, old_page(), {0, 0, 1920, 1080}, ui::Color::rgb(0.76f, 0.6f, 0.12f), false};
  // The moment is fixed relative to start instead of read from the clock, so each iteration draws
  // the same stage of the wipe however long the run takes.
  const auto now = start + std::chrono::milliseconds(450);
  for (auto _ : state) {
    // A new frame is needed per iteration, because into_geometry() below consumes it.
    ui::canvas::Frame frame({1920, 1080});
    widgets::draw_page_wipe(frame, t, now);
    widgets::draw_wipe_bars(frame, t, now);
    auto picture = ui::canvas::render_picture(std::move(frame).into_geometry());
    benchmark::DoNotOptimize(picture);
  }
}
BENCHMARK(BM_PageWipeFrame1920x1080)->Unit(benchmark::kMillisecond);

// The same two recordings at the same 450 ms, without render_picture. Subtracting this from the
// frame benchmark shows roughly what drawing the picture costs.
void BM_PageWipeRecord(benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  const widgets::PageTransition t{start, old_page(), {0, 0, 1920, 1080}, ui::Color::rgb(0.76f, 0.6f, 0.12f), false};
  for (auto _ : state) {
    ui::canvas::Frame frame({1920, 1080});
    widgets::draw_page_wipe(frame, t, start + std::chrono::milliseconds(450));
    widgets::draw_wipe_bars(frame, t, start + std::chrono::milliseconds(450));
    benchmark::DoNotOptimize(std::move(frame).into_geometry());
  }
}
BENCHMARK(BM_PageWipeRecord)->Unit(benchmark::kMicrosecond);

void BM_RadarLabels(benchmark::State& state) {
  // The scene comes from a fixed seed and is generated once, outside the timing.
  const atc::Scene scene = atc::generate(2026);
  for (auto _ : state) {
    ui::canvas::Frame frame({1920, 1042});
    widgets::draw_radar_backdrop(frame, scene, nullptr, Palette::dark_table());
    // The recorded geometry is discarded without being rendered, so the result covers recording
    // the backdrop and not painting it.
    benchmark::DoNotOptimize(std::move(frame).into_geometry());
  }
}
BENCHMARK(BM_RadarLabels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
