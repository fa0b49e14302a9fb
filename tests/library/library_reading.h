#pragma once
// Reading a built library view as a user meets it: which words it shows,
// which buttons and pointer areas stand and what a press, an entry or a
// leave on each sends, and how far its progress bars are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/view.h"
#include "ui/widget/button.h"
#include "ui/widget/canvas.h"
#include "ui/widget/container.h"
#include "ui/widget/image.h"
#include "ui/widget/mouse_area.h"
#include "ui/widget/text.h"
#include "ui_widgets/fixtures.h"
#include "widget_walk.h"
#include "widgets/decorations.h"
#include "widgets/icons.h"

namespace libread {

using library::Message;
namespace msg = library::msg;

// The message a press on the button showing `label` sends: none when the
// button is inert; the test fails when no such button is there.
inline std::optional<Message> press(const ui::AnyElement& view, std::string_view label) {
  for (const ui::ButtonWidget* b : walk::all<ui::ButtonWidget>(view)) {
    if (!walk::shows(b->content, label)) continue;
    if (!b->on_press) return std::nullopt;
    return std::any_cast<Message>(b->on_press());
  }
  ADD_FAILURE() << "no button \"" << label << "\"";
  return std::nullopt;
}

inline bool has_button(const ui::AnyElement& view, std::string_view label) {
  const auto buttons = walk::all<ui::ButtonWidget>(view);
  return std::any_of(buttons.begin(), buttons.end(), [&](auto* b) { return walk::shows(b->content, label); });
}

inline std::size_t count_of(const ui::AnyElement& view, std::string_view text) {
  const auto all = walk::texts(view);
  return static_cast<std::size_t>(std::count(all.begin(), all.end(), std::string(text)));
}

template <class T>
bool sends(const std::optional<Message>& m) {
  return m && std::holds_alternative<T>(library::innermost(*m));
}

inline bool opens_account(const std::optional<Message>& m) {
  const auto* app = m ? std::get_if<msg::App>(&*m) : nullptr;
  return app && std::holds_alternative<library::request::OpenAccount>(app->request);
}

// ---- A message in a short form a table can hold ----

inline std::string said(const library::AppRequest& r) {
  static constexpr const char* names[] = {"OpenNewsPage", "OpenChecklistsPage", "OpenChecklist",    "OpenAccount",
                                          "OpenProduct",  "ManageInstalls",     "OpenArticlesPage", "CompanionApp"};
  static_assert(std::size(names) == std::variant_size_v<library::AppRequest>);
  std::string out = names[r.index()];
  std::visit(
      [&](const auto& v) {
        if constexpr (requires { v.slug; }) out += " " + v.slug;
        if constexpr (requires { v.key; }) out += " " + v.key;
        if constexpr (requires { v.sim; }) out += v.sim == Simulator::fs2020 ? " FS2020" : " FS2024";
      },
      r);
  return out;
}

// "Install vantor", "ForSim FS2024 (Update vantor)", "App (OpenProduct vantor)".
inline std::string said(const Message& m) {
  static constexpr const char* names[] = {"Select",
                                          "Deselect",
                                          "ToggleMenu",
                                          "OpenChangelog",
                                          "Back",
                                          "Update",
                                          "UpdateAll",
                                          "Install",
                                          "ChooseInstallFolder",
                                          "UseDefaultFolder",
                                          "ChooseMoveTarget",
                                          "ConfirmMove",
                                          "TogglePause",
                                          "Cancel",
                                          "ShowInFolder",
                                          "AskUninstall",
                                          "ConfirmUninstall",
                                          "Refresh",
                                          "App",
                                          "ForSim",
                                          "OpenManage",
                                          "OpenLink",
                                          "ClaimFree",
                                          "Noop",
                                          "ForgetOwned",
                                          "DropOwned",
                                          "ToggleDescription",
                                          "ToggleFeatures",
                                          "SelectShowcaseTab",
                                          "OpenViewer",
                                          "ViewerStep",
                                          "SetCatalogFilter",
                                          "SortBy",
                                          "SetSimulatedSpeed"};
  static_assert(std::size(names) == std::variant_size_v<library::MessageVariant>);
  std::string out = names[m.index()];
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, msg::ForSim>) {
          out += v.sim == Simulator::fs2020 ? " FS2020 (" : " FS2024 (";
          out += v.inner ? said(*v.inner) : std::string("nothing");
          out += ")";
        } else if constexpr (std::is_same_v<T, msg::App>) {
          out += " (" + said(v.request) + ")";
        } else if constexpr (std::is_same_v<T, msg::Select>) {
          out += " " + v.key.value_or("nothing");
        } else if constexpr (std::is_same_v<T, msg::ViewerStep>) {
          out += " " + std::to_string(v.step);
        } else {
          if constexpr (requires { v.slug; }) out += " " + v.slug;
          if constexpr (requires { v.key; }) out += " " + v.key;
          if constexpr (requires { v.index; }) out += " " + std::to_string(v.index);
          if constexpr (requires { v.address; }) out += " " + v.address;
        }
      },
      static_cast<const library::MessageVariant&>(m));
  return out;
}

inline std::string said(const std::optional<Message>& m) { return m ? said(*m) : "none"; }

// ---- Everything a view shows, in tree order ----

struct Control {
  std::string label;  // its texts joined by spaces; "×", "‹" or "›" for those icons; "picture" for a bare picture
  std::optional<Message> press;
};

struct Area {
  std::string label;  // the texts inside, joined by spaces
  std::optional<Message> press, enter, exit;
};

struct Shown {
  std::vector<std::string> texts;
  std::vector<ui::Color> colours;  // one per text
  std::vector<Control> buttons;
  std::vector<Area> areas;  // outermost first
  std::vector<float> bars;  // the drawn share of each striped progress bar
  std::vector<std::uint64_t> pictures;
  std::vector<ui::Color> picture_frames;  // the border of the box right around each picture

  bool has(std::string_view t) const { return std::find(texts.begin(), texts.end(), t) != texts.end(); }
  bool starts(std::string_view t) const {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& s) { return s.starts_with(t); });
  }
  std::size_t count(std::string_view t) const {
    return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), t));
  }
  // The text shown right after `t` (a section's count after its title), or "<none>".
  std::string after(std::string_view t) const {
    const auto it = std::find(texts.begin(), texts.end(), t);
    return it == texts.end() || it + 1 == texts.end() ? std::string("<none>") : *(it + 1);
  }
  bool has_button(std::string_view label) const {
    return std::any_of(buttons.begin(), buttons.end(), [&](const Control& c) { return c.label == label; });
  }
  // What the first button so labelled sends: said() of its message, "inert"
  // when it sends none, "no button" when there is none.
  std::string sends(std::string_view label) const {
    for (const Control& c : buttons)
      if (c.label == label) return c.press ? said(*c.press) : "inert";
    return "no button";
  }
  const ui::Color* colour_of(std::string_view t) const {
    const auto it = std::find(texts.begin(), texts.end(), t);
    return it == texts.end() ? nullptr : &colours[static_cast<std::size_t>(it - texts.begin())];
  }
};

namespace detail {

inline std::optional<Message> sent(const std::function<std::any()>& handler) {
  if (!handler) return std::nullopt;
  const std::any m = handler();
  if (const auto* message = std::any_cast<Message>(&m)) return *message;
  return std::nullopt;
}

struct GeometryPainter : fixtures::RecordingPainter {
  std::vector<ui::canvas::Geometry> drawn;
  void draw_geometry(const ui::canvas::Geometry& g, ui::Point origin) override {
    drawn.push_back(g);
    RecordingPainter::draw_geometry(g, origin);
  }
};

// The bar is drawn over its track as a second fill; its width over the
// canvas's is the share drawn (0 when only the track is drawn).
inline std::optional<float> bar_share(const ui::CanvasWidget& c) {
  if (!dynamic_cast<const ui::CanvasProgram<widgets::Hatch>*>(c.program.get())) return std::nullopt;
  constexpr float kWidth = 1000;
  GeometryPainter painter;
  const ui::Rect bounds{0, 0, kWidth, 8};
  ui::DrawContext ctx(painter, ui::Theme::light(), ui::Color::rgba(0, 0, 0, 1), bounds);
  const auto state = c.program->make_state();
  c.program->draw(*state, ctx, bounds, ui::Cursor{});
  std::size_t fills = 0;
  for (const auto& g : painter.drawn)
    for (const auto& command : g.commands())
      if (const auto* f = std::get_if<ui::canvas::op::FillPath>(&command); f && ++fills == 2)
        return f->path.bounds().width / kWidth;
  return 0.0f;
}

inline std::string icon_mark(const ui::SvgWidget& s) {
  const std::string_view data = s.handle.data();
  if (data.find(widgets::kCrossIcon) != std::string_view::npos) return "\u00D7";
  if (data.find(widgets::kChevronLeftIcon) != std::string_view::npos) return "\u2039";
  if (data.find(widgets::kChevronRightIcon) != std::string_view::npos) return "\u203A";
  return {};
}

inline void collect(const ui::Widget& w, Shown& out);

inline std::string label_of(const ui::Widget& w) {
  Shown inner;
  for (const auto& child : w.children())
    if (child.widget()) collect(*child, inner);
  std::string label;
  for (const std::string& t : inner.texts) label += (label.empty() ? "" : " ") + t;
  return label;
}

inline void marks_of(const ui::Widget& w, std::string& marks, bool& picture) {
  if (const auto* s = dynamic_cast<const ui::SvgWidget*>(&w)) marks += icon_mark(*s);
  if (dynamic_cast<const ui::ImageWidget*>(&w)) picture = true;
  for (const auto& child : w.children())
    if (child.widget()) marks_of(*child, marks, picture);
}

inline std::string button_label(const ui::Widget& w) {
  if (std::string label = label_of(w); !label.empty()) return label;
  std::string marks;
  bool picture = false;
  marks_of(w, marks, picture);
  return !marks.empty() ? marks : picture ? "picture" : "";
}

inline void collect(const ui::Widget& w, Shown& out) {
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) {
    out.texts.push_back(walk::text_of(*t));
    out.colours.push_back(t->color.value_or(ui::Color::transparent()));
  }
  if (const auto* b = dynamic_cast<const ui::ButtonWidget*>(&w))
    out.buttons.push_back({button_label(w), sent(b->on_press)});
  if (const auto* a = dynamic_cast<const ui::MouseAreaWidget*>(&w))
    out.areas.push_back({label_of(w), sent(a->on_press), sent(a->on_enter), sent(a->on_exit)});
  if (const auto* c = dynamic_cast<const ui::CanvasWidget*>(&w))
    if (const auto share = bar_share(*c)) out.bars.push_back(*share);
  if (const auto* i = dynamic_cast<const ui::ImageWidget*>(&w)) out.pictures.push_back(i->handle.id());
  if (const auto* c = dynamic_cast<const ui::ContainerWidget*>(&w);
      c && dynamic_cast<const ui::ImageWidget*>(c->child.widget().get()))
    out.picture_frames.push_back(c->style ? c->style(ui::Theme::light()).border.color : ui::Color::transparent());
  for (const auto& child : w.children())
    if (child.widget()) collect(*child, out);
}

}  // namespace detail

inline Shown shown(const ui::AnyElement& e) {
  Shown out;
  if (e.widget()) detail::collect(*e, out);
  return out;
}

template <class M>
Shown shown(const ui::Element<M>& e) {
  return shown(e.any());
}

}  // namespace libread
