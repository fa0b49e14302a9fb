// The library's costs beside the plain work they wrap: a rescan of 2,000
// add-on folders against reading their manifests directly; the library page
// with 200 installed add-ons against raw QPainter drawing its cards' quads and
// pre-shaped text, and against raw QPainter drawing every quad and paragraph
// the page draws; one hover message's update, view and layout.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <fstream>
#include <map>
#include <random>

#include "../support/qt_app.h"
#include "library/message.h"
#include "library/state.h"
#include "library/view.h"
#include "main/palette.h"
#include "transfer/scan.h"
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

void BM_Rescan2000(benchmark::State& state) {
  Disk& d = disk();
  library::LibraryState s;
  s.products = d.products;
  s.folders[0] = library::SimFolders{d.root, std::nullopt};
  s.folders_known = true;
  for (auto _ : state) {
    s.rescan();
    benchmark::DoNotOptimize(s.installed_map.size());
  }
}
BENCHMARK(BM_Rescan2000)->Unit(benchmark::kMillisecond);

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

// Shapes through the shared engine and keeps every paragraph it hands out, so
// that a recorded frame can draw the same shaped text again.
struct KeepingTextEngine final : ui::TextEngine {
  std::map<const ui::Paragraph*, std::shared_ptr<const ui::render::QtParagraph>> kept;
  std::shared_ptr<const ui::Paragraph> shape(const ui::ParagraphText& text) override {
    auto p = ui::render::shared_text_engine().shape_qt(text);
    kept[p.get()] = p;
    return p;
  }
};

// What the page's frame asks of the painter, as ready Qt objects: paths and
// brushes of its quads, its shaped paragraphs, its clips and transforms.
struct RawDraw {
  enum Kind { Fill, Stroke, Paragraph, Clip, Transform, Restore } kind;
  QPainterPath path;
  QBrush brush;
  QPen pen;
  std::shared_ptr<const ui::render::QtParagraph> paragraph;
  QPointF at;
  QColor color;
  QRectF clip;  // a paragraph's clip when it sticks out of it
  ui::Vector by;
  float scale = 1;
  ui::Point origin;
};

struct Recorder final : ui::Painter {
  KeepingTextEngine& engine;
  std::vector<RawDraw> draws;
  int unsupported = 0;  // pictures, SVGs, canvases, shadows: this page has none
  explicit Recorder(KeepingTextEngine& e) : engine(e) {}
  void fill_quad(const ui::Rect& bounds, const ui::Background& background, const ui::Border& border,
                 const ui::Shadow& shadow) override {
    if (bounds.width <= 0 || bounds.height <= 0) return;
    if (shadow.color.a > 0) ++unsupported;
    const QRectF rect = ui::render::to_qrect(bounds);
    const ui::Radius radius = border.radius.clamped(bounds.size());
    if (!ui::draws_nothing(background)) {
      RawDraw d{RawDraw::Fill};
      d.path = ui::render::rounded_rect_path(rect, radius);
      d.brush = ui::render::background_brush(background, rect);
      draws.push_back(std::move(d));
    }
    if (border.width > 0 && border.color.a > 0) {
      const float w = std::min(border.width, std::min(bounds.width, bounds.height) / 2), h = w / 2;
      const ui::Radius r(std::max(0.f, radius.top_left - h), std::max(0.f, radius.top_right - h),
                         std::max(0.f, radius.bottom_right - h), std::max(0.f, radius.bottom_left - h));
      RawDraw d{RawDraw::Stroke};
      d.path = ui::render::rounded_rect_path(rect.adjusted(h, h, -h, -h), r);
      d.pen = QPen(ui::render::to_qcolor(border.color), w);
      d.pen.setJoinStyle(Qt::MiterJoin);
      draws.push_back(std::move(d));
    }
  }
  void draw_paragraph(const ui::Paragraph& paragraph, ui::Point top_left, ui::Color color,
                      const ui::Rect& clip) override {
    auto it = engine.kept.find(&paragraph);
    if (it == engine.kept.end()) {
      ++unsupported;
      return;
    }
    RawDraw d{RawDraw::Paragraph};
    d.paragraph = it->second;
    d.at = ui::render::to_qpoint(top_left);
    d.color = ui::render::to_qcolor(color);
    const ui::Size size = paragraph.min_bounds();
    const ui::Rect area{top_left.x, top_left.y, size.width, size.height};
    if (!(clip.x <= area.x && clip.y <= area.y && clip.right() >= area.right() && clip.bottom() >= area.bottom()))
      d.clip = ui::render::to_qrect(clip);
    draws.push_back(std::move(d));
  }
  void draw_image(const ui::ImageHandle&, const ui::Rect&, const ui::ImageDraw&) override { ++unsupported; }
  void draw_svg(const ui::SvgHandle&, const ui::Rect&, std::optional<ui::Color>, float) override { ++unsupported; }
  void draw_geometry(const ui::canvas::Geometry&, ui::Point) override { ++unsupported; }
  void push_clip(const ui::Rect& clip) override {
    RawDraw d{RawDraw::Clip};
    d.clip = ui::render::to_qrect(clip);
    draws.push_back(std::move(d));
  }
  void pop_clip() override { draws.push_back(RawDraw{RawDraw::Restore}); }
  void push_transform(ui::Vector translation, float scale, ui::Point origin) override {
    RawDraw d{RawDraw::Transform};
    d.by = translation, d.scale = scale, d.origin = origin;
    draws.push_back(std::move(d));
  }
  void pop_transform() override { draws.push_back(RawDraw{RawDraw::Restore}); }
  ui::TextEngine& text() override { return engine; }
  ui::ImageInfo& images() override { return ui::render::default_image_info(); }
  float scale_factor() const override { return 1; }
};

// Raw QPainter drawing every quad and paragraph the page's frame draws, from
// paths, brushes and shaped text made once before timing: the toolkit frame
// above is this plus building the view, laying it out and walking it.
void BM_LibraryRawSameDraws(benchmark::State& state) {
  qt();
  KeepingTextEngine engine;
  ui::runtime::Harness<Page, library::Message> h(page_app(), {kW, kH}, {&engine, &ui::render::default_image_info()});
  Recorder recorder(engine);
  h.draw(recorder);
  if (recorder.unsupported > 0) {
    state.SkipWithError("the page drew something the recorder does not copy");
    return;
  }
  QImage image(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter qp(&image);
    qp.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (const RawDraw& d : recorder.draws) {
      switch (d.kind) {
        case RawDraw::Fill:
          qp.fillPath(d.path, d.brush);
          break;
        case RawDraw::Stroke:
          qp.strokePath(d.path, d.pen);
          break;
        case RawDraw::Paragraph:
          if (d.clip.isNull()) {
            d.paragraph->draw(qp, d.at, d.color);
          } else {
            qp.save();
            qp.setClipRect(d.clip, Qt::IntersectClip);
            d.paragraph->draw(qp, d.at, d.color);
            qp.restore();
          }
          break;
        case RawDraw::Clip:
          qp.save();
          qp.setClipRect(d.clip, qp.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
          break;
        case RawDraw::Transform:
          qp.save();
          qp.translate(d.by.x + d.origin.x, d.by.y + d.origin.y);
          qp.scale(d.scale, d.scale);
          qp.translate(-d.origin.x, -d.origin.y);
          break;
        case RawDraw::Restore:
          qp.restore();
          break;
      }
    }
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
