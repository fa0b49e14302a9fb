// One frame of the checklist page (overview and phase view) with the longest
// demo checklist, and of the flight profile canvas, each beside a plain
// alternative drawn in the same run: the same number of text lines in plain
// rows for the page, bare circles and straight lines for the profile. The
// ratio of each pair is what to watch.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/qt_app.h"
#include "checklists/view/profile.h"
#include "checklists/view/views.h"
#include "ui/canvas/picture.h"
#include "ui/render/fonts.h"
#include "ui/render/qpainter_painter.h"
#include "ui/runtime/headless.h"
#include "ui/ui.h"

namespace {

// Draws checklist pages and the flight profile into offscreen images, each with a simpler drawing
// of the same data to compare against. The page benchmarks all go through page_frame, which runs a
// small application in a headless harness, sends it a message and paints the result for each
// iteration. The profile pair skips the harness and renders canvas geometry directly. All of them
// take their data from longest_demo, so they depend on the fixture folder in the source tree.
constexpr float kW = 1384, kH = 882;

QGuiApplication& qt() { return bench::qt_app(); }

// The demo checklist with the most lines, in a product of its own.
std::vector<product::Product> longest_demo() {
  namespace fs = std::filesystem;
  // Stays null if no fixture parses or none has an item; the product is still returned, with a
  // checklist that has no document.
  std::shared_ptr<const checklists::ChecklistDoc> best;
  std::size_t best_items = 0;
  for (const auto& e : fs::directory_iterator(fs::path(TARNWICK_SOURCE_DIR) / "assets/fixtures/media/checklists")) {
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    auto doc = checklists::ChecklistDoc::from_json(text.str());
    // A file that does not parse as a checklist is passed over, not treated as a failure.
    if (!doc) continue;
    std::size_t items = 0;
    for (const auto& p : doc->phases) items += p.items.size();
    // The strict comparison keeps the first of two equally long checklists, in whatever order the
    // directory lists them.
    if (items > best_items) best_items = items, best = std::make_shared<const checklists::ChecklistDoc>(*doc);
  }
  product::Checklist list;
  list.key = "longest";
  list.title = "Longest";
  list.doc = best;
  product::Product p;
  p.slug = "longest";
  p.name = "Longest";
  p.color = ui::Color::from_hex(0x3A6EA5);
  p.checklists.push_back(std::move(list));
  return {std::move(p)};
}

// The state of the harness application. The plain flag picks which of the two views is built, so
// both run through the same update, layout and drawing path.
struct Page {
  std::vector<product::Product> products = longest_demo();
  checklists::Checklists state;
  bool plain = false;
  int frame = 0;
};
using Msg = int;

ui::Element<Msg> plain_view(const Page& page) {
  ui::Column rows;
  rows.spacing(2).padding(28).width(ui::Length::fill());
  for (const auto& phase : checklists::phases_of(page.products[0].checklists[0]))
    for (const auto& item : phase.items)
      rows.push(ui::row({ui::text(item.subject).size(14), ui::horizontal_space(), ui::text(item.expectation).size(13)})
                    .width(ui::Length::fill()));
  return ui::scrollable(rows).width(ui::Length::fill()).height(ui::Length::fill());
}

ui::Element<Msg> view(const Page& page) {
  if (page.plain) return plain_view(page);
  auto e = checklists::page_view(page.state, page.products, Palette::dark_table(), kW - 56);
  // The page's own messages are all folded into 0, since update ignores the value it is given.
  return e->map([](checklists::Message) { return Msg{0}; });
}

// Qt has to be running before anything here is laid out or painted. The image and the render
// context live outside the loop, so whatever the context keeps from one frame is there for the
// next and the image is allocated once.
void page_frame(benchmark::State& st, bool plain, std::optional<std::size_t> phase) {
  qt();
  ui::runtime::Application<Page, Msg> app;
  app.state = std::make_shared<Page>();
  app.state->plain = plain;
  // This must match the key that longest_demo gives its only checklist.
  app.state->state.open("longest");
  app.state->state.phase = phase;
  app.update = [](Page& p, Msg) {
    ++p.frame;
    return ui::Task<Msg>::none();
  };
  app.view = view;
  ui::runtime::Harness<Page, Msg> h(std::move(app), {kW, kH});
  QImage image(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext ctx;
  for (auto _ : st) {
    h.send(1);
    // Wipes the previous frame, so translucent parts do not build up; a new QImage also starts
    // with undefined pixels.
    image.fill(Qt::transparent);
    // Declared inside the loop so that painting ends with each iteration, before the image is
    // filled again.
    QPainter qp(&image);
    ui::render::QPainterPainter painter(qp, 1, ctx);
    h.draw(painter);
  }
}

void BM_ChecklistOverviewFrame(benchmark::State& st) { page_frame(st, false, std::nullopt); }
void BM_ChecklistPhaseFrame(benchmark::State& st) { page_frame(st, false, 1); }
void BM_PlainRowsFrame(benchmark::State& st) { page_frame(st, true, std::nullopt); }
BENCHMARK(BM_ChecklistOverviewFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChecklistPhaseFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRowsFrame)->Unit(benchmark::kMillisecond);

void BM_ProfileCanvasFrame(benchmark::State& st) {
  qt();
  const auto products = longest_demo();
  checklists::Flight flight;
  const checklists::profile::Profile profile(products[0].checklists[0], flight, ui::Color::from_hex(0x3A6EA5),
                                             Palette::dark_table());
  for (auto _ : st) {
    // The width is 1384 - 56 = 1328, the same as the page view gets. Building the layers is timed
    // along with rendering, but only the first layer is rendered.
    auto layers = profile.draw_at({}, {kW - 56, 280});
    benchmark::DoNotOptimize(ui::canvas::render_picture(layers.front()));
  }
}
BENCHMARK(BM_ProfileCanvasFrame)->Unit(benchmark::kMicrosecond);

// The same nodes as bare circles joined by straight lines, no texts.
void BM_PlainNodesFrame(benchmark::State& st) {
  qt();
  const auto products = longest_demo();
  const auto stations = checklists::profile::stations(checklists::phases_of(products[0].checklists[0]));
  for (auto _ : st) {
    ui::canvas::Frame f({kW - 56, 280});
    // Node placement is timed, while the stations it starts from are computed once before the
    // loop.
    const auto nodes = checklists::profile::layout(stations.stations, kW - 56, 280);
    ui::canvas::Stroke s;
    s.width = 3;
    // Writing i + 1 < size() rather than i < size() - 1 avoids unsigned wrap-around when there are
    // no nodes. Five nodes give four lines.
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
      f.stroke(ui::canvas::Path::line({nodes[i].x, nodes[i].y}, {nodes[i + 1].x, nodes[i + 1].y}), s);
    // Circles come after the lines, so they cover the line ends at their centres.
    for (const auto& n : nodes) f.fill(ui::canvas::Path::make_circle({n.x, n.y}, 18), ui::Color::white());
    benchmark::DoNotOptimize(ui::canvas::render_picture(std::move(f).into_geometry()));
  }
}
BENCHMARK(BM_PlainNodesFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
