#pragma once
// A pointer area around any content. Handlers it does not have let their
// events through; enter and exit follow the pointer against the current
// layout, so they also fire when the tree changes under a still pointer. The
// area is opaque to the pointer where it is, so layers beneath it lose hover.
#include <chrono>
#include <functional>

#include "ui/widget/widget.h"

namespace ui {

class MouseAreaWidget : public Widget {
 public:
  explicit MouseAreaWidget(AnyElement content) : content(std::move(content)) {}

  AnyElement content;
  std::function<std::any()> on_press, on_release, on_double_click, on_right_press, on_right_release, on_middle_press,
      on_enter, on_exit;
  std::function<std::any(Point)> on_move;  // in the area's own coordinates
  std::function<std::any(mouse::WheelScrolled)> on_scroll;
  std::optional<MouseInteraction> interaction;

  struct State : WidgetState {
    bool is_hovered = false;
    std::optional<std::chrono::steady_clock::time_point> last_click;
  };

  SizeHint size() const override { return content->size(); }
  std::unique_ptr<WidgetState> state() const override { return std::make_unique<State>(); }
  std::span<const AnyElement> children() const override { return {&content, 1}; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect& viewport) const override;
};

namespace detail {
template <class M>
std::function<std::any()> constant(M m) {
  return [m = std::move(m)]() -> std::any { return std::any(m); };
}
}  // namespace detail

class MouseArea {
 public:
  explicit MouseArea(AnyElement content) : w_(std::make_shared<MouseAreaWidget>(std::move(content))) {}
  template <class M>
  MouseArea& on_press(M m) {
    w_->on_press = detail::constant(std::move(m));
    return *this;
  }
  template <class M>
  MouseArea& on_release(M m) {
    w_->on_release = detail::constant(std::move(m));
    return *this;
  }
  template <class M>
  MouseArea& on_double_click(M m) {
    w_->on_double_click = detail::constant(std::move(m));
    return *this;
  }
  template <class M>
  MouseArea& on_right_press(M m) {
    w_->on_right_press = detail::constant(std::move(m));
    return *this;
  }
  template <class M>
  MouseArea& on_middle_press(M m) {
    w_->on_middle_press = detail::constant(std::move(m));
    return *this;
  }
  template <class M>
  MouseArea& on_enter(M m) {
    w_->on_enter = detail::constant(std::move(m));
    return *this;
  }
  template <class M>
  MouseArea& on_exit(M m) {
    w_->on_exit = detail::constant(std::move(m));
    return *this;
  }
  template <class F>
  MouseArea& on_move(F f) {
    w_->on_move = [f = std::move(f)](Point p) -> std::any { return std::any(f(p)); };
    return *this;
  }
  // `f` gets the wheel delta (lines or pixels); a fixed message swallows the
  // wheel too: pass a function returning it.
  template <class F>
  MouseArea& on_scroll(F f) {
    w_->on_scroll = [f = std::move(f)](mouse::WheelScrolled d) -> std::any { return std::any(f(d)); };
    return *this;
  }
  MouseArea& interaction(MouseInteraction i) {
    w_->interaction = i;
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<MouseAreaWidget> w_;
};

inline MouseArea mouse_area(AnyElement content) { return MouseArea(std::move(content)); }

// Takes presses and the wheel over its content so nothing beneath sees them
// (a card over a backdrop that closes on a press outside).
class OpaqueWidget : public Widget {
 public:
  explicit OpaqueWidget(AnyElement content) : content(std::move(content)) {}
  AnyElement content;
  SizeHint size() const override { return content->size(); }
  std::span<const AnyElement> children() const override { return {&content, 1}; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect& viewport) const override;
};

inline AnyElement opaque(AnyElement content) { return AnyElement(std::make_shared<OpaqueWidget>(std::move(content))); }

}  // namespace ui
