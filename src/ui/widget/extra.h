/*
 * Declares widgets together with small builders that fill them in. A builder creates its widget in
 * a shared_ptr, each setter writes straight into that widget and returns the builder for chaining,
 * and widget() hands out the same pointer. A setter called after widget(), or on a copy of the
 * builder, therefore changes the same node. What must last between events, the hover flag and the
 * animation clock, sits in a WidgetState reached through the tree and not in the widget.
 */
#pragma once
// A wrapping row, a tooltip, and the animated picture.
#include <chrono>
#include <vector>

#include "ui/render/images.h"
#include "ui/style/container.h"
#include "ui/widget/widget.h"

namespace ui {

// Children left to right, wrapping to a new line when the next one does not
// fit; a child that fills the width takes a line of its own (a line break).
class FlowWidget : public Widget {
 public:
  // Item i uses tree.children[i] and layout child i, so the order of the three must agree.
  std::vector<AnyElement> items;
  // The first is the gap between neighbours in a line, the second the gap between lines; neither
  // is added at the outer edges.
  float spacing = 0, line_spacing = 0;
  Alignment align = Alignment::Center;  // within a line
  Length width = Length::fill();

  // The height has no setting of its own: layout adds it up from the lines.
  SizeHint size() const override { return {width, Length::shrink()}; }
  std::span<const AnyElement> children() const override { return items; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
};

// Chaining builder for FlowWidget; the items are given at construction.
class Flow {
 public:
  explicit Flow(std::vector<AnyElement> items) : w_(std::make_shared<FlowWidget>()) { w_->items = std::move(items); }
  Flow& spacing(float s) {
    w_->spacing = s;
    return *this;
  }
  Flow& line_spacing(float s) {
    w_->line_spacing = s;
    return *this;
  }
  Flow& align_items(Alignment a) {
    w_->align = a;
    return *this;
  }
  Flow& width(Length l) {
    w_->width = l;
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<FlowWidget> w_;
};

inline Flow flow_row(std::vector<AnyElement> items) { return Flow(std::move(items)); }

// The side of the content on which the tip sits. Near a window edge the tip is shifted to fit, not
// moved to the opposite side.
enum class TooltipPosition : std::uint8_t { Top, Bottom, Left, Right };

// Shows `tip` next to `content` while the pointer is over it, kept inside
// the window.
class TooltipWidget : public Widget {
 public:
  TooltipWidget(AnyElement content, AnyElement tip) : items{std::move(content), std::move(tip)} {}
  // The order is fixed, since the code uses index 0 for the content and 1 for the tip. Both are
  // reported as children, although only the content takes part in the normal layout.
  std::vector<AnyElement> items;  // content, tip
  TooltipPosition position = TooltipPosition::Top;
  // Distance between the edge of the content and the padded box of the tip.
  float gap = 6;
  // Space between the tip and the edge of its box, counted in the box's size.
  Padding padding{5};
  // May be empty; then no box is drawn behind the tip and the text colour is inherited.
  ContainerStyleFn style;

  // Written by on_event and read by overlay().
  struct State : WidgetState {
    bool hovered = false;
  };

  // The tip takes no space, so the widget asks for just what its content asks for.
  SizeHint size() const override { return items[0]->size(); }
  std::unique_ptr<WidgetState> state() const override { return std::make_unique<State>(); }
  std::span<const AnyElement> children() const override { return items; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  std::unique_ptr<Overlay> overlay(Tree& tree, const Layout& layout, const Services& services) override;
  // True even while nothing hovers; overlay() decides which overlays there are at the moment.
  bool may_overlay(const Tree&) const override { return true; }
};

// Chaining builder for TooltipWidget; the content, tip and position are given at construction, the
// rest has defaults.
class Tooltip {
 public:
  Tooltip(AnyElement content, AnyElement tip, TooltipPosition position)
      : w_(std::make_shared<TooltipWidget>(std::move(content), std::move(tip))) {
    w_->position = position;
  }
  Tooltip& gap(float g) {
    w_->gap = g;
    return *this;
  }
  Tooltip& padding(Padding p) {
    w_->padding = p;
    return *this;
  }
  Tooltip& style(ContainerStyleFn f) {
    w_->style = std::move(f);
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<TooltipWidget> w_;
};

inline Tooltip tooltip(AnyElement content, AnyElement tip, TooltipPosition position) {
  return Tooltip(std::move(content), std::move(tip), position);
}

// An animated picture (GIF frames). It starts with its first frame and keeps
// frames coming while it has more than one.
class AnimationWidget : public Widget {
 public:
  // May be null: the natural size is then zero and nothing is drawn.
  images::AnimationRef animation;
  Length width = Length::shrink(), height = Length::shrink();
  // The fit in here matters twice, for the size in layout and again when a frame is painted.
  ImageDraw options;

  // The animation's clock: on_event writes it and draw only reads it, showing the frame for now_ns
  // - started_ns.
  struct State : WidgetState {
    // Empty until the first redraw event that a picture of two or more frames handles.
    std::optional<std::uint64_t> started_ns;
    std::uint64_t now_ns = 0;
  };

  SizeHint size() const override { return {width, height}; }
  std::unique_ptr<WidgetState> state() const override { return std::make_unique<State>(); }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  // The clock runs on RedrawRequested, which is a window event, so the widget has to ask for
  // those.
  bool takes_window_events(const Tree&) const override { return true; }
};

// Chaining builder for AnimationWidget; a plain float for width or height means a fixed length.
class Animated {
 public:
  explicit Animated(images::AnimationRef a) : w_(std::make_shared<AnimationWidget>()) { w_->animation = std::move(a); }
  Animated& width(Length l) {
    w_->width = l;
    return *this;
  }
  Animated& width(float v) { return width(Length::fixed(v)); }
  Animated& height(Length l) {
    w_->height = l;
    return *this;
  }
  Animated& height(float v) { return height(Length::fixed(v)); }
  Animated& content_fit(ContentFit f) {
    w_->options.fit = f;
    return *this;
  }
  Animated& border_radius(Radius r) {
    w_->options.radius = r;
    return *this;
  }
  Animated& opacity(float a) {
    w_->options.opacity = a;
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<AnimationWidget> w_;
};

inline Animated animated_image(images::AnimationRef animation) { return Animated(std::move(animation)); }

}  // namespace ui
