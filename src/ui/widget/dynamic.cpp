/*
 * Runs widgets whose content is built late, cached, measured or drawn out of place. The hosted
 * kinds keep the content and its tree in their own state and forward calls to it with child 0 of
 * their layout. Responsive layout builds the content anew on every pass, while the lazy one reuses
 * stored nodes until its key or limits change. The sensor and the float wrap an ordinary child in
 * one extra node. The float draws that child in place or leaves it to an overlay, which maps the
 * pointer back to the original place.
 */
#include "ui/widget/dynamic.h"

#include <cmath>
#include <optional>

namespace ui {

namespace {
// Gives the widget a node of its own, the same size as the content's, so that `layout.bounds()` is
// the widget and `layout.child(0)` the content.
Node wrap(Node inner) {
  const Size s = inner.size();
  std::vector<Node> kids;
  kids.push_back(std::move(inner));
  return Node(s, std::move(kids));
}
}  // namespace

void HostedContent::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  const auto& st = tree.as<State>();
  // Both tests are needed: the content may not be built yet, and a layout without children has no
  // node to pass on.
  if (st.content && layout.child_count()) (*st.content)->draw(st.tree, ctx, layout.child(0), cursor);
}

EventStatus HostedContent::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                    Shell& shell, const Rect& viewport) {
  auto& st = tree.as<State>();
  if (!st.content || !layout.child_count()) return EventStatus::Ignored;
  return (*st.content)->on_event(st.tree, event, layout.child(0), cursor, shell, viewport);
}

MouseInteraction HostedContent::mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                                  const Rect& viewport) const {
  const auto& st = tree.as<State>();
  if (!st.content || !layout.child_count()) return MouseInteraction::None;
  return (*st.content)->mouse_interaction(st.tree, layout.child(0), cursor, viewport);
}

void HostedContent::operate(Tree& tree, const Layout& layout, Operation& operation) {
  auto& st = tree.as<State>();
  if (st.content && layout.child_count()) (*st.content)->operate(st.tree, layout.child(0), operation);
}

std::unique_ptr<Overlay> HostedContent::overlay(Tree& tree, const Layout& layout, const Services& services) {
  auto& st = tree.as<State>();
  if (!st.content || !layout.child_count()) return nullptr;
  return (*st.content)->overlay(st.tree, layout.child(0), services);
}

bool HostedContent::may_overlay(const Tree& tree) const {
  const auto& st = tree.as<State>();
  return st.content && (*st.content)->may_overlay(st.tree);
}

bool HostedContent::takes_window_events(const Tree& tree) const {
  const auto& st = tree.as<State>();
  return st.content && (*st.content)->takes_window_events(st.tree);
}

// Calls `view` on every layout pass with the room found. An axis stays unbounded when its limit is
// not finite, so in a space of finite width and endless height the content gets a finite width and
// `kUnbounded` as height.
Node ResponsiveWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  auto& st = tree.as<State>();
  // An unbounded axis (inside a scrollable) is passed on as unbounded; the
  // content then decides the size on it.
  const Limits l = limits.width(width).height(height);
  const Size room{std::isfinite(l.max.width) ? l.resolve_width(width, l.max.width) : kUnbounded,
                  std::isfinite(l.max.height) ? l.resolve_height(height, l.max.height) : kUnbounded};
  // Must come before the content's layout: it builds the content on the first pass, and later
  // matches the existing tree to the new content.
  st.set(view(room));
  Node child = (*st.content)->layout(st.tree, Limits::up_to(room), services);
  // A bounded axis takes the whole room even if the content is smaller; an unbounded one takes the
  // content's size.
  const Size size{std::isfinite(room.width) ? room.width : child.size().width,
                  std::isfinite(room.height) ? room.height : child.size().height};
  std::vector<Node> kids;
  kids.push_back(std::move(child));
  return Node(size, std::move(kids));
}

// Builds the content along with the state, so the first layout already finds it.
std::unique_ptr<WidgetState> LazyWidget::state() const {
  auto st = std::make_unique<LazyState>();
  st->key = key;
  st->set(view());
  return st;
}

void LazyWidget::diff(Tree& tree) const {
  auto& st = static_cast<LazyState&>(*tree.state);
  // With an equal key the old content stays, even if the new `view` would build something
  // different. Whatever the content depends on has to be part of the key.
  if (st.key == key) return;
  st.key = key;
  // Dropping the limits forces a new content layout, so the stored nodes of the old content are
  // not used again.
  st.limits.reset();
  st.overlays = st.window_events = true;
  st.set(view());
}

Node LazyWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  auto& st = static_cast<LazyState&>(*tree.state);
  // Any difference in the offered space counts, because the content may resolve to another size
  // even when one bound alone has moved.
  const bool same = st.limits && st.limits->min == limits.min && st.limits->max == limits.max &&
                    st.limits->compress_width == limits.compress_width &&
                    st.limits->compress_height == limits.compress_height;
  if (!same) {
    std::vector<Node> kids;
    kids.push_back((*st.content)->layout(st.tree, limits, services));
    st.size = kids.front().size();
    // Nodes from several passes point at this one vector, so it is const and is replaced, not
    // edited, when the content is laid out again.
    st.nodes = std::make_shared<const std::vector<Node>>(std::move(kids));
    st.limits = limits;
    st.overlays = (*st.content)->may_overlay(st.tree);
    st.window_events = (*st.content)->takes_window_events(st.tree);
  }
  Node node(st.size);
  node.shared_children = st.nodes;
  return node;
}

std::unique_ptr<Overlay> LazyWidget::overlay(Tree& tree, const Layout& layout, const Services& services) {
  // The stored flag saves a walk through the content when it cannot make an overlay.
  if (!static_cast<const LazyState&>(*tree.state).overlays) return nullptr;
  return HostedContent::overlay(tree, layout, services);
}

bool LazyWidget::may_overlay(const Tree& tree) const { return static_cast<const LazyState&>(*tree.state).overlays; }

EventStatus LazyWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                 Shell& shell, const Rect& viewport) {
  // Window events alone are held back by the flag; other events go on to the content.
  if (std::holds_alternative<window::Event>(event) && !static_cast<const LazyState&>(*tree.state).window_events)
    return EventStatus::Ignored;
  return HostedContent::on_event(tree, event, layout, cursor, shell, viewport);
}

bool LazyWidget::takes_window_events(const Tree& tree) const {
  return static_cast<const LazyState&>(*tree.state).window_events;
}

Node SensorWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  return wrap(content->layout(tree.children[0], limits, services));
}

void SensorWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  content->draw(tree.children[0], ctx, layout.child(0), cursor);
}

EventStatus SensorWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                   Shell& shell, const Rect& viewport) {
  // The content sees the event first and its status is returned as it is, so reporting a size
  // never captures an event.
  const EventStatus status = content->on_event(tree.children[0], event, layout.child(0), cursor, shell, viewport);
  // The size is checked here and not in layout because this is where a shell to publish through is
  // at hand. A change is thus reported with the next event that arrives.
  auto& st = tree.as<State>();
  const Rect b = layout.bounds();
  const Rect near = viewport.expand(anticipate);
  const bool in_reach =
      b.x < near.right() && near.x < b.right() + 1e-3f && b.y < near.bottom() && near.y < b.bottom() + 1e-3f;
  if (on_resize && in_reach && st.reported != b.size()) {
    // Stored before publishing, so an unchanged size is sent once. The value starts empty, which
    // differs from any size, so the first one in reach is reported, even a zero size.
    st.reported = b.size();
    shell.publish(on_resize(b.size()));
  }
  return status;
}

Node FloatWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  return wrap(content->layout(tree.children[0], limits, services));
}

// Shared by the in-place drawing, which passes no offset, and by the overlay, which passes the one
// it computed.
void FloatWidget::draw_transformed(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor,
                                   Vector by) const {
  const Rect b = layout.bounds();
  const bool transformed = scale != 1 || by != Vector{};
  // Kept outside the `if` so that the transform covers both the shadow and the content.
  std::optional<Painter::TransformScope> scope;
  if (transformed) scope.emplace(ctx.painter(), by, scale, b.center());
  if (style) {
    const FloatStyle s = style(ctx.theme());
    if (s.shadow.color.a > 0)
      ctx.painter().fill_quad(b.shrink(1), std::monostate{}, Border{Color::transparent(), 0, s.shadow_border_radius},
                              s.shadow);
  }
  // What is drawn moved may come into view from outside the clip it had.
  content->draw(tree.children[0], transformed ? ctx.with_viewport(ctx.viewport.expand(1e5f)) : ctx, layout.child(0),
                cursor);
}

void FloatWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  if (displaced(layout.bounds(), ctx.viewport)) return;  // drawn by the overlay
  // A scale below 1 does not count as displaced, so a layer at 0.5 without an offset is drawn
  // shrunk here, in the normal pass.
  draw_transformed(tree, ctx, layout, cursor, {});
}

EventStatus FloatWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                  Shell& shell, const Rect& viewport) {
  // While displaced the pointer goes to the overlay, where the layer is seen.
  if (displaced(layout.bounds(), viewport) && widget_util::is_pointer_event(event)) return EventStatus::Ignored;
  // Other events, such as keys, still pass through here while displaced. The overlay turns them
  // down, so the content does not get them twice.
  return content->on_event(tree.children[0], event, layout.child(0), cursor, shell, viewport);
}

MouseInteraction FloatWidget::mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                                const Rect& viewport) const {
  if (displaced(layout.bounds(), viewport)) return MouseInteraction::None;
  return content->mouse_interaction(tree.children[0], layout.child(0), cursor, viewport);
}

namespace {
// Shows the displaced layer and passes pointer events to its content. It refers to the widget and
// tree without owning them, so both must outlive it. `layout` has to run first: it sets the
// viewport, offset and active flag the other methods read, and until then they do nothing.
class FloatOverlay : public Overlay {
 public:
  FloatOverlay(FloatWidget& w, Tree& tree, Layout layout) : w_(w), tree_(tree), layout_(layout) {}

  Node layout(const Services&, Size viewport) override {
    viewport_ = {0, 0, viewport.width, viewport.height};
    by_ = w_.offset_for(layout_.bounds(), viewport_);
    active_ = w_.displaced(layout_.bounds(), viewport_);
    const Rect b = layout_.bounds();
    // An offset function may return zero for these bounds; the overlay then takes no room and the
    // widget's own draw does the work.
    if (!active_) return Node(Size{0, 0});
    const Point c = b.center();
    Node n(Size{b.width * w_.scale, b.height * w_.scale});
    // Scales the corner about the centre, then moves it. With x = 100, width 200, scale 1.5 and an
    // offset of 10, the centre is 200 and the new x is 200 - 100 * 1.5 + 10 = 60, at width 300.
    n.move_to({c.x + (b.x - c.x) * w_.scale + by_.x, c.y + (b.y - c.y) * w_.scale + by_.y});
    return n;
  }
  void draw(const DrawContext& ctx, const Layout&, const Cursor& cursor) const override {
    if (!active_) return;
    // The content keeps its untransformed layout, so the cursor is mapped back to match it.
    w_.draw_transformed(tree_, ctx, layout_, inverse(cursor), by_);
  }
  EventStatus on_event(const Event& event, const Layout&, const Cursor& cursor, Shell& shell) override {
    if (!active_ || !widget_util::is_pointer_event(event)) return EventStatus::Ignored;
    return w_.content->on_event(tree_.children[0], event, layout_.child(0), inverse(cursor), shell, viewport_);
  }
  MouseInteraction mouse_interaction(const Layout&, const Cursor& cursor) const override {
    if (!active_) return MouseInteraction::None;
    return w_.content->mouse_interaction(tree_.children[0], layout_.child(0), inverse(cursor), viewport_);
  }

 private:
  // The pointer in the layer's own (untransformed) place.
  Cursor inverse(const Cursor& c) const {
    if (!c.position) return c;
    const Point o = layout_.bounds().center();
    // Avoids a division by zero when the scale is 0.
    const float s = w_.scale != 0 ? w_.scale : 1;
    Cursor out = c;
    // Undoes the move first and the scale second. In the example of `layout`, a pointer at x = 60
    // gives 200 + (60 - 10 - 200) / 1.5 = 100, the original left edge.
    out.position = Point{o.x + (c.position->x - by_.x - o.x) / s, o.y + (c.position->y - by_.y - o.y) / s};
    return out;
  }
  FloatWidget& w_;
  Tree& tree_;
  Layout layout_;
  Rect viewport_;
  Vector by_;
  bool active_ = false;
};
}  // namespace

std::unique_ptr<Overlay> FloatWidget::overlay(Tree& tree, const Layout& layout, const Services& services) {
  auto inner = content->overlay(tree.children[0], layout.child(0), services);
  std::vector<std::unique_ptr<Overlay>> items;
  // Tests whether an offset function is set, not what it returns, as the viewport is not known
  // here; the overlay's own layout decides.
  if (always_float || scale > 1 || offset) items.push_back(std::make_unique<FloatOverlay>(*this, tree, layout));
  // The content's own overlay is kept as well, listed after the floating layer.
  if (inner) items.push_back(std::move(inner));
  return OverlayGroup::of(std::move(items));
}

}  // namespace ui
