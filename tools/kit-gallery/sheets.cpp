/*
 * Paints the gallery's sheets with fixed coordinates, each function taking a painter and the
 * palette to use. Widgets pass through draw_view(), which wraps a view function in a short-lived
 * Harness, lets an optional action move or press the pointer, and then draws a frame at an offset
 * on the sheet. Canvas programs need no harness: their draw_at() results go to draw_geometry()
 * with times and sizes picked by hand. sheets() ties each draw function to a name and a size.
 * Several sample pictures are function statics, made on a sheet's first drawing and reused when it
 * is drawn again in the other palette.
 */
#include <numbers>

#include "blur/blur.h"
#include "blur/picture.h"
#include "gallery.h"
#include "ui/canvas/frame.h"
#include "ui/canvas/picture.h"
#include "ui/render/services.h"
#include "ui/ui.h"
#include "widgets/buttons.h"
#include "widgets/chips.h"
#include "widgets/container_styles.h"
#include "widgets/decorations.h"
#include "widgets/icons.h"
#include "widgets/layout_helpers.h"
#include "widgets/link.h"
#include "widgets/modal.h"
#include "widgets/product_art.h"
#include "widgets/rule_and_sheen.h"
#include "widgets/running_light.h"
#include "widgets/sim_switch.h"
#include "widgets/text.h"

namespace gallery {
namespace {

using ui::Element;
using ui::Length;

// Wraps a view function as an application that cannot change: the state is an empty Scene and
// update drops the message. A press on a sample therefore alters only how the widget looks, and
// what the view shows depends solely on the values it captured.
ui::runtime::Application<Scene, Msg> scene_app(std::function<Element<Msg>()> view) {
  ui::runtime::Application<Scene, Msg> a;
  a.state = std::make_shared<Scene>();
  a.update = [](Scene&, Msg) { return ui::Task<Msg>::none(); };
  a.view = [view](const Scene&) { return view(); };
  return a;
}

// Hands out the addresses of the default text engine and image info, so nothing is owned here and
// both must outlive the harness that receives them.
ui::Services services() { return {&ui::render::default_text_engine(), &ui::render::default_image_info()}; }

// A checker so translucent layers show what lies under them.
void checker(ui::Painter& p, ui::Rect r, const Palette& palette) {
  // Squares are painted whole, so the last column and row can overrun the rectangle. An area of
  // 260 x 110 gets 17 columns and 7 rows, which cover 272 x 112; the clip trims the rest.
  ui::Painter::ClipScope clip(p, r);
  const ui::Color a = palette.dark ? ui::Color::from_hex(0x2A2A33) : ui::Color::from_hex(0xD9D4C7);
  const ui::Color b = palette.dark ? ui::Color::from_hex(0x4A3A20) : ui::Color::from_hex(0x8FB3D9);
  // Column and row are counted from the rectangle's own corner, not the sheet's, so the top-left
  // square has sum 0 and takes b wherever the rectangle lies.
  for (float y = r.y; y < r.y + r.height; y += 16)
    for (float x = r.x; x < r.x + r.width; x += 16)
      p.fill_quad({x, y, 16, 16}, (int((x - r.x) / 16) + int((y - r.y) / 16)) % 2 ? a : b, {}, {});
}

// Layers are drawn in list order, later ones on top, and all at the same offset so that they stay
// aligned with each other.
void draw_geometry(ui::Painter& p, const std::vector<ui::canvas::Geometry>& layers, ui::Point at) {
  for (const auto& g : layers) p.draw_geometry(g, at);
}

// ---- typography ----
void sheet_text(ui::Painter& p, const Palette& pal) {
  label(p, "Eyebrow, section title and the type scale", {24, 16}, pal, 18);
  draw_view(p, {24, 56}, {900, 420}, [&pal]() -> Element<Msg> {
    using namespace widgets;
    // The row mixes in two edge cases: an eyebrow in lower case, to show that the text is not
    // turned into capitals, and a section title with no text at all.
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
  // One style to show. With over_checker set, a checker is painted beneath the sample so that what
  // shows through a translucent style can be seen.
  struct Cell {
    const char* name;
    ui::ContainerStyleFn style;
    bool over_checker;
  };
  const ui::Color blue = pal[9], gold = pal[8];
  // Styles that depend on a progress value are listed at fixed values, some of them twice:
  // modal_card at t = 1 and 0.4 shows the finished look next to one part of the way.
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
  // Four samples to a row, 290 apart across and 150 down. Sample 5 has column 1 and row 1, so it
  // starts at (314, 210). The 16 samples fill four rows and end at y = 640, inside the sheet's
  // 680; a fifth row would not fit.
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    const ui::Point at{24.f + float(i % 4) * 290, 60.f + float(i / 4) * 150};
    // Must come before draw_view(), since the sample is painted over it. It covers the same 260 x
    // 110 area as the view.
    if (cells[i].over_checker) checker(p, {at.x, at.y + 20, 260, 110}, pal);
    label(p, cells[i].name, at, pal);
    const auto& cell = cells[i];
    draw_view(p, {at.x, at.y + 20}, {260, 110}, [&cell, &pal]() -> Element<Msg> {
      // The inner container carries the style; the outer one only adds 20 of padding. That leaves
      // a margin around the 200 x 70 box (20 + 70 + 20 fills the height of 110) where shadows and
      // the checker stay visible.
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
  // Each size becomes one row holding the whole icon set once per colour: 4 colours by 8 icons, so
  // 32 icons. The half-alpha colour shows whether strokes that cross or touch add up to darker
  // spots.
  const ui::Color colours[] = {pal[4], pal[5], pal[8], pal[8].scale_alpha(0.5f)};
  draw_view(p, {24, 56}, {1100, 220}, [&]() -> Element<Msg> {
    std::vector<ui::AnyElement> rows;
    for (float size : {16.f, 20.f, 28.f}) {
      std::vector<ui::AnyElement> items;
      for (const auto& c : colours)
        for (auto body : kIcons) items.push_back(widgets::icon(body, size, c));
      rows.push_back(ui::row(std::move(items)).spacing(10));
    }
    // An icon with an empty body, on a row of its own, to show that the helper copes with having
    // nothing to draw.
    rows.push_back(widgets::icon("", 20, pal[4]));
    return ui::column(std::move(rows)).spacing(14);
  });
  label(p, "frames 0 to 4 at fade 1, at 96 and at 20; then frame 1 at fade 0.25, 0.5 and 0.75", {24, 300}, pal);
  draw_view(p, {24, 324}, {1100, 220}, [&]() -> Element<Msg> {
    std::vector<ui::AnyElement> big, small;
    // Both rows are filled from the same frame number, so a small icon stands for the same frame
    // as the big one with the same index.
    for (std::uint64_t f = 0; f < 5; ++f) {
      big.push_back(widgets::icon_cached(ui::still_cycle(f, 1), 96, pal[4]));
      small.push_back(widgets::icon_cached(ui::still_cycle(f, 1), 20, pal[8]));
    }
    // Appended to the big row only, so the partial fades of frame 1 follow the five full frames as
    // its sixth to eighth icons.
    for (float fade : {0.25f, 0.5f, 0.75f}) big.push_back(widgets::icon_cached(ui::still_cycle(1, fade), 96, pal[4]));
    return ui::column({ui::row(std::move(big)).spacing(16), ui::row(std::move(small)).spacing(16)}).spacing(16);
  });
}

// ---- buttons in every status ----
void sheet_buttons(ui::Painter& p, const Palette& pal) {
  label(p,
        "Buttons and links: active, hovered, pressed, disabled (only the secondary button can be; the rest show idle)",
        {24, 16}, pal, 18);
  // One row of the sheet. make builds the widget, and width is the room it gets without the
  // padding around it.
  struct Kind {
    const char* name;
    // Only the secondary button reads this flag, by leaving out its message when it is false. The
    // other entries ignore it and build the same widget in each column.
    std::function<Element<Msg>(bool enabled)> make;
    float width;
    // Decides whether the pointer is put over the widget in the disabled column. Entries that
    // leave it out get false and are drawn there as when idle.
    bool can_disable = false;
  };
  const ui::Color blue = pal[9];
  // The lambdas hold pal and blue by reference, which works because they are called only inside
  // the loops below, while both still exist. The message "x" is a filler: scene_app() drops it.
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
    // One column per entry of kPoses; the count here has to follow that array if a pose is added.
    for (std::size_t s = 0; s < 4; ++s) {
      const Pose ps = kPoses[s];
      label(p, pose_name(ps), {200 + float(s) * 250, y - 2}, pal, 10);
      const auto& kind = kinds[k];
      // The view starts 10 left of the pose name and is 20 wider than the widget needs. The
      // padding of 10 on each side takes that up, so the widget begins at x = 200, right under its
      // caption.
      draw_view(
          p, {190 + float(s) * 250, y + 10}, {kind.width + 20, 64},
          [&kind, ps]() -> Element<Msg> {
            // The widget must stay the container's first child, because pose() looks it up as
            // child 0 to find where to aim.
            return ui::container(kind.make(ps != Pose::Disabled)).padding({6, 10}).width(Length::fill());
          },
          [ps, &kind](Harness& h) {
            // Only a helper that can be disabled shows the pointer over it
            // in the disabled column; the others look as when idle.
            if (ps != Pose::Disabled || kind.can_disable) pose(h, ps);
          });
    }
  }
  // First free row below the table: with 8 kinds this is 60 + 8 * 78 = 684. The switches then end
  // at 754, within the sheet's 800, so one more kind would push them past the bottom edge.
  const float y = 60 + float(std::size(kinds)) * 78;
  label(p, "sim_switch at 0, 0.25, 0.5 and 1 (in the pill the router puts around it)", {24, y}, pal, 13);
  const float ts[] = {0, 0.25f, 0.5f, 1};
  for (int i = 0; i < 4; ++i) {
    const float t = ts[i];
    draw_view(p, {190 + float(i) * 250, y + 20}, {200, 50}, [t, &pal]() -> Element<Msg> {
      // The inner container is the pill itself with 3 of padding; the outer one keeps it 6 away
      // from the view's edge.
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
  // Read once and used both for the start times and as the current time, so the time elapsed is
  // exactly the chosen value and the picture does not depend on when the tool runs.
  const auto now = widgets::Clock::now();
  const widgets::CometBorder comet(8);
  for (int i = 0; i < 3; ++i) {
    const float head_seconds = std::array{0.f, 0.25f, 0.75f}[i];
    // The start is set back by the wanted age: 0.25 s becomes 250,000,000 ns. The caption's heads
    // of 60 and 180 for 0.25 s and 0.75 s amount to 240 per second.
    widgets::CometBorderState st{now - std::chrono::nanoseconds(std::int64_t(head_seconds * 1e9))};
    const ui::Rect r{24.f + i * 220, 60, 160, 40};
    // A hovered accent button is imitated beneath the comet. Its radius of 8 has to equal the one
    // given to comet, or the light would leave the border at the corners.
    p.fill_quad(r, style::accent_look(pal[8], ui::ButtonStatus::Hovered, 8).background, {pal[8], 1, ui::Radius(8)}, {});
    draw_geometry(p, comet.draw_at(st, r.size(), now), r.position());
  }
  // The ring is chosen by the loop index and not by pal.dark, so both variants appear on the light
  // and on the dark sheet, whatever theme their captions name.
  for (int i = 0; i < 2; ++i) {
    const ui::Rect r{24.f + i * 380, 140, 340, 200};
    checker(p, r, pal);
    // A container style is a function from a theme to a look. Calling it directly gives the
    // background and border to paint by hand, with no widget involved.
    const auto card = style::modal_card(pal, 1, 0.5f)(ui::Theme::light());
    p.fill_quad(r, card.background, card.border, {});
    // Drawn after the card so that the glow lies on top of it. Both cards get the same 1.3, so the
    // ring is the only difference between them.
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
  // A rule only 7 wide, next to the one of 400, shows how the pattern behaves when it has hardly
  // any room to repeat.
  draw_geometry(p, widgets::DottedRule(pal[8]).draw_at({7, 1}), {24, 470});
}

// A picture with bright and dark areas, as a cover or a window.
ui::canvas::Picture busy_picture(std::uint32_t w, std::uint32_t h) {
  // Every measure is a share of the width or height, so the same scene serves a 900 x 600 cover
  // and a 600 x 50 strip.
  return *ui::canvas::render_picture(
      w, h,
      [w, h](ui::canvas::Frame& f) {
        ui::canvas::LinearGradient g{{0, 0}, {float(w), float(h)}, {}};
        g.add_stop(0, ui::Color::from_hex(0x16324F))
            .add_stop(0.5f, ui::Color::from_hex(0xE8C26A))
            .add_stop(1, ui::Color::from_hex(0x0B0B12));
        f.fill_rectangle({0, 0}, {float(w), float(h)}, g);
        // A bright spot at 70% across and 30% down. At 900 x 600 its centre is (630, 180) with a
        // radius of 108; at 600 x 50 it shrinks to a radius of 9.
        f.fill(ui::canvas::Path::make_circle({w * 0.7f, h * 0.3f}, h * 0.18f), ui::Color::white());
        // Six bars along the bottom fifth, each half as wide as its step: at a width of 900 they
        // start 150 apart and are 75 wide. Their alpha climbs from 0, so the first is invisible,
        // to 0.75.
        for (int i = 0; i < 6; ++i)
          f.fill_rectangle({float(i) * w / 6.f, h * 0.8f}, {w / 12.f, h * 0.2f}, ui::Color::rgba(1, 1, 1, 0.15f * i));
      },
      ui::canvas::Alpha::Straight);
}

// Takes the picture by value and gives its contents away. A caller that passes a named picture
// hands over a copy and can go on using its own.
ui::ImageHandle handle_of(ui::canvas::Picture pic) { return std::move(pic).into_handle(); }

blur::BlurredPicture blurred_cover(const ui::canvas::Picture& pic) {
  // The same shrink and blur the blur jobs apply to a cover (factor 3).
  auto px = blur::shrink_blur(pic.rgba, pic.width, pic.height, 0, 3, 6);
  // The size stored beside the blurred image is that of the sharp picture, not of the shrunken
  // pixels, so the blur can be placed as if it were the original.
  return {ui::ImageHandle::from_rgba(px.width, px.height, std::move(px.pixels)), {float(pic.width), float(pic.height)}};
}

void sheet_layout(ui::Painter& p, const Palette& pal) {
  label(p, "grid of 7 in 3 columns (cells 60, 90, 60 high: the row takes 90), icon tiles, scroll area", {24, 16}, pal,
        16);
  draw_view(p, {24, 50}, {560, 420}, [&pal]() -> Element<Msg> {
    std::vector<ui::AnyElement> cells;
    // In three columns these form rows of 60, 90, 60 and 40, 40, 120, then 50 alone. The tallest
    // cell sets the row, so the first takes 90 and the second 120, and the last row is left partly
    // empty.
    const float heights[] = {60, 90, 60, 40, 40, 120, 50};
    for (int i = 0; i < 7; ++i)
      cells.push_back(ui::container(widgets::kit_text("cell " + std::to_string(i), widgets::jost(), 13, pal[4]))
                          .width(Length::fill())
                          .height(Length::fixed(heights[i]))
                          .padding(8)
                          .style(style::card(pal)));
    return widgets::grid(std::move(cells), 3);
  });
  draw_view(p, {620, 50}, {300, 60}, [&pal]() -> Element<Msg> {
    std::vector<ui::AnyElement> tiles;
    for (auto body : kIcons) tiles.push_back(widgets::icon_tile(body, pal));
    return ui::row(std::move(tiles)).spacing(8);
  });
  draw_view(
      p, {620, 130}, {300, 200},
      [&pal]() -> Element<Msg> {
        // Twenty lines of size 12.5 with 19 gaps of 6 need at least 364, well over the box's 200,
        // so there is something to scroll and a bar to show.
        std::vector<ui::AnyElement> lines;
        for (int i = 0; i < 20; ++i)
          lines.push_back(widgets::plain_text("Line " + std::to_string(i) + " of the scrolled content", 12.5f, pal[4]));
        return ui::container(widgets::scroll(ui::column(std::move(lines)).spacing(6).width(Length::fill()), pal))
            .width(Length::fixed(300))
            .height(Length::fixed(200))
            .style(style::card(pal));
      },
      [](Harness& h) {
        // Pointer positions count from the view's own corner, not the sheet's. In a view 300 wide,
        // x = 294 is 6 from the right edge, over the scroll bar.
        h.move_to({294, 20});
      });
  label(p, "scroll bar hovered (pointer over the bar)", {620, 336}, pal, 11);
  label(p, "breadcrumb: active, second link hovered, pressed", {24, 480}, pal, 13);
  for (int i = 0; i < 3; ++i)
    draw_view(
        p, {24.f + i * 380, 505}, {370, 40},
        [&pal]() -> Element<Msg> {
          std::vector<widgets::Crumb<Msg>> items{{"Airports", Msg("a")}, {"Europe", Msg("b")}, {"EGLL", std::nullopt}};
          return widgets::breadcrumb(std::move(items), pal, 13);
        },
        [i](Harness& h) {
          if (i == 0) return;
          // Child 2 is the second link, so something else, child 1, stands between two links. If
          // the breadcrumb's children are arranged differently, this index must change too.
          const ui::Rect b = h.bounds_of({2});
          h.move_to({b.x + b.width / 2, b.y + b.height / 2});
          // The press goes in after the move, as it acts where the pointer is. It is not released,
          // so the frame shows the link held down.
          if (i == 2) h.press();
        });
  label(p, "cover band: the blurred band lines up with the sharp picture above it (band 120..178 of a 178 box)",
        {24, 560}, pal, 13);
  // Two renderings with the same arguments give the same picture: one keeps its pixels for the
  // blur, the other becomes an image handle. The cover is made from pic and so has to be declared
  // after it.
  static const auto pic = busy_picture(900, 600);
  static const auto sharp = handle_of(busy_picture(900, 600));
  static const auto cover = blurred_cover(pic);
  draw_view(p, {24, 585}, {300, 178}, []() -> Element<Msg> {
    auto band = ui::responsive(
        [](ui::Size s) {
          // The band is told where it lies in the picture: it starts at 120 and is 58 high, which
          // ends at 178, the height of the box. The spacer of 120 below and the fixed 58 repeat
          // these numbers, and all must change together for blur and picture to line up.
          return widgets::cover_band(cover.image, cover.source_size, s, 120, 58, ui::Radius(0, 0, 10, 10), 1);
        },
        Length::fill(), Length::fixed(58));
    return ui::stack({ui::image(sharp)
                          .width(Length::fill())
                          .height(178)
                          .content_fit(ui::ContentFit::Cover)
                          .border_radius(ui::Radius(10)),
                      ui::column({ui::space(Length::fill(), Length::fixed(120)), band})});
  });
}

void sheet_chips(ui::Painter& p, const Palette& pal) {
  label(p, "chips, badges (alpha 1, 0.5, 0), release lines, stripe cards", {24, 16}, pal, 16);
  draw_view(p, {24, 50}, {1150, 60}, [&pal]() -> Element<Msg> {
    // The counts run from 0 to 18446744073709551615, the largest 64-bit value, whose 20 digits are
    // the widest number the badge can be asked to hold.
    return ui::row({widgets::version_chip({1, 2, 0}, pal), widgets::version_chip({10, 0, 11}, pal),
                    widgets::update_chip({1, 2, 0}, {1, 3, 0}, pal), widgets::count_badge(0, pal),
                    widgets::count_badge(42, pal), widgets::count_badge(18446744073709551615ull, pal)})
        .spacing(14)
        .align_items(ui::Alignment::Center);
  });
  // Shared by the strip of picture and the view with the badges, so the badges sit exactly on it.
  // The picture is drawn first, to lie beneath them.
  const ui::Rect under{24, 110, 600, 50};
  {
    static const auto pic = handle_of(busy_picture(600, 50));
    p.draw_image(pic, under, {});
  }
  draw_view(p, {under.x, under.y}, {600, 50}, []() -> Element<Msg> {
    // The second badge has no earlier version to name. The last two repeat the first at alpha 0.5
    // and 0, the latter being the fully faded end.
    return ui::container(ui::row({widgets::update_badge(catalog::Version{1, 2, 0}, {1, 3, 0}, 1),
                                  widgets::update_badge(std::nullopt, {1, 3, 0}, 1),
                                  widgets::update_badge(catalog::Version{1, 2, 0}, {1, 3, 0}, 0.5f),
                                  widgets::update_badge(catalog::Version{1, 2, 0}, {1, 3, 0}, 0)})
                             .spacing(14))
        .padding(12);
  });
  draw_view(p, {24, 180}, {520, 200}, [&pal]() -> Element<Msg> {
    return ui::column(
               {widgets::release_line("Added a second runway layout and night lighting for the apron.", pal[8], pal,
                                      false),
                widgets::release_line("Taxiway signs now follow the chart.", pal[8], pal, true),
                widgets::release_line("Ground textures are sharper at low altitude; the old ones are gone.", pal[8],
                                      pal, true),
                widgets::release_line("Fixed a crash when the scenery folder was missing.", pal[12], pal, false)})
        .spacing(6)
        .width(Length::fill());
  });
  draw_view(p, {580, 180}, {560, 220}, [&pal]() -> Element<Msg> {
    // One card holds a single line and the other three, to show that the stripe takes its height
    // from the content.
    return ui::column(
               {widgets::stripe_card(
                    ui::container(widgets::kit_text("UPDATE READY", widgets::jost(), 13, pal[4])).padding(14), pal[8],
                    pal),
                widgets::stripe_card(
                    ui::container(ui::column({widgets::section_title("SIDE COLUMN", pal),
                                              widgets::plain_text("A taller card: the stripe follows.", 12.5f, pal[4]),
                                              widgets::plain_text("Third line.", 12.5f, pal[4])})
                                      .spacing(6))
                        .padding(14),
                    pal[9], pal)})
        .spacing(14);
  });
  label(p,
        "Hatch at 0, 0.01, 0.35 (offset 0 and 8), 1.2; on a light and a dark track; CardStripes; EdgeStripe; Pulse at "
        "0.3 s and 1.1 s",
        {24, 420}, pal, 13);
  const ui::Color bar = pal[10];
  const ui::Color tracks[] = {pal[6], ui::Color::from_hex(0x222228)};
  for (int t = 0; t < 2; ++t) {
    // Read in step with offsets below, one pair per bar. The value 0.35 comes twice, with offsets
    // 0 and 8, so the shift of the hatching can be compared; 1.2 tests a progress beyond the end.
    const float progress[] = {0, 0.01f, 0.35f, 0.35f, 1.2f};
    const float offsets[] = {0, 0, 0, 8, 0};
    for (int i = 0; i < 5; ++i)
      draw_geometry(p, widgets::Hatch(bar, tracks[t], progress[i], offsets[i]).draw_at({200, 8}),
                    {24.f + i * 220, 450.f + t * 24});
  }
  const ui::Rect area{24, 510, 300, 120};
  p.fill_quad(area, pal[9], {pal[6], 1, ui::Radius(10, 10, 0, 0)}, {});
  // The stripes get the size and corner radius of the card painted just before, whose upper
  // corners alone are rounded.
  draw_geometry(p, widgets::CardStripes(ui::Color::rgba(1, 1, 1, 0.12f), 10).draw_at(area.size()), area.position());
  p.fill_quad({360, 510, 220, 120}, pal[1], {pal[6], 1, ui::Radius(10)}, {});
  draw_geometry(p, widgets::EdgeStripe(pal[8], 10).draw_at({4, 120}), {360, 510});
  for (int i = 0; i < 2; ++i) {
    const ui::Point c{660.f + i * 140, 570};
    // A square of 60 with a radius of 30 is a circle around c. It is painted before the scale
    // begins and so keeps its size.
    p.fill_quad({c.x - 30, c.y - 30, 60, 60}, pal[8], {pal[8], 0, ui::Radius(30)}, {});
    // The pulse canvas lies in a layer scaled 1.7 about the element.
    ui::Painter::TransformScope scale(p, {0, 0}, 1.7f, c);
    // Scaled 1.7 about c, the 60 x 60 canvas covers 102 x 102, which is 51 to each side of the
    // centre. The centres are 140 apart, so the two pulses do not meet.
    draw_geometry(p, widgets::Pulse(pal[8]).draw_at({60, 60}, i == 0 ? 0.3f : 1.1f), {c.x - 30, c.y - 30});
  }
}

// Without a cover the field keeps its default, and the product is then drawn from its colour
// alone.
product::Product sample_product(bool cover, ui::Color color) {
  product::Product pr;
  pr.name = "Harbour Field";
  pr.color = color;
  if (cover) pr.cover = handle_of(busy_picture(900, 600));
  return pr;
}

void sheet_product(ui::Painter& p, const Palette& pal) {
  label(p,
        "product_art without a cover (gold, light grey, blue) and with a cover (blurred ready, not yet); product_row",
        {24, 16}, pal, 16);
  static const auto pic = busy_picture(900, 600);
  static const auto cover = blurred_cover(pic);
  // The titles on these are white, which makes the light grey the hard case for legibility.
  const ui::Color colours[] = {pal[8], ui::Color::rgb(0.9f, 0.9f, 0.9f), ui::Color::from_hex(0x3A7BD5)};
  for (int i = 0; i < 3; ++i) {
    const auto pr = sample_product(false, colours[i]);
    draw_view(p, {24.f + i * 300, 50}, {280, 70}, [pr]() -> Element<Msg> {
      return widgets::product_art(pr, std::nullopt, widgets::kit_text(pr.name, widgets::jost(), 16, ui::Color::white()),
                                  0, 70, 1, 1, ui::Radius(10));
    });
  }
  for (int i = 0; i < 2; ++i) {
    auto pr = sample_product(true, ui::Color::from_hex(0x3A7BD5));
    // Uses the same picture that cover was blurred from, so the sharp and the blurred parts show
    // one scene.
    pr.cover = handle_of(pic);
    const bool ready = i == 0;
    draw_view(p, {24.f + i * 300, 140}, {280, 70}, [pr, ready]() -> Element<Msg> {
      std::optional<blur::BlurredPicture> b;
      // When not ready, the optional stays empty although the product has a cover: the state
      // between loading a cover and finishing its blur.
      if (ready) b = cover;
      return widgets::product_art(pr, b, widgets::kit_text(pr.name, widgets::jost(), 16, ui::Color::white()), 0, 70, 1,
                                  1, ui::Radius(10));
    });
  }
  for (int i = 0; i < 3; ++i) {
    auto pr = sample_product(i != 2, ui::Color::from_hex(0xB7791F));
    if (i != 2) pr.cover = handle_of(pic);
    // Row 0 is plain, row 1 the same at half opacity, and row 2, the one without a cover, is back
    // at 1.
    const float a = i == 1 ? 0.5f : 1;
    draw_view(p, {24.f + i * 380, 240}, {360, 200}, [pr, a, &pal]() -> Element<Msg> {
      return ui::container(widgets::product_row(pr, cover, "1.4.2",
                                                ui::container(widgets::count_badge(3, pal)).padding(10), a, 1, 10))
          .padding({0, 0, 20, 0});
    });
  }
  label(p, "rows: with cover; at opacity 0.5; without cover", {24, 450}, pal, 12);
}

void sheet_modals(ui::Painter& p, const Palette& pal) {
  // Two windows side by side, each 600 x 700 below its title strip, with the
  // snapshot the application makes of it and a centred modal card.
  static const auto sharp = handle_of(busy_picture(1200, 700));
  const float ts[] = {0.3f, 1};
  // Painted once across both windows; each view then lies over its own half.
  p.draw_image(sharp, {0, 0, 1200, 700}, {});
  for (int i = 0; i < 2; ++i) {
    const float t = ts[i];
    const float x0 = 600.f * i;
    auto shot = *ui::canvas::render_picture(
        600, 738,
        [x0](ui::canvas::Frame& f) {
          // Moves the wide picture left by the window's own x and down by the 38 of the title
          // strip. For the second window it starts at -600, so its right half fills the snapshot.
          f.draw_image({-x0, 38, 1200, 700}, {sharp});
        },
        ui::canvas::Alpha::Straight);
    // Width and height must be those the picture was rendered with. The height of 738 is the strip
    // of 38 plus the 700 of the view, so the snapshot is taller than what is drawn here.
    const auto snapshot = std::make_shared<blur::WindowSnapshot>(blur::window_snapshot(shot.rgba, 600, 738, 1));
    draw_view(p, {x0, 0}, {600, 700}, [&, t]() -> Element<Msg> {
      auto content =
          ui::container(ui::column({widgets::eyebrow("YOUR VERSION", pal),
                                    widgets::kit_text(std::string("Modal card at t = ") + (t == 1 ? "1" : "0.3"),
                                                      widgets::jost(), 16, pal[4]),
                                    widgets::plain_text("The window shows through; the veil keeps the text readable.",
                                                        12.5f, pal[4]),
                                    ui::row({widgets::secondary_button("Cancel", pal, std::optional<Msg>("c")),
                                             widgets::primary_button("Install", pal, Msg("i"))})
                                        .spacing(10)})
                            .spacing(10))
              .padding({30, 44});
      // The container fills the window so that the card can be centred in it: a card 460 wide
      // leaves 70 on each side of 600.
      return ui::container(widgets::modal_card(content, pal, 460, snapshot, t))
          .width(Length::fill())
          .height(Length::fill())
          .center();
    });
  }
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
  // Reached only by a value that is none of the enumerators. Having no default case lets the
  // compiler point out a pose that was added but not named here.
  return "";
}

void label(ui::Painter& p, const std::string& s, ui::Point at, const Palette& palette, float size) {
  ui::ParagraphText paragraph_text;
  paragraph_text.spans.push_back(ui::Span{s});
  paragraph_text.font = widgets::jost(ui::Weight::Medium);
  paragraph_text.size = size;
  // The bounds are far larger than any sheet, the widest being 1200, so they do not cut a long
  // caption.
  p.draw_paragraph(*p.text().shape(paragraph_text), at, palette[5], {0, 0, 1e5, 1e5});
}

void draw_view(ui::Painter& p, ui::Point at, ui::Size size, std::function<Element<Msg>()> view,
               std::function<void(Harness&)> act) {
  // A new harness for each call, so no hover or press carries over from one sample to the next. It
  // ends with the call, which is why views may capture the caller's locals by reference.
  Harness h(scene_app(std::move(view)), size, services());
  // Runs before the drawing so that the frame shows its effect. The check is needed because most
  // samples pass no action, and calling an empty std::function throws.
  if (act) act(h);
  ui::Painter::TransformScope move(p, {at.x, at.y}, 1, {0, 0});
  // Set after the move, so it counts from the view's corner. It leaves 30 on each side for shadows
  // and glows that reach past the layout: a 260 x 110 view may paint on 320 x 170.
  ui::Painter::ClipScope clip(p, {-30, -30, size.width + 60, size.height + 60});
  h.draw(p);
}

void pose(Harness& h, Pose ps) {
  // The view is a padded container around the helper: aim at the helper.
  ui::Rect b = h.bounds_of({0});
  // Aims near the left end of a wide widget and halfway down. A width of 200 gives 30 + 4 = 34
  // from the left, a width of 16 gives 8 + 4 = 12. The point stays inside as long as the widget is
  // wider than 8.
  const ui::Point c{b.x + std::min(b.width, 60.f) / 2 + 4, b.y + b.height / 2};
  // The active pose leaves the pointer alone. Pressed needs the move first, since the press that
  // follows lands where the pointer is, and nothing releases it before the frame is drawn.
  if (ps == Pose::Hovered || ps == Pose::Pressed || ps == Pose::Disabled) h.move_to(c);
  if (ps == Pose::Pressed) h.press();
}

// The name becomes part of the file name, as in "text-light.png", so it has to be unique. The draw
// functions are not told the size and use fixed positions, so a sheet that gains content needs its
// size raised here.
std::vector<Sheet> sheets() {
  return {
      {"text", {960, 480}, sheet_text},      {"containers", {1200, 680}, sheet_containers},
      {"icons", {1200, 560}, sheet_icons},   {"buttons", {1200, 800}, sheet_buttons},
      {"lights", {1200, 500}, sheet_lights}, {"layout", {1200, 780}, sheet_layout},
      {"chips", {1200, 660}, sheet_chips},   {"product", {1200, 480}, sheet_product},
      {"modals", {1200, 700}, sheet_modals},
  };
}

}  // namespace gallery
