// One frame of a busy tower scene at 1920x1080 in the software path: the
// scene's canvas drawing through the toolkit's painter, against raw QPainter
// drawing the same map picture, runways, stacks and aircraft outlines, and
// against raw QPainter drawing every primitive the scene's frame holds.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <cmath>

#include "../support/qt_app.h"
#include "tower/game/tower.h"
#include "tower/scene/draw_kit.h"
#include "tower/scene/outlines.h"
#include "tower/scene/scene.h"
#include "tower/sprites/sprites.h"
#include "ui/canvas/frame.h"
#include "ui/render/fonts.h"
#include "ui/render/image_store.h"
#include "ui/render/qpainter_painter.h"
#include "ui/render/qt_util.h"

namespace {

// The view, the images and the map picture share this size, so the map is drawn without scaling.
constexpr int kW = 1920, kH = 1080;

QGuiApplication& app() { return bench::qt_app(); }

// A run at a large airport with as many aircraft as a wave brings at once.
tower::Tower& busy() {
  // Built on first use and shared by the benchmarks, which read its game as const, so they all
  // draw the same frozen moment.
  static tower::Tower t = [] {
    tower::Tower t = tower::Tower::create(true);
    // The run must start before the messages that act on it, and the benchmarks dereference the
    // game it creates.
    t.start_run("KJFK");
    t.update(tower::msg::AutoPlay{30});
    const char* kinds[] = {"airliner", "regional", "bizjet", "military", "merrow", "corvane", "vantor", "tallow"};
    // The index wraps over eight names, so 24 requests ask for three of each kind. The game
    // advances after them, not between them.
    for (int i = 0; i < 24; ++i) t.update(tower::msg::SpawnArrival{kinds[i % 8]});
    t.update(tower::msg::Advance{2});
    return t;
  }();
  return t;
}

// One opaque colour stands for the map. It is the colour the raw benchmark fills its map with, and
// the static handle gives each frame the same picture.
ui::ImageHandle map_picture() {
  static const ui::ImageHandle image = [] {
    // Four bytes per pixel, 8,294,400 in all; the cast makes the product a size_t from the start.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4, 0);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = 47, px[i + 1] = 48, px[i + 2] = 44, px[i + 3] = 255;
    return ui::ImageHandle::from_rgba(kW, kH, std::move(px));
  }();
  return image;
}

// One whole frame of the scene over its map picture, as the game screen records it.
ui::canvas::Geometry scene_geometry(const tower::sim::Sim& sim) {
  tower::scene::View v = tower::scene::make_view(sim, kW, kH, false);
  // The view holds a pointer to the palette, and it is set before draw_all reads the view.
  v.palette = &tower::scene::ScenePalette::dark_palette();
  ui::canvas::Frame frame({kW, kH});
  ui::canvas::Image picture;
  picture.handle = map_picture();
  // Recorded first, so the scene is painted over it.
  frame.draw_image({0, 0, kW, kH}, picture);
  tower::scene::draw_all(v, frame);
  // The frame gives up its commands here and must not be used afterwards.
  return std::move(frame).into_geometry();
}

// Timing covers the whole path: making the view, recording the commands and painting them. The
// render context lives outside the loop, so what it keeps carries over between frames.
void BM_SceneFrameToolkit(benchmark::State& state) {
  app();
  const tower::sim::Sim& sim = *busy().game;
  QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext context;
  for (auto _ : state) {
    const ui::canvas::Geometry geometry = scene_geometry(sim);
    QPainter qp(&image);
    ui::render::QPainterPainter p(qp, 1, context);
    p.draw_geometry(geometry, {0, 0});
  }
  // Shows how many aircraft the measured frame really held, which may differ from the number asked
  // for.
  state.counters["aircraft"] = static_cast<double>(sim.aircraft.size());
}
BENCHMARK(BM_SceneFrameToolkit)->Unit(benchmark::kMillisecond);

// The scene's own share: building the frame's geometry, without painting it.
void BM_SceneGeometryOnly(benchmark::State& state) {
  app();
  const tower::sim::Sim& sim = *busy().game;
  for (auto _ : state) {
    // Follows the steps of scene_geometry without the map picture, so the figure is the view plus
    // what draw_all records.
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
  // Sprites are prepared once before timing, keyed by aircraft kind, each with the nominal size it
  // was made for.
  std::map<std::uint8_t, std::pair<QImage, std::uint32_t>> sprites;
  for (const auto& [kind, sprite] : tower::sprites::table()) {
    const auto& picture = sprite.sizes[1];
    // Expects the table's pictures to be held as raw pixels, since the pointer is used directly
    // below.
    const auto* rgba = std::get_if<ui::ImageHandle::Rgba>(picture.image.source());
    // This image borrows the sprite's pixels without copying them. The `copy` on the line after
    // gives the map its own, independent of the table.
    QImage image(rgba->pixels.data(), static_cast<int>(rgba->width), static_cast<int>(rgba->height),
                 QImage::Format_RGBA8888);
    sprites[kind] = {image.copy(), picture.size};
  }
  for (auto _ : state) {
    // Made inside the loop because the toolkit frame pays for its view as well. No palette is set,
    // as the colours here are written out.
    const tower::scene::View v = tower::scene::make_view(sim, kW, kH, false);
    QPainter qp(&image);
    qp.setRenderHint(QPainter::Antialiasing);
    qp.drawImage(0, 0, map);
    // The width follows the view's `ui` factor, like the aircraft sizes below.
    QPen runway(QColor(18, 19, 22), 16 * v.ui);
    for (const auto& r : sim.runways) {
      const auto a = tower::scene::project(v, r.a), b = tower::scene::project(v, r.b);
      qp.setPen(runway);
      qp.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
    }
    qp.setPen(QPen(QColor(255, 255, 255, 77), 2, Qt::DashLine));
    for (const auto& st : sim.data().game.stacks) {
      QPainterPath path;
      // 97 points make 96 segments, with fractions running from 0 to 1; k = 48 is 0.5. The first
      // point only places the pen.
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
        // Brings the sprite from its nominal size to the size on screen: a nominal 64 drawn at 32
        // gives 0.5. The picture's pixel width is not used for this.
        const float k = d / static_cast<float>(it->second.second);
        qp.save();
        qp.translate(p.x, p.y);
        // Turns radians into degrees and flips the sign, because Qt's positive angles run
        // clockwise on screen. A heading and crab adding up to half of pi give -90.
        qp.rotate(-(a.heading + a.crab) * 180 / 3.14159265f);
        qp.scale(k, k);
        qp.setOpacity(0.42);
        // The offset of 2 is applied inside the rotation and scale, so the sprite's shadow turns
        // and shrinks with it. The outline branch below shifts by 2 screen pixels instead.
        qp.drawImage(QPointF(-pic.width() / 2.0 + 2, -pic.height() / 2.0 + 2), pic);
        qp.setOpacity(1);
        qp.drawImage(QPointF(-pic.width() / 2.0, -pic.height() / 2.0), pic);
        qp.restore();
        qp.setPen(QPen(QColor(255, 255, 255, 41), 3));
        // Drawn after the restore, so the ring is not scaled with the sprite. A size of 40 gives a
        // radius of 29.
        qp.drawEllipse(QPointF(p.x, p.y), d * 0.6 + 5, d * 0.6 + 5);
        continue;
      }
      // Kinds without a sprite are drawn from their outline. The angle stays in radians here,
      // since the placement takes its cosine and sine.
      const float angle = -(a.heading + a.crab);
      const tower::scene::Placement at{p.x, p.y, std::cos(angle), std::sin(angle), d};
      const QPainterPath body =
          ui::render::to_qpath(tower::scene::silhouette_path(tower::scene::outline_of(a.kind), at));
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

// The same frame drawn straight with QPainter: every path, pen, picture and
// text the scene's frame holds, turned into Qt objects once before timing
// (paths built, pens set, pictures premultiplied, texts laid out), as a
// hand-written QPainter frame of this scene would keep them. What is left in
// the loop is Qt's own raster work, so the toolkit frame's ratio to this one
// is its whole cost: the view, the recording and the replay.
struct RawDraw {
  // Unlike the Clip of the shared raw frame, this one does not save the painter; saves come from
  // the recorded commands themselves.
  enum Kind { Fill, Stroke, Text, Picture, Save, Restore, Translate, Rotate, Scale, Clip } kind;
  QPainterPath path;
  QPen pen;
  QBrush brush;
  QImage image;
  QRectF rect;
  // `a` and `b` depend on the kind: the offsets of a Translate, the factors of a Scale, and in `a`
  // alone the degrees of a Rotate or a Picture.
  qreal opacity = 1, a = 0, b = 0;
  bool smooth = true;
  QStaticText text;
  QFont font;
};

// A paint that is not a plain colour must be a linear gradient; std::get throws otherwise. The
// gradient's points are in the same coordinates as the path it fills.
QBrush raw_brush(const ui::canvas::Paint& paint) {
  if (const auto* c = std::get_if<ui::Color>(&paint)) return QBrush(ui::render::to_qcolor(*c));
  const auto& g = std::get<ui::canvas::LinearGradient>(paint);
  QLinearGradient q(g.start.x, g.start.y, g.end.x, g.end.y);
  for (const auto& stop : g.stops) q.setColorAt(stop.offset, ui::render::to_qcolor(stop.color));
  return QBrush(q);
}

// Turns the recorded commands into entries in their original order, which the saves, transforms
// and clips among them depend on.
std::vector<RawDraw> raw_draws(const ui::canvas::Geometry& geometry) {
  namespace op = ui::canvas::op;
  std::vector<RawDraw> out;
  for (const auto& command : geometry.commands()) {
    // Starts as a Save, so a recorded Save needs no branch of its own. The branches overwrite the
    // kind, and a command none of them knows is dropped at the end of the chain.
    RawDraw d{RawDraw::Save};
    if (const auto* c = std::get_if<op::FillPath>(&command)) {
      d.kind = RawDraw::Fill;
      d.path = ui::render::to_qpath(c->path, c->fill.rule);
      d.brush = raw_brush(c->fill.style);
    } else if (const auto* c = std::get_if<op::StrokePath>(&command)) {
      d.kind = RawDraw::Stroke;
      d.path = ui::render::to_qpath(c->path);
      const auto& st = c->stroke;
      d.pen = QPen(raw_brush(st.style), st.width);
      d.pen.setCapStyle(st.cap == ui::canvas::LineCap::Round    ? Qt::RoundCap
                        : st.cap == ui::canvas::LineCap::Square ? Qt::SquareCap
                                                                : Qt::FlatCap);
      d.pen.setJoinStyle(st.join == ui::canvas::LineJoin::Round   ? Qt::RoundJoin
                         : st.join == ui::canvas::LineJoin::Bevel ? Qt::BevelJoin
                                                                  : Qt::MiterJoin);
      d.pen.setMiterLimit(st.miter_limit);
      if (!st.dash.segments.empty()) {
        QList<qreal> pattern;
        // Qt measures dashes in pen widths, so lengths are divided by the width: segments of 6 and
        // 4 on a pen of 2 become 3 and 2. A width of zero divides by 1.
        for (float seg : st.dash.segments) pattern.push_back(seg / (st.width > 0 ? st.width : 1));
        // Qt wants dashes and gaps in pairs. An odd pattern such as 3, 1, 2 is doubled to 3, 1, 2,
        // 3, 1, 2, in which the second round swaps dashes and gaps.
        if (pattern.size() % 2) pattern += pattern;
        d.pen.setDashPattern(pattern);
        d.pen.setDashOffset(st.dash.offset / (st.width > 0 ? st.width : 1));
      }
    } else if (const auto* c = std::get_if<op::FillText>(&command)) {
      d.kind = RawDraw::Text;
      d.font = ui::render::make_font(c->text.font, c->text.size);
      d.text = QStaticText(QString::fromStdString(c->text.content));
      // Lays the text out in its font before timing starts. It has to come before the size is read
      // below, so that the alignment uses the size in this font.
      d.text.prepare(QTransform(), d.font);
      d.pen = QPen(ui::render::to_qcolor(c->text.color));
      const QSizeF size = d.text.size();
      qreal x = c->text.position.x, y = c->text.position.y;
      // Moves the anchor to the top left corner that drawing needs. A text of 80 by 16 centred
      // both ways on (100, 50) starts at (60, 42); left and top alignment need no shift.
      if (c->text.align_x == ui::Horizontal::Center) x -= size.width() / 2;
      if (c->text.align_x == ui::Horizontal::Right) x -= size.width();
      if (c->text.align_y == ui::Vertical::Center) y -= size.height() / 2;
      if (c->text.align_y == ui::Vertical::Bottom) y -= size.height();
      d.rect = QRectF(QPointF(x, y), size);
    } else if (const auto* c = std::get_if<op::DrawImage>(&command)) {
      d.kind = RawDraw::Picture;
      // Waits for the picture, so no decoding falls into the timed loop. When there is none, a
      // null image takes its place and draws nothing.
      d.image = ui::render::ImageStore::instance().get_blocking(c->image.handle).value_or(QImage());
      d.rect = ui::render::to_qrect(c->bounds);
      d.opacity = c->image.opacity;
      // Radians become the degrees QPainter expects.
      d.a = c->image.rotation * 180 / 3.14159265358979;
      d.smooth = c->image.filter == ui::FilterMethod::Linear;
    } else if (std::holds_alternative<op::Restore>(command)) {
      d.kind = RawDraw::Restore;
    } else if (const auto* c = std::get_if<op::Translate>(&command)) {
      d.kind = RawDraw::Translate, d.a = c->by.x, d.b = c->by.y;
    } else if (const auto* c = std::get_if<op::Rotate>(&command)) {
      d.kind = RawDraw::Rotate, d.a = c->radians * 180 / 3.14159265358979;
    } else if (const auto* c = std::get_if<op::Scale>(&command)) {
      d.kind = RawDraw::Scale, d.a = c->x, d.b = c->y;
    } else if (const auto* c = std::get_if<op::Clip>(&command)) {
      d.kind = RawDraw::Clip, d.rect = ui::render::to_qrect(c->rect);
    } else if (!std::holds_alternative<op::Save>(command)) {
      continue;  // the scene draws no SVGs
    }
    out.push_back(std::move(d));
  }
  return out;
}

void BM_SceneFrameRawSameDraws(benchmark::State& state) {
  app();
  const tower::sim::Sim& sim = *busy().game;
  // Recorded and converted once. The loop then holds replay alone, with no view or geometry built
  // per frame.
  const std::vector<RawDraw> draws = raw_draws(scene_geometry(sim));
  QImage image(kW, kH, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter qp(&image);
    // A new painter starts with default hints, so they are set again for each frame.
    qp.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (const RawDraw& d : draws) {
      switch (d.kind) {
        case RawDraw::Fill:
          qp.fillPath(d.path, d.brush);
          break;
        case RawDraw::Stroke:
          qp.strokePath(d.path, d.pen);
          break;
        case RawDraw::Text:
          // The font and pen stay on the painter afterwards. That does no harm, as fills and
          // strokes bring their own brush or pen and the next text sets both again.
          qp.setFont(d.font);
          qp.setPen(d.pen);
          qp.drawStaticText(d.rect.topLeft(), d.text);
          break;
        case RawDraw::Picture:
          // Confines the opacity, the smoothing hint and the rotation to this picture.
          qp.save();
          qp.setOpacity(d.opacity);
          qp.setRenderHint(QPainter::SmoothPixmapTransform, d.smooth);
          if (d.a != 0) {
            // Moving to the centre, turning and moving back rotates the picture about its own
            // middle; an angle of zero skips the three steps.
            qp.translate(d.rect.center());
            qp.rotate(d.a);
            qp.translate(-d.rect.center());
          }
          qp.drawImage(d.rect, d.image);
          qp.restore();
          break;
        case RawDraw::Save:
          qp.save();
          break;
        case RawDraw::Restore:
          qp.restore();
          break;
        case RawDraw::Translate:
          qp.translate(d.a, d.b);
          break;
        case RawDraw::Rotate:
          qp.rotate(d.a);
          break;
        case RawDraw::Scale:
          qp.scale(d.a, d.b);
          break;
        case RawDraw::Clip:
          // Stays in force until the Restore of the surrounding save, and narrows a clip that is
          // already set.
          qp.setClipRect(d.rect, qp.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
          break;
      }
    }
  }
  // Counts saves, restores, transforms and clips too, not just what paints.
  state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_SceneFrameRawSameDraws)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
