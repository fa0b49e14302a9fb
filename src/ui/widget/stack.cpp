/*
 * Sizes, draws and routes input for layers lying on top of each other. Adding layers derives the
 * stack's own lengths from the base layer; layout then measures the layers that decide the size
 * and fits the others to the result. Drawing walks the layers from the bottom up, while events and
 * the pointer shape go from the top down. A layer's mouse_interaction decides whether it hides the
 * pointer from those beneath.
 */
#include "ui/widget/stack.h"

#include <optional>

namespace ui {

void StackWidget::push(AnyElement e) {
  // The new element is about to get index layers.size(), so this holds just when the base layer
  // itself arrives.
  if (layers.size() == base) {
    const SizeHint h = e->size();
    if (!width_set) width = enclose(width, h.width);
    if (!height_set) height = enclose(height, h.height);
  }
  layers.push_back(std::move(e));
}

void StackWidget::set_base(std::size_t layer) {
  base = layer;
  if (layer >= layers.size()) return;
  const SizeHint h = layers[layer]->size();
  // Starts again from shrink, so the lengths taken from an earlier base do not linger.
  if (!width_set) width = enclose(Length::shrink(), h.width);
  if (!height_set) height = enclose(Length::shrink(), h.height);
}

Node StackWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  const Limits own = limits.width(width).height(height);
  const std::size_t n = layers.size();
  std::vector<Node> nodes(n);
  std::vector<bool> done(n, false);
  Size size{0, 0};
  for (std::size_t i = 0; i < n; ++i) {
    const SizeHint h = layers[i]->size();
    const bool sizes_w = i == base || !h.width.is_fill();
    const bool sizes_h = i == base || !h.height.is_fill();
    // A layer that fills both axes has no size to contribute and waits for the second pass.
    if (!sizes_w && !sizes_h) continue;
    nodes[i] = layers[i]->layout(tree.children[i], own, services);
    done[i] = true;
    if (sizes_w) size.width = std::max(size.width, nodes[i].size().width);
    if (sizes_h) size.height = std::max(size.height, nodes[i].size().height);
  }
  size = own.resolve(width, height, size);
  for (std::size_t i = 0; i < n; ++i) {
    const SizeHint h = layers[i]->size();
    const bool fills = h.width.is_fill() || h.height.is_fill();
    // A measured layer is laid out again only if it fills an axis and missed the final size. In a
    // stack that ends up 200 by 100, a layer filling the width that came out 300 by 20 is redone
    // within 200 by 100.
    if (done[i] && !(fills && nodes[i].size() != size)) continue;
    nodes[i] = layers[i]->layout(tree.children[i], Limits::up_to(size), services);
  }
  return Node(size, std::move(nodes));
}

namespace {
// Index of the top-most layer that takes the pointer, or n when none does.
std::size_t top_interactive(const StackWidget& s, const Tree& tree, const Layout& layout, const Cursor& cursor,
                            const Rect& viewport) {
  // The smallest of the three counts keeps each index valid in the widget, the state tree and the
  // layout alike.
  const std::size_t n = std::min({s.layers.size(), tree.children.size(), layout.child_count()});
  if (!cursor.is_over(layout.bounds())) return n;
  for (std::size_t i = n; i-- > 0;) {
    if (s.layers[i]->mouse_interaction(tree.children[i], layout.child(i), cursor, viewport) != MouseInteraction::None)
      return i;
  }
  return n;
}
}  // namespace

void StackWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  std::optional<Painter::ClipScope> scope;
  DrawContext inner = ctx;
  if (clip) {
    scope.emplace(ctx.painter(), layout.bounds());
    inner = ctx.with_viewport(ctx.viewport.intersection(layout.bounds()));
  }
  const std::size_t n = std::min({layers.size(), tree.children.size(), layout.child_count()});
  const std::size_t top = top_interactive(*this, tree, layout, cursor, ctx.viewport);
  Cursor covered = cursor;
  covered.available = false;
  for (std::size_t i = 0; i < n; ++i) {
    Layout child = layout.child(i);
    if (!child.bounds().intersects(inner.viewport.expand(128))) continue;
    layers[i]->draw(tree.children[i], inner, child, top < n && i < top ? covered : cursor);
  }
}

EventStatus StackWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                  Shell& shell, const Rect& viewport) {
  const std::size_t n = std::min({layers.size(), tree.children.size(), layout.child_count()});
  const bool over = cursor.is_over(layout.bounds());
  Cursor c = cursor;
  for (std::size_t i = n; i-- > 0;) {
    if (layers[i]->on_event(tree.children[i], event, layout.child(i), c, shell, viewport) == EventStatus::Captured)
      return EventStatus::Captured;
    // Checked after the layer has handled the event, so a layer does not hide the pointer from
    // itself, only from those beneath. The event still travels down to them.
    if (over && c.available &&
        layers[i]->mouse_interaction(tree.children[i], layout.child(i), c, viewport) != MouseInteraction::None)
      c.available = false;
  }
  return EventStatus::Ignored;
}

MouseInteraction StackWidget::mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                                const Rect& viewport) const {
  const std::size_t n = std::min({layers.size(), tree.children.size(), layout.child_count()});
  for (std::size_t i = n; i-- > 0;) {
    auto m = layers[i]->mouse_interaction(tree.children[i], layout.child(i), cursor, viewport);
    if (m != MouseInteraction::None) return m;
  }
  return MouseInteraction::None;
}

}  // namespace ui
