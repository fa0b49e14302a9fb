// The largest board a box may have (200 x 200 cells): cutting it and
// rendering its 40,000 piece bitmaps, then one 1920 x 1080 frame of the whole
// table while a group is dragged, drawn by the table canvas through the
// toolkit's painter against raw QPainter drawing the same piece and shadow
// images at the same places.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "jigsaw/cut.h"
#include "jigsaw/list/list.h"
#include "jigsaw/pieces.h"
#include "jigsaw/play.h"
#include "jigsaw/state.h"
#include "jigsaw/view/canvases.h"
#include "ui/render/qpainter_painter.h"
#include "ui/render/services.h"

namespace {

using namespace jigsaw;

QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "jigsaw_bench";
  static char* argv[] = {name, nullptr};
  static auto* a = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
  return *a;
}

constexpr int kW = 1920, kH = 1080;
constexpr std::size_t kCells = 200;

pieces::Picture picture() {
  pieces::Picture p;
  p.width = 3840, p.height = 2160, p.scale = 1;
  p.rgba.resize(std::size_t(p.width) * p.height * 4);
  for (std::uint32_t y = 0; y < p.height; ++y)
    for (std::uint32_t x = 0; x < p.width; ++x) {
      std::uint8_t* px = &p.rgba[(std::size_t(y) * p.width + x) * 4];
      px[0] = std::uint8_t(x / 15), px[1] = std::uint8_t(y / 9), px[2] = std::uint8_t((x + y) / 24), px[3] = 255;
    }
  return p;
}

std::vector<std::optional<pieces::PieceBitmap>> render_all(const pieces::Picture& pic, const cut::Cut& cut) {
  std::vector<std::optional<pieces::PieceBitmap>> out;
  out.reserve(cut.cols * cut.rows);
  for (std::uint16_t r = 0; r < cut.rows; ++r)
    for (std::uint16_t c = 0; c < cut.cols; ++c) {
      const Cell cell{r, c};
      out.push_back(pieces::render_piece(pic, cut, std::span<const Cell>(&cell, 1)));
    }
  return out;
}

void BM_CutAndRenderLargestBoard(benchmark::State& state) {
  app();
  const pieces::Picture pic = picture();
  for (auto _ : state) {
    const cut::Cut cut = cut::Cut::make(kCells, kCells, 1013);
    auto outlines = cut::outlines(cut);
    auto bitmaps = render_all(pic, cut);
    benchmark::DoNotOptimize(outlines.data());
    benchmark::DoNotOptimize(bitmaps.data());
  }
}
BENCHMARK(BM_CutAndRenderLargestBoard)->Unit(benchmark::kSecond)->Iterations(1);

// One board, rendered once, shared by the two frame benchmarks.
struct Fixture {
  Board board;
  std::vector<QImage> pieces, shadows;
};

QImage to_qimage(const ui::ImageHandle& h) {
  if (const auto* pm = std::get_if<ui::ImageHandle::Premultiplied>(h.source()))
    return QImage(reinterpret_cast<const uchar*>(pm->pixels->data()), int(pm->width), int(pm->height),
                  int(pm->width) * 4, QImage::Format_ARGB32_Premultiplied)
        .copy();
  const auto& rgba = std::get<ui::ImageHandle::Rgba>(*h.source());
  QImage img(rgba.pixels.data(), int(rgba.width), int(rgba.height), int(rgba.width) * 4, QImage::Format_RGBA8888);
  return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

Fixture& fixture() {
  static Fixture* f = [] {
    auto* fx = new Fixture;
    Board& b = fx->board;
    b.geometry = std::make_shared<const cut::Cut>(cut::Cut::make(kCells, kCells, 1013));
    b.piece_polygons = std::make_shared<const std::vector<cut::Outline>>(cut::outlines(*b.geometry));
    b.groups = play::scatter(*b.geometry, 1013).groups;
    b.piece_images = render_all(picture(), *b.geometry);
    b.loading = false;
    *b.view_size = {float(kW), float(kH)};
    b.held = b.groups.size() - 1;
    for (const auto& bmp : b.piece_images) {
      fx->pieces.push_back(to_qimage(bmp->piece));
      fx->shadows.push_back(to_qimage(bmp->shadow));
    }
    return fx;
  }();
  return *f;
}

// Each frame benchmark runs for at least 2 s: the table's first frame makes
// the scaled copies of all 80,000 pictures, and a run of one or two frames
// would report that one-time cost instead of a drag frame.
void BM_DragFrameTableCanvas(benchmark::State& state) {
  app();
  Fixture& fx = fixture();
  Board& b = fx.board;
  const Palette palette = Palette::dark_table();
  QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext context;
  float step = 0;
  for (auto _ : state) {
    b.groups[*b.held].off[0] += (step += 1) > 50 ? -1.0f : 1.0f;
    ui::canvas::Frame frame({float(kW), float(kH)});
    draw_table(frame, b, palette);
    const auto geometry = std::move(frame).into_geometry();
    QPainter qp(&image);
    ui::render::QPainterPainter p(qp, 1, context);
    p.draw_geometry(geometry, {0, 0});
  }
}
BENCHMARK(BM_DragFrameTableCanvas)->Unit(benchmark::kMillisecond)->MinTime(2);

// The table canvas's own share of that frame: recording the draws, without
// the toolkit painter replaying them.
void BM_DragFrameRecordOnly(benchmark::State& state) {
  app();
  Fixture& fx = fixture();
  Board& b = fx.board;
  const Palette palette = Palette::dark_table();
  float step = 0;
  for (auto _ : state) {
    b.groups[*b.held].off[0] += (step += 1) > 50 ? -1.0f : 1.0f;
    ui::canvas::Frame frame({float(kW), float(kH)});
    draw_table(frame, b, palette);
    auto geometry = std::move(frame).into_geometry();
    benchmark::DoNotOptimize(geometry);
  }
}
BENCHMARK(BM_DragFrameRecordOnly)->Unit(benchmark::kMillisecond)->MinTime(2);

// The same images drawn straight with QPainter: background, board, then a
// shadow and a piece per group at the camera's transform.
void BM_DragFrameRawQPainter(benchmark::State& state) {
  app();
  Fixture& fx = fixture();
  Board& b = fx.board;
  QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
  const Camera cam = default_camera({float(kW), float(kH)});
  float step = 0;
  for (auto _ : state) {
    b.groups[*b.held].off[0] += (step += 1) > 50 ? -1.0f : 1.0f;
    QPainter qp(&image);
    qp.setRenderHint(QPainter::SmoothPixmapTransform);
    qp.fillRect(0, 0, kW, kH, QColor(21, 21, 25));
    const ui::Point o = table_to_screen(cam, {float(kW), float(kH)}, {0, 0});
    qp.fillRect(QRectF(o.x - 2, o.y - 2, 3840 * cam.zoom + 4, 2160 * cam.zoom + 4), QColor(14, 14, 17));
    for (std::size_t i = 0; i < b.groups.size(); ++i) {
      const Group& g = b.groups[i];
      const Cell c = g.cells.front();
      const std::size_t k = std::size_t(c.row) * kCells + c.col;
      const pieces::PieceBitmap& bmp = *b.piece_images[k];
      const float x = ((g.off[0] + bmp.x) - cam.x) * cam.zoom + kW * 0.5f;
      const float y = ((g.off[1] + bmp.y) - cam.y) * cam.zoom + kH * 0.5f;
      const QRectF r(x, y, bmp.width * cam.zoom, bmp.height * cam.zoom);
      qp.setOpacity(0.6);
      qp.drawImage(r.translated(2, 3.5), fx.shadows[k]);
      qp.setOpacity(1);
      const ui::Rect at = pieces::piece_place(bmp, {float(r.x()), float(r.y()), float(r.width()), float(r.height())});
      qp.drawImage(QRectF(at.x, at.y, at.width, at.height), fx.pieces[k]);
    }
  }
}
BENCHMARK(BM_DragFrameRawQPainter)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
