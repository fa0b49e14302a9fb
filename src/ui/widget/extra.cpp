/*
 * Lays out, draws and feeds events to a wrapping row, a hover tooltip and an animated picture. The
 * row does all its work in layout, and draw then only walks the placed children. For the tooltip,
 * pointer events set a flag in the tree state, overlay() reads it and builds a TipOverlay, and
 * that overlay lays out and paints the tip. For the animation, redraw events advance a clock in
 * the tree state, and draw picks the frame from that clock.
 */
#include "ui/widget/extra.h"

#include <algorithm>

#include "ui/widget/container.h"
#include "ui/widget/image.h"

namespace ui {

// Places the items in one pass, with x and y as the corner of the next item. With a width of 100,
// spacing 10 and items 40, 40 and 30 wide, x goes 0, 50, 100; the third would end at 130, so it
// opens a new line, and the first line counts as 90 wide.
Node FlowWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  const Limits own = limits.width(width);
  const float max_w = std::isfinite(own.max.width) ? own.max.width : kUnbounded;
  std::vector<Node> nodes(items.size());
  float x = 0, y = 0, line_h = 0, widest = 0;
  std::size_t line_start = 0;
  auto finish_line = [&](std::size_t end) {
    // Items were placed at the top of the line; only now is the line height known, so the vertical
    // alignment is added afterwards.
    for (std::size_t j = line_start; j < end; ++j)
      nodes[j].translate({0, align_offset(align, line_h, nodes[j].size().height)});
    // x carries a spacing after the last item, which is not part of the line's width.
    widest = std::max(widest, x > 0 ? x - spacing : 0.f);
    // An empty range adds no height, so closing a line just before a filling child leaves no blank
    // line.
    if (end > line_start) y += line_h + line_spacing;
    x = 0;
    line_h = 0;
    line_start = end;
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i]->size().width.is_fill()) {
      // The open line is closed first, so that y is already below it when the filling child is
      // placed.
      finish_line(i);
      nodes[i] = items[i]->layout(tree.children[i], Limits::up_to({max_w, kUnbounded}), services);
      nodes[i].move_to({0, y});
      y += nodes[i].size().height + line_spacing;
      widest = std::max(widest, nodes[i].size().width);
      line_start = i + 1;
      continue;
    }
    nodes[i] = items[i]->layout(tree.children[i], Limits::up_to({max_w, kUnbounded}), services);
    const Size s = nodes[i].size();
    // With x at 0 the line is empty, and an item wider than the whole line stays on it. The small
    // tolerance keeps float rounding from wrapping an item that fits exactly. This must run before
    // move_to, as it changes x and y.
    if (x > 0 && x + s.width > max_w + 1e-3f) finish_line(i);
    nodes[i].move_to({x, y});
    x += s.width + spacing;
    line_h = std::max(line_h, s.height);
  }
  finish_line(items.size());
  // Takes off the gap added after the last line; with no items this would be negative, hence the
  // floor of 0.
  const float h = std::max(0.f, y - line_spacing);
  return Node(own.resolve(width, Length::shrink(), {widest, h}), std::move(nodes));
}

void FlowWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  for (std::size_t i = 0; i < items.size() && i < layout.child_count(); ++i) {
    Layout child = layout.child(i);
    if (child.bounds().intersects(ctx.viewport.expand(128))) items[i]->draw(tree.children[i], ctx, child, cursor);
  }
}

Node TooltipWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  Node content = items[0]->layout(tree.children[0], limits, services);
  const Size s = content.size();
  std::vector<Node> kids;
  // The node holds the content alone, so child(0) is the one valid index in this layout; the tip
  // gets its own layout in the overlay.
  kids.push_back(std::move(content));
  return Node(s, std::move(kids));
}

void TooltipWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  items[0]->draw(tree.children[0], ctx, layout.child(0), cursor);
}

EventStatus TooltipWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                    Shell& shell, const Rect& viewport) {
  // Events other than pointer events leave the flag as it was, so the tip stays up while, say,
  // keys are pressed.
  if (widget_util::is_pointer_event(event)) tree.as<State>().hovered = cursor.is_over(layout.bounds());
  return items[0]->on_event(tree.children[0], event, layout.child(0), cursor, shell, viewport);
}

namespace {
// Holds references to the widget and its tree, so both must outlive it; the anchor is a copy of
// the content's bounds from when the overlay was made.
class TipOverlay : public Overlay {
 public:
  TipOverlay(TooltipWidget& w, Tree& tree, Rect anchor) : w_(w), tree_(tree), anchor_(anchor) {}
  Node layout(const Services& services, Size viewport) override {
    // The limits are reduced by the padding because the padding is added back to the size below.
    Node tip = w_.items[1]->layout(tree_.children[1], Limits::up_to(viewport).shrink(w_.padding), services);
    tip.move_to({w_.padding.left, w_.padding.top});
    const Size s = tip.size().expand(w_.padding.horizontal(), w_.padding.vertical());
    Point at;
    switch (w_.position) {
      case TooltipPosition::Top:
        // For an anchor at (100, 50) of width 40, a 60 by 24 box and a gap of 6, this gives x =
        // 120 - 30 = 90 and y = 50 - 6 - 24 = 20.
        at = {anchor_.center().x - s.width / 2, anchor_.y - w_.gap - s.height};
        break;
      case TooltipPosition::Bottom:
        at = {anchor_.center().x - s.width / 2, anchor_.bottom() + w_.gap};
        break;
      case TooltipPosition::Left:
        at = {anchor_.x - w_.gap - s.width, anchor_.center().y - s.height / 2};
        break;
      case TooltipPosition::Right:
        at = {anchor_.right() + w_.gap, anchor_.center().y - s.height / 2};
        break;
    }
    // Slides the box back into the window. The inner max keeps the upper bound from falling below
    // 0, which std::clamp does not allow; a box larger than the window starts at 0.
    at.x = std::clamp(at.x, 0.f, std::max(0.f, viewport.width - s.width));
    at.y = std::clamp(at.y, 0.f, std::max(0.f, viewport.height - s.height));
    std::vector<Node> kids;
    kids.push_back(std::move(tip));
    Node n(s, std::move(kids));
    n.move_to(at);
    return n;
  }
  void draw(const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override {
    DrawContext inner = ctx;
    if (w_.style) {
      const ContainerStyle s = w_.style(ctx.theme());
      draw_box(ctx.painter(), layout.bounds(), s.background, s.border, s.shadow);
      if (s.text_color) inner = inner.with_text_color(*s.text_color);
    }
    Cursor none = cursor;
    // The tip is drawn with the cursor marked as unavailable, on a copy, so the caller's cursor is
    // untouched.
    none.available = false;
    w_.items[1]->draw(tree_.children[1], inner, layout.child(0), none);
  }

 private:
  TooltipWidget& w_;
  Tree& tree_;
  Rect anchor_;
};
}  // namespace

std::unique_ptr<Overlay> TooltipWidget::overlay(Tree& tree, const Layout& layout, const Services& services) {
  std::vector<std::unique_ptr<Overlay>> out;
  // The content's own overlay comes first and the tip second; both can be present at once.
  if (auto inner = items[0]->overlay(tree.children[0], layout.child(0), services)) out.push_back(std::move(inner));
  if (tree.as<State>().hovered) out.push_back(std::make_unique<TipOverlay>(*this, tree, layout.bounds()));
  return OverlayGroup::of(std::move(out));
}

Node AnimationWidget::layout(Tree&, const Limits& limits, const Services& services) {
  // Stays zero without an animation, frames, an image service or a known size; fit_size then
  // returns the bounds as they are. Otherwise the first frame's size stands for the whole
  // animation.
  Size natural{0, 0};
  if (animation && !animation->frames.empty() && services.images)
    natural = services.images->image_size(animation->frames.front().image).value_or(Size{0, 0});
  const Limits l = limits.width(width).height(height);
  const Size final_size = l.resolve(width, height, natural);
  const Size full = fit_size(options.fit, natural, final_size);
  return Node(Size{width.is_shrink() ? std::min(final_size.width, full.width) : final_size.width,
                   height.is_shrink() ? std::min(final_size.height, full.height) : final_size.height});
}

void AnimationWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor&) const {
  const Rect b = layout.bounds();
  if (!animation || !b.intersects(ctx.viewport)) return;
  const auto& st = tree.as<State>();
  // Until a redraw event has set the start, the elapsed time is 0.
  const std::uint64_t elapsed = st.started_ns ? st.now_ns - *st.started_ns : 0;
  const auto* frame = animation->frame_at(std::chrono::nanoseconds(elapsed));
  if (frame) ctx.painter().draw_image(frame->image, b, options);
}

EventStatus AnimationWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor&, Shell& shell,
                                      const Rect& viewport) {
  auto w = std::get_if<window::Event>(&event);
  auto r = w ? std::get_if<window::RedrawRequested>(w) : nullptr;
  // Pictures with fewer than two frames stop here, so they never ask for a redraw.
  if (!r || shell.is_sync() || !animation || animation->frames.size() < 2) return EventStatus::Ignored;
  auto& st = tree.as<State>();
  // Set once and then kept, so later redraws measure from the same instant.
  if (!st.started_ns) st.started_ns = r->now_ns;
  st.now_ns = r->now_ns;
  // Each visible redraw asks for the next one, which keeps the animation going. Out of view the
  // chain stops, and the clock catches up with the next redraw that arrives for any reason.
  if (layout.bounds().intersects(viewport)) shell.request_redraw();
  return EventStatus::Ignored;
}

}  // namespace ui
