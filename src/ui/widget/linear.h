/*
 * Defines one widget for both directions and a builder base that Row and Column share. The axis is
 * the only difference inside the widget; the two builders add an alignment setter named for their
 * cross axis. Setters write into the shared widget at once, so anything chained after widget()
 * still changes the same node.
 */
#pragma once
// Row and column.
#include <initializer_list>
#include <vector>

#include "ui/layout/flex.h"
#include "ui/widget/widget.h"

namespace ui {

class LinearWidget : public Widget {
 public:
  explicit LinearWidget(flex::Axis axis) : axis(axis) {}

  // Given at construction; the builders offer no way to change it.
  flex::Axis axis;
  std::vector<AnyElement> items;
  Length width = Length::shrink(), height = Length::shrink();
  // Once true, push no longer adapts that side. Code that writes width or height directly must set
  // the flag too, or the next push may change the value.
  bool width_set = false, height_set = false;
  Padding padding;
  float spacing = 0;
  Alignment align = Alignment::Start;
  float max_width = kUnbounded, max_height = kUnbounded;
  // When set, draw clips the children to the widget's bounds.
  bool clip = false;

  // Children should be added through here and not straight into items, since this also updates
  // width and height from the child's size hint.
  void push(AnyElement e);

  SizeHint size() const override { return {width, height}; }
  std::span<const AnyElement> children() const override { return items; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
};

// Builders shared by row and column; `align_items` acts on the cross axis.
template <class Self>
class LinearBuilder {
 public:
  Self& push(AnyElement e) {
    w_->push(std::move(e));
    return self();
  }
  Self& spacing(float s) {
    w_->spacing = s;
    return self();
  }
  Self& padding(Padding p) {
    w_->padding = p;
    return self();
  }
  Self& width(Length l) {
    w_->width = l;
    // Makes the order of calls unimportant: the length replaces what earlier children led to, and
    // later ones leave it alone.
    w_->width_set = true;
    return self();
  }
  Self& width(float v) { return width(Length::fixed(v)); }
  Self& height(Length l) {
    w_->height = l;
    w_->height_set = true;
    return self();
  }
  Self& height(float v) { return height(Length::fixed(v)); }
  Self& max_width(float v) {
    w_->max_width = v;
    return self();
  }
  Self& max_height(float v) {
    w_->max_height = v;
    return self();
  }
  Self& align_items(Alignment a) {
    w_->align = a;
    return self();
  }
  Self& clip(bool c = true) {
    w_->clip = c;
    return self();
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 protected:
  // Goes through push for each item, so children given at construction shape the size just like
  // those added later.
  explicit LinearBuilder(flex::Axis axis, std::vector<AnyElement> items) : w_(std::make_shared<LinearWidget>(axis)) {
    for (auto& e : items) w_->push(std::move(e));
  }
  // Valid because Self derives from LinearBuilder<Self>; it lets the shared setters return the
  // concrete builder, so a chain can go on with align_x or align_y.
  Self& self() { return static_cast<Self&>(*this); }
  std::shared_ptr<LinearWidget> w_;
};

class Column : public LinearBuilder<Column> {
 public:
  explicit Column(std::vector<AnyElement> items = {}) : LinearBuilder(flex::Axis::Vertical, std::move(items)) {}
  // A column's cross axis is horizontal, so this is align_items in other words; a value other than
  // Left or Center becomes End.
  Column& align_x(Horizontal h) {
    return align_items(h == Horizontal::Left     ? Alignment::Start
                       : h == Horizontal::Center ? Alignment::Center
                                                 : Alignment::End);
  }
};

class Row : public LinearBuilder<Row> {
 public:
  explicit Row(std::vector<AnyElement> items = {}) : LinearBuilder(flex::Axis::Horizontal, std::move(items)) {}
  // The same for a row, whose cross axis is vertical: Top becomes Start.
  Row& align_y(Vertical v) {
    return align_items(v == Vertical::Top      ? Alignment::Start
                       : v == Vertical::Center ? Alignment::Center
                                               : Alignment::End);
  }
};

inline Column column(std::vector<AnyElement> items = {}) { return Column(std::move(items)); }
inline Row row(std::vector<AnyElement> items = {}) { return Row(std::move(items)); }

}  // namespace ui
