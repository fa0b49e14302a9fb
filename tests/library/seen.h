#pragma once
// What a built library, catalog or product page view says and what its
// controls send, read from its widget tree in drawing order: the texts, each
// button with the texts inside it, each pointer area with what a press, the
// pointer's entry and its leaving send, the links of rich texts, the images,
// and the containers with a fixed size. Content made at layout time (lazy
// cards, responsive headers) is built as the layout would build it. A
// button's or area's label is the texts inside it, apart from those of the
// buttons inside it; the kit's buttons print their labels in capitals.
#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/message.h"
#include "library/product_page/message.h"
#include "ui/widget/button.h"
#include "ui/widget/container.h"
#include "ui/widget/dynamic.h"
#include "ui/widget/image.h"
#include "ui/widget/linear.h"
#include "ui/widget/mouse_area.h"
#include "ui/widget/rule.h"
#include "ui/widget/text.h"

namespace libview {

template <class M>
struct Seen {
  struct Area {
    std::string label;
    std::optional<M> press, enter, exit;
  };
  struct Box {
    ui::Length width, height;
    std::optional<ui::ContainerStyle> style;
    std::vector<std::string> texts;  // anywhere inside it
  };
  // How a text is set.
  struct Look {
    std::optional<ui::Color> colour;
    float size = 0;
    ui::Font font;
    bool struck = false;  // every span struck through
  };
  struct Picture {
    ui::ImageHandle handle;
    float opacity = 1;
  };
  // A row or column, with the texts anywhere inside it.
  struct Line {
    bool row = false;
    ui::Length width;
    std::size_t items = 0;
    std::vector<std::string> texts;
  };
  std::vector<std::string> texts;
  std::vector<Look> looks;  // one per text
  std::vector<Line> lines;
  std::vector<std::pair<std::string, std::optional<M>>> buttons;  // label, message
  std::vector<Area> areas;
  std::vector<std::pair<std::string, std::optional<M>>> links;  // rich text, what its link sends
  std::vector<Picture> images;
  std::size_t rules = 0;
  std::vector<std::string> icons;  // the documents of the drawn icons
  std::vector<Box> boxes;          // every container, with its look

  bool has(std::string_view text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
  const Look* look(std::string_view text) const {
    const auto it = std::find(texts.begin(), texts.end(), text);
    return it == texts.end() ? nullptr : &looks[static_cast<std::size_t>(it - texts.begin())];
  }
  std::size_t position(std::string_view text) const {
    return static_cast<std::size_t>(std::find(texts.begin(), texts.end(), text) - texts.begin());
  }
  std::size_t count(std::string_view text) const {
    return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
  }
  const std::optional<M>* button(std::string_view label) const {
    for (const auto& [l, m] : buttons)
      if (l == label) return &m;
    return nullptr;
  }
  const Area* area(std::string_view label) const {
    for (const Area& a : areas)
      if (a.label == label) return &a;
    return nullptr;
  }
  // The containers `width` wide (any width when absent) and `height` high (any height when absent).
  std::vector<const Box*> sized(std::optional<float> width, std::optional<float> height) const {
    std::vector<const Box*> out;
    for (const Box& b : boxes)
      if ((!width || (b.width.is_fixed() && b.width.value == *width)) &&
          (!height || (b.height.is_fixed() && b.height.value == *height)))
        out.push_back(&b);
    return out;
  }
  // How many drawn icons hold `body` (an icon's path data).
  std::size_t icons_with(std::string_view body) const {
    return static_cast<std::size_t>(
        std::count_if(icons.begin(), icons.end(), [&](const std::string& d) { return d.find(body) != d.npos; }));
  }
};

// The size a responsive part is built for.
inline constexpr ui::Size kResponsiveSize{1160, 400};

template <class M>
std::optional<M> sent(const std::function<std::any()>& handler) {
  if (!handler) return std::nullopt;
  const std::any m = handler();
  if (const auto* message = std::any_cast<M>(&m)) return *message;
  return std::nullopt;
}

template <class M>
void collect(const ui::Widget& w, Seen<M>& out, std::string* label) {
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) {
    std::string all;
    for (const auto& span : t->paragraph_text.spans) all += span.text;
    if (label) *label += all;
    if (t->on_link) {
      std::optional<M> m;
      for (const auto& span : t->paragraph_text.spans)
        if (span.link) {
          const std::any a = t->on_link(*span.link);
          if (const auto* message = std::any_cast<M>(&a)) m = *message;
        }
      out.links.emplace_back(all, std::move(m));
    }
    const auto& spans = t->paragraph_text.spans;
    const bool struck =
        !spans.empty() && std::all_of(spans.begin(), spans.end(), [](const ui::Span& x) { return x.strikethrough; });
    out.looks.push_back({t->color, t->paragraph_text.size, t->paragraph_text.font, struck});
    out.texts.push_back(std::move(all));
  }
  if (const auto* i = dynamic_cast<const ui::ImageWidget*>(&w)) out.images.push_back({i->handle, i->options.opacity});
  if (dynamic_cast<const ui::RuleWidget*>(&w)) ++out.rules;
  if (const auto* svg = dynamic_cast<const ui::SvgWidget*>(&w)) out.icons.emplace_back(svg->handle.data());
  const auto* container = dynamic_cast<const ui::ContainerWidget*>(&w);
  const std::size_t box = out.boxes.size(), box_text = out.texts.size();
  if (container) {
    std::optional<ui::ContainerStyle> look;
    if (container->style) look = container->style(ui::Theme::light());
    out.boxes.push_back({container->width, container->height, look, {}});
  }
  if (const auto* lazy = dynamic_cast<const ui::LazyWidget*>(&w); lazy && lazy->view) {
    const ui::AnyElement made = lazy->view();
    if (made.widget()) collect(*made.widget(), out, label);
    return;
  }
  if (const auto* r = dynamic_cast<const ui::ResponsiveWidget*>(&w); r && r->view) {
    const ui::AnyElement made = r->view(kResponsiveSize);
    if (made.widget()) collect(*made.widget(), out, label);
    return;
  }
  if (const auto* b = dynamic_cast<const ui::ButtonWidget*>(&w)) {
    std::string own;
    for (const auto& child : w.children())
      if (child.widget()) collect(*child.widget(), out, &own);
    out.buttons.emplace_back(own, sent<M>(b->on_press));
    return;
  }
  if (const auto* a = dynamic_cast<const ui::MouseAreaWidget*>(&w)) {
    std::string own;
    if (a->content.widget()) collect(*a->content.widget(), out, &own);
    out.areas.push_back({own, sent<M>(a->on_press), sent<M>(a->on_enter), sent<M>(a->on_exit)});
    return;
  }
  const auto* linear = dynamic_cast<const ui::LinearWidget*>(&w);
  const std::size_t line = out.lines.size(), first_text = out.texts.size();
  if (linear)
    out.lines.push_back({linear->axis == ui::flex::Axis::Horizontal, linear->width, linear->items.size(), {}});
  for (const auto& child : w.children())
    if (child.widget()) collect(*child.widget(), out, label);
  if (linear)
    out.lines[line].texts.assign(out.texts.begin() + static_cast<std::ptrdiff_t>(first_text), out.texts.end());
  if (container)
    out.boxes[box].texts.assign(out.texts.begin() + static_cast<std::ptrdiff_t>(box_text), out.texts.end());
}

template <class M>
Seen<M> seen(const ui::Element<M>& e) {
  Seen<M> out;
  const ui::AnyElement any = e.any();
  if (any.widget()) collect(*any.widget(), out, static_cast<std::string*>(nullptr));
  return out;
}

template <class M>
Seen<M> seen_as(const ui::AnyElement& any) {
  Seen<M> out;
  if (any.widget()) collect(*any.widget(), out, static_cast<std::string*>(nullptr));
  return out;
}

// A library message as a short text: its name and what the views fill in
// ("OpenLink(https://…)", "ForSim(FS2020, Install(vantor))").
inline std::string describe(const library::Message& m) {
  namespace lm = library::msg;
  namespace lr = library::request;
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, lm::Select>) return "Select(" + v.key.value_or("none") + ")";
        if constexpr (std::is_same_v<T, lm::Deselect>) return "Deselect(" + v.key + ")";
        if constexpr (std::is_same_v<T, lm::OpenChangelog>) return "OpenChangelog(" + v.slug + ")";
        if constexpr (std::is_same_v<T, lm::Install>) return "Install(" + v.slug + ")";
        if constexpr (std::is_same_v<T, lm::Update>) return "Update(" + v.slug + ")";
        if constexpr (std::is_same_v<T, lm::ClaimFree>) return "ClaimFree(" + v.slug + ")";
        if constexpr (std::is_same_v<T, lm::Back>) return "Back";
        if constexpr (std::is_same_v<T, lm::OpenLink>) return "OpenLink(" + v.address + ")";
        if constexpr (std::is_same_v<T, lm::ToggleDescription>) return "ToggleDescription";
        if constexpr (std::is_same_v<T, lm::ToggleFeatures>) return "ToggleFeatures";
        if constexpr (std::is_same_v<T, lm::OpenViewer>)
          return "OpenViewer(" + v.slug + ", " + std::to_string(v.index) + ")";
        if constexpr (std::is_same_v<T, lm::SelectShowcaseTab>) return "SelectShowcaseTab(" + v.tab + ")";
        if constexpr (std::is_same_v<T, lm::SortBy>) return "SortBy(" + std::to_string(int(v.sort)) + ")";
        if constexpr (std::is_same_v<T, lm::SetCatalogFilter>) {
          std::string f = "SetCatalogFilter(" + std::to_string(v.filter.index());
          if (const auto* t = std::get_if<catalog::FilterType>(&v.filter)) f += ", " + t->key;
          return f + ")";
        }
        if constexpr (std::is_same_v<T, lm::ForSim>)
          return std::string("ForSim(") + (v.sim == Simulator::fs2020 ? "FS2020" : "FS2024") + ", " +
                 (v.inner ? describe(*v.inner) : std::string("none")) + ")";
        if constexpr (std::is_same_v<T, lm::App>)
          return std::visit(
              [](const auto& r) -> std::string {
                using R = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<R, lr::OpenProduct>) return "App(OpenProduct(" + r.slug + "))";
                if constexpr (std::is_same_v<R, lr::OpenChecklist>) return "App(OpenChecklist(" + r.key + "))";
                if constexpr (std::is_same_v<R, lr::OpenAccount>) return "App(OpenAccount)";
                return "App(request " + std::to_string(library::AppRequest(r).index()) + ")";
              },
              v.request);
        return "message " + std::to_string(library::MessageVariant(v).index());
      },
      static_cast<const library::MessageVariant&>(m));
}

inline std::string describe(const std::optional<library::Message>& m) { return m ? describe(*m) : "inert"; }

// A product page message as a short text; the library's inside it as the
// library test reader writes them.
inline std::string describe(const product::Message& m) {
  namespace pm = product::pmsg;
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, pm::Back>) return "Back";
        if constexpr (std::is_same_v<T, pm::SetMode>) return "SetMode(" + std::to_string(int(v.mode)) + ")";
        if constexpr (std::is_same_v<T, pm::SetSimulator>)
          return std::string("SetSimulator(") + (v.fs2024 ? "FS2024" : "FS2020") + ")";
        if constexpr (std::is_same_v<T, pm::Library>) return "Library(" + describe(v.message) + ")";
        if constexpr (std::is_same_v<T, pm::ShowHero>) return "ShowHero(" + std::to_string(v.index) + ")";
        if constexpr (std::is_same_v<T, pm::Buy>) return "Buy(" + v.address + ")";
        if constexpr (std::is_same_v<T, pm::RecheckPurchase>) return "RecheckPurchase";
        return "message " + std::to_string(product::MessageVariant(v).index());
      },
      static_cast<const product::MessageVariant&>(m));
}

inline std::string describe(const std::optional<product::Message>& m) { return m ? describe(*m) : "inert"; }

}  // namespace libview
