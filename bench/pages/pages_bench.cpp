// The window's own pages, each next to the plain alternative in the same run:
// - one frame of the About picture (geometry built and drawn) during a burst,
//   the busiest moment, against QPainter drawing the 33 rows as plain text;
// - the Settings panel's view and layout against a column of as many plain
//   texts as the panel shows.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>

#include "../support/qt_app.h"
#include "about/art.h"
#include "main/app.h"
#include "main/pages_view.h"
#include "ui/canvas/picture.h"
#include "ui/render/fonts.h"
#include "ui/render/text_engine.h"
#include "ui/runtime/headless.h"
#include "ui/ui.h"

namespace {

QGuiApplication& qt() { return bench::qt_app(); }

const about::Grid& logo() {
  static const about::Grid grid = *about::ascii_art();
  return grid;
}

const ui::Size art_bounds{about::art_width, 33 * about::row_height};

void BM_AboutFrame(benchmark::State& state) {
  qt();
  const about::Colours colours{ui::Color::rgba(0.9f, 0.9f, 0.9f, 1), ui::Color::rgba(0.9f, 0.7f, 0.2f, 1), true};
  float t = 0;
  for (auto _ : state) {
    // A shaken row at 0.3 s into the burst draws the most texts.
    const about::Clock clock{5 + t, 0.3f + t};
    t = t > 0.5f ? 0 : t + 0.01f;
    ui::canvas::Frame frame(art_bounds);
    about::draw_art(frame, logo(), clock, colours, art_bounds);
    benchmark::DoNotOptimize(ui::canvas::render_picture(std::move(frame).into_geometry()));
  }
}
BENCHMARK(BM_AboutFrame)->Unit(benchmark::kMicrosecond);

void BM_AboutPlainRows(benchmark::State& state) {
  qt();
  std::vector<QString> rows;
  for (std::uint32_t r = 0; r < logo().rows; ++r) {
    std::string line;
    for (std::uint32_t c = 0; c < about::columns; ++c) line += " .:-=+*#%@"[logo().level(c, r)];
    rows.push_back(QString::fromStdString(line));
  }
  QFont font = ui::render::make_font(ui::Font{"Consolas"}, 11);
  QImage image(int(art_bounds.width), int(art_bounds.height), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter qp(&image);
    qp.setFont(font);
    qp.setPen(Qt::white);
    for (std::size_t r = 0; r < rows.size(); ++r) qp.drawText(QPointF(0, 12.0 * (r + 1)), rows[r]);
  }
}
BENCHMARK(BM_AboutPlainRows)->Unit(benchmark::kMicrosecond);

std::shared_ptr<App> settings_app() {
  static std::shared_ptr<App> app = [] {
    const auto dir = std::filesystem::temp_directory_path() / "tw-pages-bench";
    std::filesystem::create_directories(dir);
    setenv("APPDATA", (dir / "roaming").c_str(), 1);
    setenv("LOCALAPPDATA", (dir / "local").c_str(), 1);
    auto made = App::create(BootOptions{});
    auto a = std::make_shared<App>(std::move(made.first));
    a->settings_open = true;
    a->window_size = {1440, 900};
    return a;
  }();
  return app;
}

void BM_SettingsViewLayout(benchmark::State& state) {
  qt();
  ui::runtime::Application<App, Message> a;
  a.state = settings_app();
  a.update = [](App&, Message) { return Task::none(); };
  a.view = [](const App& app) { return settings::panel(app, app.palette, 1); };
  ui::runtime::Harness<App, Message> h(std::move(a), {1440, 900});
  for (auto _ : state) {
    h.send(msg::Nothing{});
    benchmark::DoNotOptimize(h.layout());
  }
}
BENCHMARK(BM_SettingsViewLayout)->Unit(benchmark::kMicrosecond);

// As many texts as the panel holds, in one column, without buttons or styles.
void BM_PlainColumnViewLayout(benchmark::State& state) {
  qt();
  using Msg = int;
  struct Nothing {};
  ui::runtime::Application<Nothing, Msg> a;
  a.state = std::make_shared<Nothing>();
  a.update = [](Nothing&, Msg) { return ui::Task<Msg>::none(); };
  a.view = [](const Nothing&) {
    ui::Column column;
    for (int i = 0; i < 30; ++i) column.push(ui::text("Settings line " + std::to_string(i)).size(13));
    return ui::Element<Msg>(ui::container(column).width(460));
  };
  ui::runtime::Harness<Nothing, Msg> h(std::move(a), {1440, 900});
  for (auto _ : state) {
    h.send(1);
    benchmark::DoNotOptimize(h.layout());
  }
}
BENCHMARK(BM_PlainColumnViewLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
