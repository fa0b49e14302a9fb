#pragma once
// Widgets whose content is made at layout time or on demand, or measured:
// responsive (built for the size it is given), lazy (rebuilt only when its
// key changes), sensor (reports its size) and the floating layer.
#include <functional>
#include <optional>

#include "ui/style/float.h"
#include "ui/widget/widget.h"

namespace ui {

// Holds a content element and its state tree inside its own state.
class HostedContent : public Widget {
 public:
  struct State : WidgetState {
    std::optional<AnyElement> content;
    Tree tree;
    void set(AnyElement e) {
      if (content)
        tree.diff(*e);
      else
        tree = Tree::make(*e);
      content = std::move(e);
    }
  };
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect& viewport) const override;
  void operate(Tree& tree, const Layout& layout, Operation& operation) override;
  std::unique_ptr<Overlay> overlay(Tree& tree, const Layout& layout, const Services& services) override;
  // The content's answers; nothing before the content is made.
  bool may_overlay(const Tree& tree) const override;
  bool takes_window_events(const Tree& tree) const override;
};

class ResponsiveWidget : public HostedContent {
 public:
  std::function<AnyElement(Size)> view;
  Length width = Length::fill(), height = Length::fill();
  SizeHint size() const override { return {width, height}; }
  std::unique_ptr<WidgetState> state() const override { return std::make_unique<State>(); }
  void diff(Tree&) const override {}
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
};

// `view(size)` builds the content for the size the widget is given.
template <class F>
AnyElement responsive(F view, Length width = Length::fill(), Length height = Length::fill()) {
  auto w = std::make_shared<ResponsiveWidget>();
  w->view = [view = std::move(view)](Size s) -> AnyElement { return AnyElement(view(s)); };
  w->width = width;
  w->height = height;
  return AnyElement(std::move(w));
}

class LazyWidget : public HostedContent {
 public:
  std::size_t key = 0;
  std::function<AnyElement()> view;
  SizeHint hint;
  struct LazyState : State {
    std::optional<std::size_t> key;
    std::optional<Limits> limits;
    // The content's layout, shared by every layout of the page until the key
    // or the space offered changes: nothing of it is copied per frame.
    Size size;
    std::shared_ptr<const std::vector<Node>> nodes;
    // Whether the content can make overlays and takes window events, found
    // after each layout of the content (responsive parts inside it are made
    // then); true until then.
    bool overlays = true;
    bool window_events = true;
  };
  SizeHint size() const override { return hint; }
  std::unique_ptr<WidgetState> state() const override;
  void diff(Tree& tree) const override;
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  std::unique_ptr<Overlay> overlay(Tree& tree, const Layout& layout, const Services& services) override;
  bool may_overlay(const Tree& tree) const override;
  bool takes_window_events(const Tree& tree) const override;
};

// The content is built again only when `key` changes; so is its layout,
// unless the space offered changes. The content is not built to make the
// parent's layout, so its size hints are given here.
template <class K, class F>
AnyElement lazy(const K& key, F view, SizeHint hint = {}) {
  auto w = std::make_shared<LazyWidget>();
  w->key = std::hash<K>{}(key);
  w->view = [view = std::move(view)]() -> AnyElement { return AnyElement(view()); };
  w->hint = hint;
  return AnyElement(std::move(w));
}

// Reports its content's size once it is laid out within `anticipate` of the
// visible area, and again whenever the size changes.
class SensorWidget : public Widget {
 public:
  explicit SensorWidget(AnyElement c) : content(std::move(c)) {}
  AnyElement content;
  std::function<std::any(Size)> on_resize;
  float anticipate = 0;
  struct State : WidgetState {
    std::optional<Size> reported;
  };
  SizeHint size() const override { return content->size(); }
  std::unique_ptr<WidgetState> state() const override { return std::make_unique<State>(); }
  std::span<const AnyElement> children() const override { return {&content, 1}; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  bool takes_window_events(const Tree&) const override { return true; }
};

class Sensor {
 public:
  explicit Sensor(AnyElement content) : w_(std::make_shared<SensorWidget>(std::move(content))) {}
  template <class F>
  Sensor& on_resize(F f) {
    w_->on_resize = [f = std::move(f)](Size s) -> std::any { return std::any(f(s)); };
    return *this;
  }
  Sensor& anticipate(float distance) {
    w_->anticipate = distance;
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<SensorWidget> w_;
};

inline Sensor sensor(AnyElement content) { return Sensor(std::move(content)); }

// Draws its content scaled about its centre and moved by an offset, with a
// drop shadow. While displaced (scaled up, moved, or told to float) it is
// drawn above every other widget and takes the pointer there; its layout size
// never changes.
class FloatWidget : public Widget {
 public:
  explicit FloatWidget(AnyElement c) : content(std::move(c)) {}
  AnyElement content;
  float scale = 1;
  std::function<Vector(Rect bounds, Rect viewport)> offset;
  FloatStyleFn style;
  bool always_float = false;

  Vector offset_for(const Rect& bounds, const Rect& viewport) const {
    return offset ? offset(bounds, viewport) : Vector{};
  }
  bool displaced(const Rect& bounds, const Rect& viewport) const {
    return always_float || scale > 1 || offset_for(bounds, viewport) != Vector{};
  }
  void draw_transformed(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor,
                        Vector by) const;

  SizeHint size() const override { return content->size(); }
  std::span<const AnyElement> children() const override { return {&content, 1}; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect& viewport) const override;
  std::unique_ptr<Overlay> overlay(Tree& tree, const Layout& layout, const Services& services) override;
  bool may_overlay(const Tree&) const override { return true; }
};

class FloatLayer {
 public:
  explicit FloatLayer(AnyElement content) : w_(std::make_shared<FloatWidget>(std::move(content))) {}
  FloatLayer& scale(float s) {
    w_->scale = s;
    return *this;
  }
  FloatLayer& offset(std::function<Vector(Rect bounds, Rect viewport)> f) {
    w_->offset = std::move(f);
    return *this;
  }
  FloatLayer& style(FloatStyleFn f) {
    w_->style = std::move(f);
    return *this;
  }
  FloatLayer& style(FloatStyle s) {
    w_->style = [s](const Theme&) { return s; };
    return *this;
  }
  FloatLayer& floating(bool on = true) {
    w_->always_float = on;
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<FloatWidget> w_;
};

inline FloatLayer float_layer(AnyElement content) { return FloatLayer(std::move(content)); }

}  // namespace ui
