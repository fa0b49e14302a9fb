/*
 * Fits one child into a padded box, aligns it in the space left over and paints the box behind it.
 * The shared helper does the geometry, and the widget's layout adds its maximum sizes before
 * calling it. The result holds the child as its one node, which draw later reads back as child 0
 * together with the first child tree.
 */
#include "ui/widget/container.h"

#include <optional>

namespace ui {

float horizontal_factor(Horizontal h) { return h == Horizontal::Left ? 0.f : h == Horizontal::Center ? 0.5f : 1.f; }
float vertical_factor(Vertical v) { return v == Vertical::Top ? 0.f : v == Vertical::Center ? 0.5f : 1.f; }

Node layout_padded(Widget& child, Tree& child_tree, const Limits& limits, Length width, Length height,
                   const Padding& padding, Horizontal align_x, Vertical align_y, const Services& services) {
  const Limits own = limits.width(width).height(height);
  // Loose limits let the child come out smaller than the box; the difference is the free space
  // that the alignment shares out.
  Node content = child.layout(child_tree, own.shrink(padding).loose(), services);
  const Size inner = own.shrink(padding).resolve(width, height, content.size());
  // With an inner width of 200, a child 80 wide and Center, dx is 120 * 0.5 = 60; a left padding
  // of 10 then puts the child at x = 70.
  const float dx = (inner.width - content.size().width) * horizontal_factor(align_x);
  const float dy = (inner.height - content.size().height) * vertical_factor(align_y);
  content.move_to({padding.left + dx, padding.top + dy});
  std::vector<Node> kids;
  kids.push_back(std::move(content));
  // `inner` was resolved without the padding, so it is added back for the outer size.
  return Node(inner.expand(padding.horizontal(), padding.vertical()), std::move(kids));
}

void draw_box(Painter& painter, const Rect& bounds, const Background& background, const Border& border,
              const Shadow& shadow) {
  const bool has_border = border.width > 0 && border.color.a > 0;
  const bool has_shadow = shadow.color.a > 0;
  if (draws_nothing(background) && !has_border && !has_shadow) return;
  painter.fill_quad(bounds, background, border, shadow);
}

ContainerWidget::ContainerWidget(AnyElement c) : child(std::move(c)) {
  const SizeHint h = child->size();
  // Folds the child's hint into the default lengths. A length set later through the builder
  // replaces this result.
  width = enclose(width, h.width);
  height = enclose(height, h.height);
}

Node ContainerWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  const Limits l = limits.max_width(max_width).max_height(max_height);
  return layout_padded(*child, tree.children[0], l, width, height, padding, align_x, align_y, services);
}

void ContainerWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  const Rect bounds = layout.bounds();
  DrawContext inner = ctx;
  if (style) {
    const ContainerStyle s = style(ctx.theme());
    draw_box(ctx.painter(), bounds, s.background, s.border, s.shadow);
    if (s.text_color) inner = inner.with_text_color(*s.text_color);
  }
  // Declared outside the `if` so that the clip lasts until the child has been drawn; it ends when
  // the function returns.
  std::optional<Painter::ClipScope> scope;
  if (clip) {
    scope.emplace(ctx.painter(), bounds);
    inner = inner.with_viewport(inner.viewport.intersection(bounds));
  }
  if (layout.child_count() > 0) child->draw(tree.children[0], inner, layout.child(0), cursor);
}

}  // namespace ui
