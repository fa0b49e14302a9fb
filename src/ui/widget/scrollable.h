#pragma once
// Scrolls one child. The offset lives in the state tree (it survives
// rebuilds) and, with an id, is reachable by scroll_to, snap_to and scroll_by.
// A scrollable with another id in the same place is another scroll area: it
// starts afresh instead of taking over the offset of the one it replaces.
// `on_scroll` reports the viewport whenever it changes: by the wheel, a drag,
// an operation, or content that grew or shrank.
#include <functional>
#include <optional>
#include <string>

#include "ui/style/scrollable.h"
#include "ui/widget/widget.h"

namespace ui {

enum class ScrollDirection : std::uint8_t { Vertical, Horizontal, Both };

// Bar geometry: the bar floats over the content unless `spacing` is set, in
// which case the content gives up the bar's width plus the spacing.
struct Scrollbar {
  float width = 10;
  float margin = 0;
  float scroller_width = 10;
  std::optional<float> spacing;
};

struct Viewport {
  Vector offset;    // absolute, clamped to the content
  Vector relative;  // 0..1 of the overflow (0 when nothing overflows)
  Size bounds;      // the visible size
  Size content;     // the content's size
  friend bool operator==(const Viewport&, const Viewport&) = default;
};

class ScrollableWidget : public Widget {
 public:
  explicit ScrollableWidget(AnyElement content);

  AnyElement content;
  std::optional<std::string> id;
  ScrollDirection direction = ScrollDirection::Vertical;
  Scrollbar vertical_bar, horizontal_bar;
  Length width = Length::shrink(), height = Length::shrink();
  std::function<std::any(Viewport)> on_scroll;
  ScrollableStyleFn style;

  struct Axis {
    bool relative = false;
    float value = 0;
  };
  struct State : WidgetState, ScrollTarget {
    Axis x, y;
    std::optional<float> drag_y, drag_x;  // where the scroller was grabbed
    std::optional<Viewport> last_notified;
    std::optional<std::string> owner;  // the id the offsets belong to
    float absolute_x(float viewport, float content) const;
    float absolute_y(float viewport, float content) const;
    void scroll_to(AbsoluteOffset o) override;
    void snap_to(RelativeOffset o) override;
    void scroll_by(Vector d, Rect bounds, Size content) override;
  };

  SizeHint size() const override { return {width, height}; }
  std::unique_ptr<WidgetState> state() const override;
  std::span<const AnyElement> children() const override { return {&content, 1}; }
  void diff(Tree& tree) const override;
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect& viewport) const override;
  void operate(Tree& tree, const Layout& layout, Operation& operation) override;
  std::unique_ptr<Overlay> overlay(Tree& tree, const Layout& layout, const Services& services) override;
  bool takes_window_events(const Tree& tree) const override { return on_scroll || Widget::takes_window_events(tree); }

  // Where things are for a given layout and state.
  struct Geometry {
    Rect bounds;
    Size content;
    Vector offset;
    std::optional<Rect> v_rail, v_scroller, h_rail, h_scroller;
  };
  Geometry geometry(const State& st, const Layout& layout) const;
  Viewport viewport_of(const Geometry& g) const;

 private:
  bool scrolls_x() const { return direction != ScrollDirection::Vertical; }
  bool scrolls_y() const { return direction != ScrollDirection::Horizontal; }
  Cursor content_cursor(const Geometry& g, const Cursor& cursor) const;
};

class Scrollable {
 public:
  explicit Scrollable(AnyElement content) : w_(std::make_shared<ScrollableWidget>(std::move(content))) {}
  Scrollable& id(std::string id) {
    w_->id = std::move(id);
    return *this;
  }
  Scrollable& direction(ScrollDirection d) {
    w_->direction = d;
    return *this;
  }
  Scrollable& scrollbar(Scrollbar b) {
    w_->vertical_bar = b;
    w_->horizontal_bar = b;
    return *this;
  }
  Scrollable& vertical_scrollbar(Scrollbar b) {
    w_->vertical_bar = b;
    return *this;
  }
  Scrollable& horizontal_scrollbar(Scrollbar b) {
    w_->horizontal_bar = b;
    return *this;
  }
  Scrollable& width(Length l) {
    w_->width = l;
    return *this;
  }
  Scrollable& width(float v) { return width(Length::fixed(v)); }
  Scrollable& height(Length l) {
    w_->height = l;
    return *this;
  }
  Scrollable& height(float v) { return height(Length::fixed(v)); }
  template <class F>
  Scrollable& on_scroll(F f) {
    w_->on_scroll = [f = std::move(f)](Viewport v) -> std::any { return std::any(f(v)); };
    return *this;
  }
  Scrollable& style(ScrollableStyleFn f) {
    w_->style = std::move(f);
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<ScrollableWidget> w_;
};

inline Scrollable scrollable(AnyElement content) { return Scrollable(std::move(content)); }

}  // namespace ui
