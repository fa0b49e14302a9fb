#pragma once
// Paragraphs shaped by Qt (QTextLayout) with exact line boxes: every line is
// size x line-height high and its glyphs are centred in it; an empty text
// still takes one line. Shaped paragraphs are cached by their paragraph_text, so
// measuring and drawing a text in one frame shapes it once. Usable from any
// thread.
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ui/render/painter.h"

namespace ui::render {

QFont make_font(const Font& font, float size);

class QtParagraph final : public Paragraph {
 public:
  explicit QtParagraph(const ParagraphText& paragraph_text);
  Size min_bounds() const override { return bounds_; }
  std::optional<std::string> link_at(Point p) const override;
  // Lines are aligned within the widest line; the top-left of the first line
  // box lands on `top_left`. Spans without a colour take `color`.
  void draw(QPainter& painter, QPointF top_left, const QColor& color) const;
  int line_count() const { return lines_; }
  float line_box() const { return box_; }

 private:
  struct LinkRange {
    int start, length;
    std::string link;
  };
  std::unique_ptr<QTextLayout> layout_;
  QList<QGlyphRun> glyphs_;      // plain paragraphs
  std::optional<QColor> color_;  // a plain paragraph's own colour
  bool rich_ = false;
  std::vector<LinkRange> links_;
  Size bounds_;
  float box_ = 0;
  float unit_ = 1;  // layout units per shaping unit
  int lines_ = 1;
};

class QtTextEngine final : public TextEngine {
 public:
  explicit QtTextEngine(std::size_t capacity = 8192) : capacity_(capacity) {}
  std::shared_ptr<const Paragraph> shape(const ParagraphText& paragraph_text) override;
  std::shared_ptr<const QtParagraph> shape_qt(const ParagraphText& paragraph_text);
  std::uint64_t shaped_count() const { return shaped_; }  // cache misses
  void clear();

 private:
  std::mutex mutex_;
  std::size_t capacity_;
  std::uint64_t shaped_ = 0;
  std::unordered_multimap<std::size_t, std::pair<ParagraphText, std::shared_ptr<const QtParagraph>>> map_;
  std::list<std::size_t> order_;  // hashes, newest first (for a coarse bound)
};

std::size_t hash_text(const ParagraphText& paragraph_text);

// The engine shared by the renderer and offscreen pictures.
QtTextEngine& shared_text_engine();

}  // namespace ui::render
