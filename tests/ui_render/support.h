#pragma once
// Offscreen drawing for renderer tests: a QGuiApplication on the offscreen
// platform, the embedded fonts, and pictures drawn through the Painter.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <functional>
#include <vector>

#include "ui/render/fonts.h"
#include "ui/render/qpainter_painter.h"

namespace test {

inline QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "ui_render_test";
  static char* argv[] = {name, nullptr};
  static auto* instance = [] {
    auto* a = new QGuiApplication(argc, argv);
    ui::register_embedded_fonts();
    return a;
  }();
  return *instance;
}

// Draws into a transparent picture of `w` x `h` layout units at `scale`.
inline QImage draw(int w, int h, const std::function<void(ui::Painter&)>& paint, float scale = 1,
                   ui::render::RenderContext* context = nullptr) {
  app();
  static ui::render::RenderContext shared;
  QImage image(int(w * scale), int(h * scale), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter qp(&image);
  qp.scale(scale, scale);
  ui::render::QPainterPainter painter(qp, scale, context ? *context : shared);
  paint(painter);
  return image;
}

struct Rgba {
  int r, g, b, a;
};
// Straight-alpha colour of a pixel.
inline Rgba at(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return {c.red(), c.green(), c.blue(), c.alpha()};
}

// A 2x2 animated GIF: frame i is filled with palette entry frame_colors[i]
// (0 red, 1 blue) and shown delays_cs[i] hundredths of a second; loops forever.
inline std::vector<std::uint8_t> tiny_gif(const std::vector<int>& frame_colors, const std::vector<int>& delays_cs) {
  std::vector<std::uint8_t> b = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0};
  for (int v : {255, 0, 0, 0, 0, 255}) b.push_back(std::uint8_t(v));
  const char* ns = "\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00";
  b.insert(b.end(), ns, ns + 19);
  for (std::size_t f = 0; f < frame_colors.size(); ++f) {
    const int d = delays_cs[f];
    for (int v : {0x21, 0xF9, 4, 0, d & 0xff, d >> 8, 0, 0}) b.push_back(std::uint8_t(v));
    for (int v : {0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0}) b.push_back(std::uint8_t(v));
    b.push_back(2);  // LZW minimum code size
    // Clear before every pixel keeps every code 3 bits wide.
    std::vector<int> codes;
    for (int i = 0; i < 4; ++i) codes.insert(codes.end(), {4, frame_colors[f]});
    codes.push_back(5);
    std::vector<std::uint8_t> data;
    std::uint32_t acc = 0;
    int bits = 0;
    for (int c : codes) {
      acc |= std::uint32_t(c) << bits;
      bits += 3;
      while (bits >= 8) {
        data.push_back(std::uint8_t(acc & 0xff));
        acc >>= 8;
        bits -= 8;
      }
    }
    if (bits > 0) data.push_back(std::uint8_t(acc & 0xff));
    b.push_back(std::uint8_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    b.push_back(0);
  }
  b.push_back(0x3B);
  return b;
}

}  // namespace test
