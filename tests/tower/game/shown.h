#pragma once
// What a tower view puts on screen, read back from its widget tree: its
// texts with their colours, its buttons' messages, its grid rows and its
// switches.
#include <algorithm>
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tower/game/views.h"
#include "ui/widget/button.h"
#include "ui/widget/container.h"
#include "ui/widget/image.h"
#include "ui/widget/mouse_area.h"
#include "ui/widget/text.h"
#include "ui/widget/toggler.h"
#include "widgets/layout_helpers.h"

namespace tower::test {

// A button with the texts inside it and the message a press sends.
struct Press {
  std::string label;
  Message message;
};

// A pointer area with the texts inside it and the messages it sends; its
// switches' messages when turned the other way.
struct Area {
  std::string label;
  std::optional<Message> press, enter, exit;
  std::vector<Message> toggles;
};

// A styled container, with its size, its look and the texts inside it.
struct Box {
  ui::Length width, height;
  ui::ContainerStyle style;
  std::string label;
};

struct Shown {
  std::vector<std::string> texts;
  std::vector<Box> boxes;
  std::vector<Press> buttons;
  std::vector<Area> areas;
  std::vector<ui::Color> colours;  // one per text
  std::vector<Message> presses;
  std::vector<std::size_t> grid_columns;  // one per grid row
  std::vector<bool> switches;
  std::vector<Message> toggles;     // each switch turned the other way
  std::vector<float> fixed_widths;  // of the containers with a fixed width
  std::vector<ui::ImageHandle> images;

  bool has(const std::string& t) const { return std::find(texts.begin(), texts.end(), t) != texts.end(); }
  // The innermost styled container whose texts include that one.
  const Box* box_around(const std::string& t) const {
    const Box* found = nullptr;
    for (const auto& b : boxes)
      if (b.label.find(t) != std::string::npos) found = &b;
    return found;
  }
  const ui::Color* colour_of(const std::string& t) const {
    const auto it = std::find(texts.begin(), texts.end(), t);
    return it == texts.end() ? nullptr : &colours[static_cast<std::size_t>(it - texts.begin())];
  }
  template <class M>
  bool presses_a() const {
    return std::any_of(presses.begin(), presses.end(), [](const Message& m) { return std::holds_alternative<M>(m); });
  }
};

inline std::optional<Message> sent(const std::function<std::any()>& handler) {
  if (!handler) return std::nullopt;
  const std::any m = handler();
  if (const auto* message = std::any_cast<Message>(&m)) return *message;
  return std::nullopt;
}

inline void collect(const ui::Widget& w, Shown& out);

// The texts of a subtree, joined by spaces.
inline std::string label_of(const ui::Widget& w) {
  Shown inner;
  for (const auto& child : w.children())
    if (child.widget()) collect(*child, inner);
  std::string label;
  for (const auto& t : inner.texts) label += (label.empty() ? "" : " ") + t;
  return label;
}

inline void collect(const ui::Widget& w, Shown& out) {
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) {
    std::string s;
    for (const auto& span : t->paragraph_text.spans) s += span.text;
    out.texts.push_back(s);
    out.colours.push_back(t->color.value_or(ui::Color::transparent()));
  }
  if (const auto* b = dynamic_cast<const ui::ButtonWidget*>(&w); b && b->on_press) {
    if (const auto m = sent(b->on_press)) {
      out.presses.push_back(*m);
      out.buttons.push_back({label_of(w), *m});
    }
  }
  if (const auto* a = dynamic_cast<const ui::MouseAreaWidget*>(&w)) {
    Shown inner;
    if (a->content.widget()) collect(*a->content, inner);
    out.areas.push_back({label_of(w), sent(a->on_press), sent(a->on_enter), sent(a->on_exit), inner.toggles});
  }
  if (const auto* g = dynamic_cast<const widgets::GridRowWidget*>(&w)) out.grid_columns.push_back(g->columns);
  if (const auto* s = dynamic_cast<const ui::TogglerWidget*>(&w)) {
    out.switches.push_back(s->is_on);
    if (s->on_toggle) {
      const std::any m = s->on_toggle(!s->is_on);
      if (const auto* message = std::any_cast<Message>(&m)) out.toggles.push_back(*message);
    }
  }
  if (const auto* c = dynamic_cast<const ui::ContainerWidget*>(&w); c && c->width.is_fixed())
    out.fixed_widths.push_back(c->width.value);
  if (const auto* c = dynamic_cast<const ui::ContainerWidget*>(&w); c && c->style)
    out.boxes.push_back({c->width, c->height, c->style(ui::Theme::light()), label_of(w)});
  if (const auto* i = dynamic_cast<const ui::ImageWidget*>(&w)) out.images.push_back(i->handle);
  for (const auto& child : w.children())
    if (child.widget()) collect(*child, out);
}

inline Shown shown(const ui::AnyElement& e) {
  Shown out;
  if (e.widget()) collect(*e, out);
  return out;
}

}  // namespace tower::test
