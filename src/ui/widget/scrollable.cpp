/*
 * Shows content through a window that may be smaller than it, moved by wheel, rail, scroller drag
 * or operation. layout measures the content without a bound along the scrolled axes; geometry then
 * derives offset, rails and scrollers from State and Layout, and drawing, events, operations and
 * overlays all start from it. The content is laid out unscrolled and handed on translated by minus
 * the offset, which must be done alike everywhere or it would react where it is not drawn. Stored
 * offsets may be out of range and are clamped when read.
 */
#include "ui/widget/scrollable.h"

#include <algorithm>
#include <optional>

#include "ui/widget/container.h"

namespace ui {

namespace {
// The distance scrolled for one wheel line; deltas in pixels are used as they are.
constexpr float kPixelsPerLine = 60;
// The shortest a scroller gets, so that very long content still leaves something to grab.
constexpr float kMinScroller = 16;

// The largest possible offset along an axis, zero when the content fits.
float overflow(float viewport, float content) { return std::max(0.f, content - viewport); }

// Clamping on reading keeps an offset valid after the content shrinks or the window grows, without
// rewriting State. A relative value is a share of the overflow: 0.5 with 600 of content in a
// window of 200 gives 200.
float resolve_axis(const ScrollableWidget::Axis& a, float viewport, float content) {
  const float over = overflow(viewport, content);
  const float v = a.relative ? a.value * over : a.value;
  return std::clamp(v, 0.f, over);
}

// A scroller placed along a rail for the given offset.
Rect place_scroller(const Rect& rail, bool vertical, float scroller_width, float viewport, float content,
                    float offset) {
  const float rail_len = vertical ? rail.height : rail.width;
  // The scroller's share of the rail is the visible share of the content: a rail and viewport of
  // 200 over 1000 of content give 40. An offset of 400 out of 800 then puts it at 160 * 400 / 800
  // = 80. The inner min keeps the lower bound from passing the upper one on a rail shorter than
  // kMinScroller, which std::clamp does not allow.
  const float len =
      std::clamp(rail_len * viewport / std::max(content, 1.f), std::min(kMinScroller, rail_len), rail_len);
  const float over = overflow(viewport, content);
  const float pos = over > 0 ? (rail_len - len) * offset / over : 0;
  const float thick = vertical ? rail.width : rail.height;
  // Centres a scroller that is narrower than its rail.
  const float inset = (thick - std::min(scroller_width, thick)) / 2;
  if (vertical) return {rail.x + inset, rail.y + pos, std::min(scroller_width, thick), len};
  return {rail.x + pos, rail.y + inset, len, std::min(scroller_width, thick)};
}

// The room a bar takes away from the content. Without spacing the bar floats over the content and
// takes none; a spacing of 0 still reserves the bar and both margins. A bar 10 wide with margin 2
// and spacing 4 takes 18.
float bar_room(const Scrollbar& b) {
  return b.spacing ? std::max(b.width, b.scroller_width) + 2 * b.margin + *b.spacing : 0.f;
}
}  // namespace

float ScrollableWidget::State::absolute_x(float viewport, float content) const {
  return resolve_axis(x, viewport, content);
}
float ScrollableWidget::State::absolute_y(float viewport, float content) const {
  return resolve_axis(y, viewport, content);
}
void ScrollableWidget::State::scroll_to(AbsoluteOffset o) {
  // Only the lower bound can be applied, as the sizes are not known here; resolve_axis applies the
  // upper one on reading.
  if (o.x) x = {false, std::max(0.f, *o.x)};
  if (o.y) y = {false, std::max(0.f, *o.y)};
}
void ScrollableWidget::State::snap_to(RelativeOffset o) {
  // Kept as a fraction, so the position follows the content: an axis snapped to 1 stays at the end
  // as the content grows.
  if (o.x) x = {true, std::clamp(*o.x, 0.f, 1.f)};
  if (o.y) y = {true, std::clamp(*o.y, 0.f, 1.f)};
}
void ScrollableWidget::State::scroll_by(Vector d, Rect bounds, Size content) {
  // Starts from the clamped offsets, not the stored values. With 5000 stored over a range of 800,
  // a step of -60 taken from 5000 would still end at 800 and seem to do nothing. Both axes become
  // absolute, so a snapped axis stops following the content even when its delta is zero.
  const float ax = absolute_x(bounds.width, content.width), ay = absolute_y(bounds.height, content.height);
  x = {false, std::clamp(ax + d.x, 0.f, overflow(bounds.width, content.width))};
  y = {false, std::clamp(ay + d.y, 0.f, overflow(bounds.height, content.height))};
}

ScrollableWidget::ScrollableWidget(AnyElement c) : content(std::move(c)) {
  width = enclose(width, content->size().width);
}

std::unique_ptr<WidgetState> ScrollableWidget::state() const {
  auto st = std::make_unique<State>();
  // Records whose offsets these are, for diff to compare with the id of the widget that comes
  // next.
  st->owner = id;
  return st;
}

void ScrollableWidget::diff(Tree& tree) const {
  // The page that replaces a scrolled one must not open at its offset, nor
  // inherit what its content kept.
  if (tree.state && tree.as<State>().owner != id) {
    tree = Tree::make(*this);
    return;
  }
  tree.diff_children(children());
}

Node ScrollableWidget::layout(Tree& tree, const Limits& limits, const Services& services) {
  const Limits own = limits.width(width).height(height);
  Limits inner = own.loose();
  // The unbounded axis lets the content report its full length. Room for the bar comes off the
  // other axis whether or not the bar will show, since the content's length is not known until it
  // is laid out.
  if (scrolls_y()) {
    inner.max.height = kUnbounded;
    inner.compress_height = true;
    inner.max.width = std::max(0.f, inner.max.width - bar_room(vertical_bar));
  }
  if (scrolls_x()) {
    inner.max.width = kUnbounded;
    inner.compress_width = true;
    inner.max.height = std::max(0.f, inner.max.height - bar_room(horizontal_bar));
  }
  Node child = content->layout(tree.children[0], inner, services);
  Size intrinsic = child.size();
  // Gives back the room taken off above, so a scrollable that shrinks to its content still has
  // space for the bar beside it.
  if (scrolls_y()) intrinsic.width += bar_room(vertical_bar);
  if (scrolls_x()) intrinsic.height += bar_room(horizontal_bar);
  const Size size = own.resolve(width, height, intrinsic);
  std::vector<Node> kids;
  kids.push_back(std::move(child));
  return Node(size, std::move(kids));
}

ScrollableWidget::Geometry ScrollableWidget::geometry(const State& st, const Layout& layout) const {
  Geometry g;
  g.bounds = layout.bounds();
  g.content = layout.child_count() ? layout.child(0).bounds().size() : Size{};
  Size visible = g.bounds.size();
  // viewport_of must subtract the same room, because the offsets below are clamped against this
  // visible size.
  if (scrolls_y()) visible.width -= bar_room(vertical_bar);
  if (scrolls_x()) visible.height -= bar_room(horizontal_bar);
  g.offset = {scrolls_x() ? st.absolute_x(visible.width, g.content.width) : 0.f,
              scrolls_y() ? st.absolute_y(visible.height, g.content.height) : 0.f};
  const bool both = scrolls_x() && scrolls_y();
  // A rail exists only when the content is longer than the visible part, and its scroller is set
  // along with it. Code that finds a rail relies on this and reads the scroller without a check.
  if (scrolls_y() && g.content.height > visible.height) {
    const float w = std::max(vertical_bar.width, vertical_bar.scroller_width);
    // Shortens the vertical rail when a horizontal one will show, so the two do not cross in the
    // corner. g.h_rail is not set yet, so its condition is tested here again.
    const float gap = both && g.content.width > visible.width ? std::max(horizontal_bar.width, 0.f) : 0.f;
    g.v_rail = Rect{g.bounds.right() - vertical_bar.margin - w, g.bounds.y, w, std::max(0.f, g.bounds.height - gap)};
    g.v_scroller =
        place_scroller(*g.v_rail, true, vertical_bar.scroller_width, visible.height, g.content.height, g.offset.y);
  }
  if (scrolls_x() && g.content.width > visible.width) {
    const float h = std::max(horizontal_bar.width, horizontal_bar.scroller_width);
    const float gap = g.v_rail ? g.v_rail->width + vertical_bar.margin : 0.f;
    g.h_rail = Rect{g.bounds.x, g.bounds.bottom() - horizontal_bar.margin - h, std::max(0.f, g.bounds.width - gap), h};
    g.h_scroller =
        place_scroller(*g.h_rail, false, horizontal_bar.scroller_width, visible.width, g.content.width, g.offset.x);
  }
  return g;
}

Viewport ScrollableWidget::viewport_of(const Geometry& g) const {
  Size visible = g.bounds.size();
  if (scrolls_y()) visible.width -= bar_room(vertical_bar);
  if (scrolls_x()) visible.height -= bar_room(horizontal_bar);
  const float ox = overflow(visible.width, g.content.width), oy = overflow(visible.height, g.content.height);
  // Gives the offset also as a share from 0 to 1: 200 out of 800 is 0.25. An axis that does not
  // overflow gives 0, which avoids dividing by zero.
  return {g.offset, {ox > 0 ? g.offset.x / ox : 0.f, oy > 0 ? g.offset.y / oy : 0.f}, visible, g.content};
}

Cursor ScrollableWidget::content_cursor(const Geometry& g, const Cursor& cursor) const {
  Cursor c = cursor;
  const bool on_bar = cursor.position && ((g.v_rail && g.v_rail->contains(*cursor.position)) ||
                                          (g.h_rail && g.h_rail->contains(*cursor.position)));
  // Content reaches past the window and under the rails, so without this it could react where it
  // is not seen. The position is kept; only its availability is withdrawn.
  if (!cursor.is_over(g.bounds) || on_bar) c.available = false;
  return c;
}

void ScrollableWidget::draw(const Tree& tree, const DrawContext& ctx, const Layout& layout,
                            const Cursor& cursor) const {
  const auto& st = tree.as<State>();
  const Geometry g = geometry(st, layout);
  ScrollableStatus status;
  const bool over_v = g.v_rail && cursor.available && cursor.position && g.v_rail->contains(*cursor.position);
  const bool over_h = g.h_rail && cursor.available && cursor.position && g.h_rail->contains(*cursor.position);
  // A drag is tested first, so the dragged look stays when the cursor leaves the bounds.
  if (st.drag_y || st.drag_x)
    status = {ScrollableStatus::Kind::Dragged, st.drag_y.has_value(), st.drag_x.has_value()};
  else if (cursor.is_over(g.bounds))
    status = {ScrollableStatus::Kind::Hovered, over_v, over_h};
  const ScrollableStyle s = style ? style(ctx.theme(), status) : style::default_scrollable(ctx.theme(), status);
  draw_box(ctx.painter(), g.bounds, s.container.background, s.container.border, s.container.shadow);

  DrawContext inner = ctx.with_viewport(ctx.viewport.intersection(g.bounds));
  if (s.container.text_color) inner = inner.with_text_color(*s.container.text_color);
  if (inner.viewport.width > 0 && inner.viewport.height > 0 && layout.child_count() > 0) {
    // The clip lasts to the end of this block. The rails are drawn after it, on top of the
    // content, so that a floating bar is not covered.
    Painter::ClipScope clip(ctx.painter(), g.bounds);
    content->draw(tree.children[0], inner, layout.child(0).translated({-g.offset.x, -g.offset.y}),
                  content_cursor(g, cursor));
  }
  auto draw_rail = [&](const std::optional<Rect>& rail, const std::optional<Rect>& scroller, const Rail& r) {
    if (!rail) return;
    draw_box(ctx.painter(), *rail, r.background, r.border, Shadow{});
    draw_box(ctx.painter(), *scroller, r.scroller.background, r.scroller.border, Shadow{});
  };
  draw_rail(g.v_rail, g.v_scroller, s.vertical_rail);
  draw_rail(g.h_rail, g.h_scroller, s.horizontal_rail);
}

EventStatus ScrollableWidget::on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor,
                                       Shell& shell, const Rect& viewport) {
  auto& st = tree.as<State>();
  Geometry g = geometry(st, layout);
  const Viewport vp = viewport_of(g);
  EventStatus status = EventStatus::Ignored;
  // The reverse of place_scroller: a scroller of 40 on a rail of 200 has 160 to travel, so a top
  // 80 below the rail's start is half way, or 400 of an overflow of 800. A scroller that fills its
  // rail has no room to move and gives 0.
  auto set_y_from_scroller = [&](float scroller_top) {
    const float room = g.v_rail->height - g.v_scroller->height;
    const float over = overflow(vp.bounds.height, g.content.height);
    st.y = {false, room > 0 ? std::clamp((scroller_top - g.v_rail->y) / room, 0.f, 1.f) * over : 0.f};
  };
  auto set_x_from_scroller = [&](float scroller_left) {
    const float room = g.h_rail->width - g.h_scroller->width;
    const float over = overflow(vp.bounds.width, g.content.width);
    st.x = {false, room > 0 ? std::clamp((scroller_left - g.h_rail->x) / room, 0.f, 1.f) * over : 0.f};
  };

  const auto pos = cursor.available_position();
  // A running drag comes before everything else, so it goes on with the cursor off the rail and
  // its moves do not reach the content. The drag value is the distance from the scroller's start
  // to the point grabbed, and subtracting it keeps the scroller from jumping to the cursor.
  if ((st.drag_y || st.drag_x) && widget_util::is_cursor_moved(event) && pos && !shell.is_sync()) {
    if (st.drag_y && g.v_rail) set_y_from_scroller(pos->y - *st.drag_y);
    if (st.drag_x && g.h_rail) set_x_from_scroller(pos->x - *st.drag_x);
    status = EventStatus::Captured;
  } else if ((st.drag_y || st.drag_x) && widget_util::released_button(event) == MouseButton::Left) {
    st.drag_y.reset();
    st.drag_x.reset();
    status = EventStatus::Captured;
  } else if (widget_util::pressed_button(event) == MouseButton::Left && pos &&
             ((g.v_rail && g.v_rail->contains(*pos)) || (g.h_rail && g.h_rail->contains(*pos)))) {
    if (g.v_rail && g.v_rail->contains(*pos)) {
      // A press on the bare rail first centres the scroller on the cursor, as far as the ends
      // allow, and then goes on as a drag. Geometry is taken again because the grab distance must
      // be measured from the scroller's new place.
      if (!g.v_scroller->contains(*pos)) set_y_from_scroller(pos->y - g.v_scroller->height / 2);
      g = geometry(st, layout);
      st.drag_y = pos->y - g.v_scroller->y;
    } else {
      if (!g.h_scroller->contains(*pos)) set_x_from_scroller(pos->x - g.h_scroller->width / 2);
      g = geometry(st, layout);
      st.drag_x = pos->x - g.h_scroller->x;
    }
    status = EventStatus::Captured;
  } else if (layout.child_count() > 0) {
    // The content is asked first, so a nested scrollable gets the wheel before this one does.
    status = content->on_event(tree.children[0], event, layout.child(0).translated({-g.offset.x, -g.offset.y}),
                               content_cursor(g, cursor), shell, viewport.intersection(g.bounds));
    if (status != EventStatus::Captured && cursor.is_over(g.bounds)) {
      if (auto w = widget_util::wheel(event)) {
        const float k = w->unit == mouse::WheelScrolled::Unit::Lines ? kPixelsPerLine : 1.f;
        // The sign is flipped because a positive wheel delta moves towards the start: one line up
        // lowers the offset by 60.
        float dx = -w->x * k, dy = -w->y * k;
        if (!scrolls_y() && dx == 0) dx = dy;  // a plain wheel scrolls a horizontal list
        const Vector before = g.offset;
        // The visible size, not the full bounds, so that scroll_by clamps to the same range as
        // geometry.
        const Rect visible{g.bounds.x, g.bounds.y, vp.bounds.width, vp.bounds.height};
        st.scroll_by({scrolls_x() ? dx : 0.f, scrolls_y() ? dy : 0.f}, visible, g.content);
        const Geometry after = geometry(st, layout);
        // With a rail on a scrolled axis the wheel is taken even at the end of the range, so an
        // outer scrollable does not start to move when this one runs out. Content that fits leaves
        // the wheel to the outer one.
        if (after.offset != before || (g.v_rail && scrolls_y()) || (g.h_rail && scrolls_x()))
          status = EventStatus::Captured;
      }
    }
  }

  // Checked after any event, not just a scroll, so a viewport changed by layout or an operation is
  // reported too. The first event always reports, as last_notified is still empty then.
  if (on_scroll) {
    const Viewport now = viewport_of(geometry(st, layout));
    if (!st.last_notified || *st.last_notified != now) {
      st.last_notified = now;
      shell.publish(on_scroll(now));
    }
  }
  return status;
}

MouseInteraction ScrollableWidget::mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                                     const Rect& viewport) const {
  const auto& st = tree.as<State>();
  const Geometry g = geometry(st, layout);
  // The content is not asked during a drag, so the pointer does not change shape over what passes
  // beneath it.
  if (st.drag_y || st.drag_x) return MouseInteraction::Idle;
  if (!cursor.is_over(g.bounds)) return MouseInteraction::None;
  if (layout.child_count() > 0) {
    auto m = content->mouse_interaction(tree.children[0], layout.child(0).translated({-g.offset.x, -g.offset.y}),
                                        content_cursor(g, cursor), viewport.intersection(g.bounds));
    if (m != MouseInteraction::None) return m;
  }
  return MouseInteraction::Idle;
}

void ScrollableWidget::operate(Tree& tree, const Layout& layout, Operation& operation) {
  auto& st = tree.as<State>();
  Geometry g = geometry(st, layout);
  const Viewport vp = viewport_of(g);
  operation.scrollable(st, id, Rect{g.bounds.x, g.bounds.y, vp.bounds.width, vp.bounds.height}, g.content);
  // The operation may have moved the offset through st, so the geometry is taken again; the
  // content would otherwise be given its place from before the scroll.
  g = geometry(st, layout);
  if (layout.child_count() > 0)
    content->operate(tree.children[0], layout.child(0).translated({-g.offset.x, -g.offset.y}), operation);
}

std::unique_ptr<Overlay> ScrollableWidget::overlay(Tree& tree, const Layout& layout, const Services& services) {
  if (layout.child_count() == 0) return nullptr;
  const Geometry g = geometry(tree.as<State>(), layout);
  // The translated layout makes a menu open beside its box where it is seen, not where it was laid
  // out.
  return content->overlay(tree.children[0], layout.child(0).translated({-g.offset.x, -g.offset.y}), services);
}

}  // namespace ui
