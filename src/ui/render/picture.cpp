// The offscreen picture target of the canvas API (declared in ui/canvas).
#include "ui/canvas/picture.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "ui/render/image_store.h"
#include "ui/render/qpainter_painter.h"
#include "ui/render/text_engine.h"

namespace ui::canvas {

namespace {

// Sides are checked as 64-bit values and before the product, so the multiplication cannot wrap for
// the 32-bit sizes the callers pass. Zero in either direction is refused as well.
bool acceptable(std::uint64_t w, std::uint64_t h) {
  return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels;
}

QImage::Format format_of(Alpha a) {
  return a == Alpha::Premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888;
}

// A QImage over the picture's own bytes (no copy).
QImage view(Picture& p) {
  // Rows are packed, so the stride is exactly four bytes times the width. The view borrows the
  // vector's storage: it must not outlive the picture, and the vector must not be resized or moved
  // from while the view is in use.
  return QImage(p.rgba.data(), int(p.width), int(p.height), int(p.width * 4), format_of(p.alpha));
}
// The const data pointer selects QImage's read-only constructor, so this view serves as a source
// and never as a paint target.
QImage view(const Picture& p) {
  return QImage(p.rgba.data(), int(p.width), int(p.height), int(p.width * 4), format_of(p.alpha));
}

std::optional<Picture> replay_into(std::uint32_t w, std::uint32_t h, const Geometry& geometry, float scale,
                                   Alpha alpha) {
  if (!acceptable(w, h)) return std::nullopt;
  // Painting starts from full transparency and happens premultiplied whatever the caller asked
  // for. Straight alpha is produced once, at the end.
  Picture out{w, h, Alpha::Premultiplied, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 0)};
  {
    QImage target = view(out);
    // Declared after its target so that it is destroyed first, and the inner block ends both
    // before the pixels are converted or returned.
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    render::replay_geometry(painter, geometry, scale, render::shared_text_engine());
  }
  if (alpha == Alpha::Straight) return out.converted(Alpha::Straight);
  return out;
}

}  // namespace

// Goes through QImage's format conversion. Half-covered red, premultiplied (128,0,0,128), becomes
// straight (255,0,0,128). A picture already in the wanted form is simply copied.
Picture Picture::converted(Alpha to) const {
  if (to == alpha) return *this;
  Picture out{width, height, to, std::vector<std::uint8_t>(rgba.size())};
  const QImage converted = view(*this).convertToFormat(format_of(to));
  // Copied row by row because the converted image owns its memory and sets its own stride, while
  // the picture's rows are packed.
  for (std::uint32_t y = 0; y < height; ++y)
    std::memcpy(out.rgba.data() + std::size_t(y) * width * 4, converted.constScanLine(int(y)), std::size_t(width) * 4);
  return out;
}

// Consumes the picture: the pixel vector is moved into the handle. Handles hold straight alpha, so
// the conversion has to come before the move.
ImageHandle Picture::into_handle() && {
  if (alpha == Alpha::Premultiplied) *this = converted(Alpha::Straight);
  return ImageHandle::from_rgba(width, height, std::move(rgba));
}

std::optional<Picture> render_picture(std::uint32_t width, std::uint32_t height,
                                      const std::function<void(Frame&)>& draw, Alpha alpha) {
  // Tested before the callback runs, so a refused size records nothing.
  if (!acceptable(width, height)) return std::nullopt;
  Frame frame({float(width), float(height)});
  draw(frame);
  // At scale 1, one unit of the frame is one pixel of the picture.
  return replay_into(width, height, std::move(frame).into_geometry(), 1, alpha);
}

std::optional<Picture> render_picture(const Geometry& geometry, float scale, Alpha alpha) {
  // The small allowance absorbs float noise before rounding up: 100 units at scale 1.1f give
  // 110.000002, which would otherwise become 111 pixels instead of 110.
  const double w = std::ceil(double(geometry.size().width) * scale - 1e-3);
  const double h = std::ceil(double(geometry.size().height) * scale - 1e-3);
  // Written as a negated "all good" test so that NaN is refused too. It must precede the casts
  // below, because converting an out-of-range double to an integer is undefined. The area limit is
  // left to replay_into.
  if (!(w >= 1 && h >= 1 && w <= kMaxPictureSide && h <= kMaxPictureSide)) return std::nullopt;
  return replay_into(std::uint32_t(w), std::uint32_t(h), geometry, scale, alpha);
}

void composite(Picture& target, const Picture& source, Point at, const CompositeOptions& options) {
  if (target.rgba.empty() || source.rgba.empty()) return;
  // Painting on this view writes straight into the target's bytes, so nothing needs copying back.
  QImage dst = view(target);
  const QImage src = view(source);
  QPainter painter(&dst);
  painter.setOpacity(std::clamp(options.opacity, 0.f, 1.f));
  painter.setRenderHint(QPainter::SmoothPixmapTransform, options.filter == FilterMethod::Linear);
  // DestinationIn multiplies the target by the source's alpha, DestinationOut by one minus it. At
  // full opacity, a source alpha of 0.25 leaves a quarter of the target with the first and three
  // quarters with the second.
  painter.setCompositionMode(options.mode == Composite::DestinationIn    ? QPainter::CompositionMode_DestinationIn
                             : options.mode == Composite::DestinationOut ? QPainter::CompositionMode_DestinationOut
                                                                         : QPainter::CompositionMode_SourceOver);
  const Size size = options.size.value_or(Size{float(source.width), float(source.height)});
  if (options.mode == Composite::DestinationIn) {
    // Outside the mask nothing survives.
    QPainterPath outside;
    // drawImage touches only the pixels it covers, so the rest needs a pass of its own. With a
    // target 100 wide and a mask 50 wide at x 20, the strips 0 to 20 and 70 to 100 are cleared.
    outside.addRect(QRectF(0, 0, target.width, target.height));
    QPainterPath inside;
    inside.addRect(QRectF(at.x, at.y, size.width, size.height));
    painter.save();
    painter.setClipPath(outside.subtracted(inside));
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(dst.rect(), Qt::transparent);
    // Brings back the DestinationIn mode and drops the clip, both of which the mask drawn next
    // depends on.
    painter.restore();
  }
  painter.drawImage(QRectF(at.x, at.y, size.width, size.height), src);
}

}  // namespace ui::canvas
