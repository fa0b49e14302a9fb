/*
 * Turns widget drawing calls and recorded canvas commands into QPainter operations. Widget
 * pictures and canvas pictures meet in draw_picture, which fits the source to its bounds, fetches
 * a smooth copy at physical size when shrinking, and rounds the corners. Decoded pictures, scaled
 * copies and SVG rasterisations come from the shared ImageStore, and a picture that is not ready
 * is skipped. Clips and transforms share the painter's own save stack and one depth counter, so
 * they must be popped in the reverse order of their pushes.
 */
#include "ui/render/qpainter_painter.h"

#include <QLinearGradient>
#include <cmath>
#include <numbers>

#include "ui/canvas/geometry.h"
#include "ui/render/image_store.h"
#include "ui/render/qt_util.h"

namespace ui::render {

namespace {
// Device pixels per unit under the painter's full transform.
double device_scale(const QPainter& p) {
  // The length of the transformed x unit vector, which rotation leaves alone: scale 2 turned by 30
  // degrees gives m11 1.732 and m12 1, and hypot returns 2.
  const QTransform t = p.deviceTransform();
  return std::hypot(t.m11(), t.m12());
}
}  // namespace

QBrush background_brush(const Background& background, const QRectF& bounds) {
  if (auto c = std::get_if<Color>(&background)) return QBrush(to_qcolor(*c));
  // Anything but a colour must be a gradient here, since std::get throws otherwise. fill_quad asks
  // draws_nothing first.
  const auto& g = std::get<Gradient>(background);
  const Rect b{float(bounds.x()), float(bounds.y()), float(bounds.width()), float(bounds.height())};
  // The gradient line is computed from the bounds in painter coordinates, so the brush fits only
  // the rectangle it was made for.
  const auto [from, to] = g.line(b);
  QLinearGradient q(to_qpoint(from), to_qpoint(to));
  for (const auto& s : g.stops) q.setColorAt(s.offset, to_qcolor(s.color));
  q.setSpread(QGradient::PadSpread);
  return QBrush(q);
}

// The painter is borrowed and must outlive this object, because the destructor still calls restore
// on it.
QPainterPainter::QPainterPainter(QPainter& painter, float scale_factor, RenderContext& context)
    : painter_(painter), scale_(scale_factor), context_(context) {
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QPainterPainter::~QPainterPainter() {
  // Undoes pushes that were never popped, so the caller's save stack is balanced again.
  while (depth_ > 0) {
    painter_.restore();
    --depth_;
  }
}

void QPainterPainter::fill_quad(const Rect& bounds, const Background& background, const Border& border,
                                const Shadow& shadow) {
  if (bounds.width <= 0 || bounds.height <= 0) return;
  const QRectF rect = to_qrect(bounds);
  // Radii are limited to the box once, so shadow, fill and border all start from the same outline.
  const Radius radius = border.radius.clamped(bounds.size());
  // Comes before the early return below, and before the fill so that it lies underneath.
  if (shadow.color.a > 0) context_.shadows.draw(painter_, rect, radius, shadow, scale_);
  const bool fill = !draws_nothing(background);
  const bool stroke = border.width > 0 && border.color.a > 0;
  if (!fill && !stroke) return;
  painter_.setPen(Qt::NoPen);
  if (fill) {
    painter_.setBrush(background_brush(background, rect));
    if (radius.is_zero())
      painter_.drawRect(rect);
    else
      painter_.drawPath(rounded_rect_path(rect, radius));
  }
  if (stroke) {
    // The border lies inside the bounds: a pen along the rectangle inset by
    // half its width, with radii shrunk alike (a filled ring of two rounded
    // outlines costs far more to rasterise).
    const float w = std::min(border.width, std::min(bounds.width, bounds.height) / 2);
    const float h = w / 2;
    const QRectF inset = rect.adjusted(h, h, -h, -h);
    // These are radii of the pen's centre line: an outer radius of 8 with a border of 2 gives 7. A
    // radius smaller than half the pen becomes a square corner.
    const Radius r(std::max(0.f, radius.top_left - h), std::max(0.f, radius.top_right - h),
                   std::max(0.f, radius.bottom_right - h), std::max(0.f, radius.bottom_left - h));
    QPen pen(to_qcolor(border.color), w);
    // Qt's default bevel join would cut the outer corners of a square border.
    pen.setJoinStyle(Qt::MiterJoin);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    if (r.is_zero())
      painter_.drawRect(inset);
    else
      painter_.drawPath(rounded_rect_path(inset, r));
  }
}

void QPainterPainter::draw_paragraph(const Paragraph& paragraph, Point top_left, Color color, const Rect& clip) {
  const auto* p = dynamic_cast<const QtParagraph*>(&paragraph);
  // Only paragraphs shaped by the Qt text engine can be drawn; others are silently skipped.
  if (!p) return;
  const Size s = p->min_bounds();
  const Rect area{top_left.x, top_left.y, s.width, s.height};
  const bool inside =
      clip.x <= area.x && clip.y <= area.y && clip.right() >= area.right() && clip.bottom() >= area.bottom();
  // The area is grown by the text height before it is rejected, so ink reaching beyond the
  // measured size is not lost at the clip's edge.
  if (!inside && !clip.intersects(area.expand(s.height))) return;
  // Text wholly inside the clip needs no clipping and avoids the save and restore. Otherwise the
  // clip is intersected, so outer clips still hold.
  if (!inside) {
    painter_.save();
    painter_.setClipRect(to_qrect(clip), Qt::IntersectClip);
  }
  p->draw(painter_, to_qpoint(top_left), to_qcolor(color));
  if (!inside) painter_.restore();
}

namespace {

// Source and target rectangles of a fit.
void fit_rects(ContentFit fit, QRectF src, const QRectF& bounds, QRectF& source, QRectF& target) {
  const double sw = src.width(), sh = src.height(), bw = bounds.width(), bh = bounds.height();
  // The defaults, whole source onto whole bounds, are already the answer for Fill and are also
  // what an empty source returns.
  source = src;
  target = bounds;
  if (sw <= 0 || sh <= 0) return;
  switch (fit) {
    case ContentFit::Fill:
      return;
    case ContentFit::Cover: {
      // The larger ratio fills both directions and the overflow is cut evenly. A 200 x 100 source
      // in 100 x 100 bounds gives scale 1 and shows the 100 x 100 part starting at x 50.
      const double s = std::max(bw / sw, bh / sh);
      const double vw = bw / s, vh = bh / s;  // visible part of the source
      source = QRectF(src.x() + (sw - vw) / 2, src.y() + (sh - vh) / 2, vw, vh);
      return;
    }
    case ContentFit::Contain:
    case ContentFit::ScaleDown:
    case ContentFit::None: {
      // The smaller ratio keeps the whole source visible: 200 x 100 in 100 x 100 bounds gives 0.5,
      // a 100 x 50 target at y 25. ScaleDown forbids enlarging, and None keeps one source pixel
      // per unit.
      double s = std::min(bw / sw, bh / sh);
      if (fit == ContentFit::ScaleDown) s = std::min(s, 1.0);
      if (fit == ContentFit::None) s = 1;
      const double w = sw * s, h = sh * s;
      target = QRectF(bounds.x() + (bw - w) / 2, bounds.y() + (bh - h) / 2, w, h);
      if (fit == ContentFit::None) {  // crop to the bounds
        // At scale 1 an offset in the target equals an offset in source pixels. A 200-wide source
        // centred in 100-wide bounds starts at -50, so the shown part begins 50 pixels into the
        // source.
        const QRectF shown = target.intersected(bounds);
        source = QRectF(src.x() + (shown.x() - target.x()), src.y() + (shown.y() - target.y()), shown.width(),
                        shown.height());
        target = shown;
      }
      return;
    }
  }
}

}  // namespace

// Bounds are in painter units and the crop in source pixels. The memo is optional and spares
// repeated trips to the shared store; exact_edges asks for partial edge pixels at fractional
// positions.
void draw_picture(QPainter& painter, const ImageHandle& handle, const QImage& image, const QRectF& bounds,
                  const ImageDraw& options, float scale, bool exact_edges, PictureMemo* memo) {
  if (image.isNull() || options.opacity <= 0 || bounds.width() <= 0 || bounds.height() <= 0) return;
  QRectF src(0, 0, image.width(), image.height());
  // A crop reaching past the picture is trimmed to it, and one lying entirely outside draws
  // nothing.
  if (options.crop) src = src.intersected(to_qrect(*options.crop));
  if (src.width() <= 0 || src.height() <= 0) return;
  QRectF source, target;
  fit_rects(options.fit, src, bounds, source, target);
  if (target.width() <= 0 || target.height() <= 0) return;
  // Sample by physical pixels: a smooth copy at the device size of the target.
  const QTransform& device_t = painter.deviceTransform();
  const double sx = std::hypot(device_t.m11(), device_t.m12());
  // The given scale stands in only when the transform flattens the x axis to nothing.
  const double dev = sx > 0 ? sx : scale;
  const int dw = std::max(1, int(std::lround(target.width() * dev)));
  const int dh = std::max(1, int(std::lround(target.height() * dev)));
  const QImage* drawn = &image;
  QImage scaled;
  QRectF from = source;
  const bool linear = options.filter == FilterMethod::Linear;
  // Plain bilinear sampling reads few source pixels, so larger reductions would skip detail. The
  // limit is strict: with 80 device pixels to fill, a 100-pixel source is drawn directly and a
  // 101-pixel one is resampled first.
  const bool shrinking = source.width() > dw * 1.25 || source.height() > dh * 1.25;
  const bool rotating = device_t.isRotating();
  if (linear && shrinking && !rotating) {
    // Grown outwards to whole source pixels, because the store cuts integer rectangles: 10.3 to
    // 20.6 becomes 10 to 21.
    const QRect cut = source.toAlignedRect();
    if (memo) {
      const ScaledKey key{handle.id(), cut.x(), cut.y(), cut.width(), cut.height(), dw, dh};
      // Each slot holds one copy. Two keys landing on the same slot replace each other, which
      // costs another store lookup but never shows the wrong picture, since the full key is
      // compared.
      auto& slot = memo->scaled[ScaledKeyHash{}(key) % PictureMemo::kSlots];
      if (slot.key != key) {
        slot.image = ImageStore::instance().scaled(handle, image, cut, dw, dh);
        slot.key = key;
      }
      // Points into the memo without copying; the slot is not written again before the drawing
      // below.
      drawn = &slot.image;
    } else {
      scaled = ImageStore::instance().scaled(handle, image, cut, dw, dh);
      drawn = &scaled;
    }
    // The copy holds only the cut part, already at device size, so all of it is drawn.
    from = QRectF(0, 0, dw, dh);
  }
  const float opacity = std::clamp(options.opacity, 0.f, 1.f);
  // Only the opacity and the filter change, so they are put back by hand: a
  // save and restore of the whole painter state costs more than many draws.
  const qreal old_opacity = painter.opacity();
  const bool old_smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  // Multiplied with the opacity already set, so nested fading adds up: 0.5 within 0.5 draws at
  // 0.25.
  if (opacity < 1) painter.setOpacity(old_opacity * opacity);
  if (old_smooth != linear) painter.setRenderHint(QPainter::SmoothPixmapTransform, linear);
  // Limited by the fitted target, not the bounds, so a picture with empty space around it gets its
  // own corners rounded.
  const Radius radius = options.radius.clamped({float(target.width()), float(target.height())});
  bool plain = radius.is_zero();
  if (plain && exact_edges && !rotating) {
    // Qt places an unscaled picture on whole pixels; a moving sprite needs
    // its partial edge pixels, which the brush fill below gives.
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-3; };
    const QRectF device = device_t.mapRect(target);
    const bool unscaled =
        std::abs(device.width() - from.width()) < 1e-3 && std::abs(device.height() - from.height()) < 1e-3;
    // A 32-pixel sprite shown 32 device pixels wide at x 10.5 takes the brush route; at x 10, or
    // when it is scaled, drawImage is used.
    plain = !unscaled || (whole(device.x()) && whole(device.y()));
  }
  if (plain) {
    painter.drawImage(target, *drawn, from);
  } else {
    // A brush keeps the rounded edge antialiased, which a clip would not.
    QTransform t;
    // Maps pixels of the drawn image onto the target. Qt applies the last call first: with a
    // source at x 10, 20 wide, and a target at x 100, 40 wide, pixel 10 goes to 0 and then 100,
    // while pixel 30 goes to 20, 40 and then 140.
    t.translate(target.x(), target.y());
    t.scale(target.width() / from.width(), target.height() / from.height());
    t.translate(-from.x(), -from.y());
    QBrush brush(*drawn);
    brush.setTransform(t);
    // Kept by hand for the same reason as the opacity, so the caller's pen and brush survive the
    // fill.
    const QPen pen = painter.pen();
    const QBrush old = painter.brush();
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    if (radius.is_zero())
      painter.drawRect(target);
    else
      painter.drawPath(rounded_rect_path(target, radius));
    painter.setPen(pen);
    painter.setBrush(old);
  }
  if (opacity < 1) painter.setOpacity(old_opacity);
  if (old_smooth != linear) painter.setRenderHint(QPainter::SmoothPixmapTransform, old_smooth);
}

void QPainterPainter::draw_image(const ImageHandle& image, const Rect& bounds, const ImageDraw& options) {
  auto decoded = ImageStore::instance().get(image);
  // A path picture still being decoded draws nothing this time; the store's ready notifier exists
  // to prompt another draw.
  if (!decoded) return;
  draw_picture(painter_, image, *decoded, to_qrect(bounds), options, scale_);
}

void QPainterPainter::draw_svg(const SvgHandle& svg, const Rect& bounds, std::optional<Color> tint, float opacity) {
  if (!svg.valid() || opacity <= 0 || bounds.width <= 0 || bounds.height <= 0) return;
  const double dev = device_scale(painter_);
  // The SVG is rasterised at the size it takes on the device, so the draw below does not resample
  // an upright one noticeably: 24 units at scale 1.5 ask for 36 pixels.
  const int w = std::max(1, int(std::lround(bounds.width * (dev > 0 ? dev : scale_))));
  const int h = std::max(1, int(std::lround(bounds.height * (dev > 0 ? dev : scale_))));
  std::optional<std::uint32_t> t;
  if (tint) t = rgba8(*tint);
  const QImage img = ImageStore::instance().svg(svg, w, h, t);
  if (img.isNull()) return;
  painter_.save();
  painter_.setOpacity(painter_.opacity() * std::clamp(opacity, 0.f, 1.f));
  painter_.drawImage(to_qrect(bounds), img, QRectF(0, 0, w, h));
  painter_.restore();
}

void QPainterPainter::draw_geometry(const canvas::Geometry& geometry, Point origin) {
  if (geometry.empty()) return;
  // Contains the pen, brush and transform changes of the replay, which does not put them back
  // itself.
  painter_.save();
  painter_.translate(origin.x, origin.y);
  replay_geometry(painter_, geometry, scale_, *context_.text);
  painter_.restore();
}

void QPainterPainter::push_clip(const Rect& clip) {
  // Saved before the clip changes, so that popping brings back the previous clip. Nested clips can
  // only narrow the visible area.
  painter_.save();
  ++depth_;
  painter_.setClipRect(to_qrect(clip), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void QPainterPainter::pop_clip() {
  // A pop without a push is ignored, so states saved by the painter's owner are never undone from
  // here.
  if (depth_ == 0) return;
  painter_.restore();
  --depth_;
}

void QPainterPainter::push_transform(Vector translation, float scale, Point origin) {
  painter_.save();
  ++depth_;
  // Qt applies these calls to a point in reverse, so the translation itself is not scaled. With
  // origin (10,10), scale 2 and translation (5,0), the point (12,10) goes to (14,10) and then
  // (19,10).
  painter_.translate(translation.x, translation.y);
  painter_.translate(origin.x, origin.y);
  painter_.scale(scale, scale);
  painter_.translate(-origin.x, -origin.y);
}

// Both kinds of push are one save each, so this undoes whichever came last, clip or transform.
void QPainterPainter::pop_transform() { pop_clip(); }

std::optional<Size> QPainterPainter::image_size(const ImageHandle& handle) {
  // For a path picture the size stays unknown until the background decode has finished.
  auto decoded = ImageStore::instance().get(handle);
  if (!decoded) return std::nullopt;
  return Size{float(decoded->width()), float(decoded->height())};
}

// ---- canvas geometry ----

namespace {

// Colour, position and vertical alignment are left out: the replay applies them when drawing, so
// they do not affect shaping.
ParagraphText canvas_paragraph(const canvas::Text& t) {
  ParagraphText paragraph_text;
  paragraph_text.spans.push_back(Span{t.content, {}, {}, {}, false, false, {}});
  paragraph_text.font = t.font;
  paragraph_text.size = t.size;
  paragraph_text.line_height = t.line_height;
  paragraph_text.align_x = t.align_x;
  paragraph_text.max_width = t.max_width;
  return paragraph_text;
}

}  // namespace

// Runs the commands in recorded order, each on the painter state left by those before it.
// Transforms and clips made outside a recorded Save persist afterwards, so a caller that goes on
// using the painter must save and restore around the call.
void replay_geometry(QPainter& painter, const canvas::Geometry& geometry, float scale, QtTextEngine& text) {
  using namespace canvas;
  int saved = 0;
  // Pieces repeat: look each picture up in the shared store once per replay.
  PictureMemo memo;
  for (const auto& command : geometry.commands()) {
    std::visit(
        [&](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, op::FillPath>) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(paint_brush(c.fill.style));
            painter.drawPath(to_qpath(c.path, c.fill.rule));
          } else if constexpr (std::is_same_v<T, op::StrokePath>) {
            painter.setPen(stroke_pen(c.stroke));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(to_qpath(c.path));
          } else if constexpr (std::is_same_v<T, op::FillText>) {
            const auto p = text.shape_qt(canvas_paragraph(c.text));
            const Size s = p->min_bounds();
            float x = c.text.position.x, y = c.text.position.y;
            // The position is an anchor, not the corner: text 80 wide at x 100 starts at 60 when
            // centred and at 20 when right-aligned. The vertical direction works alike with the
            // height.
            if (c.text.align_x == Horizontal::Center) x -= s.width / 2;
            if (c.text.align_x == Horizontal::Right) x -= s.width;
            if (c.text.align_y == Vertical::Center) y -= s.height / 2;
            if (c.text.align_y == Vertical::Bottom) y -= s.height;
            p->draw(painter, QPointF(x, y), to_qcolor(c.text.color));
          } else if constexpr (std::is_same_v<T, op::DrawImage>) {
            const std::uint64_t id = c.image.handle.id();
            // Mixes higher bits of the id into the slot choice, so ids differing only there can
            // still be spread out.
            auto& found = memo.decoded[(id ^ (id >> 29)) % PictureMemo::kSlots];
            // Id 0 is looked up each time. An empty result is remembered like a picture, so
            // repeated pieces do not ask the store again while their slot stays theirs.
            if (found.id != id || id == 0) {
              found.image = ImageStore::instance().get(c.image.handle);
              found.id = id;
            }
            const auto& decoded = found.image;
            // Leaves only the visitor, so this command is skipped and the replay goes on.
            if (!decoded) return;
            QRectF r = to_qrect(c.bounds);
            if (c.image.snap) {
              // Rounds the rectangle to whole device pixels and maps it back. At scale 1.25, x 1
              // and width 11 cover 1.25 to 15 on the device; that becomes 1 to 15, or x 0.8 and
              // width 11.2 in units.
              const QRectF d = painter.deviceTransform().mapRect(r).toRect();
              r = painter.deviceTransform().inverted().mapRect(d);
            }
            ImageDraw draw;
            // The recorded bounds are taken literally: the crop is stretched to them without
            // keeping its proportions.
            draw.fit = ContentFit::Fill;
            draw.radius = c.image.radius;
            draw.crop = c.image.crop;
            draw.opacity = c.image.opacity;
            draw.filter = c.image.filter;
            if (c.image.rotation != 0) {
              painter.save();
              // Rotation turns about the centre of the rectangle, after any snapping. The recorded
              // angle is in radians and Qt expects degrees.
              const QPointF mid = r.center();
              painter.translate(mid);
              painter.rotate(c.image.rotation * 180.0 / std::numbers::pi);
              painter.translate(-mid);
              draw_picture(painter, c.image.handle, *decoded, r, draw, scale, !c.image.snap, &memo);
              painter.restore();
            } else {
              // Snapped pictures were already put on whole pixels above, so only the others ask
              // for exact edges.
              draw_picture(painter, c.image.handle, *decoded, r, draw, scale, !c.image.snap, &memo);
            }
          } else if constexpr (std::is_same_v<T, op::DrawSvg>) {
            const double dev = device_scale(painter);
            // At least one pixel each way, so a tiny drawing still gets a raster.
            const int w = std::max(1, int(std::lround(c.bounds.width * (dev > 0 ? dev : scale))));
            const int h = std::max(1, int(std::lround(c.bounds.height * (dev > 0 ? dev : scale))));
            std::optional<std::uint32_t> t;
            if (c.tint) t = rgba8(*c.tint);
            const QImage img = ImageStore::instance().svg(c.svg, w, h, t);
            painter.save();
            painter.setOpacity(painter.opacity() * c.opacity);
            painter.drawImage(to_qrect(c.bounds), img, QRectF(0, 0, w, h));
            painter.restore();
          } else if constexpr (std::is_same_v<T, op::Save>) {
            painter.save();
            ++saved;
          } else if constexpr (std::is_same_v<T, op::Restore>) {
            // A Restore without its Save is ignored; otherwise a recording could undo the state of
            // whoever replays it.
            if (saved > 0) {
              painter.restore();
              --saved;
            }
          } else if constexpr (std::is_same_v<T, op::Translate>) {
            painter.translate(c.by.x, c.by.y);
          } else if constexpr (std::is_same_v<T, op::Rotate>) {
            painter.rotate(c.radians * 180.0 / std::numbers::pi);
          } else if constexpr (std::is_same_v<T, op::Scale>) {
            painter.scale(c.x, c.y);
          } else if constexpr (std::is_same_v<T, op::Clip>) {
            // A rectangle in a rotated frame becomes a path clip.
            if (painter.worldTransform().isRotating()) {
              QPainterPath clip;
              clip.addRect(to_qrect(c.rect));
              painter.setClipPath(clip, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            } else {
              painter.setClipRect(to_qrect(c.rect), painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            }
          }
        },
        command);
  }
  while (saved-- > 0) painter.restore();
}

}  // namespace ui::render
