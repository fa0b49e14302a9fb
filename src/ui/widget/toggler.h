/*
 * Holds the switch widget and a chained builder that fills it in. `toggler(is_on)` allocates the
 * widget, the setters write straight into it, and `widget()` shares it with the element tree,
 * which is also what lets a builder convert to `AnyElement`. The widget has no state of its own in
 * the tree: the value shown is the one given at the last build.
 */
#pragma once
// A switch. Without `on_toggle` it is shown but cannot be changed.
#include <functional>
#include <optional>
#include <string>

#include "ui/style/toggler.h"
#include "ui/widget/widget.h"

namespace ui {

class TogglerWidget : public Widget {
 public:
  // The widget's own methods only read this.
  bool is_on = false;
  // Receives the wanted value, not the current one, and returns the message type-erased.
  std::function<std::any(bool)> on_toggle;
  std::optional<std::string> label;  // drawn left of the switch
  float track = 16;                  // the track's height; it is twice as wide
  float text_size = 16;
  // Gap between label and track; it counts only when there is a label.
  float spacing = 8;
  Font font;
  Length width = Length::shrink();
  // When empty, `draw` falls back to `style::default_toggler`.
  TogglerStyleFn style;

  TogglerStatus status(const Layout& layout, const Cursor& cursor) const;
  ParagraphText label_text() const;

  SizeHint size() const override { return {width, Length::shrink()}; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect& viewport) const override;
};

// Copies of a builder share one widget, so a setter called on a copy changes the original too.
class Toggler {
 public:
  explicit Toggler(bool is_on) : w_(std::make_shared<TogglerWidget>()) { w_->is_on = is_on; }
  template <class F>
  Toggler& on_toggle(F f) {
    // The lambda is not mutable, so `f` must be callable as const; std::function also needs it to
    // be copyable.
    w_->on_toggle = [f = std::move(f)](bool v) -> std::any { return std::any(f(v)); };
    return *this;
  }
  Toggler& label(std::string l) {
    w_->label = std::move(l);
    return *this;
  }
  Toggler& size(float s) {
    w_->track = s;
    return *this;
  }
  Toggler& text_size(float s) {
    w_->text_size = s;
    return *this;
  }
  Toggler& spacing(float s) {
    w_->spacing = s;
    return *this;
  }
  Toggler& font(Font f) {
    w_->font = std::move(f);
    return *this;
  }
  Toggler& width(Length l) {
    w_->width = l;
    return *this;
  }
  Toggler& style(TogglerStyleFn f) {
    w_->style = std::move(f);
    return *this;
  }
  // Gives out the widget itself, not a snapshot: setters called afterwards still alter it.
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<TogglerWidget> w_;
};

inline Toggler toggler(bool is_on) { return Toggler(is_on); }

}  // namespace ui
