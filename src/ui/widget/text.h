/*
 * Declares the text widget, the state it keeps between calls and a chained builder for it. Most
 * setters write into the ParagraphText that layout shapes, while the colour stays apart because it
 * is applied when drawing. The shaped paragraph and a press in progress live in the state tree,
 * not in the widget.
 */
#pragma once
// Plain and rich text. A rich text's linked spans report their link when
// clicked (press and release over the same link).
#include <functional>
#include <string>
#include <vector>

#include "ui/widget/widget.h"

namespace ui {

class TextWidget : public Widget {
 public:
  ParagraphText paragraph_text;
  std::optional<Color> color;  // inherited from the enclosing style when absent
  Length width = Length::shrink(), height = Length::shrink();
  // When empty, links are inert: on_event ignores everything and the pointer keeps its shape.
  std::function<std::any(std::string)> on_link;

  SizeHint size() const override { return {width, height}; }
  std::unique_ptr<WidgetState> state() const override;
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect& viewport) const override;

  struct State : WidgetState {
    // Written by layout and read by draw and the link lookup; null after a layout without a text
    // engine.
    std::shared_ptr<const Paragraph> paragraph;
    // Holds the link from a left press until the left release; a press beside the links overwrites
    // it with nothing.
    std::optional<std::string> pressed_link;
  };

 private:
  Point text_origin(const State& s, const Rect& bounds) const;
  // Empty when there is no paragraph, the cursor is outside the bounds or no link lies under it.
  std::optional<std::string> link_under(const State& s, const Layout& layout, const Cursor& cursor) const;
};

class Text {
 public:
  explicit Text(std::vector<Span> spans) : w_(std::make_shared<TextWidget>()) {
    w_->paragraph_text.spans = std::move(spans);
  }
  Text& font(Font f) {
    w_->paragraph_text.font = std::move(f);
    return *this;
  }
  Text& size(float s) {
    w_->paragraph_text.size = s;
    return *this;
  }
  Text& line_height(float factor) { return line_height(LineHeight::relative(factor)); }
  Text& line_height(LineHeight h) {
    w_->paragraph_text.line_height = h;
    return *this;
  }
  Text& color(Color c) {
    w_->color = c;
    return *this;
  }
  // An empty optional goes back to the inherited colour.
  Text& color(std::optional<Color> c) {
    w_->color = c;
    return *this;
  }
  Text& width(Length l) {
    w_->width = l;
    return *this;
  }
  Text& width(float v) { return width(Length::fixed(v)); }
  Text& height(Length l) {
    w_->height = l;
    return *this;
  }
  Text& height(float v) { return height(Length::fixed(v)); }
  Text& align_x(Horizontal h) {
    w_->paragraph_text.align_x = h;
    return *this;
  }
  Text& align_y(Vertical v) {
    w_->paragraph_text.align_y = v;
    return *this;
  }
  Text& center() { return align_x(Horizontal::Center).align_y(Vertical::Center); }
  Text& wrapping(Wrapping w) {
    w_->paragraph_text.wrapping = w;
    return *this;
  }
  // A click on a linked span sends `f(link)`.
  template <class F>
  Text& on_link(F f) {
    // Wraps the result in std::any, the form in which Shell::publish takes messages, so f may
    // return any copyable type.
    w_->on_link = [f = std::move(f)](std::string link) -> std::any { return std::any(f(std::move(link))); };
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<TextWidget> w_;
};

inline Text text(std::string content) { return Text({text_span(std::move(content))}); }
inline Text rich_text(std::vector<Span> spans) { return Text(std::move(spans)); }

}  // namespace ui
