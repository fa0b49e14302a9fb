#pragma once
// Conversions between toolkit values and Qt, for the renderer only.
#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "ui/canvas/path.h"
#include "ui/canvas/style.h"
#include "ui/core/color.h"
#include "ui/core/geometry.h"

namespace ui::render {

inline QColor to_qcolor(Color c) {
  return QColor::fromRgbF(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
                          std::clamp(c.a, 0.f, 1.f));
}
inline QRectF to_qrect(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
inline QPointF to_qpoint(Point p) { return {p.x, p.y}; }
inline QString to_qstring(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A rectangle with four corner radii (clamped to half the shorter side).
QPainterPath rounded_rect_path(const QRectF& rect, const Radius& radius);
QPainterPath to_qpath(const canvas::Path& path, canvas::FillRule rule = canvas::FillRule::NonZero);
// The brush of a canvas paint, and the pen of a canvas stroke (dashes included).
QBrush paint_brush(const canvas::Paint& paint);
QPen stroke_pen(const canvas::Stroke& stroke);

inline std::uint64_t hash_mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
inline std::uint64_t hash_float(float f) {
  std::uint32_t u;
  static_assert(sizeof u == sizeof f);
  std::memcpy(&u, &f, sizeof u);
  return u;
}
inline std::uint32_t rgba8(Color c) {
  return (std::uint32_t(Color::to8(c.r)) << 24) | (std::uint32_t(Color::to8(c.g)) << 16) |
         (std::uint32_t(Color::to8(c.b)) << 8) | Color::to8(c.a);
}

}  // namespace ui::render
