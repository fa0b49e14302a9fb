/*
 * Collects children for a row or column, hands their placement to the flex solver and draws the
 * ones near the visible area. Sizes are merged as children are pushed, so the widget's own size
 * hint is ready before layout runs.
 */
#include "ui/widget/linear.h"

#include <optional>

namespace ui {

// Shadows reach past their widget's bounds; children this close to the visible
// area are still drawn.
constexpr float kCullMargin = 128;

void LinearWidget::push(AnyElement e) {
  const SizeHint h = e->size();
  // A side set explicitly is left alone; otherwise it is merged with each new child's hint.
  if (!width_set) width = enclose(width, h.width);
  if (!height_set) height = enclose(height, h.height);
  items.push_back(std::move(e));
}

Node LinearWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  std::vector<flex::Item> flex_items;
  flex_items.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    Widget* w = items[i].widget().get();
    Tree* t = &tree.children[i];
    // The callback holds raw pointers and a reference to services, which is enough because
    // flex_items lasts only for this call.
    flex_items.push_back({w->size(), [w, t, &services](const Limits& l) { return w->layout(*t, l, services); }});
  }
  flex::Params p{axis, width, height, padding, spacing, align, max_width, max_height};
  return flex::resolve(p, limits, flex_items);
}

void LinearWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  std::optional<Painter::ClipScope> scope;
  DrawContext inner = ctx;
  if (clip) {
    scope.emplace(ctx.painter(), layout.bounds());
    // Narrowing the viewport as well lets children outside the clip be skipped.
    inner = ctx.with_viewport(ctx.viewport.intersection(layout.bounds()));
  }
  const std::size_t n = std::min({items.size(), tree.children.size(), layout.child_count()});
  for (std::size_t i = 0; i < n; ++i) {
    Layout child = layout.child(i);
    if (!child.bounds().intersects(inner.viewport.expand(kCullMargin))) continue;
    items[i]->draw(tree.children[i], inner, child, cursor);
  }
}

}  // namespace ui
