// One frame of a busy tower scene at 1920x1080 in the software path: the
// scene's canvas drawing through the toolkit's painter, against raw QPainter
// drawing the same map picture, runways, stacks and aircraft outlines.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "../support/qt_app.h"
#include "tower/game/tower.h"
#include "tower/scene/draw_kit.h"
#include "tower/scene/scene.h"
#include "tower/sprites/sprites.h"
#include "ui/canvas/frame.h"
#include "ui/render/fonts.h"
#include "ui/render/qpainter_painter.h"
#include "ui/render/qt_util.h"

namespace {

constexpr int kW = 1920, kH = 1080;

QGuiApplication& app() { return bench::qt_app(); }

// A run at a large airport with as many aircraft as a wave brings at once.
tower::Tower& busy() {
  static tower::Tower t = [] {
    tower::Tower t = tower::Tower::create(true);
    t.start_run("KJFK");
    t.update(tower::msg::AutoPlay{30});
    const char* kinds[] = {"airliner", "regional", "bizjet", "military", "merrow", "corvane", "vantor", "tallow"};
    for (int i = 0; i < 24; ++i) t.update(tower::msg::SpawnArrival{kinds[i % 8]});
    t.update(tower::msg::Advance{2});
    return t;
  }();
  return t;
}

ui::ImageHandle map_picture() {
  static const ui::ImageHandle image = [] {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4, 0);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = 47, px[i + 1] = 48, px[i + 2] = 44, px[i + 3] = 255;
    return ui::ImageHandle::from_rgba(kW, kH, std::move(px));
  }();
  return image;
}

void BM_SceneFrameToolkit(benchmark::State& state) {
  app();
  const tower::sim::Sim& sim = *busy().game;
  QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext context;
  for (auto _ : state) {
    tower::scene::View v = tower::scene::make_view(sim, kW, kH, false);
    v.palette = &tower::scene::ScenePalette::dark_palette();
    ui::canvas::Frame frame({kW, kH});
    ui::canvas::Image picture;
    picture.handle = map_picture();
    frame.draw_image({0, 0, kW, kH}, picture);
    tower::scene::draw_all(v, frame);
    auto geometry = std::move(frame).into_geometry();
    QPainter qp(&image);
    ui::render::QPainterPainter p(qp, 1, context);
    p.draw_geometry(geometry, {0, 0});
  }
  state.counters["aircraft"] = static_cast<double>(sim.aircraft.size());
}
BENCHMARK(BM_SceneFrameToolkit)->Unit(benchmark::kMillisecond);

// The scene's own share: building the frame's geometry, without painting it.
void BM_SceneGeometryOnly(benchmark::State& state) {
  app();
  const tower::sim::Sim& sim = *busy().game;
  for (auto _ : state) {
    tower::scene::View v = tower::scene::make_view(sim, kW, kH, false);
    v.palette = &tower::scene::ScenePalette::dark_palette();
    ui::canvas::Frame frame({kW, kH});
    tower::scene::draw_all(v, frame);
    benchmark::DoNotOptimize(std::move(frame).into_geometry());
  }
}
BENCHMARK(BM_SceneGeometryOnly)->Unit(benchmark::kMillisecond);

void BM_SceneFrameRawQPainter(benchmark::State& state) {
  app();
  const tower::sim::Sim& sim = *busy().game;
  QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
  QImage map(kW, kH, QImage::Format_ARGB32_Premultiplied);
  map.fill(QColor(47, 48, 44));
  std::map<std::uint8_t, std::pair<QImage, std::uint32_t>> sprites;
  for (const auto& [kind, sprite] : tower::sprites::table()) {
    const auto& picture = sprite.sizes[1];
    const auto* rgba = std::get_if<ui::ImageHandle::Rgba>(picture.image.source());
    QImage image(rgba->pixels.data(), static_cast<int>(rgba->width), static_cast<int>(rgba->height),
                 QImage::Format_RGBA8888);
    sprites[kind] = {image.copy(), picture.size};
  }
  for (auto _ : state) {
    const tower::scene::View v = tower::scene::make_view(sim, kW, kH, false);
    QPainter qp(&image);
    qp.setRenderHint(QPainter::Antialiasing);
    qp.drawImage(0, 0, map);
    QPen runway(QColor(18, 19, 22), 16 * v.ui);
    for (const auto& r : sim.runways) {
      const auto a = tower::scene::project(v, r.a), b = tower::scene::project(v, r.b);
      qp.setPen(runway);
      qp.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
    }
    qp.setPen(QPen(QColor(255, 255, 255, 77), 2, Qt::DashLine));
    for (const auto& st : sim.data().game.stacks) {
      QPainterPath path;
      for (int k = 0; k <= 96; ++k) {
        const auto p = tower::scene::project(v, tower::sim::hold_position(st, k / 96.f).first);
        k == 0 ? path.moveTo(p.x, p.y) : path.lineTo(p.x, p.y);
      }
      qp.drawPath(path);
    }
    for (const auto& a : sim.aircraft) {
      const auto p = tower::scene::project(v, a.pos);
      const float d = tower::scene::size_px(a.kind) * v.ui;
      if (const auto it = sprites.find(static_cast<std::uint8_t>(a.kind)); it != sprites.end()) {
        // The same pictures the scene draws: shadow, then the aircraft.
        const QImage& pic = it->second.first;
        const float k = d / static_cast<float>(it->second.second);
        qp.save();
        qp.translate(p.x, p.y);
        qp.rotate(-(a.heading + a.crab) * 180 / 3.14159265f);
        qp.scale(k, k);
        qp.setOpacity(0.42);
        qp.drawImage(QPointF(-pic.width() / 2.0 + 2, -pic.height() / 2.0 + 2), pic);
        qp.setOpacity(1);
        qp.drawImage(QPointF(-pic.width() / 2.0, -pic.height() / 2.0), pic);
        qp.restore();
        qp.setPen(QPen(QColor(255, 255, 255, 41), 3));
        qp.drawEllipse(QPointF(p.x, p.y), d * 0.6 + 5, d * 0.6 + 5);
        continue;
      }
      const QPainterPath body =
          ui::render::to_qpath(tower::scene::silhouette_path(a.kind, p, -(a.heading + a.crab), d));
      qp.fillPath(body.translated(2, 2), QColor(0, 0, 0, 107));
      qp.fillPath(body, Qt::white);
      qp.setPen(QPen(QColor(38, 39, 44), 1.4));
      qp.drawPath(body);
      qp.setPen(QPen(QColor(255, 255, 255, 41), 3));
      qp.drawEllipse(QPointF(p.x, p.y), d * 0.6 + 5, d * 0.6 + 5);
    }
  }
}
BENCHMARK(BM_SceneFrameRawQPainter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
