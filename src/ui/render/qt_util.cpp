/*
 * Turns the toolkit's shapes and canvas styles into Qt objects ready for a QPainter. Each function
 * builds its result by value from its arguments and shares no state. stroke_pen takes its brush
 * from paint_brush, so a stroke can carry a gradient just as a fill can.
 */
#include "ui/render/qt_util.h"

#include <QLinearGradient>
#include <algorithm>

namespace ui::render {

QPainterPath rounded_rect_path(const QRectF& rect, const Radius& radius) {
  QPainterPath path;
  const Radius r = radius.clamped({float(rect.width()), float(rect.height())});
  if (r.is_zero()) {
    path.addRect(rect);
    return path;
  }
  // The outline runs clockwise from the top edge. Qt's arc angles grow counterclockwise from three
  // o'clock, hence the sweeps of -90. With x1 = 100, y0 = 0 and a top right radius of 10, the line
  // stops at (90, 0) and the arc in the box from (80, 0) to (100, 20) ends at (100, 10). A zero
  // radius needs no arc, as the line already ends in the corner.
  const qreal x0 = rect.left(), y0 = rect.top(), x1 = rect.right(), y1 = rect.bottom();
  path.moveTo(x0 + r.top_left, y0);
  path.lineTo(x1 - r.top_right, y0);
  if (r.top_right > 0) path.arcTo(x1 - 2 * r.top_right, y0, 2 * r.top_right, 2 * r.top_right, 90, -90);
  path.lineTo(x1, y1 - r.bottom_right);
  if (r.bottom_right > 0)
    path.arcTo(x1 - 2 * r.bottom_right, y1 - 2 * r.bottom_right, 2 * r.bottom_right, 2 * r.bottom_right, 0, -90);
  path.lineTo(x0 + r.bottom_left, y1);
  if (r.bottom_left > 0) path.arcTo(x0, y1 - 2 * r.bottom_left, 2 * r.bottom_left, 2 * r.bottom_left, -90, -90);
  path.lineTo(x0, y0 + r.top_left);
  if (r.top_left > 0) path.arcTo(x0, y0, 2 * r.top_left, 2 * r.top_left, 180, -90);
  path.closeSubpath();
  return path;
}

QPainterPath to_qpath(const canvas::Path& path, canvas::FillRule rule) {
  QPainterPath q;
  q.setFillRule(rule == canvas::FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
  using V = canvas::Path::Verb;
  for (const auto& e : path.elements()) {
    switch (e.verb) {
      case V::Move:
        q.moveTo(e.p[0].x, e.p[0].y);
        break;
      case V::Line:
        q.lineTo(e.p[0].x, e.p[0].y);
        break;
      case V::Quad:
        q.quadTo(e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y);
        break;
      case V::Cubic:
        q.cubicTo(e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
        break;
      case V::Close:
        q.closeSubpath();
        break;
    }
  }
  return q;
}

QBrush paint_brush(const canvas::Paint& paint) {
  if (auto c = std::get_if<Color>(&paint)) return QBrush(to_qcolor(*c));
  // std::get throws if the paint holds neither a colour nor a linear gradient.
  const auto& g = std::get<canvas::LinearGradient>(paint);
  QLinearGradient q(to_qpoint(g.start), to_qpoint(g.end));
  for (const auto& s : g.stops) q.setColorAt(s.offset, to_qcolor(s.color));
  return QBrush(q);
}

QPen stroke_pen(const canvas::Stroke& s) {
  QPen pen(paint_brush(s.style), s.width);
  pen.setCapStyle(s.cap == canvas::LineCap::Round    ? Qt::RoundCap
                  : s.cap == canvas::LineCap::Square ? Qt::SquareCap
                                                     : Qt::FlatCap);
  pen.setJoinStyle(s.join == canvas::LineJoin::Round   ? Qt::RoundJoin
                   : s.join == canvas::LineJoin::Bevel ? Qt::BevelJoin
                                                       : Qt::MiterJoin);
  pen.setMiterLimit(s.miter_limit);
  if (!s.dash.segments.empty()) {
    // Qt measures dashes in pen widths.
    const float unit = s.width > 0 ? s.width : 1;
    QList<qreal> pattern;
    bool positive = false;
    for (float d : s.dash.segments) {
      pattern.push_back(std::max(0.f, d) / unit);
      positive = positive || d > 0;
    }
    // Dashes and gaps alternate, so the list needs an even length: width 2 with the single segment
    // 6 gives {3}, then {3, 3}.
    if (pattern.size() % 2) pattern += pattern;  // an odd list repeats
    // A list without a positive length leaves the pen solid.
    if (positive) {
      pen.setDashPattern(pattern);
      pen.setDashOffset(s.dash.offset / unit);
    }
  }
  return pen;
}

}  // namespace ui::render
