#pragma once
// `Element<M>`: the typed handle over an untyped widget node. Builders turn
// into any `Element<M>`; `map` wraps a node so its messages become `f(m)`.
#include <any>
#include <type_traits>
#include <typeinfo>

#include "ui/widget/widget.h"

namespace ui {

// Reports a message of the wrong type reaching a typed boundary (a child
// element of another screen put in a tree without `map`); the message is
// dropped.
void report_message_mismatch(const std::type_info& expected, const std::type_info& got);

// Passes every message of its child through a function; the state tree is
// the child's own, so wrapping a node keeps its state.
class MapWidget : public Widget {
 public:
  MapWidget(AnyElement child, Shell::Mapper mapper) : child_(std::move(child)), mapper_(std::move(mapper)) {}

  SizeHint size() const override { return child_->size(); }
  Tag tag() const override { return child_->tag(); }
  std::unique_ptr<WidgetState> state() const override { return child_->state(); }
  std::span<const AnyElement> children() const override { return child_->children(); }
  void diff(Tree& tree) const override { child_->diff(tree); }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override {
    return child_->layout(tree, limits, services);
  }
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override {
    child_->draw(tree, ctx, layout, cursor);
  }
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect& viewport) const override {
    return child_->mouse_interaction(tree, layout, cursor, viewport);
  }
  void operate(Tree& tree, const Layout& layout, Operation& operation) override {
    child_->operate(tree, layout, operation);
  }
  std::unique_ptr<Overlay> overlay(Tree& tree, const Layout& layout, const Services& services) override;
  bool may_overlay(const Tree& tree) const override { return child_->may_overlay(tree); }
  bool takes_window_events(const Tree& tree) const override { return child_->takes_window_events(tree); }

 private:
  AnyElement child_;
  Shell::Mapper mapper_;
};

template <class T>
struct is_element : std::false_type {};

template <class M>
class Element {
 public:
  using Message = M;

  Element() = default;
  Element(AnyElement e) : e_(std::move(e)) {}
  template <class B>
  requires(!is_element<std::decay_t<B>>::value && std::is_constructible_v<AnyElement, const B&>)
      Element(const B& builder)
      : e_(builder) {}

  std::shared_ptr<Widget> widget() const { return e_.widget(); }
  const AnyElement& any() const { return e_; }

  template <class F>
  auto map(F f) const {
    using N = std::decay_t<std::invoke_result_t<F, M>>;
    Shell::Mapper mapper = [f = std::move(f)](std::any m) -> std::any {
      if (auto* p = std::any_cast<M>(&m)) return std::any(N(f(std::move(*p))));
      report_message_mismatch(typeid(M), m.type());
      return {};
    };
    return Element<N>(AnyElement(std::make_shared<MapWidget>(e_, std::move(mapper))));
  }

 private:
  AnyElement e_;
};

template <class M>
struct is_element<Element<M>> : std::true_type {};

}  // namespace ui
