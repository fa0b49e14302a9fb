#pragma once
// A single-line text field. The value belongs to the application: every
// keystroke sends the complete new text. While focused it takes every key,
// so shortcuts do not fire while the user types.
#include <functional>
#include <optional>
#include <string>

#include "ui/style/text_input.h"
#include "ui/widget/widget.h"

namespace ui {

class TextInputWidget : public Widget {
 public:
  std::string placeholder, value;
  std::optional<std::string> id;
  std::optional<std::string> icon;  // a glyph drawn before the text in the icon colour
  std::function<std::any(std::string)> on_input;
  std::function<std::any()> on_submit;
  Font font;
  float text_size = 16;
  LineHeight line_height;
  Padding padding{5};
  Length width = Length::fill();
  TextInputStyleFn style;

  struct State : WidgetState, FocusTarget {
    bool focused = false;
    std::size_t cursor = 0;               // byte offset into the value
    std::optional<std::size_t> selected;  // the other end of a selection
    bool dragging = false;
    TextEngine* engine = nullptr;  // from the last layout, to find the caret under the pointer
    bool is_focused() const override { return focused; }
    void focus() override { focused = true; }
    void unfocus() override {
      focused = false;
      selected.reset();
    }
  };

  TextInputStatus status(const Tree& tree, const Layout& layout, const Cursor& cursor) const;

  SizeHint size() const override { return {width, Length::shrink()}; }
  std::unique_ptr<WidgetState> state() const override { return std::make_unique<State>(); }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect& viewport) const override;
  void operate(Tree& tree, const Layout& layout, Operation& operation) override;

 private:
  ParagraphText text_of(std::string text) const;
  Rect text_area(const Rect& bounds, TextEngine* engine) const;
  float width_of(TextEngine& engine, const std::string& text) const;
  std::size_t index_at(const State& st, const Rect& bounds, float x) const;
};

class TextInput {
 public:
  TextInput(std::string placeholder, std::string value) : w_(std::make_shared<TextInputWidget>()) {
    w_->placeholder = std::move(placeholder);
    w_->value = std::move(value);
  }
  // Without it the field is disabled.
  template <class F>
  TextInput& on_input(F f) {
    w_->on_input = [f = std::move(f)](std::string s) -> std::any { return std::any(f(std::move(s))); };
    return *this;
  }
  template <class M>
  TextInput& on_submit(M m) {
    w_->on_submit = [m = std::move(m)]() -> std::any { return std::any(m); };
    return *this;
  }
  TextInput& id(std::string id) {
    w_->id = std::move(id);
    return *this;
  }
  TextInput& icon(std::string glyph) {
    w_->icon = std::move(glyph);
    return *this;
  }
  TextInput& font(Font f) {
    w_->font = std::move(f);
    return *this;
  }
  TextInput& size(float s) {
    w_->text_size = s;
    return *this;
  }
  TextInput& line_height(float factor) {
    w_->line_height = LineHeight::relative(factor);
    return *this;
  }
  TextInput& padding(Padding p) {
    w_->padding = p;
    return *this;
  }
  TextInput& width(Length l) {
    w_->width = l;
    return *this;
  }
  TextInput& width(float v) { return width(Length::fixed(v)); }
  TextInput& style(TextInputStyleFn f) {
    w_->style = std::move(f);
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<TextInputWidget> w_;
};

inline TextInput text_input(std::string placeholder, std::string value) {
  return TextInput(std::move(placeholder), std::move(value));
}

namespace utf8 {
// Byte offset of the character boundary before / after `i`.
std::size_t prev(const std::string& s, std::size_t i);
std::size_t next(const std::string& s, std::size_t i);
// Whether typed text holds something to insert (no control characters).
bool is_insertable(const std::string& s);
}  // namespace utf8

}  // namespace ui
