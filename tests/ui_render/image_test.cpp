#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <optional>
#include <thread>

#include "support.h"
#include "ui/render/image_store.h"
#include "ui/render/images.h"
#include "ui/render/svg_masks.h"

namespace {

using test::at;

// 40 x 20 pixels: left half red, right half blue.
ui::ImageHandle halves() {
  std::vector<std::uint8_t> px(40 * 20 * 4);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      auto* p = &px[(y * 40 + x) * 4];
      p[0] = x < 20 ? 255 : 0;
      p[2] = x < 20 ? 0 : 255;
      p[3] = 255;
    }
  return ui::ImageHandle::from_rgba(40, 20, std::move(px));
}

std::vector<std::uint8_t> encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(95);
  EXPECT_TRUE(writer.write(image)) << format << writer.errorString().toStdString();
  return {bytes.begin(), bytes.end()};
}

TEST(Image, FitsPlaceAndCropThePicture) {
  const auto img = halves();
  struct Probe {
    int x, y;
    char expect;  // r, b or t (transparent)
  };
  struct Case {
    ui::ContentFit fit;
    std::optional<ui::Rect> crop;
    std::vector<Probe> probes;
  };
  // Drawn into a 40 x 40 box.
  const Case cases[] = {
      {ui::ContentFit::Contain, {}, {{5, 5, 't'}, {5, 20, 'r'}, {35, 20, 'b'}, {20, 35, 't'}}},
      {ui::ContentFit::Fill, {}, {{5, 5, 'r'}, {35, 35, 'b'}}},
      // Cover keeps the middle 20 x 20 pixels: half red, half blue, filling the box.
      {ui::ContentFit::Cover, {}, {{2, 2, 'r'}, {17, 38, 'r'}, {22, 2, 'b'}, {38, 38, 'b'}}},
      // A crop of the red half only.
      {ui::ContentFit::Fill, ui::Rect{0, 0, 20, 20}, {{2, 2, 'r'}, {38, 38, 'r'}}},
      // A crop straddling the middle, covering the box.
      {ui::ContentFit::Cover, ui::Rect{10, 0, 20, 20}, {{5, 20, 'r'}, {35, 20, 'b'}}},
  };
  for (const auto& c : cases) {
    auto out = test::draw(40, 40, [&](ui::Painter& p) {
      ui::ImageDraw d;
      d.fit = c.fit;
      d.crop = c.crop;
      p.draw_image(img, {0, 0, 40, 40}, d);
    });
    for (const auto& probe : c.probes) {
      const auto px = at(out, probe.x, probe.y);
      const char got = px.a < 20 ? 't' : px.r > 200 && px.b < 50 ? 'r' : px.b > 200 && px.r < 50 ? 'b' : '?';
      EXPECT_EQ(got, probe.expect) << int(c.fit) << " at " << probe.x << "," << probe.y;
    }
  }
}

TEST(Image, RadiiRoundTheDrawnRectangleAndOpacityFades) {
  const auto img = halves();
  auto out = test::draw(40, 40, [&](ui::Painter& p) {
    ui::ImageDraw d;
    d.fit = ui::ContentFit::Contain;  // drawn at y 10..30: the rounding follows it
    d.radius = ui::Radius(8, 0, 8, 0);
    d.opacity = 0.5f;
    p.draw_image(img, {0, 0, 40, 40}, d);
  });
  EXPECT_EQ(at(out, 0, 10).a, 0);
  EXPECT_NEAR(at(out, 39, 10).a, 128, 3);
  EXPECT_EQ(at(out, 39, 29).a, 0);
  EXPECT_NEAR(at(out, 20, 20).a, 128, 3);
}

TEST(Image, SamplesByPhysicalPixels) {
  // A 200 x 200 checkerboard of 1 px cells shown at 50 x 50 units and scale 2
  // is scaled smoothly to 100 x 100 device pixels: uniform grey, no moiré.
  std::vector<std::uint8_t> px(200 * 200 * 4);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      auto* p = &px[(y * 200 + x) * 4];
      p[0] = p[1] = p[2] = ((x + y) % 2) ? 255 : 0;
      p[3] = 255;
    }
  auto handle = ui::ImageHandle::from_rgba(200, 200, std::move(px));
  auto out = test::draw(
      50, 50,
      [&](ui::Painter& p) {
        p.draw_image(handle, {0, 0, 50, 50}, {.fit = ui::ContentFit::Fill});
      },
      2);
  ASSERT_EQ(out.width(), 100);
  for (int i = 10; i < 90; i += 7) EXPECT_NEAR(at(out, i, 50).r, 128, 20) << i;
}

TEST(Image, DecodesPngJpegAndWebpBytes) {
  test::app();
  QImage source(16, 8, QImage::Format_RGB32);
  source.fill(QColor(0, 200, 0));
  for (const char* format : {"png", "jpeg", "webp"}) {
    auto handle = ui::ImageHandle::from_bytes(encode(source, format));
    auto size = ui::images::decoded_size(handle);
    ASSERT_TRUE(size) << format;
    EXPECT_EQ(*size, (ui::Size{16, 8})) << format;
    auto rgba = ui::images::decode_rgba(handle);
    ASSERT_TRUE(rgba);
    EXPECT_NEAR(rgba->pixels[1], 200, 6) << format;
  }
  EXPECT_FALSE(ui::images::preload(ui::ImageHandle::from_bytes({1, 2, 3, 4})));
}

TEST(Image, PathPicturesDecodeInTheBackgroundAndShowWhenReady) {
  test::app();
  QTemporaryDir dir;
  const QString file = dir.filePath("pic.png");
  QImage source(10, 10, QImage::Format_RGB32);
  source.fill(QColor(255, 0, 0));
  ASSERT_TRUE(source.save(file));
  std::atomic<int> ready{0};
  ui::images::set_ready_notifier([&] { ++ready; });
  auto handle = ui::ImageHandle::from_path(file.toStdString());
  auto draw = [&] { return test::draw(10, 10, [&](ui::Painter& p) { p.draw_image(handle, {0, 0, 10, 10}, {}); }); };
  auto first = draw();  // not decoded yet: nothing drawn, a decode starts
  ui::images::wait_idle();
  EXPECT_GE(ready.load(), 1);
  auto second = draw();
  EXPECT_EQ(at(second, 5, 5).r, 255);
  EXPECT_EQ(at(first, 5, 5).a, 0);
  // A second handle of the same file is the same picture: no new decode.
  const auto decodes = ui::render::ImageStore::instance().decodes();
  auto again = ui::ImageHandle::from_path(file.toStdString());
  EXPECT_TRUE(ui::render::ImageStore::instance().get(again).has_value());
  EXPECT_EQ(ui::render::ImageStore::instance().decodes(), decodes);
  ui::images::set_ready_notifier(nullptr);
}

TEST(Image, CacheStaysWithinItsBudget) {
  test::app();
  auto& store = ui::render::ImageStore::instance();
  store.set_budget(4u << 20);
  for (int i = 0; i < 40; ++i) {
    auto h = ui::ImageHandle::from_rgba(512, 512, std::vector<std::uint8_t>(512 * 512 * 4, 255));
    ASSERT_TRUE(store.get(h));
  }
  EXPECT_LE(store.bytes(), 4u << 20);
  store.set_budget(384u << 20);
}

// A pinned picture outlives a flood of newer ones past the budget; once its
// last pin goes it is one of the pictures the budget may drop.
TEST(Image, APinnedPictureStaysDecodedWhateverTheBudget) {
  test::app();
  auto& store = ui::render::ImageStore::instance();
  QTemporaryDir dir;
  const std::string file = dir.filePath("pinned.png").toStdString();
  QImage green(64, 64, QImage::Format_RGB32);
  green.fill(Qt::green);
  ASSERT_TRUE(green.save(QString::fromStdString(file)));
  const auto handle = ui::ImageHandle::from_path(file);
  // Newer pictures held past the budget (a released one would just go).
  const auto flood = [&] {
    std::vector<ui::ImageHandle> held;
    for (int i = 0; i < 12; ++i) {
      held.push_back(ui::ImageHandle::from_rgba(512, 512, std::vector<std::uint8_t>(512 * 512 * 4, 255)));
      ASSERT_TRUE(store.get(held.back()));
    }
  };
  store.set_budget(4u << 20);
  auto pin = std::make_optional(ui::images::pin(handle));
  auto copy = *pin;
  ASSERT_TRUE(store.get_blocking(handle));
  flood();
  const auto decodes = store.decodes();
  EXPECT_TRUE(store.get(handle).has_value()) << "still decoded";
  EXPECT_EQ(store.decodes(), decodes);
  pin.reset();  // a copy of the token still pins it
  flood();
  EXPECT_TRUE(store.get(handle).has_value());
  copy = nullptr;
  flood();
  EXPECT_FALSE(store.get(handle).has_value()) << "dropped by the budget, decoding again";
  ui::images::wait_idle();
  store.set_budget(384u << 20);
}

// A picture made in memory stays decoded while any handle to it lives, and
// its decoded and scaled copies go with the last one, on whichever thread it
// is dropped; a file's picture stays, since a new handle of it has its id.
TEST(Image, PicturesMadeInMemoryGoWithTheirLastHandle) {
  test::app();
  auto& store = ui::render::ImageStore::instance();
  const std::size_t bytes_before = store.bytes(), scaled_before = store.scaled_bytes();
  auto first = std::make_optional(ui::ImageHandle::from_rgba(256, 256, std::vector<std::uint8_t>(256 * 256 * 4, 255)));
  auto second = std::make_optional(*first);
  const auto image = store.get(*first);
  ASSERT_TRUE(image);
  store.scaled(*first, *image, image->rect(), 64, 64);
  const std::size_t decoded = 256 * 256 * 4, scaled = 64 * 64 * 4;
  EXPECT_EQ(store.bytes(), bytes_before + decoded);
  EXPECT_EQ(store.scaled_bytes(), scaled_before + scaled);

  first.reset();  // a copy still shows it: kept, not decoded again
  const auto decodes = store.decodes();
  EXPECT_TRUE(store.get(*second));
  EXPECT_EQ(store.decodes(), decodes);
  EXPECT_EQ(store.bytes(), bytes_before + decoded);

  std::thread([moved = std::move(*second)]() mutable { moved = {}; }).join();
  second.reset();
  EXPECT_EQ(store.bytes(), bytes_before);
  EXPECT_EQ(store.scaled_bytes(), scaled_before);

  QTemporaryDir dir;
  const std::string file = dir.filePath("kept.png").toStdString();
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(file)));
  ASSERT_TRUE(store.get_blocking(ui::ImageHandle::from_path(file)));
  const auto file_decodes = store.decodes();
  EXPECT_TRUE(store.get_blocking(ui::ImageHandle::from_path(file)));
  EXPECT_EQ(store.decodes(), file_decodes);
}

// A premultiplied picture made in memory is drawn from the handle's own
// pixels, not a second copy; a copy still being drawn keeps them after the
// last handle goes, and a change to it never writes into them.
TEST(Image, PremultipliedPicturesAreDrawnFromTheHandlesPixels) {
  test::app();
  auto& store = ui::render::ImageStore::instance();
  const std::size_t bytes_before = store.bytes();
  std::vector<std::uint32_t> px(64 * 32, 0x80400000u);  // red at half alpha, premultiplied
  for (int x = 32; x < 64; ++x) px[x] = 0xff0000ffu;    // first row's right half opaque blue
  auto handle = std::make_optional(ui::ImageHandle::from_premultiplied(64, 32, std::move(px)));
  const auto* kept = std::get<ui::ImageHandle::Premultiplied>(*handle->source()).pixels.get();
  auto image = store.get(*handle);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(image->constBits(), reinterpret_cast<const uchar*>(kept->data()));
  EXPECT_EQ(store.bytes(), bytes_before + 64 * 32 * 4);
  EXPECT_EQ(image->pixel(40, 0), 0xff0000ffu);
  EXPECT_EQ(QColor::fromRgba(image->pixel(5, 5)).alpha(), 0x80);

  handle.reset();  // the store forgets it; the copy drawn from still reads
  EXPECT_EQ(store.bytes(), bytes_before);
  EXPECT_EQ(image->pixel(40, 0), 0xff0000ffu);
  QImage changed = *image;
  changed.setPixel(40, 0, 0xff00ff00u);
  EXPECT_EQ(image->pixel(40, 0), 0xff0000ffu);

  // Pixels short of the size draw nothing.
  EXPECT_FALSE(store.get(ui::ImageHandle::from_premultiplied(8, 8, std::vector<std::uint32_t>(10))));
  // And it draws as the straight picture it stands for.
  std::vector<std::uint32_t> blue(40 * 20, 0x80000080u);  // blue at half alpha
  std::vector<std::uint8_t> straight(40 * 20 * 4);
  for (std::size_t i = 0; i < 40 * 20; ++i) straight[i * 4 + 2] = 255, straight[i * 4 + 3] = 128;
  const auto draw = [](const ui::ImageHandle& h) {
    return test::draw(40, 20, [&](ui::Painter& p) { p.draw_image(h, {0, 0, 40, 20}, ui::ImageDraw{}); });
  };
  const QImage a = draw(ui::ImageHandle::from_premultiplied(40, 20, std::move(blue)));
  const QImage b = draw(ui::ImageHandle::from_rgba(40, 20, std::move(straight)));
  EXPECT_EQ(a, b);
  EXPECT_EQ(at(a, 20, 10).a, 128);
}

// Thousands of pictures of one size, scaled alike: each scaled copy is its
// own picture's, never one cached for another with a similar id.
TEST(Image, ScaledCopiesBelongToTheirOwnPicture) {
  test::app();
  auto& store = ui::render::ImageStore::instance();
  for (int i = 0; i < 9000; ++i) {
    const auto handle = ui::ImageHandle::from_rgba(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255));
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(i % 256, i / 256, 0));
    const QImage scaled = store.scaled(handle, image, image.rect(), 4, 4);
    const QColor got = scaled.pixelColor(2, 2);
    ASSERT_EQ(got.red() + 256 * got.green(), i) << "handle id " << handle.id();
  }
}

TEST(Animation, GifFramesDecodeOnAWorkerWithTheirDelays) {
  test::app();
  const auto bytes = test::tiny_gif({0, 1, 0}, {10, 20, 30});
  ui::images::AnimationRef anim;
  std::thread worker([&] { anim = ui::images::decode_animation(bytes); });
  worker.join();
  ASSERT_TRUE(anim);
  ASSERT_EQ(anim->frames.size(), 3u);
  EXPECT_EQ(anim->frames[1].delay, std::chrono::milliseconds(200));
  EXPECT_EQ(anim->total(), std::chrono::milliseconds(600));
  using namespace std::chrono_literals;
  EXPECT_EQ(anim->frame_at(50ms), &anim->frames[0]);
  EXPECT_EQ(anim->frame_at(150ms), &anim->frames[1]);
  EXPECT_EQ(anim->frame_at(650ms), &anim->frames[0]);  // loops
  EXPECT_EQ(anim->next_change(150ms), 300ms);
  auto rgba = ui::images::decode_rgba(anim->frames[1].image);
  ASSERT_TRUE(rgba);
  EXPECT_EQ(rgba->pixels[2], 255);  // blue
  auto shared = anim;               // shared, not copied
  EXPECT_EQ(shared->frames[0].image, anim->frames[0].image);
  EXPECT_FALSE(ui::images::decode_animation(std::vector<std::uint8_t>{0, 1, 2}));
}

TEST(Svg, TintReplacesTheColourAndKeepsCoverage) {
  const auto svg = ui::SvgHandle::from_static(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><circle cx="12" cy="12" r="8" fill="black"/>)"
      R"(<rect x="0" y="0" width="6" height="6" fill="#00ff00" fill-opacity="0.5"/></svg>)");
  auto plain = test::draw(24, 24, [&](ui::Painter& p) { p.draw_svg(svg, {0, 0, 24, 24}, std::nullopt, 1); });
  auto tinted = test::draw(24, 24, [&](ui::Painter& p) {
    p.draw_svg(svg, {0, 0, 24, 24}, ui::Color::rgb(1, 0, 0), 1);
  });
  auto faded = test::draw(24, 24, [&](ui::Painter& p) {
    p.draw_svg(svg, {0, 0, 24, 24}, ui::Color::rgba(1, 0, 0, 0.5f), 1);
  });
  EXPECT_EQ(at(plain, 12, 12).r, 0);
  const auto c = at(tinted, 12, 12);
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.a, 255);
  EXPECT_EQ(at(tinted, 23, 23).a, 0);
  EXPECT_EQ(at(tinted, 2, 2).r, 255);       // the green square turns red...
  EXPECT_NEAR(at(tinted, 2, 2).a, 128, 2);  // ...at its own coverage
  for (int x = 0; x < 24; ++x) EXPECT_NEAR(at(tinted, x, 12).a, at(plain, x, 12).a, 1) << x;  // edges kept
  EXPECT_NEAR(at(faded, 12, 12).a, 128, 2);
}

// A mask cuts by its luminance, in the user space of the element it masks,
// and leaves the document's other elements alone.
TEST(Svg, MasksCutByLuminanceInTheMaskedElementsSpace) {
  const auto svg = ui::SvgHandle::from_static(
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20" fill="none">)svg"
      R"svg(<defs><mask id="m"><rect width="20" height="20" fill="white"/>)svg"
      R"svg(<circle cx="10" cy="10" r="4" fill="black"/><rect x="0" y="0" width="4" height="4" fill="#808080"/></mask></defs>)svg"
      R"svg(<g fill="black"><g transform="translate(20 0)"><rect width="20" height="20" mask="url(#m)"/></g></g>)svg"
      R"svg(<rect width="20" height="20" fill="#0000ff"/></svg>)svg");
  auto image = test::draw(40, 20, [&](ui::Painter& p) { p.draw_svg(svg, {0, 0, 40, 20}, std::nullopt, 1); });
  EXPECT_EQ(at(image, 30, 10).a, 0);        // the black disc cuts the hole, moved with the element
  EXPECT_EQ(at(image, 37, 17).a, 255);      // white keeps the element whole...
  EXPECT_EQ(at(image, 37, 17).b, 0);        // ...in the fill it inherits
  EXPECT_NEAR(at(image, 22, 2).a, 128, 3);  // grey keeps half
  EXPECT_EQ(at(image, 10, 10).a, 255);      // the unmasked square is untouched
  EXPECT_EQ(at(image, 10, 10).b, 255);
}

TEST(Svg, DocumentsWithoutAMaskTheyDefineDrawAsBefore) {
  EXPECT_FALSE(
      ui::render::split_masks(R"svg(<svg xmlns="http://www.w3.org/2000/svg"><rect width="4" height="4"/></svg>)svg"));
  EXPECT_FALSE(ui::render::split_masks(
      R"svg(<svg xmlns="http://www.w3.org/2000/svg"><rect width="4" height="4" mask="url(#none)"/></svg>)svg"));
  EXPECT_FALSE(ui::render::split_masks("<svg><mask id=\"m\"><rect"));  // does not read
  const auto layers = ui::render::split_masks(
      R"svg(<svg xmlns="http://www.w3.org/2000/svg"><mask id="a"><rect width="4" height="4" fill="white"/></mask>)svg"
      R"svg(<rect width="2" height="2" mask="url( #a )"/><circle r="1" mask="url(#a)"/></svg>)svg");
  ASSERT_TRUE(layers);
  EXPECT_EQ(layers->masked.size(), 2u);
  EXPECT_FALSE(layers->rest.contains("mask"));
  EXPECT_FALSE(layers->masked[0].element.contains("mask"));
}

}  // namespace

namespace {

// A 64 x 40 red picture with a white frame line covering 2..6 px inside.
ui::ImageHandle framed() {
  std::vector<std::uint8_t> px(64 * 40 * 4);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x) {
      auto* p = &px[(y * 64 + x) * 4];
      auto band = [](int v, int size) { return (v >= 2 && v < 6) || (v >= size - 6 && v < size - 2); };
      const bool line = (band(x, 64) && y >= 2 && y < 38) || (band(y, 40) && x >= 2 && x < 62);
      p[0] = 255;
      p[1] = p[2] = line ? 255 : 0;
      p[3] = 255;
    }
  return ui::ImageHandle::from_rgba(64, 40, std::move(px));
}

TEST(Image, RoundedAndSquareDrawsPlaceThePictureAlike) {
  const auto pic = framed();
  for (float radius : {0.f, 6.f})
    for (float scale : {1.f, 2.f}) {
      auto out = test::draw(
          80, 50,
          [&](ui::Painter& p) {
            ui::ImageDraw d;
            d.fit = ui::ContentFit::Fill;
            d.radius = ui::Radius(radius);
            p.draw_image(pic, {8, 5, 64, 40}, d);
          },
          scale);
      const int s = int(scale);
      auto white = [&](int x, int y) { return test::at(out, x * s, y * s).g > 200; };
      EXPECT_TRUE(white(8 + 4, 5 + 20)) << radius << " " << scale;   // left line
      EXPECT_TRUE(white(8 + 60, 5 + 20)) << radius << " " << scale;  // right line
      EXPECT_TRUE(white(8 + 30, 5 + 4)) << radius << " " << scale;   // top line
      EXPECT_TRUE(white(8 + 30, 5 + 36)) << radius << " " << scale;  // bottom line
      EXPECT_FALSE(white(8 + 0, 5 + 20)) << radius << " " << scale;
      EXPECT_FALSE(white(8 + 30, 5 + 20)) << radius << " " << scale;
      EXPECT_FALSE(white(8 + 63, 5 + 20)) << radius << " " << scale;
    }
}

}  // namespace

namespace {

TEST(Image, ShrunkPicturesKeepTheirPlace) {
  // Drawn at half size the picture goes through the smooth scaled copy.
  const auto pic = framed();
  for (float radius : {0.f, 4.f}) {
    auto out = test::draw(60, 40, [&](ui::Painter& p) {
      ui::ImageDraw d;
      d.fit = ui::ContentFit::Fill;
      d.radius = ui::Radius(radius);
      p.draw_image(pic, {8, 5, 32, 20}, d);
    });
    auto white = [&](int x, int y) { return test::at(out, x, y).g > 150; };
    EXPECT_TRUE(white(8 + 2, 5 + 10)) << radius;   // left line
    EXPECT_TRUE(white(8 + 30, 5 + 10)) << radius;  // right line
    EXPECT_TRUE(white(8 + 16, 5 + 2)) << radius;   // top line
    EXPECT_TRUE(white(8 + 16, 5 + 18)) << radius;  // bottom line
    EXPECT_FALSE(white(8 + 16, 5 + 10)) << radius;
  }
}

}  // namespace
