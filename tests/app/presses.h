#pragma once
// What a built view offers to press, for any screen's message type: its
// texts, its buttons by label with the message a press sends (none for a
// button drawn but not pressable), its pointer areas with what a press, an
// enter, a leave and a wheel turn send, and the sizes of its fixed boxes.
#include <algorithm>
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/widget/button.h"
#include "ui/widget/container.h"
#include "ui/widget/mouse_area.h"
#include "ui/widget/text.h"
#include "ui/widget/widget.h"

namespace presses {

template <class M>
struct Button {
  std::string label;
  std::optional<M> message;
};

template <class M>
struct Area {
  std::string label;
  std::optional<M> press, enter, exit, wheel;
};

template <class M>
struct Read {
  std::vector<std::string> texts;
  std::vector<Button<M>> buttons;
  std::vector<Area<M>> areas;
  std::vector<std::pair<float, float>> fixed_boxes;  // containers fixed both ways: width, height

  bool has(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
  bool has_starting(const std::string& start) const {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(start); });
  }
  // The first button whose label is `label`, or none.
  const Button<M>* button(const std::string& label) const {
    const auto it = std::find_if(buttons.begin(), buttons.end(), [&](const Button<M>& b) { return b.label == label; });
    return it == buttons.end() ? nullptr : &*it;
  }
  const Area<M>* area(const std::string& label) const {
    const auto it = std::find_if(areas.begin(), areas.end(), [&](const Area<M>& a) { return a.label == label; });
    return it == areas.end() ? nullptr : &*it;
  }
};

template <class M>
std::optional<M> sent(const std::any& a) {
  if (const auto* m = std::any_cast<M>(&a)) return *m;
  return std::nullopt;
}
template <class M>
std::optional<M> sent(const std::function<std::any()>& handler) {
  if (!handler) return std::nullopt;
  return sent<M>(handler());
}

inline void each_text(const ui::Widget& w, std::vector<std::string>& out) {
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) {
    std::string s;
    for (const ui::Span& span : t->paragraph_text.spans) s += span.text;
    out.push_back(s);
  }
  for (const ui::AnyElement& child : w.children())
    if (child.widget()) each_text(*child, out);
}

// The texts inside a widget, joined by spaces.
inline std::string label_of(const ui::Widget& w) {
  std::vector<std::string> inner;
  for (const ui::AnyElement& child : w.children())
    if (child.widget()) each_text(*child, inner);
  std::string label;
  for (const std::string& t : inner) label += (label.empty() ? "" : " ") + t;
  return label;
}

template <class M>
void collect(const ui::Widget& w, Read<M>& out) {
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) {
    std::string s;
    for (const ui::Span& span : t->paragraph_text.spans) s += span.text;
    out.texts.push_back(s);
  }
  if (const auto* b = dynamic_cast<const ui::ButtonWidget*>(&w))
    out.buttons.push_back({label_of(w), sent<M>(b->on_press)});
  if (const auto* a = dynamic_cast<const ui::MouseAreaWidget*>(&w)) {
    std::optional<M> wheel;
    if (a->on_scroll) wheel = sent<M>(a->on_scroll(ui::mouse::WheelScrolled{}));
    out.areas.push_back({label_of(w), sent<M>(a->on_press), sent<M>(a->on_enter), sent<M>(a->on_exit), wheel});
  }
  if (const auto* c = dynamic_cast<const ui::ContainerWidget*>(&w); c && c->width.is_fixed() && c->height.is_fixed())
    out.fixed_boxes.emplace_back(c->width.value, c->height.value);
  for (const ui::AnyElement& child : w.children())
    if (child.widget()) collect(*child, out);
}

template <class M>
Read<M> read(const ui::AnyElement& e) {
  Read<M> out;
  if (e.widget()) collect(*e, out);
  return out;
}

}  // namespace presses
