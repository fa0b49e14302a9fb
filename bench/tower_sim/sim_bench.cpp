// A player's run is stepped up to 15 times per frame on the interface
// thread, so the step of a busy run must stay far below a frame's budget.
// The quiet run (the same airport, no traffic) is the plain alternative: its
// time is what every step costs before any aircraft moves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string_view>

#include "tower/airport/airport.h"
#include "tower/airport_list.h"
#include "tower/sim/model.h"

namespace {

using namespace tower::sim;

constexpr int kSteps = 10000;
constexpr float kSlice = 1.0f / 60;

// The airport with the most traffic.
tower::airport::Shared busiest() {
  static tower::airport::Cache cache;
  tower::airport::Shared best;
  for (std::string_view code : tower::AIRPORT_LIST) {
    auto a = tower::airport::cached(cache, code);
    if (a && (!best || a->data.game.capacity > best->data.game.capacity)) best = a;
  }
  return best;
}

// The demo pilot's run at the moment it had the most aircraft in play during
// its first ten minutes, with lives to spare so that 10,000 steps never end it.
const DemoRun& busy_run() {
  static const DemoRun snapshot = [] {
    DemoRun demo{Sim::create(busiest(), 2026), "", 0, 0};
    demo.sim.events_on = true;
    DemoRun most = demo;
    for (int frame = 0; frame < 600 * 30 && !std::holds_alternative<Over>(demo.sim.run_state); ++frame) {
      Sim::advance(demo, 1.0f / 30);
      if (demo.sim.aircraft.size() > most.sim.aircraft.size()) most = demo;
    }
    most.sim.extra_lives = 1000;
    return most;
  }();
  return snapshot;
}

// Left alone, a busy run empties within a couple of minutes (holding
// aircraft run dry and divert), so the 10,000 steps are taken as ten
// stretches of 1,000 (17 s of play) from the busy moment.
constexpr int kStretch = 1000;

void BM_BusyRunSteps(benchmark::State& state) {
  const DemoRun& start = busy_run();
  double in_play = 0;
  for (auto _ : state) {
    for (int stretch = 0; stretch < kSteps / kStretch; ++stretch) {
      state.PauseTiming();
      Sim sim = start.sim;
      state.ResumeTiming();
      for (int i = 0; i < kStretch; ++i) sim.step(kSlice);
      benchmark::DoNotOptimize(sim.clock);
      in_play = static_cast<double>(sim.aircraft.size());
    }
  }
  state.counters["aircraft_at_start"] = static_cast<double>(start.sim.aircraft.size());
  state.counters["aircraft_at_end"] = in_play;
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_BusyRunSteps)->Unit(benchmark::kMillisecond);

// The same stretches played by the demo pilot, one step per frame.
void BM_BusyDemoFrames(benchmark::State& state) {
  const DemoRun& start = busy_run();
  for (auto _ : state) {
    for (int stretch = 0; stretch < kSteps / kStretch; ++stretch) {
      state.PauseTiming();
      DemoRun demo = start;
      state.ResumeTiming();
      for (int i = 0; i < kStretch; ++i) Sim::advance(demo, kSlice);
      benchmark::DoNotOptimize(demo.sim.clock);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_BusyDemoFrames)->Unit(benchmark::kMillisecond);

void BM_QuietRunSteps(benchmark::State& state) {
  Sim quiet = Sim::create(busiest(), 2026);
  quiet.run_state = Break{kInfinite};
  for (auto _ : state) {
    state.PauseTiming();
    Sim sim = quiet;
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) sim.step(kSlice);
    benchmark::DoNotOptimize(sim.clock);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_QuietRunSteps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
