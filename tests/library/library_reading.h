#pragma once
// Reading a built library, catalog or product page view as a user meets it,
// from its widget tree in drawing order.
//
// Shown: the library's own screens (library::Message) with the words they
// show and their colours, which buttons and pointer areas stand and what a
// press, an entry or a leave on each sends, how far the progress bars are
// drawn, and the pictures with their frames.
//
// Seen: any screen's message type, as the catalog and product pages need:
// the texts and how each is set, each button with the texts inside it, each
// pointer area, the links of rich texts, the images, rows, rules, icons and
// containers. Content made at layout time (lazy cards, responsive headers)
// is built as the layout would build it. A button's or area's label is the
// texts inside it, apart from those of the buttons inside it; the kit's
// buttons print their labels in capitals.
//
// Both read through the shared walk of tests/app, and a message reads one
// way: describe().
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/widget_walk.h"
#include "library/message.h"
#include "library/product_page/message.h"
#include "library/view.h"
#include "ui/layout/node.h"
#include "ui/widget/button.h"
#include "ui/widget/canvas.h"
#include "ui/widget/container.h"
#include "ui/widget/dynamic.h"
#include "ui/widget/image.h"
#include "ui/widget/linear.h"
#include "ui/widget/mouse_area.h"
#include "ui/widget/rule.h"
#include "ui/widget/text.h"
#include "ui_widgets/fixtures.h"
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

inline std::string sim_name(Simulator s) { return s == Simulator::fs2020 ? "FS2020" : "FS2024"; }

// A kind's name, then in brackets the payload that tells two of that kind
// apart: "Install(vantor)", "ForSim(FS2020, Install(vantor))",
// "App(OpenProduct(vantor))", "Back".
template <class V>
std::string with_payload(std::string name, const V& v) {
  std::vector<std::string> parts;
  if constexpr (requires { v.slug; }) parts.push_back(v.slug);
  if constexpr (requires { v.key.value_or(""); })
    parts.push_back(v.key.value_or("none"));
  else if constexpr (requires { v.key; })
    parts.push_back(v.key);
  if constexpr (requires { v.tab; }) parts.push_back(v.tab);
  if constexpr (requires { v.address; }) parts.push_back(v.address);
  if constexpr (requires { v.index; }) parts.push_back(std::to_string(v.index));
  if constexpr (requires { v.step; }) parts.push_back(std::to_string(v.step));
  if constexpr (requires { v.sort; }) parts.push_back(std::to_string(int(v.sort)));
  if constexpr (requires { v.sim; }) parts.push_back(sim_name(v.sim));
  if (parts.empty()) return name;
  name += "(";
  for (std::size_t i = 0; i < parts.size(); ++i) name += (i ? ", " : "") + parts[i];
  return name + ")";
}

inline std::string describe(const library::AppRequest& r) {
  static constexpr const char* names[] = {"OpenNewsPage", "OpenChecklistsPage", "OpenChecklist",    "OpenAccount",
                                          "OpenProduct",  "ManageInstalls",     "OpenArticlesPage", "CompanionApp"};
  static_assert(std::size(names) == std::variant_size_v<library::AppRequest>);
  return std::visit([&](const auto& v) { return with_payload(names[r.index()], v); }, r);
}

inline std::string describe(const Message& m) {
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
  const std::string name = names[m.index()];
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, msg::ForSim>) {
          return name + "(" + sim_name(v.sim) + ", " + (v.inner ? describe(*v.inner) : std::string("none")) + ")";
        } else if constexpr (std::is_same_v<T, msg::App>) {
          return name + "(" + describe(v.request) + ")";
        } else if constexpr (std::is_same_v<T, msg::SetCatalogFilter>) {
          std::string f = name + "(" + std::to_string(v.filter.index());
          if (const auto* t = std::get_if<catalog::FilterType>(&v.filter)) f += ", " + t->key;
          return f + ")";
        } else {
          return with_payload(name, v);
        }
      },
      static_cast<const library::MessageVariant&>(m));
}

inline std::string describe(const std::optional<Message>& m) { return m ? describe(*m) : "inert"; }

// A product page message as a short text, the library's inside it read as
// above.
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

// ---- Everything a view shows, in tree order ----

// A button's label is its texts joined by spaces; "×", "‹" or "›" for those
// icons; "picture" for a bare picture. A pointer area's is the texts inside.
using Control = walk::Control<Message>;
using Area = walk::Control<Message>;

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
  // What the first button so labelled sends: describe() of its message,
  // "inert" when it sends none, "no button" when there is none.
  std::string sends(std::string_view label) const {
    for (const Control& c : buttons)
      if (c.label == label) return describe(c.press);
    return "no button";
  }
  const ui::Color* colour_of(std::string_view t) const {
    const auto it = std::find(texts.begin(), texts.end(), t);
    return it == texts.end() ? nullptr : &colours[static_cast<std::size_t>(it - texts.begin())];
  }
};

namespace detail {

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

// A button without texts is named by its icon marks, or as a picture.
inline std::string button_label(const ui::ButtonWidget& b, std::string texts) {
  if (!texts.empty()) return texts;
  std::string marks;
  for (const ui::SvgWidget* svg : walk::all<ui::SvgWidget>(b.content)) marks += icon_mark(*svg);
  return !marks.empty() ? marks : !walk::all<ui::ImageWidget>(b.content).empty() ? "picture" : "";
}

// What one widget adds to the view's reading.
inline void read_one(const ui::Widget& w, Shown& out) {
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) {
    out.texts.push_back(walk::text_of(*t));
    out.colours.push_back(t->color.value_or(ui::Color::transparent()));
  }
  if (const auto* button = dynamic_cast<const ui::ButtonWidget*>(&w)) {
    Control b = *walk::control_of<Message>(w);
    b.label = button_label(*button, std::move(b.label));
    out.buttons.push_back(std::move(b));
  }
  if (dynamic_cast<const ui::MouseAreaWidget*>(&w)) out.areas.push_back(*walk::control_of<Message>(w));
  if (const auto* c = dynamic_cast<const ui::CanvasWidget*>(&w))
    if (const auto share = bar_share(*c)) out.bars.push_back(*share);
  if (const auto* i = dynamic_cast<const ui::ImageWidget*>(&w)) out.pictures.push_back(i->handle.id());
  if (const auto* c = dynamic_cast<const ui::ContainerWidget*>(&w);
      c && dynamic_cast<const ui::ImageWidget*>(c->child.widget().get()))
    out.picture_frames.push_back(c->style ? c->style(ui::Theme::light()).border.color : ui::Color::transparent());
}

}  // namespace detail

// A button's label and what it sends, as Shown::sends() reads it.
using Sends = std::vector<std::pair<std::string, std::string>>;

// The view shows every text of `shown`, none of `hidden`, and its buttons
// send `sends`; a failure names `what`.
inline void expect_shows(const Shown& view, const std::vector<std::string>& shown,
                         const std::vector<std::string>& hidden, const Sends& sends, const std::string& what) {
  for (const std::string& t : shown) EXPECT_TRUE(view.has(t)) << what << ": " << t;
  for (const std::string& t : hidden) EXPECT_FALSE(view.has(t)) << what << ": " << t;
  for (const auto& [label, message] : sends) EXPECT_EQ(view.sends(label), message) << what << ": " << label;
}

inline Shown shown(const ui::AnyElement& e) {
  Shown out;
  walk::each(e, [&](const ui::Widget& w) { detail::read_one(w, out); });
  return out;
}

template <class M>
Shown shown(const ui::Element<M>& e) {
  return shown(e.any());
}

// ---- Everything a view of any message type shows, in tree order ----

template <class M>
struct Seen {
  // Labelled by the texts inside it, apart from those of the buttons inside.
  using Area = walk::Control<M>;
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
  std::vector<walk::Control<M>> buttons;  // labelled as areas are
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
    for (const walk::Control<M>& b : buttons)
      if (b.label == label) return &b.press;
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

namespace detail {

template <class M>
void collect(const ui::Widget& w, Seen<M>& out, std::string* label) {
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w)) {
    std::string all = walk::text_of(*t);
    if (label) *label += all;
    if (t->on_link) {
      std::optional<M> m;
      for (const auto& span : t->paragraph_text.spans)
        if (span.link) {
          if (auto sent = walk::sent_by<M>([&] { return t->on_link(*span.link); })) m = std::move(sent);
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
    if (made.widget()) detail::collect(*made.widget(), out, label);
    return;
  }
  if (const auto* r = dynamic_cast<const ui::ResponsiveWidget*>(&w); r && r->view) {
    const ui::AnyElement made = r->view(kResponsiveSize);
    if (made.widget()) detail::collect(*made.widget(), out, label);
    return;
  }
  if (const auto* b = dynamic_cast<const ui::ButtonWidget*>(&w)) {
    std::string own;
    for (const auto& child : w.children())
      if (child.widget()) collect(*child.widget(), out, &own);
    walk::Control<M> button = *walk::control_of<M>(*b);
    button.label = own;
    out.buttons.push_back(std::move(button));
    return;
  }
  if (const auto* a = dynamic_cast<const ui::MouseAreaWidget*>(&w)) {
    std::string own;
    if (a->content.widget()) collect(*a->content.widget(), out, &own);
    typename Seen<M>::Area area = *walk::control_of<M>(*a);
    area.label = own;
    out.areas.push_back(std::move(area));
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

}  // namespace detail

template <class M>
Seen<M> seen(const ui::Element<M>& e) {
  Seen<M> out;
  const ui::AnyElement any = e.any();
  if (any.widget()) detail::collect(*any.widget(), out, static_cast<std::string*>(nullptr));
  return out;
}

template <class M>
Seen<M> seen_as(const ui::AnyElement& any) {
  Seen<M> out;
  if (any.widget()) detail::collect(*any.widget(), out, static_cast<std::string*>(nullptr));
  return out;
}

// Where the first text reading `text` was laid out, in window coordinates:
// the tree is walked beside the layout the harness made of it.
inline std::optional<ui::Rect> text_bounds(const ui::Widget& w, const ui::Layout& l, std::string_view text) {
  if (const auto* t = dynamic_cast<const ui::TextWidget*>(&w); t && walk::text_of(*t) == text) return l.bounds();
  const auto kids = w.children();
  for (std::size_t i = 0; i < kids.size() && i < l.child_count(); ++i)
    if (kids[i].widget())
      if (auto found = text_bounds(*kids[i].widget(), l.child(i), text)) return found;
  return std::nullopt;
}

}  // namespace libread
