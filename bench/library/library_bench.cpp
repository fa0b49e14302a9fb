// The library's costs beside the plain work they wrap: a rescan of 2,000
// add-on folders against reading their manifests directly, and with a
// 20,000-file leftover of a cut-off install beside them; the library page
// with 200 installed add-ons against raw QPainter drawing its cards' quads and
// pre-shaped text, and against raw QPainter drawing every quad and paragraph
// the page draws; one hover message's update, view and layout.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <fstream>
#include <random>

#include "../support/qt_app.h"
#include "../support/raw_frame.h"
#include "library/message.h"
#include "library/state.h"
#include "library/view.h"
#include "palette/palette.h"
#include "transfer/scan.h"
#include "transfer/swaps.h"
#include "ui/render/fonts.h"
#include "ui/render/qpainter_painter.h"
#include "ui/render/qt_util.h"
#include "ui/render/services.h"
#include "ui/render/text_engine.h"
#include "ui/runtime/headless.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFolders = 2000;
constexpr float kW = 1920, kH = 1080;

product::Product make_product(int i) {
  product::Product p;
  p.slug = "addon-" + std::to_string(i);
  p.name = "Add-on " + std::to_string(i);
  p.available = true;
  p.color = ui::Color::rgba(0.2f + (i % 5) * 0.1f, 0.4f, 0.6f, 1);
  catalog::Build b;
  b.sim = "fs2020";
  b.version = "1.0." + std::to_string(i % 7);
  b.size = 1000000;
  b.packages = {"quillmoor-aircraft-addon-" + std::to_string(i)};
  b.changelog = {catalog::Release{*b.version, std::string("2025-03-05"), {{"Better lights", false}}}};
  p.builds.push_back(b);
  p.sims["fs2020"] = catalog::SimEntry{"fs2020", "native"};
  p.sims["fs2024"] = catalog::SimEntry{"fs2020", "full"};
  return p;
}

struct Disk {
  fs::path root;
  std::vector<product::Product> products;
  Disk() {
    std::random_device rd;
    root = fs::temp_directory_path() / ("tarnwick-library-bench-" + std::to_string(rd()));
    for (int i = 0; i < kFolders; ++i) {
      products.push_back(make_product(i));
      const fs::path folder = root / products.back().builds[0].packages[0];
      fs::create_directories(folder);
      std::ofstream(folder / "manifest.json") << "{\"package_version\":\"1.0.0\",\"title\":\"Add-on\"}";
    }
  }
  ~Disk() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Disk& disk() {
  static Disk d;
  return d;
}

// A library that knows the disk's add-ons and scans its folder.
library::LibraryState scanning(const Disk& d) {
  library::LibraryState s;
  s.products = d.products;
  s.folders[0] = library::SimFolders{d.root, std::nullopt};
  s.folders_known = true;
  return s;
}

void BM_Rescan2000(benchmark::State& state) {
  Disk& d = disk();
  library::LibraryState s = scanning(d);
  for (auto _ : state) {
    s.rescan();
    benchmark::DoNotOptimize(s.installed_map.size());
  }
}
BENCHMARK(BM_Rescan2000)->Unit(benchmark::kMillisecond);

// The same rescan with what a cut-off install left beside one add-on: a
// staging folder of 20,000 files. The rescan runs on the interface thread, so
// its time is the window's longest update; against BM_Rescan2000 it shows what
// the leftover costs the window (its deletion runs behind the rescan).
void BM_Rescan2000WithLeftover(benchmark::State& state) {
  Disk& d = disk();
  library::LibraryState s = scanning(d);
  const fs::path leftover = d.root / (d.products[0].builds[0].packages[0] + ".tarnwick-new");
  for (auto _ : state) {
    state.PauseTiming();
    transfer::wait_for_deletions();
    for (int i = 0; i < 20000; ++i) {
      const fs::path folder = leftover / "data" / std::to_string(i / 500);
      if (i % 500 == 0) fs::create_directories(folder);
      std::ofstream(folder / ("f" + std::to_string(i) + ".bin")) << "x";
    }
    state.ResumeTiming();
    s.rescan();
    benchmark::DoNotOptimize(s.installed_map.size());
  }
  transfer::wait_for_deletions();
}
BENCHMARK(BM_Rescan2000WithLeftover)->Unit(benchmark::kMillisecond)->Iterations(5);

// The plain alternative: list the folder and read every manifest.json.
void BM_ReadManifests2000(benchmark::State& state) {
  Disk& d = disk();
  for (auto _ : state) {
    std::size_t found = 0;
    for (const auto& e : fs::directory_iterator(d.root))
      if (sims::folder_manifest_version(e.path())) ++found;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ReadManifests2000)->Unit(benchmark::kMillisecond);

QGuiApplication& qt() { return bench::qt_app(); }

struct Page {
  library::LibraryState library;
  Palette palette = Palette::dark_table();
};

ui::runtime::Application<Page, library::Message> page_app() {
  ui::runtime::Application<Page, library::Message> a;
  a.state = std::make_shared<Page>();
  for (int i = 0; i < 200; ++i) {
    a.state->library.products.push_back(make_product(i));
    a.state->library.installed_map[{Simulator::fs2020, "addon-" + std::to_string(i)}] =
        library::Installed{"fs2020", std::nullopt, {}, catalog::Version::parse("1.0.0")};
  }
  a.update = [](Page& p, library::Message m) {
    p.library.update(m, Simulator::fs2020);
    return ui::Task<library::Message>::none();
  };
  a.view = [](const Page& p) {
    return ui::Element<library::Message>(
        ui::scrollable(library::page_view(p.library, p.palette, Simulator::fs2020, 1400 - 56).any())
            .width(ui::Length::fill())
            .height(ui::Length::fill()));
  };
  return a;
}

void draw_into(ui::runtime::Harness<Page, library::Message>& h, QImage& image, ui::render::RenderContext& ctx) {
  image.fill(Qt::transparent);
  QPainter qp(&image);
  ui::render::QPainterPainter painter(qp, 1, ctx);
  h.draw(painter);
}

void BM_LibraryPageFrame(benchmark::State& state) {
  qt();
  ui::runtime::Harness<Page, library::Message> h(page_app(), {kW, kH});
  QImage image(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext ctx;
  draw_into(h, image, ctx);
  for (auto _ : state) {
    h.send(library::msg::Noop{});
    draw_into(h, image, ctx);
  }
}
BENCHMARK(BM_LibraryPageFrame)->Unit(benchmark::kMillisecond);

// Raw QPainter: the visible cards' rounded quads and their pre-shaped texts
// (update cards and entry cards alike: a frame, a title, a version line).
void BM_LibraryRawQPainter(benchmark::State& state) {
  qt();
  std::vector<QRectF> cards;
  for (int i = 0; i < 6; ++i) cards.emplace_back(28, 60 + i * 160, 1340, 150);  // what the viewport shows
  std::vector<std::pair<QStaticText, QStaticText>> texts;
  QFont title = ui::render::make_font(ui::Font{"Jost", ui::Weight::SemiBold}, 22);
  QFont small = ui::render::make_font(ui::Font{}, 12);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    texts.emplace_back(QStaticText(QString("Add-on %1").arg(i)), QStaticText("1.0.0 \u2192 1.0.3   Mar 5, 2025"));
    texts.back().first.prepare(QTransform(), title);
    texts.back().second.prepare(QTransform(), small);
  }
  QImage image(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter qp(&image);
    qp.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < cards.size(); ++i) {
      qp.setPen(QPen(QColor(42, 42, 46), 1));
      qp.setBrush(QColor(28, 28, 32));
      qp.drawRoundedRect(cards[i], 10, 10);
      qp.setFont(title);
      qp.drawStaticText(QPointF(cards[i].x() + 218, cards[i].y() + 14), texts[i].first);
      qp.setFont(small);
      qp.drawStaticText(QPointF(cards[i].x() + 218, cards[i].y() + 50), texts[i].second);
    }
  }
}
BENCHMARK(BM_LibraryRawQPainter)->Unit(benchmark::kMillisecond);

// Raw QPainter drawing every quad and paragraph the page's frame draws, from
// paths, brushes and shaped text made once before timing: the toolkit frame
// above is this plus building the view, laying it out and walking it.
void BM_LibraryRawSameDraws(benchmark::State& state) {
  qt();
  bench::KeepingTextEngine engine;
  ui::runtime::Harness<Page, library::Message> h(page_app(), {kW, kH}, {&engine, &ui::render::default_image_info()});
  bench::RawFrameRecorder recorder(engine);
  h.draw(recorder);
  if (const std::string left = recorder.unsupported(); !left.empty()) {
    state.SkipWithError(("the recorder does not copy " + left).c_str());
    return;
  }
  QImage image(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter qp(&image);
    bench::replay(qp, recorder.draws);
  }
  state.counters["draws"] = static_cast<double>(recorder.draws.size());
}
BENCHMARK(BM_LibraryRawSameDraws)->Unit(benchmark::kMillisecond);

// One pointer entering a card: update, view and layout.
void BM_HoverMessage(benchmark::State& state) {
  qt();
  ui::runtime::Harness<Page, library::Message> h(page_app(), {kW, kH});
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    h.send(library::msg::Select{flip ? "addon-1" : "addon-2"});
    benchmark::DoNotOptimize(h.layout());
  }
}
BENCHMARK(BM_HoverMessage)->Unit(benchmark::kMillisecond);

// The plain alternative of a hover: layout of the same tree without a message.
void BM_LayoutOnly(benchmark::State& state) {
  qt();
  ui::runtime::Harness<Page, library::Message> h(page_app(), {kW, kH});
  for (auto _ : state) benchmark::DoNotOptimize(h.layout());
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
