#pragma once
// The widget interface. Widgets are untyped: their handlers produce
// type-erased messages; `Element<M>` (element.h) is the typed handle.
#include <any>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "ui/core/event.h"
#include "ui/layout/limits.h"
#include "ui/layout/node.h"
#include "ui/render/painter.h"
#include "ui/style/theme.h"
#include "ui/widget/operation.h"
#include "ui/widget/shell.h"
#include "ui/widget/tree.h"

namespace ui {

// A run of plain text in the paragraph's own font, size and colour.
inline Span text_span(std::string text) {
  Span s;
  s.text = std::move(text);
  return s;
}

// What layout needs besides the limits: text shaping and picture sizes.
struct Services {
  TextEngine* text = nullptr;
  ImageInfo* images = nullptr;
  // Counts pictures whose size was not known yet (still decoding): the
  // runtime lays out again until they are.
  std::size_t* unknown_images = nullptr;
};

struct DrawContext {
  DrawContext(Painter& p, const Theme& t, Color text, Rect view)
      : painter_(&p), theme_(&t), text_color(text), viewport(view) {}
  Painter& painter() const { return *painter_; }
  const Theme& theme() const { return *theme_; }

  DrawContext with_text_color(Color c) const {
    DrawContext d = *this;
    d.text_color = c;
    return d;
  }
  DrawContext with_viewport(Rect v) const {
    DrawContext d = *this;
    d.viewport = v;
    return d;
  }
  // Asks for `area` to be drawn again at `at_ns`; dropped where nobody asked
  // for repaints (screenshots).
  void repaint_at(Rect area, std::uint64_t at) const {
    if (repaints) repaints->push_back({area, at});
  }

 private:
  Painter* painter_;
  const Theme* theme_;

 public:
  Color text_color;  // for texts without a colour of their own
  Rect viewport;     // the visible part of the window, in window coordinates
  // The instant of this frame, on the steady clock, for widgets that animate
  // by themselves; 0 when the drawer gives none.
  std::uint64_t now_ns = 0;
  std::vector<Repaint>* repaints = nullptr;
};

// Layers drawn above every widget (pick-list menus, displaced float layers).
// Made afresh after each layout; never kept across rebuilds.
class Overlay {
 public:
  virtual ~Overlay() = default;
  // Bounds in window coordinates.
  virtual Node layout(const Services& services, Size viewport) = 0;
  virtual void draw(const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const = 0;
  virtual EventStatus on_event(const Event&, const Layout&, const Cursor&, Shell&) { return EventStatus::Ignored; }
  // Anything but None makes the cursor unavailable to the widgets beneath.
  virtual MouseInteraction mouse_interaction(const Layout&, const Cursor&) const { return MouseInteraction::None; }
};

class AnyElement;

class Widget {
 public:
  virtual ~Widget() = default;

  virtual SizeHint size() const = 0;
  virtual Tag tag() const { return {&typeid(*this)}; }
  virtual std::unique_ptr<WidgetState> state() const { return nullptr; }
  virtual std::span<const AnyElement> children() const { return {}; }
  virtual void diff(Tree& tree) const { tree.diff_children(children()); }

  virtual Node layout(Tree& tree, const Limits& limits, const Services& services) = 0;
  virtual void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const = 0;
  // Default: every child sees the event (children and layout children
  // correspond by position); captured if any child captured it.
  virtual EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                               const Rect& viewport);
  // Default: the first child that is not transparent to the pointer.
  virtual MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                             const Rect& viewport) const;
  virtual void operate(Tree& tree, const Layout& layout, Operation& operation);
  virtual std::unique_ptr<Overlay> overlay(Tree& tree, const Layout& layout, const Services& services);
  // Whether `overlay` can give anything here or below: a lazy subtree that
  // cannot is left out of the overlay walk, which otherwise visits every
  // widget several times a frame. Default: whether a child can. A widget that
  // makes overlays of its own answers true.
  virtual bool may_overlay(const Tree& tree) const;
  // Whether `on_event` does anything with window events (frame ticks, the
  // redraw after each layout, resizes) here or below: a lazy subtree that
  // does not is left out of their walk. Default: whether a child does. A
  // widget that reacts to them itself (sensors, canvases, animations, scroll
  // reports) answers true.
  virtual bool takes_window_events(const Tree& tree) const;
};

// An untyped element: a shared widget node. Builders and `Element<M>` turn
// into it implicitly; a missing element behaves as an empty space.
class AnyElement {
 public:
  AnyElement();
  AnyElement(std::shared_ptr<Widget> widget);
  template <class B>
  requires requires(const B& b) {
    { b.widget() } -> std::convertible_to<std::shared_ptr<Widget>>;
  }
  AnyElement(const B& builder) : AnyElement(builder.widget()) {}

  Widget& operator*() const { return *widget_; }
  Widget* operator->() const { return widget_.get(); }
  const std::shared_ptr<Widget>& widget() const { return widget_; }

 private:
  std::shared_ptr<Widget> widget_;
};

// Overlays of several children, drawn in order, offered events top first.
class OverlayGroup : public Overlay {
 public:
  explicit OverlayGroup(std::vector<std::unique_ptr<Overlay>> items) : items_(std::move(items)) {}
  Node layout(const Services& services, Size viewport) override;
  void draw(const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell) override;
  MouseInteraction mouse_interaction(const Layout& layout, const Cursor& cursor) const override;

  // Nothing, one overlay, or a group of them.
  static std::unique_ptr<Overlay> of(std::vector<std::unique_ptr<Overlay>> items);

 private:
  std::vector<std::unique_ptr<Overlay>> items_;
};

// Helpers for widgets holding children.
namespace widget_util {
std::unique_ptr<Overlay> children_overlay(std::span<const AnyElement> children, Tree& tree, const Layout& layout,
                                          const Services& services);
bool is_pointer_event(const Event& e);
bool is_cursor_moved(const Event& e);
std::optional<MouseButton> pressed_button(const Event& e);
std::optional<MouseButton> released_button(const Event& e);
const mouse::WheelScrolled* wheel(const Event& e);
const keyboard::KeyPressed* key_pressed(const Event& e);
bool is_redraw(const Event& e);
}  // namespace widget_util

}  // namespace ui
