#pragma once
// What a tower view puts on screen, read back from its widget tree: its
// texts with their colours, its buttons' messages, its grid rows and its
// switches.
#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "tower/game/views.h"
#include "ui/widget/button.h"
#include "ui/widget/container.h"
#include "ui/widget/image.h"
#include "ui/widget/text.h"
#include "ui/widget/toggler.h"
#include "widgets/layout_helpers.h"

namespace tower::test {

struct Shown {
  std::vector<std::string> texts;
  std::vector<ui::Color> colours;  // one per text
  std::vector<Message> presses;
  std::vector<std::size_t> grid_columns;  // one per grid row
  std::vector<bool> switches;
  std::vector<float> fixed_widths;  // of the containers with a fixed width
  std::vector<ui::ImageHandle> images;

  bool has(const std::string& t) const { return std::find(texts.begin(), texts.end(), t) != texts.end(); }
  const ui::Color* colour_of(const std::string& t) const {
    const auto it = std::find(texts.begin(), texts.end(), t);
    return it == texts.end() ? nullptr : &colours[static_cast<std::size_t>(it - texts.begin())];
  }
  template <class M>
  bool presses_a() const {
    return std::any_of(presses.begin(), presses.end(), [](const Message& m) { return std::holds_alternative<M>(m); });
  }
};

inline void collect(const ui::Widget& w, Shown& out) {
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) {
    std::string s;
    for (const auto& span : t->paragraph_text.spans) s += span.text;
    out.texts.push_back(s);
    out.colours.push_back(t->color.value_or(ui::Color::transparent()));
  }
  if (const auto* b = dynamic_cast<const ui::ButtonWidget*>(&w); b && b->on_press) {
    const std::any pressed = b->on_press();
    if (const auto* m = std::any_cast<Message>(&pressed)) out.presses.push_back(*m);
  }
  if (const auto* g = dynamic_cast<const widgets::GridRowWidget*>(&w)) out.grid_columns.push_back(g->columns);
  if (const auto* s = dynamic_cast<const ui::TogglerWidget*>(&w)) out.switches.push_back(s->is_on);
  if (const auto* c = dynamic_cast<const ui::ContainerWidget*>(&w); c && c->width.is_fixed())
    out.fixed_widths.push_back(c->width.value);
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
