/*
 * Draws a frame into an image in memory and converts or saves the result. render_painter does the
 * drawing, and render_frame wraps a client's draw call for it. Callers that pass no render context
 * share one that lives as long as the process.
 */
#include "ui/qt/offscreen.h"

#include <QPainter>

#include "ui/qt/run.h"
#include "ui/render/qt_util.h"

namespace ui::qt {

QImage render_painter(Size size, float scale, const std::function<void(Painter&)>& draw, render::RenderContext* context,
                      std::optional<Color> background) {
  ensure_application();
  static render::RenderContext shared;
  // A side of 0 would give a null image that cannot be painted on, so each side is at least one
  // pixel; 100.4 units at scale 1.5 become 151.
  const int w = std::max(1, int(std::lround(size.width * scale)));
  const int h = std::max(1, int(std::lround(size.height * scale)));
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(background ? render::to_qcolor(*background) : QColor(Qt::transparent));
  QPainter qp(&image);
  qp.scale(scale, scale);
  render::QPainterPainter painter(qp, scale, context ? *context : shared);
  draw(painter);
  return image;
}

QImage render_frame(runtime::WindowClient& client, Size size, float scale, render::RenderContext* context,
                    std::optional<Color> background) {
  return render_painter(
      size, scale, [&](Painter& p) { client.draw(p, size); }, context, background);
}

bool save_png(const QImage& image, const std::filesystem::path& path) {
  return image.save(QString::fromStdString(path.string()), "PNG");
}

runtime::Screenshot to_screenshot(const QImage& frame, float scale) {
  // Undoes the premultiplied alpha: half-transparent red stored as 128, 0, 0, 128 becomes 255, 0,
  // 0, 128.
  const QImage straight = frame.convertToFormat(QImage::Format_RGBA8888);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::size_t(straight.width()) * straight.height() * 4);
  for (int y = 0; y < straight.height(); ++y)
    std::memcpy(bytes->data() + std::size_t(y) * straight.width() * 4, straight.constScanLine(y),
                std::size_t(straight.width()) * 4);
  return {std::move(bytes), std::uint32_t(straight.width()), std::uint32_t(straight.height()), scale};
}

}  // namespace ui::qt
