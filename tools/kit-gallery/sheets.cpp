#include <numbers>

#include "gallery.h"
#include "ui/canvas/frame.h"
#include "ui/render/services.h"
#include "ui/ui.h"
#include "widgets/buttons.h"
#include "widgets/container_styles.h"
#include "widgets/icons.h"
#include "widgets/link.h"
#include "widgets/rule_and_sheen.h"
#include "widgets/running_light.h"
#include "widgets/sim_switch.h"
#include "widgets/text.h"

namespace gallery {
namespace {

using ui::Element;
using ui::Length;

ui::runtime::Application<Scene, Msg> scene_app(std::function<Element<Msg>()> view) {
  ui::runtime::Application<Scene, Msg> a;
  a.state = std::make_shared<Scene>();
  a.update = [](Scene&, Msg) { return ui::Task<Msg>::none(); };
  a.view = [view](const Scene&) { return view(); };
  return a;
}

ui::Services services() { return {&ui::render::default_text_engine(), &ui::render::default_image_info()}; }

Element<Msg> padded(ui::AnyElement e) { return ui::container(std::move(e)).padding(12); }

// A checker so translucent layers show what lies under them.
void checker(ui::Painter& p, ui::Rect r, const Palette& palette) {
  ui::Painter::ClipScope clip(p, r);
  const ui::Color a = palette.dark ? ui::Color::from_hex(0x2A2A33) : ui::Color::from_hex(0xD9D4C7);
  const ui::Color b = palette.dark ? ui::Color::from_hex(0x4A3A20) : ui::Color::from_hex(0x8FB3D9);
  for (float y = r.y; y < r.y + r.height; y += 16)
    for (float x = r.x; x < r.x + r.width; x += 16)
      p.fill_quad({x, y, 16, 16}, (int((x - r.x) / 16) + int((y - r.y) / 16)) % 2 ? a : b, {}, {});
}

void draw_geometry(ui::Painter& p, const std::vector<ui::canvas::Geometry>& layers, ui::Point at) {
  for (const auto& g : layers) p.draw_geometry(g, at);
}

// ---- typography ----
void sheet_text(ui::Painter& p, const Palette& pal) {
  label(p, "Eyebrow, section title and the type scale", {24, 16}, pal, 18);
  draw_view(p, {24, 56}, {900, 420}, [&pal]() -> Element<Msg> {
    using namespace widgets;
    return ui::column({
                          ui::row({eyebrow("EMAIL ADDRESSES", pal), section_title("MY ADD-ONS", pal),
                                   eyebrow("lower case stays", pal), section_title("", pal)})
                              .spacing(24),
                          kit_text("Jost SemiBold 16: product name", jost(), 16, pal[4]),
                          kit_text("Jost SemiBold 15: call to action", jost(), 15, pal[4]),
                          kit_text("Jost SemiBold 13: eyebrows and primary labels", jost(), 13, pal[4]),
                          kit_text("Jost SemiBold 12: secondary and text buttons", jost(), 12, pal[4]),
                          kit_text("Jost Medium 14: breadcrumb items", jost(ui::Weight::Medium), 14, pal[4]),
                          kit_text("Courier New Bold 12: 1.4.2 → 1.5.0", courier_bold(), 12, pal[4]),
                          kit_text("Courier New Bold 11: product caption", courier_bold(), 11, pal[5]),
                          plain_text("Default family 12.5: a main release line", 12.5f, pal[4]),
                          plain_text("Default family 12: a sub line", 12, pal[5]),
                          plain_text("Default family 11: 42", 11, pal[5]),
                      })
        .spacing(10);
  });
}

// ---- container styles ----
void sheet_containers(ui::Painter& p, const Palette& pal) {
  label(p, "Container styles (translucent ones over a checker)", {24, 16}, pal, 18);
  struct Cell {
    const char* name;
    ui::ContainerStyleFn style;
    bool over_checker;
  };
  const ui::Color blue = pal[9], gold = pal[8];
  const Cell cells[] = {
      {"chip", style::chip(pal[2], pal[6]), false},
      {"pill", style::pill(pal[2], pal[6]), false},
      {"icon_tile", style::icon_tile(pal[2], pal[6]), false},
      {"card", style::card(pal), false},
      {"update_badge x=1", style::update_badge(1), true},
      {"art_veil x=1", style::art_veil(1), true},
      {"art_shade x=1", style::art_shade(ui::Radius(0, 0, 10, 10), 1), true},
      {"plain", style::plain(), false},
      {"modal_card t=1 k=0.5", style::modal_card(pal, 1, 0.5f), true},
      {"modal_card t=0.4 k=0.5", style::modal_card(pal, 0.4f, 0.5f), true},
      {"glass_panel k=0.7 t=1", style::glass_panel(pal, 0.7f, 1), true},
      {"glass_sheet x=0.85", style::glass_sheet(pal, 0.85f), true},
      {"modal_sheen x=1 r=14", style::modal_sheen(1, 14), true},
      {"product_gradient x=1", style::product_gradient(blue, gold, ui::Radius(10), 1), false},
      {"product_gradient x=0.4", style::product_gradient(blue, gold, ui::Radius(10, 10, 0, 0), 0.4f), true},
      {"cta_shadow", style::cta_shadow(blue.r, blue.g, blue.b), false},
  };
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    const ui::Point at{24.f + float(i % 4) * 290, 60.f + float(i / 4) * 150};
    if (cells[i].over_checker) checker(p, {at.x, at.y + 20, 260, 110}, pal);
    label(p, cells[i].name, at, pal);
    const auto& cell = cells[i];
    draw_view(p, {at.x, at.y + 20}, {260, 110}, [&cell, &pal]() -> Element<Msg> {
      return ui::container(ui::container(widgets::kit_text("Content", widgets::jost(), 13, pal[4]))
                               .width(Length::fixed(200))
                               .height(Length::fixed(70))
                               .center()
                               .style(cell.style))
          .padding(20);
    });
  }
}

// ---- icons ----
constexpr std::string_view kIcons[] = {
    widgets::kCrossIcon,
    widgets::kBagIcon,
    R"(<path d="M9 6l6 6-6 6"/>)",
    R"(<path d="M3 7h6l2 2h10v10H3z"/>)",
    R"(<path d="M5 12l5 5 9-10"/>)",
    R"(<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M3 7l9 6 9-6"/>)",
    R"(<path d="M14 4h6v6M20 4l-9 9M18 14v6H4V6h6"/>)",
    R"(<circle cx="12" cy="12" r="4" fill="black" stroke="none"/><circle cx="12" cy="12" r="9"/>)",
};

void sheet_icons(ui::Painter& p, const Palette& pal) {
  label(p, "Line icons at 16, 20 and 28 in text, muted, accent and half-alpha accent; the silhouette cycle", {24, 16},
        pal, 18);
  const ui::Color colours[] = {pal[4], pal[5], pal[8], pal[8].scale_alpha(0.5f)};
  draw_view(p, {24, 56}, {1100, 220}, [&]() -> Element<Msg> {
    std::vector<ui::AnyElement> rows;
    for (float size : {16.f, 20.f, 28.f}) {
      std::vector<ui::AnyElement> items;
      for (const auto& c : colours)
        for (auto body : kIcons) items.push_back(widgets::icon(body, size, c));
      rows.push_back(ui::row(std::move(items)).spacing(10));
    }
    rows.push_back(widgets::icon("", 20, pal[4]));
    return ui::column(std::move(rows)).spacing(14);
  });
  label(p, "frames 0 to 4 at fade 1, at 96 and at 20; then frame 1 at fade 0.25, 0.5 and 0.75", {24, 300}, pal);
  draw_view(p, {24, 324}, {1100, 220}, [&]() -> Element<Msg> {
    std::vector<ui::AnyElement> big, small;
    for (std::uint64_t f = 0; f < 5; ++f) {
      big.push_back(widgets::icon_cached(f, 1, 96, pal[4]));
      small.push_back(widgets::icon_cached(f, 1, 20, pal[8]));
    }
    for (float fade : {0.25f, 0.5f, 0.75f}) big.push_back(widgets::icon_cached(1, fade, 96, pal[4]));
    return ui::column({ui::row(std::move(big)).spacing(16), ui::row(std::move(small)).spacing(16)}).spacing(16);
  });
}

// ---- buttons in every status ----
void sheet_buttons(ui::Painter& p, const Palette& pal) {
  label(p,
        "Buttons and links: active, hovered, pressed, disabled (only the secondary button can be; the rest show idle)",
        {24, 16}, pal, 18);
  struct Kind {
    const char* name;
    std::function<Element<Msg>(bool enabled)> make;
    float width;
    bool can_disable = false;
  };
  const ui::Color blue = pal[9];
  const Kind kinds[] = {
      {"primary_button", [&](bool) { return widgets::primary_button("Install", pal, Msg("x")); }, 200},
      {"secondary_button",
       [&](bool on) { return widgets::secondary_button("Sign out", pal, on ? std::optional<Msg>("x") : std::nullopt); },
       200, true},
      {"text_button", [&](bool) { return widgets::text_button("Read more →", pal, Msg("x")); }, 200},
      {"close_button", [&](bool) { return widgets::close_button(16, pal, Msg("x")); }, 200},
      {"danger_button", [&](bool) { return widgets::danger_button("Uninstall", Msg("x")); }, 200},
      {"cta_button", [&](bool) { return widgets::cta_button("Buy now · straße", blue, Msg("x")); }, 240},
      {"link", [&](bool) { return widgets::link("Open the folder", 13, pal[8], Msg("x")); }, 200},
      {"link 60%", [&](bool) { return widgets::link("Mixed Case link", 14, pal[4].scale_alpha(0.6f), Msg("x")); }, 200},
  };
  for (std::size_t k = 0; k < std::size(kinds); ++k) {
    const float y = 60 + float(k) * 78;
    label(p, kinds[k].name, {24, y + 14}, pal, 13);
    for (std::size_t s = 0; s < 4; ++s) {
      const Pose ps = kPoses[s];
      label(p, pose_name(ps), {200 + float(s) * 250, y - 2}, pal, 10);
      const auto& kind = kinds[k];
      draw_view(
          p, {190 + float(s) * 250, y + 10}, {kind.width + 20, 64},
          [&kind, ps]() -> Element<Msg> {
            return ui::container(kind.make(ps != Pose::Disabled)).padding({6, 10}).width(Length::fill());
          },
          [ps, &kind](Harness& h) {
            // Only a helper that can be disabled shows the pointer over it
            // in the disabled column; the others look as when idle.
            if (ps != Pose::Disabled || kind.can_disable) pose(h, ps);
          });
    }
  }
  const float y = 60 + float(std::size(kinds)) * 78;
  label(p, "sim_switch at 0, 0.25, 0.5 and 1 (in the pill the router puts around it)", {24, y}, pal, 13);
  const float ts[] = {0, 0.25f, 0.5f, 1};
  for (int i = 0; i < 4; ++i) {
    const float t = ts[i];
    draw_view(p, {190 + float(i) * 250, y + 20}, {200, 50}, [t, &pal]() -> Element<Msg> {
      return ui::container(ui::container(widgets::sim_switch(t, pal[8], ui::Color::white(), pal[5], Msg("a"), Msg("b")))
                               .padding(3)
                               .style(style::pill(pal[2], pal[6])))
          .padding(6);
    });
  }
}

// ---- canvas programs ----
void sheet_lights(ui::Painter& p, const Palette& pal) {
  label(p, "CometBorder at head 0, 60, 180; ModalGlow with and without the ring; DottedRule; Shine at t = 0, 1.5, 3",
        {24, 16}, pal, 16);
  const auto now = widgets::Clock::now();
  const widgets::CometBorder comet(8);
  for (int i = 0; i < 3; ++i) {
    const float head_seconds = std::array{0.f, 0.25f, 0.75f}[i];
    widgets::CometBorderState st{now - std::chrono::nanoseconds(std::int64_t(head_seconds * 1e9))};
    const ui::Rect r{24.f + i * 220, 60, 160, 40};
    p.fill_quad(r, style::accent_look(pal[8], ui::ButtonStatus::Hovered, 8).background, {pal[8], 1, ui::Radius(8)}, {});
    draw_geometry(p, comet.draw_at(st, r.size(), now), r.position());
  }
  for (int i = 0; i < 2; ++i) {
    const ui::Rect r{24.f + i * 380, 140, 340, 200};
    checker(p, r, pal);
    const auto card = style::modal_card(pal, 1, 0.5f)(ui::Theme::light());
    p.fill_quad(r, card.background, card.border, {});
    draw_geometry(p, widgets::ModalGlow(14, 1, i == 0).draw_at(r.size(), 1.3f), r.position());
    label(p, i == 0 ? "shadow ring (light theme)" : "no ring (dark theme)", {r.x + 16, r.y + 16}, pal);
  }
  for (int i = 0; i < 3; ++i) {
    const widgets::Shine shine(pal[9], 10);
    const float t = std::array{0.f, 1.5f, 3.f}[i];
    draw_geometry(p, shine.draw_at({300, 46}, t), {24.f + i * 330, 380});
  }
  const widgets::DottedRule rule(pal[4].scale_alpha(0.5f));
  draw_geometry(p, rule.draw_at({400, 1}), {24, 460});
  draw_geometry(p, widgets::DottedRule(pal[8]).draw_at({7, 1}), {24, 470});
}

}  // namespace

const char* pose_name(Pose p) {
  switch (p) {
    case Pose::Active:
      return "active";
    case Pose::Hovered:
      return "hovered";
    case Pose::Pressed:
      return "pressed";
    case Pose::Disabled:
      return "disabled";
  }
  return "";
}

void label(ui::Painter& p, const std::string& s, ui::Point at, const Palette& palette, float size) {
  ui::ParagraphSpec spec;
  spec.spans.push_back(ui::Span{s});
  spec.font = widgets::jost(ui::Weight::Medium);
  spec.size = size;
  p.draw_paragraph(*p.text().shape(spec), at, palette[5], {0, 0, 1e5, 1e5});
}

void draw_view(ui::Painter& p, ui::Point at, ui::Size size, std::function<Element<Msg>()> view,
               std::function<void(Harness&)> act) {
  Harness h(scene_app(std::move(view)), size, services());
  if (act) act(h);
  ui::Painter::TransformScope move(p, {at.x, at.y}, 1, {0, 0});
  ui::Painter::ClipScope clip(p, {-30, -30, size.width + 60, size.height + 60});
  h.draw(p);
}

void pose(Harness& h, Pose ps) {
  // The view is a padded container around the helper: aim at the helper.
  ui::Rect b = h.bounds_of({0});
  const ui::Point c{b.x + std::min(b.width, 60.f) / 2 + 4, b.y + b.height / 2};
  if (ps == Pose::Hovered || ps == Pose::Pressed || ps == Pose::Disabled) h.move_to(c);
  if (ps == Pose::Pressed) h.press();
}

std::vector<Sheet> sheets() {
  return {
      {"text", {960, 480}, sheet_text},      {"containers", {1200, 680}, sheet_containers},
      {"icons", {1200, 560}, sheet_icons},   {"buttons", {1200, 800}, sheet_buttons},
      {"lights", {1200, 500}, sheet_lights},
  };
}

}  // namespace gallery
