#pragma once
// Reading a built view: every widget of a tree, the texts it shows.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/widget/button.h"
#include "ui/widget/dynamic.h"
#include "ui/widget/image.h"
#include "ui/widget/mouse_area.h"
#include "ui/widget/scrollable.h"
#include "ui/widget/text.h"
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

// ---- What the controls send ----------------------------------------------------

template <class M>
std::optional<M> sent(const std::function<std::any()>& handler) {
  if (!handler) return std::nullopt;
  const std::any m = handler();
  if (const auto* message = std::any_cast<M>(&m)) return *message;
  return std::nullopt;
}

// What a control shows: its texts joined by spaces; without texts, the
// drawings of its icons; without either, "picture" for a control that holds
// a picture.
inline std::string label_of(const ui::AnyElement& control) {
  std::string label;
  for (const std::string& t : texts(control)) label += (label.empty() ? "" : " ") + t;
  if (!label.empty()) return label;
  for (const ui::SvgWidget* icon : all<ui::SvgWidget>(control)) label += icon->handle.data();
  if (label.empty() && !all<ui::ImageWidget>(control).empty()) label = "picture";
  return label;
}

// A button or a pointer area of a built view, by what it shows, with the
// messages it sends when pressed, entered, left and wheeled over.
template <class M>
struct Control {
  std::string label;
  std::optional<M> press, enter, exit, wheel;
};

template <class M>
std::vector<Control<M>> controls(const ui::AnyElement& root) {
  std::vector<Control<M>> out;
  std::function<void(const ui::AnyElement&)> visit = [&](const ui::AnyElement& e) {
    if (!e.widget()) return;
    if (const auto* b = dynamic_cast<const ui::ButtonWidget*>(e.widget().get()); b && b->on_press)
      out.push_back({label_of(b->content), sent<M>(b->on_press), std::nullopt, std::nullopt, std::nullopt});
    if (const auto* a = dynamic_cast<const ui::MouseAreaWidget*>(e.widget().get())) {
      Control<M> c{label_of(a->content), sent<M>(a->on_press), sent<M>(a->on_enter), sent<M>(a->on_exit), std::nullopt};
      if (a->on_scroll) {
        const std::any m = a->on_scroll(ui::mouse::WheelScrolled{.y = 1});
        if (const auto* wheel = std::any_cast<M>(&m)) c.wheel = *wheel;
      }
      out.push_back(std::move(c));
    }
    for (const ui::AnyElement& child : e->children()) visit(child);
  };
  visit(root);
  return out;
}

// The presses of the controls whose label is exactly `label`, in tree order.
template <class M>
std::vector<M> presses_of(const std::vector<Control<M>>& all_controls, std::string_view label) {
  std::vector<M> out;
  for (const Control<M>& c : all_controls)
    if (c.label == label && c.press) out.push_back(*c.press);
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
        const std::any m = t->on_link(*span.link);
        if (const auto* message = std::any_cast<M>(&m)) out.emplace_back(*span.link, *message);
      }
  }
  return out;
}

// What every layout sensor of the view reports for an element of this size.
template <class M>
std::vector<M> resized(const ui::AnyElement& root, ui::Size size) {
  std::vector<M> out;
  for (const ui::SensorWidget* s : all<ui::SensorWidget>(root)) {
    if (!s->on_resize) continue;
    const std::any m = s->on_resize(size);
    if (const auto* message = std::any_cast<M>(&m)) out.push_back(*message);
  }
  return out;
}

// What every scroll area of the view reports for this viewport.
template <class M>
std::vector<M> scrolled(const ui::AnyElement& root, const ui::Viewport& viewport) {
  std::vector<M> out;
  for (const ui::ScrollableWidget* s : all<ui::ScrollableWidget>(root)) {
    if (!s->on_scroll) continue;
    const std::any m = s->on_scroll(viewport);
    if (const auto* message = std::any_cast<M>(&m)) out.push_back(*message);
  }
  return out;
}

}  // namespace walk
