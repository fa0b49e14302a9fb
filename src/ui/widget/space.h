/*
 * Takes up room in a layout without content: the widget resolves its two lengths against the
 * limits, and the builder fills them in through chained setters.
 */
#pragma once
// Empty space; catches nothing, draws nothing.
#include "ui/widget/widget.h"

namespace ui {

class SpaceWidget : public Widget {
 public:
  Length width = Length::shrink(), height = Length::shrink();

  SizeHint size() const override { return {width, height}; }
  // The content size handed to resolve is zero because there is nothing to measure, so only the
  // lengths and the limits decide the node's size.
  Node layout(Tree&, const Limits& limits, const Services&) override {
    return Node(limits.width(width).height(height).resolve(width, height, {0, 0}));
  }
  void draw(const Tree&, const DrawContext&, const Layout&, const Cursor&) const override {}
};

class Space {
 public:
  Space() : w_(std::make_shared<SpaceWidget>()) {}
  // Changes the shared widget in place, so copies of a builder all refer to the same one.
  Space& width(Length l) {
    w_->width = l;
    return *this;
  }
  Space& width(float v) { return width(Length::fixed(v)); }
  Space& height(Length l) {
    w_->height = l;
    return *this;
  }
  Space& height(float v) { return height(Length::fixed(v)); }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<SpaceWidget> w_;
};

inline Space space() { return Space(); }
inline Space space(Length w, Length h) { return Space().width(w).height(h); }
inline Space horizontal_space() { return Space().width(Length::fill()); }
inline Space vertical_space() { return Space().height(Length::fill()); }

}  // namespace ui
