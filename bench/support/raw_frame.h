/*
 * Records the painter calls of one toolkit frame as a flat list of Qt-ready draws and plays that
 * list back on a QPainter. Text must be shaped through the keeping engine, because the recorder
 * finds a paragraph by its address in that engine's map. Conversion and scaling happen while
 * recording, and replay then walks the entries in the order they were made. Saves and restores are
 * entries as well, so the list must stay balanced. The recorder counts several kinds of content it
 * cannot replay, and a caller should read that report before comparing times.
 */
#pragma once
// A page's frame taken once through a recording painter and turned into
// ready Qt objects (paths and brushes of its quads, its shaped paragraphs,
// scaled pictures and rasterised icons, its clips and transforms), then drawn
// straight with QPainter: the plain alternative a toolkit frame is measured
// against, drawing exactly what the toolkit's frame draws.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/canvas/geometry.h"
#include "ui/render/image_store.h"
#include "ui/render/painter.h"
#include "ui/render/qpainter_painter.h"
#include "ui/render/qt_util.h"
#include "ui/render/services.h"
#include "ui/render/text_engine.h"

namespace bench {

// Shapes through the shared engine and keeps every paragraph it hands out, so
// that a recorded frame can draw the same shaped text again.
struct KeepingTextEngine final : ui::TextEngine {
  // The shared pointer keeps a paragraph alive, so its address cannot pass to another one while
  // the entry exists. Nothing here erases entries, so the map grows with the text shaped.
  std::map<const ui::Paragraph*, std::shared_ptr<const ui::render::QtParagraph>> kept;
  std::shared_ptr<const ui::Paragraph> shape(const ui::ParagraphText& text) override {
    // The typed result is kept for replay, while the caller gets it as the base type. If the
    // shared engine hands out the same paragraph twice, the second store merely replaces the entry
    // with itself.
    auto p = ui::render::shared_text_engine().shape_qt(text);
    kept[p.get()] = p;
    return p;
  }
};

// One record for all kinds of draw. `kind` decides which fields replay reads, and the others stay
// at their defaults.
struct RawDraw {
  // Clip and Transform save the painter first; Save, Move and ClipIn (canvas
  // commands) do not.
  enum Kind { Fill, Stroke, Paragraph, Picture, Clip, Transform, Restore, Save, Move, ClipIn } kind;
  explicit RawDraw(Kind k) : kind(k) {}
  // For a picture, an empty path means square corners and a plain image draw; a filled one is
  // painted with `brush`, which carries the picture.
  QPainterPath path;  // a rounded picture's outline too
  QBrush brush;
  QPen pen;
  std::shared_ptr<const ui::render::QtParagraph> paragraph;
  QPointF at;
  QColor color;
  // Left null when the paragraph fits, which spares replay a save and restore. Clip and ClipIn
  // entries keep their rectangle here too.
  QRectF clip;  // a paragraph's clip when it sticks out of it
  QImage image;
  // `target` is in painter units, `from` in pixels of `image`.
  QRectF target, from;
  qreal opacity = 1;
  bool smooth = true;
  ui::Vector by;
  float scale = 1;
  ui::Point origin;
};

// What a frame asks of the painter. Pictures are fetched and scaled to their
// device size here, icons rasterised here: the replay only draws them.
// Shadows, canvases, other fits and paragraphs shaped elsewhere are only
// counted (the replay would leave them out): see `unsupported`.
struct RawFrameRecorder final : ui::Painter {
  // Held by reference, so the engine must outlive the recorder, and it must be the one that shaped
  // the frame's text.
  KeepingTextEngine& engine;
  std::vector<RawDraw> draws;
  // These feed `unsupported`; the counters on the next line tell how much was recorded.
  int shadows = 0, foreign_paragraphs = 0, other_fits = 0, canvases = 0;
  int quads = 0, paragraphs = 0, pictures = 0;
  explicit RawFrameRecorder(KeepingTextEngine& e) : engine(e) {}

  void fill_quad(const ui::Rect& bounds, const ui::Background& background, const ui::Border& border,
                 const ui::Shadow& shadow) override {
    if (bounds.width <= 0 || bounds.height <= 0) return;
    // The quad itself is still recorded, without its shadow.
    if (shadow.color.a > 0) ++shadows;
    const QRectF rect = ui::render::to_qrect(bounds);
    const ui::Radius radius = border.radius.clamped(bounds.size());
    bool drew = false;
    if (!ui::draws_nothing(background)) {
      RawDraw d{RawDraw::Fill};
      d.path = ui::render::rounded_rect_path(rect, radius);
      d.brush = ui::render::background_brush(background, rect);
      draws.push_back(std::move(d));
      drew = true;
    }
    if (border.width > 0 && border.color.a > 0) {
      // The border lies wholly inside the bounds: its width is capped at half the shorter side and
      // its path is inset by half that width. A 100 by 20 quad with a border of 30 gets a pen of
      // 10 on a 90 by 10 path, so the outer edge of the stroke falls on the bounds.
      const float w = std::min(border.width, std::min(bounds.width, bounds.height) / 2), h = w / 2;
      // The corners shrink with the inset and stop at zero: a radius of 8 with an inset of 5
      // becomes 3, and a radius of 4 becomes 0.
      const ui::Radius r(std::max(0.f, radius.top_left - h), std::max(0.f, radius.top_right - h),
                         std::max(0.f, radius.bottom_right - h), std::max(0.f, radius.bottom_left - h));
      RawDraw d{RawDraw::Stroke};
      d.path = ui::render::rounded_rect_path(rect.adjusted(h, h, -h, -h), r);
      d.pen = QPen(ui::render::to_qcolor(border.color), w);
      d.pen.setJoinStyle(Qt::MiterJoin);
      draws.push_back(std::move(d));
      drew = true;
    }
    // Adds one for a quad that drew something, even when its background and border made two
    // entries.
    quads += drew;
  }
  void draw_paragraph(const ui::Paragraph& paragraph, ui::Point top_left, ui::Color color,
                      const ui::Rect& clip) override {
    // A paragraph from another engine has no Qt object to replay, so it is counted and dropped.
    auto it = engine.kept.find(&paragraph);
    if (it == engine.kept.end()) {
      ++foreign_paragraphs;
      return;
    }
    const ui::Size size = paragraph.min_bounds();
    const ui::Rect area{top_left.x, top_left.y, size.width, size.height};
    const bool inside =
        clip.x <= area.x && clip.y <= area.y && clip.right() >= area.right() && clip.bottom() >= area.bottom();
    if (!inside && !clip.intersects(area.expand(size.height))) return;  // as the renderer skips it
    RawDraw d{RawDraw::Paragraph};
    d.paragraph = it->second;
    d.at = ui::render::to_qpoint(top_left);
    d.color = ui::render::to_qcolor(color);
    if (!inside) d.clip = ui::render::to_qrect(clip);
    draws.push_back(std::move(d));
    ++paragraphs;
  }
  // Only what the pages measured here use: cover and fill fits, no rotation,
  // one device pixel per unit.
  void draw_image(const ui::ImageHandle& handle, const ui::Rect& bounds, const ui::ImageDraw& options) override {
    // A handle for which the store has nothing to give is skipped without being counted, so
    // pictures need to be loaded before the frame is recorded.
    auto decoded = ui::render::ImageStore::instance().get(handle);
    if (!decoded || options.opacity <= 0 || bounds.width <= 0 || bounds.height <= 0) return;
    if (options.fit != ui::ContentFit::Cover && options.fit != ui::ContentFit::Fill) {
      ++other_fits;
      return;
    }
    QRectF src(0, 0, decoded->width(), decoded->height());
    if (options.crop) src = src.intersected(ui::render::to_qrect(*options.crop));
    if (src.width() <= 0 || src.height() <= 0) return;
    if (options.fit == ui::ContentFit::Cover) {
      // The larger ratio fills the bounds on both axes, and the part of the source that overflows
      // is cut evenly from both sides. A 400 by 300 source in a 200 by 200 box has ratios 0.5 and
      // 0.667; the second gives a 300 by 300 window starting at x 50.
      const double s = std::max(bounds.width / src.width(), bounds.height / src.height());
      const double vw = bounds.width / s, vh = bounds.height / s;
      src = QRectF(src.x() + (src.width() - vw) / 2, src.y() + (src.height() - vh) / 2, vw, vh);
    }
    RawDraw d{RawDraw::Picture};
    d.target = ui::render::to_qrect(bounds);
    const int dw = std::max(1, int(std::lround(bounds.width))), dh = std::max(1, int(std::lround(bounds.height)));
    const bool linear = options.filter == ui::FilterMethod::Linear;
    // Scaling ahead is for pictures clearly larger than their place on either axis: for a target
    // 200 wide, a source of 250 is left alone and one of 251 is scaled. Other filters keep the
    // source pixels.
    if (linear && (src.width() > dw * 1.25 || src.height() > dh * 1.25)) {
      // The copy takes whole pixels around the source window. After scaling, `from` must cover the
      // new image, not the old window.
      d.image = decoded->copy(src.toAlignedRect()).scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      d.from = QRectF(0, 0, dw, dh);
    } else {
      d.image = *decoded;
      d.from = src;
    }
    d.opacity = std::clamp(options.opacity, 0.f, 1.f);
    d.smooth = linear;
    const ui::Radius radius = options.radius.clamped(bounds.size());
    if (!radius.is_zero()) {
      d.path = ui::render::rounded_rect_path(d.target, radius);
      // Maps the source window onto the target for the brush. Qt applies the last call first: with
      // a window of 300 by 300 at (50, 0) and a target of 200 by 200 at (10, 20), pixel (50, 0)
      // moves to (0, 0), is scaled, then lands on (10, 20).
      QTransform t;
      t.translate(d.target.x(), d.target.y());
      t.scale(d.target.width() / d.from.width(), d.target.height() / d.from.height());
      t.translate(-d.from.x(), -d.from.y());
      d.brush = QBrush(d.image);
      d.brush.setTransform(t);
    }
    draws.push_back(std::move(d));
    ++pictures;
  }
  void draw_svg(const ui::SvgHandle& svg, const ui::Rect& bounds, std::optional<ui::Color> tint,
                float opacity) override {
    if (!svg.valid() || opacity <= 0 || bounds.width <= 0 || bounds.height <= 0) return;
    // The icon is rasterised at whole pixels but drawn into the exact bounds, so 15.6 units give a
    // 16 pixel image squeezed slightly. One pixel is the minimum.
    const int w = std::max(1, int(std::lround(bounds.width))), h = std::max(1, int(std::lround(bounds.height)));
    std::optional<std::uint32_t> t;
    if (tint) t = ui::render::rgba8(*tint);
    RawDraw d{RawDraw::Picture};
    d.image = ui::render::ImageStore::instance().svg(svg, w, h, t);
    if (d.image.isNull()) return;
    d.target = ui::render::to_qrect(bounds);
    d.from = QRectF(0, 0, w, h);
    d.opacity = std::clamp(opacity, 0.f, 1.f);
    draws.push_back(std::move(d));
    ++pictures;
  }
  // Paths, their fills and strokes, and the transforms and clips around them
  // (rules, underlines, dots); canvas texts, pictures, icons and rotations
  // are counted in `canvases`.
  void draw_geometry(const ui::canvas::Geometry& geometry, ui::Point origin) override {
    namespace op = ui::canvas::op;
    if (geometry.empty()) return;
    // Opens with a save that the Restore at the end of this method closes, so the canvas's own
    // moves and clips do not reach later draws. Empty geometry returns before the pair begins.
    RawDraw at{RawDraw::Transform};
    at.by = {origin.x, origin.y};
    draws.push_back(std::move(at));
    for (const auto& command : geometry.commands()) {
      if (const auto* c = std::get_if<op::FillPath>(&command)) {
        RawDraw d{RawDraw::Fill};
        d.path = ui::render::to_qpath(c->path, c->fill.rule);
        d.brush = ui::render::paint_brush(c->fill.style);
        draws.push_back(std::move(d));
      } else if (const auto* c = std::get_if<op::StrokePath>(&command)) {
        RawDraw d{RawDraw::Stroke};
        d.path = ui::render::to_qpath(c->path);
        d.pen = ui::render::stroke_pen(c->stroke);
        draws.push_back(std::move(d));
      } else if (std::holds_alternative<op::Save>(command)) {
        draws.push_back(RawDraw{RawDraw::Save});
      } else if (std::holds_alternative<op::Restore>(command)) {
        draws.push_back(RawDraw{RawDraw::Restore});
      } else if (const auto* c = std::get_if<op::Translate>(&command)) {
        RawDraw d{RawDraw::Move};
        d.by = c->by;
        draws.push_back(std::move(d));
      } else if (const auto* c = std::get_if<op::Scale>(&command)) {
        // An entry holds one factor for both axes. Unequal scales are counted as unsupported, but
        // the x factor is still recorded for the draws that follow.
        if (c->x != c->y) ++canvases;
        RawDraw d{RawDraw::Move};
        d.scale = c->x;
        draws.push_back(std::move(d));
      } else if (const auto* c = std::get_if<op::Clip>(&command)) {
        // Carries no save of its own, so this clip lasts until the Restore of whatever save
        // surrounds it.
        RawDraw d{RawDraw::ClipIn};
        d.clip = ui::render::to_qrect(c->rect);
        draws.push_back(std::move(d));
      } else {
        ++canvases;
      }
    }
    draws.push_back(RawDraw{RawDraw::Restore});
  }
  // What the replay leaves out, in words; empty when it draws the whole frame.
  std::string unsupported() const {
    std::string out;
    auto add = [&](int n, const char* what) {
      // Zero counts are left out: two shadows and three canvases give "2 shadows, 3 canvases".
      if (n > 0) out += (out.empty() ? "" : ", ") + std::to_string(n) + " " + what;
    };
    add(shadows, "shadows");
    add(foreign_paragraphs, "paragraphs shaped elsewhere");
    add(other_fits, "pictures of another fit");
    add(canvases, "canvases");
    return out;
  }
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
  // Text shaped while the frame is being drawn also goes through the keeping engine, so it can be
  // found again.
  ui::TextEngine& text() override { return engine; }
  ui::ImageInfo& images() override { return ui::render::default_image_info(); }
  // The rounding in draw_image and draw_svg takes one unit as one pixel and relies on this value.
  float scale_factor() const override { return 1; }
};

// Needs a painter already open on its target. The draws are read as const, so one list can be
// replayed for many frames.
inline void replay(QPainter& qp, const std::vector<RawDraw>& draws) {
  qp.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
  for (const RawDraw& d : draws) {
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
      case RawDraw::Picture: {
        const qreal opacity = qp.opacity();
        // Multiplied with the painter's present opacity and put back afterwards, so a picture
        // leaves no trace on later draws. The smoothing hint likewise returns to the value set at
        // the top.
        qp.setOpacity(opacity * d.opacity);
        qp.setRenderHint(QPainter::SmoothPixmapTransform, d.smooth);
        if (d.path.isEmpty())
          qp.drawImage(d.target, d.image, d.from);
        else
          qp.fillPath(d.path, d.brush);
        qp.setRenderHint(QPainter::SmoothPixmapTransform, true);
        qp.setOpacity(opacity);
        break;
      }
      case RawDraw::Clip:
        qp.save();
        // The first clip replaces and later ones intersect, so a nested clip can narrow the area
        // but not widen it.
        qp.setClipRect(d.clip, qp.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        break;
      case RawDraw::Transform:
        qp.save();
        // Scales about `origin`, then moves by `by`. With a move of (10, 0), origin (100, 100) and
        // scale 2, the origin lands on (110, 100) and the point (101, 100) on (112, 100).
        qp.translate(d.by.x + d.origin.x, d.by.y + d.origin.y);
        qp.scale(d.scale, d.scale);
        qp.translate(-d.origin.x, -d.origin.y);
        break;
      case RawDraw::Restore:
        // Closes the latest Clip, Transform or Save entry.
        qp.restore();
        break;
      case RawDraw::Save:
        qp.save();
        break;
      case RawDraw::Move:
        // Works on the current state without saving it, so moves add up until the surrounding
        // Restore.
        qp.translate(d.by.x, d.by.y);
        qp.scale(d.scale, d.scale);
        break;
      case RawDraw::ClipIn:
        qp.setClipRect(d.clip, qp.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        break;
    }
  }
}

}  // namespace bench
