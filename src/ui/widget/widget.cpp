/*
 * Supplies the default behaviour of widgets and keeps the state tree in step with them.
 * `Tree::make` and `Tree::diff` pair each widget with a tree node; the default `Widget` methods
 * then walk children, tree nodes and layout nodes side by side by index. The tree must therefore
 * be made or diffed against the current widgets before any walk, or a widget meets another one's
 * state. Overlays found on the way are folded into one, drawn first to last and offered events
 * last to first. The helpers at the end unpack the nested event variants.
 */
#include "ui/widget/widget.h"

#include <algorithm>

#include "ui/widget/space.h"

namespace ui {

// The placeholder gives a default element something to dereference, so tree walks need no null
// check.
AnyElement::AnyElement() : widget_(std::make_shared<SpaceWidget>()) {}
// A null pointer is replaced by the same empty space.
AnyElement::AnyElement(std::shared_ptr<Widget> widget)
    : widget_(widget ? std::move(widget) : std::make_shared<SpaceWidget>()) {}

Tree Tree::make(const Widget& widget) {
  Tree t;
  t.tag = widget.tag();
  // Null for widgets that keep nothing, so `Tree::as` may be used only where the widget supplied a
  // state.
  t.state = widget.state();
  for (const auto& c : widget.children()) t.children.push_back(Tree::make(*c));
  return t;
}

// With equal tags the node's own state is left alone and, by default, only the children are
// compared. With different tags the whole subtree is rebuilt, so the state of every descendant is
// lost, even of those whose tags would have matched.
void Tree::diff(const Widget& widget) {
  if (tag == widget.tag())
    widget.diff(*this);
  else
    *this = Tree::make(widget);
}

// Position is the only key. Going from widgets A, B to X, A, B compares X with A's node and A with
// B's, then makes a new node for B; if all have one type, X inherits A's state.
void Tree::diff_children(std::span<const AnyElement> widgets) {
  // Trimming comes first because the next loop indexes `widgets` by the number of tree nodes.
  if (children.size() > widgets.size()) children.resize(widgets.size());
  for (std::size_t i = 0; i < children.size(); ++i) children[i].diff(*widgets[i]);
  for (std::size_t i = children.size(); i < widgets.size(); ++i) children.push_back(Tree::make(*widgets[i]));
}

// A capture does not end the loop: later siblings still get the event, so each widget has to check
// for itself whether the cursor is over it.
EventStatus Widget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                             const Rect& viewport) {
  auto kids = children();
  EventStatus status = EventStatus::Ignored;
  // The shortest list sets the bound, so a mismatch skips trailing children instead of reading
  // past an end: 3 children, 3 tree nodes and 2 layout nodes visit 2.
  const std::size_t n = std::min({kids.size(), tree.children.size(), layout.child_count()});
  for (std::size_t i = 0; i < n; ++i) {
    if (kids[i]->on_event(tree.children[i], event, layout.child(i), cursor, shell, viewport) == EventStatus::Captured)
      status = EventStatus::Captured;
  }
  return status;
}

MouseInteraction Widget::mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                           const Rect& viewport) const {
  auto kids = children();
  const std::size_t n = std::min({kids.size(), tree.children.size(), layout.child_count()});
  for (std::size_t i = 0; i < n; ++i) {
    auto m = kids[i]->mouse_interaction(tree.children[i], layout.child(i), cursor, viewport);
    if (m != MouseInteraction::None) return m;
  }
  return MouseInteraction::None;
}

void Widget::operate(Tree& tree, const Layout& layout, Operation& operation) {
  auto kids = children();
  const std::size_t n = std::min({kids.size(), tree.children.size(), layout.child_count()});
  for (std::size_t i = 0; i < n; ++i) kids[i]->operate(tree.children[i], layout.child(i), operation);
}

std::unique_ptr<Overlay> Widget::overlay(Tree& tree, const Layout& layout, const Services& services) {
  return widget_util::children_overlay(children(), tree, layout, services);
}

namespace {
// Whether `test` holds for any child with its tree.
template <class Test>
bool any_child(std::span<const AnyElement> kids, const Tree& tree, Test test) {
  // There is no layout here, so only widgets and tree nodes limit the walk.
  const std::size_t n = std::min(kids.size(), tree.children.size());
  for (std::size_t i = 0; i < n; ++i)
    if (test(*kids[i], tree.children[i])) return true;
  return false;
}
}  // namespace

bool Widget::may_overlay(const Tree& tree) const {
  return any_child(children(), tree, [](const Widget& w, const Tree& t) { return w.may_overlay(t); });
}

bool Widget::takes_window_events(const Tree& tree) const {
  return any_child(children(), tree, [](const Widget& w, const Tree& t) { return w.takes_window_events(t); });
}

// The group's node covers the viewport and has one child per overlay in the same order; the other
// methods rely on that when they index the layout by item.
Node OverlayGroup::layout(const Services& services, Size viewport) {
  std::vector<Node> nodes;
  for (auto& o : items_) nodes.push_back(o->layout(services, viewport));
  return Node(viewport, std::move(nodes));
}

void OverlayGroup::draw(const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->draw(ctx, layout.child(i), cursor);
}

EventStatus OverlayGroup::on_event(const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell) {
  // A private copy, since it may be made unavailable for the overlays further down.
  Cursor c = cursor;
  // The test runs before the decrement, so the unsigned index goes 2, 1, 0 for three items and
  // stops there.
  for (std::size_t i = items_.size(); i-- > 0;) {
    if (items_[i]->on_event(event, layout.child(i), c, shell) == EventStatus::Captured) return EventStatus::Captured;
    // An overlay that ignored the event can still cover those below. They are offered the event as
    // well, but with an unavailable cursor, so they do not take it as aimed at them.
    if (c.is_over(layout.child(i).bounds()) &&
        items_[i]->mouse_interaction(layout.child(i), c) != MouseInteraction::None)
      c.available = false;
  }
  return EventStatus::Ignored;
}

MouseInteraction OverlayGroup::mouse_interaction(const Layout& layout, const Cursor& cursor) const {
  for (std::size_t i = items_.size(); i-- > 0;) {
    auto m = items_[i]->mouse_interaction(layout.child(i), cursor);
    if (m != MouseInteraction::None) return m;
  }
  return MouseInteraction::None;
}

// Null entries are dropped first, so a null result means there is no overlay at all, and a lone
// overlay is returned without a group around it.
std::unique_ptr<Overlay> OverlayGroup::of(std::vector<std::unique_ptr<Overlay>> items) {
  std::erase(items, nullptr);
  if (items.empty()) return nullptr;
  if (items.size() == 1) return std::move(items.front());
  return std::make_unique<OverlayGroup>(std::move(items));
}

namespace widget_util {

// Results keep child order, so the overlay of a later child is drawn above that of an earlier one.
std::unique_ptr<Overlay> children_overlay(std::span<const AnyElement> kids, Tree& tree, const Layout& layout,
                                          const Services& services) {
  std::vector<std::unique_ptr<Overlay>> out;
  const std::size_t n = std::min({kids.size(), tree.children.size(), layout.child_count()});
  for (std::size_t i = 0; i < n; ++i)
    if (auto o = kids[i]->overlay(tree.children[i], layout.child(i), services)) out.push_back(std::move(o));
  return OverlayGroup::of(std::move(out));
}

bool is_pointer_event(const Event& e) { return std::holds_alternative<mouse::Event>(e); }

bool is_cursor_moved(const Event& e) {
  auto m = std::get_if<mouse::Event>(&e);
  return m && std::holds_alternative<mouse::CursorMoved>(*m);
}

// Empty for anything but a press, so callers can compare the result with a button directly.
std::optional<MouseButton> pressed_button(const Event& e) {
  if (auto m = std::get_if<mouse::Event>(&e))
    if (auto p = std::get_if<mouse::ButtonPressed>(m)) return p->button;
  return std::nullopt;
}

std::optional<MouseButton> released_button(const Event& e) {
  if (auto m = std::get_if<mouse::Event>(&e))
    if (auto p = std::get_if<mouse::ButtonReleased>(m)) return p->button;
  return std::nullopt;
}

// The result points into `e` and must not outlive it; null when the event is of another kind.
// `key_pressed` works the same way.
const mouse::WheelScrolled* wheel(const Event& e) {
  if (auto m = std::get_if<mouse::Event>(&e)) return std::get_if<mouse::WheelScrolled>(m);
  return nullptr;
}

const keyboard::KeyPressed* key_pressed(const Event& e) {
  if (auto k = std::get_if<keyboard::Event>(&e)) return std::get_if<keyboard::KeyPressed>(k);
  return nullptr;
}

bool is_redraw(const Event& e) {
  auto w = std::get_if<window::Event>(&e);
  return w && std::holds_alternative<window::RedrawRequested>(*w);
}

}  // namespace widget_util

}  // namespace ui
