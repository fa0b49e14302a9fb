#pragma once
// What a built view reports beside its presses: the pointer areas that
// follow the hover, its linked runs, its layout sensors and its scroll
// areas, each with the message it sends.
#include <any>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/widget_walk.h"
#include "ui/widget/dynamic.h"
#include "ui/widget/mouse_area.h"
#include "ui/widget/scrollable.h"

namespace walk {

// A pointer area with the texts inside it and what a press, the pointer
// entering and the pointer leaving send.
template <class M>
struct HoverArea {
  std::string label;
  std::optional<M> press, enter, exit;
};

template <class M>
std::vector<HoverArea<M>> hover_areas(const ui::AnyElement& root) {
  std::vector<HoverArea<M>> out;
  for (const ui::MouseAreaWidget* a : all<ui::MouseAreaWidget>(root))
    if (a->on_enter || a->on_exit)
      out.push_back({label_of(a->content), sent_by<M>(a->on_press), sent_by<M>(a->on_enter), sent_by<M>(a->on_exit)});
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
