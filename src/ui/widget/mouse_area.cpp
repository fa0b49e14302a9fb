/*
 * Wraps one child either to turn pointer events over it into messages or to keep them from what
 * lies beneath. Both wrappers pass the child the limits they were given and take on its size, so
 * tree.children[0] and layout.child(0) are the child in every method. Events go to the child
 * first; the wrapper then acts on a press, release or wheel only if the child left it alone and
 * the cursor is over the bounds. Hover and the time of the last click are kept in the tree's
 * State.
 */
#include "ui/widget/mouse_area.h"

namespace ui {

namespace {
// The gap between two left presses must be shorter than this to make a double click; exactly 400
// ms starts a new pair.
constexpr auto kDoubleClick = std::chrono::milliseconds(400);

// A child laid out in exactly the limits its wrapper was given.
Node wrap(Widget& child, Tree& tree, const Limits& limits, const Services& services) {
  Node inner = child.layout(tree, limits, services);
  // Read before the move below, which leaves inner without a value to rely on.
  const Size s = inner.size();
  std::vector<Node> kids;
  kids.push_back(std::move(inner));
  return Node(s, std::move(kids));
}
}  // namespace

Node MouseAreaWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  return wrap(*content, tree.children[0], limits, services);
}

void MouseAreaWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  content->draw(tree.children[0], ctx, layout.child(0), cursor);
}

EventStatus MouseAreaWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                      Shell& shell, const Rect& viewport) {
  auto& st = tree.as<State>();
  const Rect bounds = layout.bounds();
  const EventStatus inner = content->on_event(tree.children[0], event, layout.child(0), cursor, shell, viewport);

  const bool over = cursor.is_over(bounds);
  // Runs before the captured check further down, so enter and exit stay paired even over a child
  // that takes the event.
  if (widget_util::is_pointer_event(event) && over != st.is_hovered) {
    st.is_hovered = over;
    if (over && on_enter) shell.publish(on_enter());
    if (!over && on_exit) shell.publish(on_exit());
  }
  if (over && on_move && !shell.is_sync() && widget_util::is_cursor_moved(event)) {
    // Relies on the over test above for there being a position. With bounds starting at x 100, a
    // cursor at 130 is reported as 30.
    const Point p = *cursor.position;
    shell.publish(on_move({p.x - bounds.x, p.y - bounds.y}));
  }
  if (inner == EventStatus::Captured || !over) return inner;

  if (auto b = widget_util::pressed_button(event)) {
    if (*b == MouseButton::Left) {
      const auto now = std::chrono::steady_clock::now();
      const bool is_double = st.last_click && now - *st.last_click < kDoubleClick;
      // A double click clears the time, so a third quick press begins a new pair: presses at 0,
      // 200 and 300 ms count as single, double, single.
      st.last_click = is_double ? std::nullopt : std::optional(now);
      if (is_double && on_double_click) {
        shell.publish(on_double_click());
        return EventStatus::Captured;
      }
      // The second press of a double click also lands here when on_double_click is unset, so an
      // area with only on_press reports both.
      if (on_press) {
        shell.publish(on_press());
        return EventStatus::Captured;
      }
    } else if (*b == MouseButton::Right && on_right_press) {
      shell.publish(on_right_press());
      return EventStatus::Captured;
    } else if (*b == MouseButton::Middle && on_middle_press) {
      shell.publish(on_middle_press());
      return EventStatus::Captured;
    }
  }
  if (auto b = widget_util::released_button(event)) {
    if (*b == MouseButton::Left && on_release) {
      shell.publish(on_release());
      return EventStatus::Captured;
    }
    if (*b == MouseButton::Right && on_right_release) {
      shell.publish(on_right_release());
      return EventStatus::Captured;
    }
  }
  if (auto w = widget_util::wheel(event); w && on_scroll) {
    shell.publish(on_scroll(*w));
    return EventStatus::Captured;
  }
  return EventStatus::Ignored;
}

MouseInteraction MouseAreaWidget::mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                                    const Rect& viewport) const {
  auto inner = content->mouse_interaction(tree.children[0], layout.child(0), cursor, viewport);
  // The child's pointer shape wins; the area's own is used only where the child asks for none.
  if (inner != MouseInteraction::None) return inner;
  if (!cursor.is_over(layout.bounds())) return MouseInteraction::None;
  return interaction.value_or(MouseInteraction::Idle);
}

Node OpaqueWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  return wrap(*content, tree.children[0], limits, services);
}

void OpaqueWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const {
  content->draw(tree.children[0], ctx, layout.child(0), cursor);
}

EventStatus OpaqueWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                   Shell& shell, const Rect& viewport) {
  if (content->on_event(tree.children[0], event, layout.child(0), cursor, shell, viewport) == EventStatus::Captured)
    return EventStatus::Captured;
  // The optionals are tested for holding a value, so any button counts. Cursor moves are not taken
  // and stay Ignored.
  const bool takes =
      widget_util::pressed_button(event) || widget_util::released_button(event) || widget_util::wheel(event);
  return takes && cursor.is_over(layout.bounds()) ? EventStatus::Captured : EventStatus::Ignored;
}

MouseInteraction OpaqueWidget::mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                                 const Rect& viewport) const {
  auto inner = content->mouse_interaction(tree.children[0], layout.child(0), cursor, viewport);
  if (inner != MouseInteraction::None) return inner;
  return cursor.is_over(layout.bounds()) ? MouseInteraction::Idle : MouseInteraction::None;
}

}  // namespace ui
