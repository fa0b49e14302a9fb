// The catalog page and the product page beside the plain work they wrap: a
// catalog frame (view, layout and draw at 1920 x 1080) with a 500-product
// catalog against raw QPainter drawing the same quads, pictures and shaped
// texts (and against the older, smaller raw frame of 16 flat cards); one
// frame of the product page's switch from DASHBOARD to SHOWCASE against a
// frame of the same page at rest.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <nlohmann/json.hpp>

#include "../support/qt_app.h"
#include "../support/raw_frame.h"
#include "blur/picture.h"
#include "catalog/parse.h"
#include "library/catalog/catalog_page.h"
#include "library/message.h"
#include "library/product_page/product_page.h"
#include "library/state.h"
#include "palette/palette.h"
#include "ui/render/fonts.h"
#include "ui/render/qpainter_painter.h"
#include "ui/runtime/headless.h"

namespace {

constexpr float kW = 1920, kH = 1080;
constexpr std::size_t kProducts = 500;

// The demo catalog repeated to 500 products, each with its own slug.
std::vector<product::Product> large_catalog() {
  const auto demo = nlohmann::ordered_json::parse(catalog::demo_catalog_bytes());
  nlohmann::ordered_json doc = demo;
  doc["products"] = nlohmann::ordered_json::array();
  const auto& products = demo["products"];
  for (std::size_t i = 0; i < kProducts; ++i) {
    auto p = products[i % products.size()];
    p["slug"] = p["slug"].get<std::string>() + "-" + std::to_string(i);
    doc["products"].push_back(std::move(p));
  }
  auto parsed = catalog::parse(doc.dump());
  std::vector<product::Product> out;
  if (!parsed) return out;
  for (auto& raw : parsed.value->products) out.push_back(product::Product::from_raw(std::move(raw), {}));
  return out;
}

struct Page {
  library::LibraryState library;
  Palette palette = Palette::dark_table();
};

void draw_into(auto& h, QImage& image, ui::render::RenderContext& ctx) {
  image.fill(Qt::transparent);
  QPainter qp(&image);
  ui::render::QPainterPainter painter(qp, 1, ctx);
  h.draw(painter);
}

// A picture of one colour fading to black from left to right.
ui::ImageHandle shaded_picture(std::uint32_t w, std::uint32_t h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> pixels(std::size_t(w) * h * 4);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* px = &pixels[(std::size_t(y) * w + x) * 4];
      const float k = 1 - 0.8f * float(x) / float(w);
      px[0] = std::uint8_t(r * k), px[1] = std::uint8_t(g * k), px[2] = std::uint8_t(b * k), px[3] = 255;
    }
  return ui::ImageHandle::from_rgba(w, h, std::move(pixels));
}

// Each demo product's repeats share one 960 x 540 cover and its blurred copy
// for the strip, as a catalog whose pictures have all arrived.
void give_covers(library::LibraryState& library) {
  std::vector<std::pair<ui::ImageHandle, blur::BlurredPicture>> pictures;
  for (int k = 0; k < 9; ++k) {
    const auto r = std::uint8_t(60 + 20 * k), g = std::uint8_t(200 - 15 * k), b = std::uint8_t(90 + 10 * (k % 3));
    pictures.push_back({shaded_picture(960, 540, r, g, b), {shaded_picture(320, 180, r, g, b), {960, 540}}});
  }
  for (std::size_t i = 0; i < library.products.size(); ++i) {
    product::Product& p = library.products[i];
    const auto& [cover, blurred] = pictures[i % pictures.size()];
    p.cover = cover;
    p.cover_path = "cover-" + std::to_string(i % pictures.size()) + ".png";
    library.blurred_covers.insert_or_assign(*p.cover_path, blurred);
  }
}

ui::runtime::Application<Page, library::Message> catalog_app(bool covers = false) {
  ui::runtime::Application<Page, library::Message> a;
  a.state = std::make_shared<Page>();
  a.state->library.products = large_catalog();
  if (covers) give_covers(a.state->library);
  a.update = [](Page& p, library::Message m) {
    p.library.update(m, Simulator::fs2024);
    return ui::Task<library::Message>::none();
  };
  a.view = [](const Page& p) {
    return ui::Element<library::Message>(
        ui::scrollable(catalog::page_view(p.library, p.palette, Simulator::fs2024, 1400 - 56).any())
            .width(ui::Length::fill())
            .height(ui::Length::fill()));
  };
  return a;
}

void page_frames(benchmark::State& state, bool covers) {
  bench::qt_app();
  ui::runtime::Harness<Page, library::Message> h(catalog_app(covers), {kW, kH});
  QImage image(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext ctx;
  draw_into(h, image, ctx);
  for (auto _ : state) {
    h.send(library::msg::Noop{});
    draw_into(h, image, ctx);
  }
  state.counters["products"] = double(h.state().library.products.size());
}

void BM_CatalogPageFrame(benchmark::State& state) { page_frames(state, false); }
BENCHMARK(BM_CatalogPageFrame)->Unit(benchmark::kMillisecond);

// The same catalog once every cover and its blurred strip picture is there.
void BM_CatalogPageFrameWithCovers(benchmark::State& state) { page_frames(state, true); }
BENCHMARK(BM_CatalogPageFrameWithCovers)->Unit(benchmark::kMillisecond);

// The first, smaller raw frame, kept to compare with earlier figures: 16
// cards of flat rounded quads (no gradient strips, no chips or sort menu) and
// their name, type line and price as pre-shaped text. It draws less than the
// page does; `BM_CatalogRawSameDraws` draws the same.
void BM_CatalogRawQPainter(benchmark::State& state) {
  bench::qt_app();
  struct Card {
    QRectF box;
    QStaticText name, line, price;
  };
  std::vector<Card> cards;
  const QFont title = ui::render::make_font(ui::Font{"Jost", ui::Weight::SemiBold}, 17);
  const QFont small = ui::render::make_font(ui::Font{}, 11);
  const QFont chip = ui::render::make_font(ui::Font{"Jost", ui::Weight::SemiBold}, 13);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      Card c{QRectF(28 + col * 336, 120 + row * 302, 320, 286), QStaticText(QString("Product %1").arg(row * 4 + col)),
             QStaticText("Aircraft \u00B7 FS2020 \u00B7 FS2024"), QStaticText("$29.99")};
      c.name.prepare(QTransform(), title);
      c.line.prepare(QTransform(), small);
      c.price.prepare(QTransform(), chip);
      cards.push_back(std::move(c));
    }
  QImage image(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    image.fill(Qt::transparent);
    QPainter qp(&image);
    qp.setRenderHint(QPainter::Antialiasing);
    for (const Card& c : cards) {
      qp.setPen(Qt::NoPen);
      qp.setBrush(QColor(60, 40, 30));
      qp.drawRoundedRect(c.box, 10, 10);
      const QRectF strip(c.box.x(), c.box.bottom() - 72, c.box.width(), 72);
      qp.setBrush(QColor(20, 20, 24, 220));
      qp.drawRect(strip);
      qp.setBrush(QColor(0, 0, 0, 90));
      qp.setPen(QPen(QColor(255, 255, 255, 56), 1));
      qp.drawRoundedRect(QRectF(c.box.right() - 86, strip.y() + 20, 74, 28), 7, 7);
      qp.drawRoundedRect(QRectF(c.box.x() + 10, c.box.y() + 10, 80, 22), 6, 6);
      qp.setBrush(Qt::NoBrush);
      qp.setPen(QPen(QColor(42, 42, 46), 1));
      qp.drawRoundedRect(c.box, 10, 10);
      qp.setPen(Qt::white);
      qp.setFont(title);
      qp.drawStaticText(QPointF(c.box.x() + 12, strip.y() + 12), c.name);
      qp.setFont(small);
      qp.drawStaticText(QPointF(c.box.x() + 12, strip.y() + 40), c.line);
      qp.setFont(chip);
      qp.drawStaticText(QPointF(c.box.right() - 76, strip.y() + 24), c.price);
    }
  }
}
BENCHMARK(BM_CatalogRawQPainter)->Unit(benchmark::kMillisecond);

// Raw QPainter drawing every quad, picture and paragraph the page's frame
// draws, from paths, brushes, scaled pictures and shaped text made once
// before timing: the page's frame above is this plus building the view,
// laying it out and walking it. `differing_pixels` compares one replay with
// one toolkit frame (more than 8 levels apart on any channel).
void raw_same_draws(benchmark::State& state, bool covers) {
  bench::qt_app();
  bench::KeepingTextEngine engine;
  ui::runtime::Harness<Page, library::Message> h(catalog_app(covers), {kW, kH},
                                                 {&engine, &ui::render::default_image_info()});
  bench::RawFrameRecorder recorder(engine);
  h.draw(recorder);
  if (const std::string left = recorder.unsupported(); !left.empty()) {
    state.SkipWithError(("the recorder does not copy " + left).c_str());
    return;
  }
  QImage image(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
  auto replay_once = [&] {
    image.fill(Qt::transparent);
    QPainter qp(&image);
    bench::replay(qp, recorder.draws);
  };
  replay_once();
  QImage page(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext ctx;
  draw_into(h, page, ctx);
  std::size_t differing = 0;
  for (int y = 0; y < page.height(); ++y) {
    const auto* a = reinterpret_cast<const std::uint8_t*>(image.constScanLine(y));
    const auto* b = reinterpret_cast<const std::uint8_t*>(page.constScanLine(y));
    for (int x = 0; x < page.width(); ++x) {
      bool apart = false;
      for (int c = 0; c < 4; ++c) apart |= std::abs(int(a[4 * x + c]) - int(b[4 * x + c])) > 8;
      differing += apart;
    }
  }
  for (auto _ : state) replay_once();
  state.counters["quads"] = recorder.quads;
  state.counters["paragraphs"] = recorder.paragraphs;
  state.counters["pictures"] = recorder.pictures;
  state.counters["differing_pixels"] = double(differing);
}

void BM_CatalogRawSameDraws(benchmark::State& state) { raw_same_draws(state, false); }
BENCHMARK(BM_CatalogRawSameDraws)->Unit(benchmark::kMillisecond);

void BM_CatalogRawSameDrawsWithCovers(benchmark::State& state) { raw_same_draws(state, true); }
BENCHMARK(BM_CatalogRawSameDrawsWithCovers)->Unit(benchmark::kMillisecond);

// The product page of an installed product, its tab underline at `mode_pos`.
struct ProductPage {
  library::LibraryState library;
  float mode_pos = 0;
  product::ProductMode mode = product::ProductMode::Dashboard;
};

ui::runtime::Application<ProductPage, product::Message> product_app() {
  ui::runtime::Application<ProductPage, product::Message> a;
  a.state = std::make_shared<ProductPage>();
  a.state->library.products = large_catalog();
  a.state->library.products.resize(9);
  a.state->library.installed_map[{Simulator::fs2024, a.state->library.products[1].slug}] =
      library::Installed{"fs2024", std::nullopt, {}, catalog::Version::parse("1.0.0")};
  // Each message stands for a frame of the animation: the underline moves on.
  a.update = [](ProductPage& p, product::Message m) {
    if (auto* s = std::get_if<product::pmsg::SetMode>(&m)) p.mode = s->mode;
    return ui::Task<product::Message>::none();
  };
  a.view = [](const ProductPage& p) {
    product::PageInputs in;
    in.library = &p.library;
    in.product = &p.library.products[1];
    in.fs2024 = true;
    in.show_sim_switch = true;
    in.mode = p.mode;
    in.mode_pos = p.mode_pos;
    in.palette = Palette::dark_table();
    in.wide = true;
    in.page_title = "Library";
    return ui::Element<product::Message>(
        ui::scrollable(product::page_view(in).any()).width(ui::Length::fill()).height(ui::Length::fill()));
  };
  return a;
}

void product_frames(benchmark::State& state, bool switching) {
  bench::qt_app();
  ui::runtime::Harness<ProductPage, product::Message> h(product_app(), {kW, kH});
  QImage image(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
  ui::render::RenderContext ctx;
  draw_into(h, image, ctx);
  const product::Message showcase = product::pmsg::SetMode{product::ProductMode::Showcase};
  const product::Message dashboard = product::pmsg::SetMode{product::ProductMode::Dashboard};
  int frame = 0;
  for (auto _ : state) {
    // Switching: the tab changes and the underline is mid-way; at rest the
    // same message leaves both where they are.
    if (switching) h.state().mode_pos = 0.1f + 0.8f * float(frame++ % 9) / 8;
    h.send(switching && frame % 2 ? showcase : dashboard);
    draw_into(h, image, ctx);
  }
}

void BM_ProductModeSwitchFrame(benchmark::State& state) { product_frames(state, true); }
BENCHMARK(BM_ProductModeSwitchFrame)->Unit(benchmark::kMillisecond);

void BM_ProductPageFrameAtRest(benchmark::State& state) { product_frames(state, false); }
BENCHMARK(BM_ProductPageFrameAtRest)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
