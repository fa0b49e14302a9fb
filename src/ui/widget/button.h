/*
 * Pairs a widget that does the work with a chaining builder that fills in its fields. Button
 * creates the ButtonWidget at once from the content, each setter writes straight into it, and
 * widget() hands out shared ownership of that same object.
 */
#pragma once
// A pressable box around any content. Without a press message it is
// disabled: drawn, never hovered or pressed, sends nothing. The message is
// sent when the button is released over itself after a press on it.
#include <functional>

#include "ui/style/button.h"
#include "ui/widget/widget.h"

namespace ui {

class ButtonWidget : public Widget {
 public:
  explicit ButtonWidget(AnyElement content);

  AnyElement content;
  Length width = Length::shrink(), height = Length::shrink();
  Padding padding{5, 10};
  // Empty means disabled. Otherwise it is called once for each completed press to make the
  // message.
  std::function<std::any()> on_press;
  // When empty, draw falls back to style::default_button.
  ButtonStyleFn style;
  bool clip = false;

  // Kept in the tree and not in the widget, so const methods such as draw can read it from the
  // tree they are given.
  struct State : WidgetState {
    bool is_pressed = false;
  };

  ButtonStatus status(const Tree& tree, const Layout& layout, const Cursor& cursor) const;

  SizeHint size() const override { return {width, height}; }
  std::unique_ptr<WidgetState> state() const override { return std::make_unique<State>(); }
  // Views the member itself, so the span is valid only while this widget lives. Its single entry
  // matches tree.children[0] in layout, draw and event handling.
  std::span<const AnyElement> children() const override { return {&content, 1}; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect& viewport) const override;
};

class Button {
 public:
  explicit Button(AnyElement content) : w_(std::make_shared<ButtonWidget>(std::move(content))) {}
  // Every press sends a copy of `message`.
  template <class M>
  Button& on_press(M message) {
    // The lambda keeps the original and copies it on each call, so M must be copyable.
    w_->on_press = [message = std::move(message)]() -> std::any { return std::any(message); };
    return *this;
  }
  // An empty optional also removes a message set earlier, so the last call decides whether the
  // button is enabled.
  template <class M>
  Button& on_press_maybe(std::optional<M> message) {
    if (message)
      on_press(std::move(*message));
    else
      w_->on_press = nullptr;
    return *this;
  }
  Button& padding(Padding p) {
    w_->padding = p;
    return *this;
  }
  Button& width(Length l) {
    w_->width = l;
    return *this;
  }
  Button& width(float v) { return width(Length::fixed(v)); }
  Button& height(Length l) {
    w_->height = l;
    return *this;
  }
  Button& height(float v) { return height(Length::fixed(v)); }
  Button& style(ButtonStyleFn f) {
    w_->style = std::move(f);
    return *this;
  }
  Button& clip(bool c = true) {
    w_->clip = c;
    return *this;
  }
  // Copies of this builder and the returned pointer refer to one widget, so a setter called
  // afterwards still changes it.
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<ButtonWidget> w_;
};

inline Button button(AnyElement content) { return Button(std::move(content)); }

}  // namespace ui
