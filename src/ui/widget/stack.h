#pragma once
// Layers, bottom first. The base layer (and any layer that does not fill an
// axis) sizes the stack; the other layers are laid out in that size. Events
// go to the top-most layer first; a layer that reacts to the pointer where it
// is makes the pointer unavailable to the layers beneath.
#include <vector>

#include "ui/widget/widget.h"

namespace ui {

class StackWidget : public Widget {
 public:
  std::vector<AnyElement> layers;
  Length width = Length::shrink(), height = Length::shrink();
  bool width_set = false, height_set = false;
  bool clip = false;
  // The layer whose size is the stack's (the others are laid out in it);
  // layers below it are still drawn first.
  std::size_t base = 0;

  void push(AnyElement e);
  void set_base(std::size_t layer);

  SizeHint size() const override { return {width, height}; }
  std::span<const AnyElement> children() const override { return layers; }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect& viewport) const override;
};

class Stack {
 public:
  explicit Stack(std::vector<AnyElement> layers = {}) : w_(std::make_shared<StackWidget>()) {
    for (auto& l : layers) w_->push(std::move(l));
  }
  Stack& push(AnyElement e) {
    w_->push(std::move(e));
    return *this;
  }
  Stack& width(Length l) {
    w_->width = l;
    w_->width_set = true;
    return *this;
  }
  Stack& width(float v) { return width(Length::fixed(v)); }
  Stack& height(Length l) {
    w_->height = l;
    w_->height_set = true;
    return *this;
  }
  Stack& height(float v) { return height(Length::fixed(v)); }
  Stack& clip(bool c = true) {
    w_->clip = c;
    return *this;
  }
  // Sizes the stack by `layer` instead of the first one, so layers can lie
  // under the one that decides the size (frosted layers under a card).
  Stack& base(std::size_t layer) {
    w_->set_base(layer);
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<StackWidget> w_;
};

inline Stack stack(std::vector<AnyElement> layers = {}) { return Stack(std::move(layers)); }

}  // namespace ui
