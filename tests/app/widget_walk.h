#pragma once
// Reading a built view: every widget of a tree, the texts it shows, and its
// controls with what each sends.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widget/button.h"
#include "ui/widget/image.h"
#include "ui/widget/mouse_area.h"
#include "ui/widget/text.h"
#include "ui/widget/toggler.h"
#include "ui/widget/widget.h"

namespace walk {

inline void each(const ui::AnyElement& e, const std::function<void(const ui::Widget&)>& visit) {
  if (!e.widget()) return;
  visit(*e);
  for (const ui::AnyElement& child : e->children()) each(child, visit);
}

inline std::string text_of(const ui::TextWidget& t) {
  std::string out;
  for (const ui::Span& s : t.paragraph_text.spans) out += s.text;
  return out;
}

template <class W>
std::vector<const W*> all(const ui::AnyElement& root) {
  std::vector<const W*> out;
  each(root, [&](const ui::Widget& w) {
    if (const auto* found = dynamic_cast<const W*>(&w)) out.push_back(found);
  });
  return out;
}

inline std::vector<std::string> texts(const ui::AnyElement& root) {
  std::vector<std::string> out;
  for (const ui::TextWidget* t : all<ui::TextWidget>(root)) out.push_back(text_of(*t));
  return out;
}

inline bool shows(const ui::AnyElement& root, std::string_view text) {
  for (const std::string& t : texts(root))
    if (t == text) return true;
  return false;
}

inline const ui::TextWidget* text_starting(const ui::AnyElement& root, std::string_view start) {
  for (const ui::TextWidget* t : all<ui::TextWidget>(root))
    if (text_of(*t).starts_with(start)) return t;
  return nullptr;
}

// The texts of a subtree joined by spaces, and the SVG documents of its icons.
inline std::string label_of(const ui::AnyElement& e) {
  std::string out;
  for (const std::string& t : texts(e)) out += (out.empty() ? "" : " ") + t;
  return out;
}
inline std::string icons_of(const ui::AnyElement& e) {
  std::string out;
  for (const ui::SvgWidget* s : all<ui::SvgWidget>(e)) out += s->handle.data();
  return out;
}

// What a handler sends, when it sends an `M` (a mapped subtree's handlers
// send its own screen's messages).
template <class M>
std::optional<M> sent_by(const std::function<std::any()>& handler) {
  if (!handler) return std::nullopt;
  const std::any sent = handler();
  if (const auto* m = std::any_cast<M>(&sent)) return *m;
  return std::nullopt;
}

// A control as a user finds it: a button, a pointer area or a switch, with
// the texts and icons inside it and what a press, a double click, the wheel
// or turning the switch sends. A button that sends nothing is still listed.
template <class M>
struct Control {
  enum Kind { Button, Area, Switch } kind = Button;
  std::string label;
  std::string icons;
  std::optional<M> press, double_click, wheel, toggle;
  bool on = false;  // a switch's state

  bool has_icon(std::string_view body) const { return icons.find(body) != std::string::npos; }
};

template <class M>
std::vector<Control<M>> controls(const ui::AnyElement& root) {
  std::vector<Control<M>> out;
  each(root, [&](const ui::Widget& w) {
    Control<M> c;
    if (const auto* b = dynamic_cast<const ui::ButtonWidget*>(&w)) {
      c.label = label_of(b->content);
      c.icons = icons_of(b->content);
      c.press = sent_by<M>(b->on_press);
    } else if (const auto* a = dynamic_cast<const ui::MouseAreaWidget*>(&w)) {
      c.kind = Control<M>::Area;
      c.label = label_of(a->content);
      c.icons = icons_of(a->content);
      c.press = sent_by<M>(a->on_press);
      c.double_click = sent_by<M>(a->on_double_click);
      if (a->on_scroll)
        c.wheel = sent_by<M>([&] {
          return a->on_scroll(ui::mouse::WheelScrolled{ui::mouse::WheelScrolled::Unit::Lines, 0, -1});
        });
    } else if (const auto* t = dynamic_cast<const ui::TogglerWidget*>(&w)) {
      c.kind = Control<M>::Switch;
      c.label = t->label.value_or("");
      c.on = t->is_on;
      if (t->on_toggle) c.toggle = sent_by<M>([&] { return t->on_toggle(!t->is_on); });
    } else {
      return;
    }
    out.push_back(std::move(c));
  });
  return out;
}

// The controls whose texts read `label`.
template <class M>
std::vector<Control<M>> labelled(const std::vector<Control<M>>& all, std::string_view label) {
  std::vector<Control<M>> out;
  for (const Control<M>& c : all)
    if (c.label == label) out.push_back(c);
  return out;
}

// The controls that hold the icon of `body`.
template <class M>
std::vector<Control<M>> with_icon(const std::vector<Control<M>>& all, std::string_view body) {
  std::vector<Control<M>> out;
  for (const Control<M>& c : all)
    if (c.has_icon(body)) out.push_back(c);
  return out;
}

}  // namespace walk
