/*
 * Declares a box widget for one child, the layout and paint helpers behind it, and a chained
 * builder. The builder's setters write straight into the widget it shares, and `widget()` hands
 * out that same object, not a copy. A setter called afterwards therefore still changes the element
 * already handed out. Layout and draw read these fields when they run.
 */
#pragma once
// A box around one child: padding, size, alignment, clip and a style.
#include "ui/style/container.h"
#include "ui/widget/widget.h"

namespace ui {

class ContainerWidget : public Widget {
 public:
  // `child` must hold a widget, because its size hint is read at once.
  explicit ContainerWidget(AnyElement child);

  AnyElement child;
  // Starting values that the constructor combines with the child's hint; member initialisers run
  // before its body.
  Length width = Length::shrink(), height = Length::shrink();
  // Applied in layout alone; `size()` does not report these caps to the parent.
  float max_width = kUnbounded, max_height = kUnbounded;
  Padding padding;
  Horizontal align_x = Horizontal::Left;
  Vertical align_y = Vertical::Top;
  bool clip = false;
  // May stay empty: then no box is painted and the text colour is passed on unchanged.
  ContainerStyleFn style;

  SizeHint size() const override { return {width, height}; }
  // The span points at the member itself, so it must not outlive this widget.
  std::span<const AnyElement> children() const override { return {&child, 1}; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
};

// Lays out `child` in `limits` shrunk by `padding` and places it aligned in
// the resolved size; shared by the box-like widgets.
Node layout_padded(Widget& child, Tree& child_tree, const Limits& limits, Length width, Length height,
                   const Padding& padding, Horizontal align_x, Vertical align_y, const Services& services);
// Share of the free space placed before the child: 0 at the start edge, 0.5 centred, 1 at the far
// edge.
float horizontal_factor(Horizontal h);
float vertical_factor(Vertical v);
// Draws a styled quad when the style draws anything at all.
void draw_box(Painter& painter, const Rect& bounds, const Background& background, const Border& border,
              const Shadow& shadow);

class Container {
 public:
  explicit Container(AnyElement child) : w_(std::make_shared<ContainerWidget>(std::move(child))) {}
  Container& width(Length l) {
    w_->width = l;
    return *this;
  }
  Container& width(float v) { return width(Length::fixed(v)); }
  Container& height(Length l) {
    w_->height = l;
    return *this;
  }
  Container& height(float v) { return height(Length::fixed(v)); }
  Container& max_width(float v) {
    w_->max_width = v;
    return *this;
  }
  Container& max_height(float v) {
    w_->max_height = v;
    return *this;
  }
  Container& padding(Padding p) {
    w_->padding = p;
    return *this;
  }
  Container& align_x(Horizontal h) {
    w_->align_x = h;
    return *this;
  }
  Container& align_y(Vertical v) {
    w_->align_y = v;
    return *this;
  }
  Container& center_x() { return align_x(Horizontal::Center); }
  Container& center_y() { return align_y(Vertical::Center); }
  Container& center() { return center_x().center_y(); }
  Container& clip(bool c = true) {
    w_->clip = c;
    return *this;
  }
  Container& style(ContainerStyleFn f) {
    w_->style = std::move(f);
    return *this;
  }
  Container& style(ContainerStyle s) {
    // The style is captured by value, so the same one is returned whatever the theme.
    w_->style = [s](const Theme&) { return s; };
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<ContainerWidget> w_;
};

inline Container container(AnyElement child) { return Container(std::move(child)); }

}  // namespace ui
