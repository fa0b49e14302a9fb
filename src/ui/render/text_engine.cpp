/*
 * Turns a paragraph description into a shaped, positioned QTextLayout and keeps the results in a
 * cache. Text is shaped at about four times its size, and unit_ converts back wherever bounds,
 * hits or drawing meet layout units. The engine hashes a description, compares it in full with the
 * cached ones and builds a QtParagraph on a miss. Paragraphs are const once handed out, so callers
 * can go on using them after the cache drops them.
 */
#include "ui/render/text_engine.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextOption>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "ui/render/fonts.h"
#include "ui/render/qt_util.h"

// Qt's logical DPI for fonts; point sizes are converted with it so that a
// fractional pixel size stays exact.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace ui::render {

namespace {
// The family's own weight nearest to `wanted`. Qt would otherwise embolden a
// lighter face itself, which goes far too heavy when text is shaped large and
// drawn scaled (as every paragraph here is).
int available_weight(const QString& family, int wanted) {
  static std::mutex mutex;
  static std::map<std::pair<QString, int>, int> known;
  std::lock_guard lock(mutex);
  // Answers are kept for the whole run, so the embedded faces must be registered before the first
  // call; make_font sees to that.
  const auto key = std::make_pair(family, wanted);
  if (auto it = known.find(key); it != known.end()) return it->second;
  int best = wanted, distance = 1 << 20;
  const QStringList styles = QFontDatabase::styles(family);
  for (const QString& style : styles) {
    if (QFontDatabase::italic(family, style)) continue;
    const int w = QFontDatabase::weight(family, style);
    // Strictly nearer wins, so on a tie the style listed first stays: wanting 500 with 400 and 600
    // on offer gives whichever Qt lists first. Italic faces are left out, and a family with
    // nothing else keeps `wanted`.
    if (w > 0 && std::abs(w - wanted) < distance) best = w, distance = std::abs(w - wanted);
  }
  if (styles.isEmpty()) best = wanted;  // a stand-in family: let Qt match it
  known.emplace(key, best);
  return best;
}
}  // namespace

QFont make_font(const Font& font, float size) {
  // Text shaped before the embedded faces are in would be matched to others.
  register_embedded_fonts();
  const QString family = to_qstring(font.family);
  QFont q(family);
  q.setWeight(static_cast<QFont::Weight>(available_weight(family, static_cast<int>(font.weight))));
  q.setStyle(font.style == FontStyle::Italic ? QFont::StyleItalic : QFont::StyleNormal);
  // At 96 DPI 16 pixels become 12 points. The floor matters because Qt refuses point sizes of zero
  // or less.
  q.setPointSizeF(std::max(0.1, double(size) * 72.0 / qt_defaultDpiY()));
  q.setHintingPreference(QFont::PreferNoHinting);
  q.setStyleStrategy(QFont::PreferAntialias);
  return q;
}

namespace {
QString layout_text(std::string_view s) {
  QString q = to_qstring(s);
  // QTextLayout breaks lines at this separator, not at a newline. It replaces one character with
  // one, so the text keeps its length.
  q.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return q;
}
}  // namespace

QtParagraph::QtParagraph(const ParagraphText& paragraph_text) {
  QString text;
  struct Range {
    int start, length;
    const Span* span;
  };
  std::vector<Range> ranges;
  for (const auto& span : paragraph_text.spans) {
    const QString part = layout_text(span.text);
    ranges.push_back({int(text.size()), int(part.size()), &span});
    text += part;
  }
  box_ = paragraph_text.line_height.box(paragraph_text.size);
  // Qt matches fonts at whole pixel sizes, so shape at four times the size
  // (rounded) and scale back exactly: any fractional size is honoured.
  const float shaped_size = std::max(1.f, std::round(paragraph_text.size * 4));
  // Size 13.3 is shaped at 53 (53.2 rounded), so one shaping unit is 13.3 / 53, about 0.251. Size
  // 0 is shaped at 1 with unit 1, which avoids dividing by zero below.
  unit_ = paragraph_text.size > 0 ? paragraph_text.size / shaped_size : 1;
  const float box_u = box_ / unit_;
  const QFont base = make_font(paragraph_text.font, shaped_size);
  layout_ = std::make_unique<QTextLayout>(text, base);
  QList<QTextLayout::FormatRange> formats;
  for (const auto& r : ranges) {
    const Span& s = *r.span;
    if (r.length == 0) continue;
    // A colour alone on the only span needs no format: it goes to color_ below and the paragraph
    // keeps the cheaper glyph runs.
    if (s.font || s.size || s.underline || s.strikethrough || s.link || (s.color && paragraph_text.spans.size() > 1)) {
      QTextLayout::FormatRange f;
      f.start = r.start;
      f.length = r.length;
      f.format.setFont(make_font(s.font.value_or(paragraph_text.font), s.size.value_or(paragraph_text.size) / unit_));
      f.format.setFontUnderline(s.underline);
      f.format.setFontStrikeOut(s.strikethrough);
      if (s.color) f.format.setForeground(QBrush(to_qcolor(*s.color)));
      formats.push_back(f);
    }
    if (s.link) links_.push_back({r.start, r.length, *s.link});
  }
  layout_->setFormats(formats);
  QTextOption option;
  const bool bounded = std::isfinite(paragraph_text.max_width);
  option.setWrapMode(paragraph_text.wrapping == Wrapping::Word && bounded ? QTextOption::WordWrap
                                                                          : QTextOption::NoWrap);
  option.setUseDesignMetrics(true);
  layout_->setTextOption(option);
  layout_->setCacheEnabled(true);
  std::vector<QTextLine> lines;
  layout_->beginLayout();
  for (;;) {
    QTextLine line = layout_->createLine();
    if (!line.isValid()) break;
    line.setLineWidth(bounded ? std::max(0.f, paragraph_text.max_width) / unit_ : 1e7);
    lines.push_back(line);
  }
  layout_->endLayout();
  lines_ = std::max<int>(1, int(lines.size()));
  float widest = 0;
  for (auto& line : lines) widest = std::max(widest, float(line.naturalTextWidth()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto& line = lines[i];
    const float w = float(line.naturalTextWidth());
    float x = 0;
    if (paragraph_text.align_x == Horizontal::Center) x = (widest - w) / 2;
    if (paragraph_text.align_x == Horizontal::Right) x = widest - w;
    const float glyphs = float(line.ascent() + line.descent());
    line.setPosition(QPointF(x, float(i) * box_u + (box_u - glyphs) / 2));
  }
  bounds_ = {widest * unit_, float(lines_) * box_};
  // A plain paragraph draws its pre-shaped glyph runs (as cheap as static
  // text); rich spans go through the layout, which draws their decorations.
  rich_ = !formats.isEmpty();
  if (!rich_) {
    if (paragraph_text.spans.size() == 1 && paragraph_text.spans[0].color)
      color_ = to_qcolor(*paragraph_text.spans[0].color);
    glyphs_ = layout_->glyphRuns();
  }
}

std::optional<std::string> QtParagraph::link_at(Point p) const {
  if (links_.empty() || p.y < 0 || p.x < 0) return std::nullopt;
  const int index = static_cast<int>(p.y / box_);
  // The row above comes from layout units, as box_ does; the line's own x and width are in shaping
  // units, so the point is converted in between.
  p = {p.x / unit_, p.y / unit_};
  if (index >= layout_->lineCount()) return std::nullopt;
  const QTextLine line = layout_->lineAt(index);
  if (p.x < line.x() || p.x > line.x() + line.naturalTextWidth()) return std::nullopt;
  const int pos = line.xToCursor(p.x, QTextLine::CursorOnCharacter);
  for (const auto& l : links_)
    if (pos >= l.start && pos < l.start + l.length) return l.link;
  return std::nullopt;
}

void QtParagraph::draw(QPainter& painter, QPointF top_left, const QColor& color) const {
  if (!rich_ && glyphs_.isEmpty()) return;
  painter.save();
  painter.translate(top_left);
  painter.scale(unit_, unit_);
  // Rich text takes this pen for spans without a foreground of their own, so a transparent pen
  // skips the plain branch but not the rich one.
  painter.setPen(color_ ? *color_ : color);
  if (rich_) {
    layout_->draw(&painter, QPointF(0, 0));
  } else if (painter.pen().color().alpha() > 0) {
    for (const auto& run : glyphs_) painter.drawGlyphRun(QPointF(0, 0), run);
  }
  painter.restore();
}

// Has to give equal paragraphs equal hashes, or shape_qt would miss them. Different ones may
// collide; that costs a comparison, not a wrong paragraph.
std::size_t hash_text(const ParagraphText& paragraph_text) {
  std::uint64_t h = 1469598103934665603ull;
  auto str = [&](const std::string& s) { h = hash_mix(h, std::hash<std::string>{}(s)); };
  auto font = [&](const Font& f) {
    str(f.family);
    h = hash_mix(h, (std::uint64_t(f.weight) << 8) | std::uint64_t(f.style));
  };
  for (const auto& s : paragraph_text.spans) {
    str(s.text);
    if (s.font) font(*s.font);
    if (s.size) h = hash_mix(h, hash_float(*s.size));
    if (s.color) h = hash_mix(h, rgba8(*s.color));
    h = hash_mix(h, (s.underline ? 1 : 0) | (s.strikethrough ? 2 : 0) | (s.link ? 4 : 0));
    if (s.link) str(*s.link);
  }
  font(paragraph_text.font);
  for (float f : {paragraph_text.size, paragraph_text.line_height.factor, paragraph_text.line_height.absolute,
                  paragraph_text.max_width})
    h = hash_mix(h, hash_float(f));
  h = hash_mix(h, (std::uint64_t(paragraph_text.align_x) << 16) | (std::uint64_t(paragraph_text.align_y) << 8) |
                      std::uint64_t(paragraph_text.wrapping));
  return static_cast<std::size_t>(h);
}

std::shared_ptr<const QtParagraph> QtTextEngine::shape_qt(const ParagraphText& paragraph_text) {
  const std::size_t h = hash_text(paragraph_text);
  // Held while shaping as well, so when two threads ask for the same new text, one shapes it and
  // the other waits and finds it.
  std::lock_guard lock(mutex_);
  auto [lo, hi] = map_.equal_range(h);
  for (auto it = lo; it != hi; ++it)
    if (it->second.first == paragraph_text) return it->second.second;
  auto paragraph = std::make_shared<const QtParagraph>(paragraph_text);
  ++shaped_;
  map_.emplace(h, std::make_pair(paragraph_text, paragraph));
  order_.push_front(h);
  // Drop the oldest entries once over capacity.
  while (map_.size() > capacity_ && !order_.empty()) {
    // Hits do not touch order_, so entries leave in order of insertion, not of last use. An entry
    // with the hash just added is spared.
    const std::size_t old = order_.back();
    order_.pop_back();
    if (auto it = map_.find(old); it != map_.end() && old != h) map_.erase(it);
  }
  return paragraph;
}

std::shared_ptr<const Paragraph> QtTextEngine::shape(const ParagraphText& paragraph_text) {
  return shape_qt(paragraph_text);
}

void QtTextEngine::clear() {
  std::lock_guard lock(mutex_);
  map_.clear();
  order_.clear();
}

QtTextEngine& shared_text_engine() {
  // Never deleted, so it stays usable while other statics are torn down at exit.
  static auto* engine = new QtTextEngine();
  return *engine;
}

}  // namespace ui::render
