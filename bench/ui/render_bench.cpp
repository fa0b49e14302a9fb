// Frames drawn offscreen at 1920x1080 in the software path: the toolkit's
// painter against raw QPainter drawing the same shapes, a shadow-heavy frame
// and a canvas frame of 40,000 image draws.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <memory>

#include "../support/qt_app.h"
#include "ui/canvas/frame.h"
#include "ui/render/fonts.h"
#include "ui/render/qpainter_painter.h"
#include "ui/render/qt_util.h"
#include "ui/render/services.h"
#include "ui/runtime/headless.h"
#include "ui/widget/container.h"
#include "ui/widget/linear.h"
#include "ui/widget/text.h"

namespace {

QGuiApplication& app() { return bench::qt_app(); }

constexpr int kW = 1920, kH = 1080;

struct Card {
  ui::Rect rect;
  std::string title, body;
};

// 1,000 cards of 40 columns x 25 rows filling the screen.
std::vector<Card> cards() {
  std::vector<Card> out;
  const float w = kW / 40.f, h = kH / 25.f;
  for (int i = 0; i < 1000; ++i) {
    const int c = i % 40, r = i / 40;
    out.push_back({{c * w + 3, r * h + 3, w - 6, h - 6}, "Card " + std::to_string(i), "Body"});
  }
  return out;
}

ui::ParagraphText paragraph_text(const std::string& text, float size) {
  ui::ParagraphText s;
  s.spans.push_back(ui::Span{text});
  s.font.family = "Jost";
  s.font.weight = ui::Weight::SemiBold;
  s.size = size;
  return s;
}

const ui::Shadow kShadow{ui::Color::rgba(0, 0, 0, 0.3f), {0, 4}, 10};
const ui::Border kBorder{ui::Color::rgba(1, 1, 1, 0.2f), 1, ui::Radius(10)};

void BM_CardsToolkitPainter(benchmark::State& state) {
  app();
  const auto all = cards();
  QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext context;
  for (auto _ : state) {
    image.fill(Qt::black);
    QPainter qp(&image);
    ui::render::QPainterPainter p(qp, 1, context);
    const int parts = int(state.range(0));
    for (const auto& c : all) {
      p.fill_quad(c.rect, (parts & 1) ? ui::Background(ui::Color::rgb(0.15f, 0.16f, 0.2f)) : ui::Background{},
                  (parts & 2) ? kBorder : ui::Border{}, (parts & 4) ? kShadow : ui::Shadow{});
      const ui::Rect clip{0, 0, float(kW), float(kH)};
      if (parts & 8)
        p.draw_paragraph(*p.text().shape(paragraph_text(c.title, 11)), {c.rect.x + 4, c.rect.y + 3}, ui::Color::white(),
                         clip);
      if (parts & 8)
        p.draw_paragraph(*p.text().shape(paragraph_text(c.body, 9)), {c.rect.x + 4, c.rect.y + 20}, ui::Color::white(),
                         clip);
    }
  }
}
// Argument: bit mask of what is drawn (1 fill, 2 border, 4 shadow, 8 text);
// 15 is the whole card.
BENCHMARK(BM_CardsToolkitPainter)->Arg(15)->Unit(benchmark::kMillisecond);

// The same cards with raw QPainter: rounded paths, one pre-rendered shadow
// image stretched per card, pre-shaped QStaticText.
void BM_CardsRawQPainter(benchmark::State& state) {
  app();
  const auto all = cards();
  QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
  // Pre-rendered shadow: the toolkit's own blurred rendering, reused as an image.
  QImage shadow(int(all[0].rect.width) + 30, int(all[0].rect.height) + 30, QImage::Format_ARGB32_Premultiplied);
  {
    shadow.fill(Qt::transparent);
    QPainter sp(&shadow);
    ui::render::ShadowCache cache;
    cache.draw(sp, QRectF(15, 15, all[0].rect.width, all[0].rect.height), ui::Radius(10),
               {kShadow.color, {0, 0}, kShadow.blur_radius}, 1);
  }
  std::vector<std::pair<QStaticText, QStaticText>> texts;
  QFont title = ui::render::make_font(paragraph_text("", 11).font, 11),
        body = ui::render::make_font(paragraph_text("", 9).font, 9);
  for (const auto& c : all) {
    QStaticText t(QString::fromStdString(c.title)), b(QString::fromStdString(c.body));
    t.prepare(QTransform(), title);
    b.prepare(QTransform(), body);
    texts.emplace_back(t, b);
  }
  for (auto _ : state) {
    image.fill(Qt::black);
    QPainter qp(&image);
    qp.setRenderHint(QPainter::Antialiasing);
    qp.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < all.size(); ++i) {
      const QRectF r = ui::render::to_qrect(all[i].rect);
      qp.drawImage(r.adjusted(-15, -11, 15, 19), shadow);
      QPainterPath path;
      path.addRoundedRect(r, 10, 10);
      qp.fillPath(path, QColor::fromRgbF(0.15f, 0.16f, 0.2f));
      qp.strokePath(path, QPen(QColor(255, 255, 255, 51), 1));
      qp.setPen(Qt::white);
      qp.setFont(title);
      qp.drawStaticText(r.topLeft() + QPointF(4, 3), texts[i].first);
      qp.setFont(body);
      qp.drawStaticText(r.topLeft() + QPointF(4, 20), texts[i].second);
    }
  }
}
BENCHMARK(BM_CardsRawQPainter)->Unit(benchmark::kMillisecond);

// 300 cards whose shadows ease every frame (hover), over a static page.
void BM_ShadowHeavyFrame(benchmark::State& state) {
  app();
  QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext context;
  int frame = 0;
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter qp(&image);
    ui::render::QPainterPainter p(qp, 1, context);
    const float t = (frame++ % 12) / 11.f;  // a 180 ms easing at 60 frames a second
    for (int i = 0; i < 300; ++i) {
      const ui::Rect r{float(i % 20) * 96 + 8, float(i / 20) * 72 + 8, 80, 56};
      const bool hovered = i % 10 == 0;
      const float h = hovered ? t : 0;
      p.fill_quad(r, ui::Color::white(), ui::Border{ui::Color::rgba(0, 0, 0, 0.1f), 1, ui::Radius(10)},
                  ui::Shadow{ui::Color::rgba(0, 0, 0, 0.16f + 0.3f * h), {0, 4 + 6 * h}, 10 + 16 * h});
    }
    p.fill_quad({600, 300, 700, 480}, ui::Color::white(), ui::Border{{}, 0, ui::Radius(14)},
                ui::Shadow{ui::Color::rgba(0, 0, 0, 0.5f), {0, 24}, 80});
  }
  state.counters["shadow_renderings"] = double(context.shadows.misses());
}
BENCHMARK(BM_ShadowHeavyFrame)->Unit(benchmark::kMillisecond);

// A 200 x 200 board of pieces (40,000 image draws) recorded and replayed.
void BM_Canvas40000Images(benchmark::State& state) {
  app();
  std::vector<ui::ImageHandle> pieces;
  for (int i = 0; i < 8; ++i) {
    std::vector<std::uint8_t> px(32 * 32 * 4);
    for (std::size_t j = 0; j < px.size(); j += 4) px[j] = std::uint8_t(i * 30), px[j + 1] = 90, px[j + 3] = 255;
    pieces.push_back(ui::ImageHandle::from_rgba(32, 32, std::move(px)));
  }
  QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext context;
  const float cell_w = kW / 200.f, cell_h = kH / 200.f;
  for (auto _ : state) {
    ui::canvas::Frame frame({float(kW), float(kH)});
    frame.reserve(40000);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        frame.draw_image({x * cell_w + 0.3f, y * cell_h + 0.2f, cell_w * 1.2f, cell_h * 1.2f},
                         ui::canvas::Image{pieces[(x + y) % pieces.size()], 1, 0, {}, ui::FilterMethod::Linear, false});
    auto geometry = std::move(frame).into_geometry();
    image.fill(Qt::white);
    QPainter qp(&image);
    ui::render::QPainterPainter p(qp, 1, context);
    p.draw_geometry(geometry, {0, 0});
  }
}
BENCHMARK(BM_Canvas40000Images)->Unit(benchmark::kMillisecond);

// The same 1,000 cards as toolkit widgets: a column of 25 rows of 40
// containers, each a column of two texts. Every iteration rebuilds the view,
// lays it out and draws it, as a frame of the application does.
struct Grid {
  int generation = 0;
};

ui::runtime::Application<Grid, int> grid_app() {
  ui::runtime::Application<Grid, int> app;
  app.state = std::make_shared<Grid>();
  app.update = [](Grid& g, int) {
    ++g.generation;
    return ui::Task<int>::none();
  };
  app.view = [](const Grid&) -> ui::Element<int> {
    ui::ContainerStyle card;
    card.background = ui::Color::rgb(0.15f, 0.16f, 0.2f);
    card.border = kBorder;
    card.shadow = kShadow;
    ui::Font title{"Jost", ui::Weight::SemiBold, {}};
    std::vector<ui::AnyElement> rows;
    for (int r = 0; r < 25; ++r) {
      std::vector<ui::AnyElement> cells;
      for (int c = 0; c < 40; ++c) {
        const int i = r * 40 + c;
        cells.push_back(ui::container(ui::column({ui::text("Card " + std::to_string(i)).font(title).size(11),
                                                  ui::text("Body").font(title).size(9)}))
                            .padding(ui::Padding(3, 4))
                            .width(ui::Length::fill())
                            .height(ui::Length::fill())
                            .style(card));
      }
      rows.push_back(ui::row(std::move(cells)).spacing(6).height(ui::Length::fill()));
    }
    return ui::column(std::move(rows))
        .spacing(6)
        .padding(ui::Padding(3))
        .width(ui::Length::fill())
        .height(ui::Length::fill());
  };
  return app;
}

void grid_frames(benchmark::State& state, bool cold) {
  app();
  ui::Services services{&ui::render::default_text_engine(), &ui::render::default_image_info()};
  ui::runtime::Harness<Grid, int> h(grid_app(), {float(kW), float(kH)}, services);
  QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext context;
  for (auto _ : state) {
    if (cold) {
      ui::render::shared_text_engine().clear();
      context.shadows.clear();
    }
    h.send(1);  // update, rebuild the view, lay it out
    image.fill(Qt::black);
    QPainter qp(&image);
    ui::render::QPainterPainter p(qp, 1, context);
    h.draw(p);
  }
  state.counters["rebuilds"] = double(h.runtime().rebuilds());
}

// Steady frames: text, shadow and picture caches warm from the frame before.
void BM_CardGridWidgets(benchmark::State& state) { grid_frames(state, false); }
BENCHMARK(BM_CardGridWidgets)->Unit(benchmark::kMillisecond);
// Every frame from empty caches: all text shaped and every shadow rendered anew.
void BM_CardGridWidgetsColdCaches(benchmark::State& state) { grid_frames(state, true); }
BENCHMARK(BM_CardGridWidgetsColdCaches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
