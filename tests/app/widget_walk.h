#pragma once
// Reading a built view, for any screen's message type: every widget of a
// tree, the texts it shows, its controls with what each sends, and what its
// links, layout sensors and scroll areas report.
#include <algorithm>
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/widget/button.h"
#include "ui/widget/container.h"
#include "ui/widget/dynamic.h"
#include "ui/widget/image.h"
#include "ui/widget/mouse_area.h"
#include "ui/widget/scrollable.h"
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
// the texts and icons inside it and what a press, a double click, the
// pointer entering or leaving, the wheel or turning the switch sends. A
// button that sends nothing is still listed.
template <class M>
struct Control {
  enum Kind { Button, Area, Switch } kind = Button;
  std::string label;
  std::string icons;
  std::optional<M> press, double_click, enter, exit, wheel, toggle;
  bool on = false;  // a switch's state

  bool has_icon(std::string_view body) const { return icons.find(body) != std::string::npos; }
};

// The control `w` is, if it is one.
template <class M>
std::optional<Control<M>> control_of(const ui::Widget& w) {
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
    c.enter = sent_by<M>(a->on_enter);
    c.exit = sent_by<M>(a->on_exit);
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
    return std::nullopt;
  }
  return c;
}

template <class M>
std::vector<Control<M>> controls(const ui::AnyElement& root) {
  std::vector<Control<M>> out;
  each(root, [&](const ui::Widget& w) {
    if (auto c = control_of<M>(w)) out.push_back(std::move(*c));
  });
  return out;
}

// Only the controls of one kind.
template <class M>
std::vector<Control<M>> of_kind(const std::vector<Control<M>>& all, typename Control<M>::Kind kind) {
  std::vector<Control<M>> out;
  for (const Control<M>& c : all)
    if (c.kind == kind) out.push_back(c);
  return out;
}

// The pointer areas that follow the hover.
template <class M>
std::vector<Control<M>> hover_areas(const ui::AnyElement& root) {
  std::vector<Control<M>> out;
  for (const ui::MouseAreaWidget* a : all<ui::MouseAreaWidget>(root))
    if (a->on_enter || a->on_exit) out.push_back(*control_of<M>(*a));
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

// What every linked run of the view's texts sends when clicked, with the
// run's link, in tree order.
template <class M>
std::vector<std::pair<std::string, M>> links(const ui::AnyElement& root) {
  std::vector<std::pair<std::string, M>> out;
  for (const ui::TextWidget* t : all<ui::TextWidget>(root)) {
    if (!t->on_link) continue;
    for (const ui::Span& span : t->paragraph_text.spans)
      if (span.link) {
        if (auto m = sent_by<M>([&] { return t->on_link(*span.link); })) out.emplace_back(*span.link, std::move(*m));
      }
  }
  return out;
}

// What every layout sensor of the view reports for an element of this size.
template <class M>
std::vector<M> resized(const ui::AnyElement& root, ui::Size size) {
  std::vector<M> out;
  for (const ui::SensorWidget* s : all<ui::SensorWidget>(root))
    if (s->on_resize)
      if (auto m = sent_by<M>([&] { return s->on_resize(size); })) out.push_back(std::move(*m));
  return out;
}

// A scroll area's viewport `bounds` large over `content`, scrolled down to
// `y`, which is `relative` of the way.
inline ui::Viewport viewport_at(float y, float relative, ui::Size bounds, ui::Size content) {
  ui::Viewport viewport;
  viewport.offset = {0, y};
  viewport.relative = {0, relative};
  viewport.bounds = bounds;
  viewport.content = content;
  return viewport;
}

// What every scroll area of the view reports for this viewport.
template <class M>
std::vector<M> scrolled(const ui::AnyElement& root, const ui::Viewport& viewport) {
  std::vector<M> out;
  for (const ui::ScrollableWidget* s : all<ui::ScrollableWidget>(root))
    if (s->on_scroll)
      if (auto m = sent_by<M>([&] { return s->on_scroll(viewport); })) out.push_back(std::move(*m));
  return out;
}

// A view at a glance: its texts, its buttons and pointer areas, and the
// sizes of its fixed boxes (a modal's frame).
template <class M>
struct Read {
  std::vector<std::string> texts;
  std::vector<Control<M>> buttons;
  std::vector<Control<M>> areas;
  std::vector<std::pair<float, float>> fixed_boxes;  // containers fixed both ways: width, height

  bool has(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
  bool has_starting(const std::string& start) const {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.starts_with(start); });
  }
  // The first button whose label is `label`, or none.
  const Control<M>* button(const std::string& label) const { return first(buttons, label); }
  const Control<M>* area(const std::string& label) const { return first(areas, label); }

 private:
  static const Control<M>* first(const std::vector<Control<M>>& all, const std::string& label) {
    const auto it = std::find_if(all.begin(), all.end(), [&](const Control<M>& c) { return c.label == label; });
    return it == all.end() ? nullptr : &*it;
  }
};

template <class M>
Read<M> read(const ui::AnyElement& root) {
  Read<M> out;
  out.texts = texts(root);
  const std::vector<Control<M>> found = controls<M>(root);
  out.buttons = of_kind(found, Control<M>::Button);
  out.areas = of_kind(found, Control<M>::Area);
  for (const ui::ContainerWidget* c : all<ui::ContainerWidget>(root))
    if (c->width.is_fixed() && c->height.is_fixed()) out.fixed_boxes.emplace_back(c->width.value, c->height.value);
  return out;
}

}  // namespace walk
