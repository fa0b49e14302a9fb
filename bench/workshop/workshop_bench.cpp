// The companion-apps details page at 1920 x 1080 in the software path: a
// whole frame (view, layout and draw, as every frame tick and gallery
// heartbeat does) against drawing the already laid-out page again, the plain
// alternative, in the same run.
#include <benchmark/benchmark.h>

#include "ui/qt/run.h"
#include "ui/render/fonts.h"
#include "ui/runtime/headless.h"
#include "ui/ui.h"
#include "workshop/update.h"
#include "workshop/views.h"

namespace {

constexpr float kWidth = 1920, kHeight = 1080;
// The router's content width at that window size: rail 220, at most 1400, less 56.
constexpr float kContent = 1400 - 56;

ui::runtime::Application<Workshop, workshop::Message> page_app() {
  auto state = std::make_shared<Workshop>(Workshop::create(false, false));
  (void)workshop::select_app(*state, "parlowen");
  ui::runtime::Application<Workshop, workshop::Message> app;
  app.state = state;
  app.update = [](Workshop&, workshop::Message) { return workshop::Task::none(); };
  app.view = [](const Workshop& w) -> ui::Element<workshop::Message> {
    const auto* shown = w.app("parlowen");
    auto page = workshop::view(w, *shown, Palette::dark_table(), kContent, workshop::Clock::now());
    return ui::scrollable(page).id("workshop").width(ui::Length::fill()).height(ui::Length::fill());
  };
  return app;
}

void BM_WorkshopPageViewLayoutDraw(benchmark::State& state) {
  ui::qt::ensure_application();
  ui::register_embedded_fonts();
  ui::runtime::Harness harness(page_app(), {kWidth, kHeight});
  (void)harness.render();
  for (auto _ : state) {
    harness.send(workshop::msg::Ignore{});  // rebuilds the view and lays it out
    benchmark::DoNotOptimize(harness.render());
  }
}
BENCHMARK(BM_WorkshopPageViewLayoutDraw)->Unit(benchmark::kMillisecond);

void BM_WorkshopPageDrawOnly(benchmark::State& state) {
  ui::qt::ensure_application();
  ui::register_embedded_fonts();
  ui::runtime::Harness harness(page_app(), {kWidth, kHeight});
  (void)harness.render();
  for (auto _ : state) benchmark::DoNotOptimize(harness.render());
}
BENCHMARK(BM_WorkshopPageDrawOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
