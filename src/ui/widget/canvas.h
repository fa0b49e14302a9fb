#pragma once
// The canvas widget: custom drawing by a Program. The program's state lives
// in the state tree, so it survives rebuilds while the state type stays the
// same at that place. A program that reports no interaction lets the pointer
// through to the layers beneath (a canvas laid over a button).
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "ui/canvas/geometry.h"
#include "ui/widget/widget.h"

namespace ui::canvas {

// What a program's update answers: whether it took the event, an optional
// message, and whether it wants the next frame drawn.
template <class M>
struct Action {
  EventStatus status = EventStatus::Ignored;
  std::optional<M> message;
  bool redraw = false;

  static Action ignore() { return {}; }
  static Action capture() { return {EventStatus::Captured, std::nullopt, false}; }
  static Action publish(M m) { return {EventStatus::Ignored, std::move(m), false}; }
  Action&& and_capture() && {
    status = EventStatus::Captured;
    return std::move(*this);
  }
  Action&& and_redraw() && {
    redraw = true;
    return std::move(*this);
  }
};

template <class M, class S = std::monostate>
class Program {
 public:
  using Message = M;
  using State = S;
  virtual ~Program() = default;

  virtual std::vector<Geometry> draw(const State& state, const Theme& theme, const Rect& bounds,
                                     const Cursor& cursor) const = 0;
  // Every event reaches the program, also outside its bounds (a drag always
  // ends); the cursor is unavailable while a higher layer covers it.
  virtual Action<M> update(State&, const Event&, const Rect& /*bounds*/, const Cursor&) { return {}; }
  virtual MouseInteraction mouse_interaction(const State&, const Rect& /*bounds*/, const Cursor&) const {
    return MouseInteraction::None;
  }
};

}  // namespace ui::canvas

namespace ui {

class CanvasProgramBase {
 public:
  virtual ~CanvasProgramBase() = default;
  virtual Tag state_tag() const = 0;
  virtual std::unique_ptr<WidgetState> make_state() const = 0;
  virtual void draw(const WidgetState&, const DrawContext&, const Rect&, const Cursor&) const = 0;
  virtual EventStatus update(WidgetState&, const Event&, const Rect&, const Cursor&, Shell&) = 0;
  virtual MouseInteraction mouse_interaction(const WidgetState&, const Rect&, const Cursor&) const = 0;
};

template <class P>
class CanvasProgram final : public CanvasProgramBase {
 public:
  using M = typename P::Message;
  using S = typename P::State;
  struct Holder : WidgetState {
    S value{};
  };

  explicit CanvasProgram(P program) : program_(std::move(program)) {}
  Tag state_tag() const override { return Tag::of<Holder>(); }
  std::unique_ptr<WidgetState> make_state() const override { return std::make_unique<Holder>(); }
  void draw(const WidgetState& st, const DrawContext& ctx, const Rect& bounds, const Cursor& cursor) const override {
    for (const auto& g : program_.draw(static_cast<const Holder&>(st).value, ctx.theme(), bounds, cursor))
      if (!g.empty()) ctx.painter().draw_geometry(g, bounds.position());
  }
  EventStatus update(WidgetState& st, const Event& e, const Rect& bounds, const Cursor& cursor, Shell& shell) override {
    canvas::Action<M> a = program_.update(static_cast<Holder&>(st).value, e, bounds, cursor);
    if (a.message) shell.publish(std::any(std::move(*a.message)));
    if (a.redraw) shell.request_redraw();
    return a.status;
  }
  MouseInteraction mouse_interaction(const WidgetState& st, const Rect& bounds, const Cursor& cursor) const override {
    return program_.mouse_interaction(static_cast<const Holder&>(st).value, bounds, cursor);
  }

 private:
  P program_;
};

class CanvasWidget : public Widget {
 public:
  explicit CanvasWidget(std::shared_ptr<CanvasProgramBase> p) : program(std::move(p)) {}
  std::shared_ptr<CanvasProgramBase> program;
  Length width = Length::fill(), height = Length::fill();

  SizeHint size() const override { return {width, height}; }
  Tag tag() const override { return program->state_tag(); }
  std::unique_ptr<WidgetState> state() const override { return program->make_state(); }
  Node layout(Tree&, const Limits& limits, const Services&) override {
    return Node(limits.width(width).height(height).resolve(width, height, {0, 0}));
  }
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override {
    const Rect b = layout.bounds();
    if (b.width <= 0 || b.height <= 0 || !b.intersects(ctx.viewport)) return;
    program->draw(*tree.state, ctx, b, cursor);
  }
  // Replayed pointer positions and redraws after a layout are not input.
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect&) override {
    if (shell.is_sync()) return EventStatus::Ignored;
    return program->update(*tree.state, event, layout.bounds(), cursor, shell);
  }
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect&) const override {
    return program->mouse_interaction(*tree.state, layout.bounds(), cursor);
  }
  bool takes_window_events(const Tree&) const override { return true; }
};

template <class P>
class Canvas {
 public:
  explicit Canvas(P program)
      : w_(std::make_shared<CanvasWidget>(std::make_shared<CanvasProgram<P>>(std::move(program)))) {}
  Canvas& width(Length l) {
    w_->width = l;
    return *this;
  }
  Canvas& width(float v) { return width(Length::fixed(v)); }
  Canvas& height(Length l) {
    w_->height = l;
    return *this;
  }
  Canvas& height(float v) { return height(Length::fixed(v)); }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<CanvasWidget> w_;
};

// `canvas` is the drawing namespace, so the builder has a longer name.
template <class P>
Canvas<P> canvas_widget(P program) {
  return Canvas<P>(std::move(program));
}

}  // namespace ui
