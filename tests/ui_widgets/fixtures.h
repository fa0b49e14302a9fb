/*
 * Lets widget tests run without a real renderer, so sizes and drawn operations can be worked out
 * by hand. Shaping a paragraph splits its spans into placed runs, which later answer the link
 * lookup under a pointer, while the bounds found on the way answer the size query. Painting
 * appends one record per call to a list in call order, which tests filter by kind afterwards. The
 * painter owns its text engine and image table, so it must outlive whatever was given pointers to
 * them.
 */
#pragma once
// Small stand-ins for the renderer: a text engine with fixed advances and a
// painter that records what is drawn, so tests can check order and clips.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ui/render/painter.h"
#include "ui/widget/element.h"

namespace fixtures {

// Every character advances size/2; lines are size x line height tall; words
// wrap at the width limit.
class MonoParagraph : public ui::Paragraph {
 public:
  struct Run {
    float x, y, width;
    std::optional<std::string> link;
  };
  ui::Size bounds;
  std::string text;
  std::vector<Run> runs;
  ui::Size min_bounds() const override { return bounds; }
  std::optional<std::string> link_at(ui::Point p) const override {
    // Edges are half-open: a point on a run's right edge belongs to the next run, and a point
    // outside every run has no link.
    for (const auto& r : runs) {
      if (p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + line_h) return r.link;
    }
    return std::nullopt;
  }
  float line_h = 0;
};

class MonoTextEngine : public ui::TextEngine {
 public:
  int shaped = 0;
  std::shared_ptr<const ui::Paragraph> shape(const ui::ParagraphText& paragraph_text) override {
    ++shaped;
    auto p = std::make_shared<MonoParagraph>();
    for (const auto& span : paragraph_text.spans) p->text += span.text;
    const float adv = paragraph_text.size / 2;
    p->line_h = paragraph_text.line_height.box(paragraph_text.size);
    float x = 0, y = 0, widest = 0;
    for (const auto& span : paragraph_text.spans) {
      std::size_t i = 0;
      const std::string& t = span.text;
      while (i < t.size()) {
        if (t[i] == '\n') {
          widest = std::max(widest, x);
          x = 0;
          y += p->line_h;
          ++i;
          continue;
        }
        // A chunk is a word with one trailing space, and it stops before a newline so the branch
        // above handles it. With size 10, "aaaa bbbb cccc" gives chunks of 25, 25 and 20 px; at a
        // limit of 60 the third starts a new line and the widest line is 50, trailing space
        // included.
        std::size_t j = t.find_first_of(" \n", i);
        if (j == std::string::npos) j = t.size();
        if (j < t.size() && t[j] == ' ') ++j;
        const float w = static_cast<float>(j - i) * adv;
        // The x > 0 test keeps a chunk wider than the limit on its own line instead of leaving an
        // empty one before it.
        if (x > 0 && x + w > paragraph_text.max_width + 0.01f) {
          widest = std::max(widest, x);
          x = 0;
          y += p->line_h;
        }
        p->runs.push_back({x, y, w, span.link});
        x += w;
        i = j;
      }
    }
    widest = std::max(widest, x);
    p->bounds = {widest, y + p->line_h};
    return p;
  }
};

class FixedImages : public ui::ImageInfo {
 public:
  std::map<std::uint64_t, ui::Size> sizes;
  std::optional<ui::Size> image_size(const ui::ImageHandle& h) override {
    auto it = sizes.find(h.id());
    if (it == sizes.end()) return std::nullopt;
    return it->second;
  }
};

class RecordingPainter : public ui::Painter {
 public:
  // The field order matters, because the recording methods fill it by position. A transform stores
  // its translation as the rectangle's position and its origin in width and height.
  struct Op {
    std::string kind;  // "quad", "text", "image", "svg", "geometry", "clip", "unclip", "transform", "untransform"
    ui::Rect rect;
    ui::Background background;
    ui::Color color;
    ui::Shadow shadow;
    float scale = 1;
    std::string label;     // the text of a paragraph
    std::uint64_t id = 0;  // the picture drawn
  };
  std::vector<Op> ops;
  MonoTextEngine engine;
  FixedImages image_info;

  void fill_quad(const ui::Rect& b, const ui::Background& bg, const ui::Border&, const ui::Shadow& s) override {
    ops.push_back({"quad", b, bg, {}, s});
  }
  void draw_paragraph(const ui::Paragraph& p, ui::Point at, ui::Color c, const ui::Rect&) override {
    Op op{"text", ui::Rect::from(at, p.min_bounds()), {}, c};
    if (auto* m = dynamic_cast<const MonoParagraph*>(&p)) op.label = m->text;
    ops.push_back(std::move(op));
  }
  void draw_image(const ui::ImageHandle& h, const ui::Rect& b, const ui::ImageDraw& o) override {
    Op op{"image", b, {}, ui::Color::rgba(1, 1, 1, o.opacity)};
    op.id = h.id();
    ops.push_back(std::move(op));
  }
  void draw_svg(const ui::SvgHandle&, const ui::Rect& b, std::optional<ui::Color> tint, float) override {
    ops.push_back({"svg", b, {}, tint.value_or(ui::Color::transparent())});
  }
  void draw_geometry(const ui::canvas::Geometry&, ui::Point origin) override {
    ops.push_back({"geometry", {origin.x, origin.y, 0, 0}});
  }
  void push_clip(const ui::Rect& r) override { ops.push_back({"clip", r}); }
  void pop_clip() override { ops.push_back({"unclip"}); }
  void push_transform(ui::Vector t, float s, ui::Point o) override {
    ops.push_back({"transform", {t.x, t.y, o.x, o.y}, {}, {}, {}, s});
  }
  void pop_transform() override { ops.push_back({"untransform"}); }
  ui::TextEngine& text() override { return engine; }
  ui::ImageInfo& images() override { return image_info; }
  float scale_factor() const override { return 1; }

  // The pointers refer into ops, so they hold only until another operation is recorded or the
  // painter is destroyed.
  std::vector<const Op*> of_kind(const std::string& k) const {
    std::vector<const Op*> out;
    for (const auto& o : ops)
      if (o.kind == k) out.push_back(&o);
    return out;
  }
};

}  // namespace fixtures
