// A 1,000-card grid with shadows and text at 1920x1080: building the view,
// laying it out and drawing it offscreen, next to raw QPainter drawing the
// same rounded quads, cached shadow images and pre-shaped text.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStaticText>

#include "../support/qt_app.h"
#include "ui/render/fonts.h"
#include "ui/render/qpainter_painter.h"
#include "ui/runtime/headless.h"
#include "ui/ui.h"

namespace {

// 40 columns by 25 rows give the 1,000 cards.
constexpr int kCols = 40, kRows = 25;
constexpr float kW = 1920, kH = 1080;

// Each benchmark calls this before it builds a harness or a font, because Qt needs its application
// object before fonts can be used.
QGuiApplication& qt() { return bench::qt_app(); }

// The toolkit's card style and the raw painter both use this shadow and the colour below, so a
// change reaches both sides of the comparison.
const ui::Shadow kShadow{ui::Color::rgba(0, 0, 0, 0.3f), {0, 2}, 8};
const ui::Color kCard = ui::Color::from_hex(0x2b2f3a);

// BM_RawQPainter repeats the white text, the radius of 6 and the absent border by hand; change
// them together.
ui::ContainerStyle card_style(const ui::Theme&) {
  return {ui::Color::white(), kCard, {{}, 0, ui::Radius(6)}, kShadow, true};
}

// The counter gives update something to change. The view does not read it, so each rebuild yields
// the same tree.
struct Grid {
  int frame = 0;
};
using Msg = int;

ui::Element<Msg> view(const Grid&) {
  ui::Column rows;
  rows.spacing(6).padding(6).width(ui::Length::fill()).height(ui::Length::fill());
  for (int r = 0; r < kRows; ++r) {
    ui::Row row;
    row.spacing(6).height(ui::Length::fill());
    for (int c = 0; c < kCols; ++c)
      row.push(ui::container(ui::text("Card " + std::to_string(r * kCols + c)).size(10))
                   .padding(4)
                   .width(ui::Length::fill())
                   .height(ui::Length::fill())
                   .style(card_style));
    rows.push(row);
  }
  return rows;
}

ui::runtime::Application<Grid, Msg> app() {
  ui::runtime::Application<Grid, Msg> a;
  a.state = std::make_shared<Grid>();
  a.update = [](Grid& g, Msg) {
    ++g.frame;
    return ui::Task<Msg>::none();
  };
  a.view = view;
  return a;
}

// The caller owns the context, so what it caches survives from one frame to the next. The image is
// reused too and must be cleared first. Both painters end with this function, before the image is
// touched again.
void draw_into(ui::runtime::Harness<Grid, Msg>& h, QImage& image, ui::render::RenderContext& ctx) {
  image.fill(Qt::transparent);
  QPainter qp(&image);
  ui::render::QPainterPainter painter(qp, 1, ctx);
  h.draw(painter);
}

// Rebuild (a message), lay out and draw: what every animation frame costs.
void BM_ToolkitFrame(benchmark::State& state) {
  qt();
  ui::runtime::Harness<Grid, Msg> h(app(), {kW, kH});
  QImage image(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext ctx;
  // This untimed frame fills the caches, so the loop measures steady frames and not the first one.
  draw_into(h, image, ctx);
  for (auto _ : state) {
    h.send(1);
    draw_into(h, image, ctx);
  }
}
BENCHMARK(BM_ToolkitFrame)->Unit(benchmark::kMillisecond);

// The same tree drawn again: caches for text, shadows and layout are warm.
void BM_ToolkitRedraw(benchmark::State& state) {
  qt();
  ui::runtime::Harness<Grid, Msg> h(app(), {kW, kH});
  QImage image(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext ctx;
  draw_into(h, image, ctx);
  // No message is sent between draws, so the view is not rebuilt here.
  for (auto _ : state) draw_into(h, image, ctx);
}
BENCHMARK(BM_ToolkitRedraw)->Unit(benchmark::kMillisecond);

// The same message as in BM_ToolkitFrame but without drawing, so the gap between the two results
// is roughly the cost of painting.
void BM_Layout(benchmark::State& state) {
  qt();
  ui::runtime::Harness<Grid, Msg> h(app(), {kW, kH});
  for (auto _ : state) {
    h.send(1);
    benchmark::DoNotOptimize(h.layout());
  }
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);

// Raw QPainter: the same rectangles, shadows from the same cache, text
// shaped once up front.
void BM_RawQPainter(benchmark::State& state) {
  qt();
  // This harness never draws; it supplies the card rectangles, so the raw painter works on the
  // toolkit's own geometry.
  ui::runtime::Harness<Grid, Msg> h(app(), {kW, kH});
  std::vector<QRectF> cards;
  const ui::Layout root(h.layout());
  // The walk relies on the nesting in view(): the root's children are rows and theirs are cards. A
  // wrapper added at either level would make it collect other boxes.
  for (std::size_t r = 0; r < root.child_count(); ++r)
    for (std::size_t c = 0; c < root.child(r).child_count(); ++c) {
      const ui::Rect b = root.child(r).child(c).bounds();
      cards.emplace_back(b.x, b.y, b.width, b.height);
    }
  std::vector<QStaticText> texts;
  QFont font = ui::render::make_font(ui::Font{}, 10);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    texts.emplace_back(QString::fromStdString("Card " + std::to_string(i)));
    // Prepared with the font the painter later uses; a different font there would make QStaticText
    // lay the text out again while timed. Size 10 matches view().
    texts.back().prepare(QTransform(), font);
  }
  QImage image(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
  // Kept outside the loop so that frames after the first can reuse the rendered shadows.
  ui::render::ShadowCache shadows;
  const QColor fill = QColor::fromRgbF(kCard.r, kCard.g, kCard.b);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter qp(&image);
    qp.setRenderHint(QPainter::Antialiasing);
    qp.setFont(font);
    for (std::size_t i = 0; i < cards.size(); ++i) {
      // The shadow goes first because the card must cover it, and the text goes last.
      shadows.draw(qp, cards[i], ui::Radius(6), kShadow, 1);
      qp.setPen(Qt::NoPen);
      qp.setBrush(fill);
      qp.drawRoundedRect(cards[i], 6, 6);
      // Static text is drawn with the pen, which was switched off above to keep the rectangle free
      // of an outline.
      qp.setPen(Qt::white);
      // The offset of 4 repeats the padding in view().
      qp.drawStaticText(cards[i].topLeft() + QPointF(4, 4), texts[i]);
    }
  }
}
BENCHMARK(BM_RawQPainter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
