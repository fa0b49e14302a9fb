/*
 * Declares the drop-down widget, a builder to configure it and a template that fills it from typed
 * options. The template turns options into labels and keeps the options themselves inside the
 * on_select closure, so the widget deals only in strings and indices and is no template itself.
 * The builder's setters write straight into the shared widget, so a call made after widget() still
 * changes the object already handed out.
 */
#pragma once
// A choice among options with a drop-down menu drawn over every other
// widget. Choosing an entry sends a copy of it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/style/pick_list.h"
#include "ui/widget/widget.h"

namespace ui {

class PickListWidget : public Widget {
 public:
  std::vector<std::string> labels;
  // An index into labels, empty when nothing is chosen.
  std::optional<std::size_t> selected;
  std::string placeholder;
  // Takes an index into labels and returns the message to publish. Left unset, the box does not
  // open and shows an idle pointer.
  std::function<std::any(std::size_t)> on_select;
  Font font;
  float text_size = 16;
  LineHeight line_height;
  Padding padding{5, 10};
  Length width = Length::shrink();
  PickListStyleFn style;
  MenuStyleFn menu_style;

  // Shared by the box and its open menu: the box toggles open, the menu clears it and moves
  // hovered, the highlighted row.
  struct State : WidgetState {
    bool open = false;
    std::optional<std::size_t> hovered;
  };

  ParagraphText text_of(const std::string& text) const;
  // The height of the box and of each menu row: a line box of 20 with 5 of padding above and below
  // gives 30.
  float item_height() const { return line_height.box(text_size) + padding.vertical(); }

  SizeHint size() const override { return {width, Length::shrink()}; }
  std::unique_ptr<WidgetState> state() const override { return std::make_unique<State>(); }
  Node layout(Tree& tree, const Limits& limits, const Services& services) override;
  void draw(const Tree& tree, const DrawContext& ctx, const Layout& layout, const Cursor& cursor) const override;
  EventStatus on_event(Tree& tree, const Event& event, const Layout& layout, const Cursor& cursor, Shell& shell,
                       const Rect& viewport) override;
  MouseInteraction mouse_interaction(const Tree& tree, const Layout& layout, const Cursor& cursor,
                                     const Rect& viewport) const override;
  std::unique_ptr<Overlay> overlay(Tree& tree, const Layout& layout, const Services& services) override;
  // True even while the menu is closed, so overlay() must still be asked and may return null.
  bool may_overlay(const Tree&) const override { return true; }
};

class PickList {
 public:
  explicit PickList(std::shared_ptr<PickListWidget> w) : w_(std::move(w)) {}
  PickList& placeholder(std::string p) {
    w_->placeholder = std::move(p);
    return *this;
  }
  PickList& font(Font f) {
    w_->font = std::move(f);
    return *this;
  }
  PickList& text_size(float s) {
    w_->text_size = s;
    return *this;
  }
  PickList& padding(Padding p) {
    w_->padding = p;
    return *this;
  }
  PickList& width(Length l) {
    w_->width = l;
    return *this;
  }
  PickList& width(float v) { return width(Length::fixed(v)); }
  PickList& style(PickListStyleFn f) {
    w_->style = std::move(f);
    return *this;
  }
  PickList& menu_style(MenuStyleFn f) {
    w_->menu_style = std::move(f);
    return *this;
  }
  std::shared_ptr<Widget> widget() const { return w_; }

 private:
  std::shared_ptr<PickListWidget> w_;
};

// An option type that does not convert to std::string needs a to_string; the call is unqualified,
// so one in the type's own namespace is found.
template <class T>
std::string default_label(const T& v) {
  if constexpr (std::is_convertible_v<const T&, std::string>)
    return std::string(v);
  else
    return to_string(v);
}

// `on_select(option)` gives the message; `label(option)` the text shown.
template <class T, class F>
PickList pick_list(std::vector<T> options, std::optional<T> selected, F on_select,
                   std::function<std::string(const T&)> label = default_label<T>) {
  auto w = std::make_shared<PickListWidget>();
  for (std::size_t i = 0; i < options.size(); ++i) {
    w->labels.push_back(label(options[i]));
    // The loop does not stop at a match, so among equal options the last is marked: a in {a, b, a}
    // gives 2. A value not in the list leaves selected empty.
    if (selected && options[i] == *selected) w->selected = i;
  }
  // The options are moved only after the loop above has read them. The lambda is not mutable, so
  // on_select must be callable as const.
  w->on_select = [options = std::move(options), f = std::move(on_select)](std::size_t i) -> std::any {
    if (i >= options.size()) return {};
    return std::any(f(options[i]));
  };
  return PickList(std::move(w));
}

}  // namespace ui
