// Sheets of the kit's styles, backdrops and animations in both themes, as
// PNG files to look at:
//   kit-gallery-two [output folder]   (default "kit-gallery")
#include <QImage>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "atc/render.h"
#include "palette/palette.h"
#include "ui/canvas/picture.h"
#include "ui/qt/offscreen.h"
#include "ui/qt/run.h"
#include "ui/render/fonts.h"
#include "widgets/fills.h"
#include "widgets/game_styles.h"
#include "widgets/input_styles.h"
#include "widgets/medals.h"
#include "widgets/new_badge.h"
#include "widgets/page_wipe.h"
#include "widgets/radar_canvas.h"
#include "widgets/routines.h"
#include "widgets/screen_buttons.h"
#include "widgets/scroll_styles.h"
#include "widgets/seasonal.h"
#include "widgets/state_styles.h"
#include "widgets/washes.h"

namespace {

using namespace ui;
// Renders sheets of styles, controls, medals, backdrops and animation frames offscreen and saves
// each as a PNG, once for the light palette and once for the dark one. Builder functions bind
// style functions to a palette, and sheet functions call these for a state and paint the resulting
// records as plain quads and text. Animations are shown as stills, each computed from a progress
// or time value passed in. The main function sets up the Qt application and the fonts before
// anything is drawn, then counts files that could not be saved instead of stopping.
const Theme& any_theme = Theme::light();

// Shapes the text anew on each call, as a paragraph with a single span. It asks for the Jost
// family by name, which is why the embedded fonts are registered before the first sheet.
void label(Painter& p, const std::string& s, Point at, Color c, float size = 11) {
  ParagraphText paragraph_text;
  Span span;
  span.text = s;
  paragraph_text.spans.push_back(span);
  paragraph_text.font.family = "Jost";
  paragraph_text.font.weight = Weight::Medium;
  paragraph_text.size = size;
  p.draw_paragraph(*p.text().shape(paragraph_text), at, c, {0, 0, 1e5, 1e5});
}

// A stand-in for a blurred picture under the glass and scrim styles.
ImageHandle photo() {
  // Rendered on the first call and kept for the rest of the run, so the swatches and buttons that
  // need a backdrop share one picture in both themes.
  static const ImageHandle handle = [] {
    auto pic = canvas::render_picture(
        320, 200,
        [](canvas::Frame& f) {
          canvas::LinearGradient g{{0, 0}, {320, 200}, {}};
          g.add_stop(0, Color::from_hex(0x3A6EA5))
              .add_stop(0.5f, Color::from_hex(0xD98C4A))
              .add_stop(1, Color::from_hex(0x2B2F45));
          f.fill_rectangle({0, 0}, {320, 200}, canvas::Fill(g));
          f.fill(canvas::Path::make_circle({230, 60}, 34), Color::rgba(1, 0.95f, 0.8f, 0.9f));
        },
        canvas::Alpha::Straight);
    return std::move(*pic).into_handle();
  }();
  return handle;
}

// One cell of a sheet. The style is kept as a function and is turned into a record only when the
// sheet is drawn.
struct Swatch {
  std::string name;
  ContainerStyleFn style;
  // Set for styles that need something behind them to be judged, such as scrims and glass; rows
  // that leave it out are drawn straight on the page colour.
  bool over_photo = false;
};

// Swatches in a grid of cells on the page background, name under each.
void swatch_sheet(Painter& p, const ::Palette& pal, const std::string& title, const std::vector<Swatch>& items,
                  Size cell = {180, 84}) {
  // Larger than any sheet that uses it, so the background is covered whatever height the caller
  // picked; the rest falls outside the image.
  p.fill_quad({0, 0, 1400, 2000}, pal[0], {}, {});
  label(p, title, {24, 14}, pal[4], 18);
  const int cols = 6;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The row comes from an integer division made before the conversion to float. With the default
    // cell a step is 224 by 134, so item 7 lands in column 1, row 1, at x 248 and y 190. The sixth
    // column ends at 1324, inside a sheet 1400 wide. The sheet's height is set by the caller and
    // has to grow by hand: at 900 six rows fit, while a seventh would end at 944.
    const float x = 24 + float(i % cols) * (cell.width + 44), y = 56 + float(i / cols) * (cell.height + 50);
    const Rect r{x, y, cell.width, cell.height};
    // Has to come before the quad, since the style is blended over it.
    if (items[i].over_photo) p.draw_image(photo(), r, {ContentFit::Cover, {}, Radius(6), 1});
    // The light theme is passed for both palettes; what differs between the sheets is the palette
    // the style was built with.
    const ContainerStyle s = items[i].style(any_theme);
    p.fill_quad(r, s.background, s.border, s.shadow);
    label(p, items[i].name, {x, y + cell.height + 6}, pal[5]);
  }
}

// The styles are built from this palette's colours, so the list is made again for each theme.
// Numbers in the names repeat the arguments and have to be changed along with them.
std::vector<Swatch> fills(const ::Palette& P) {
  using namespace ::style;
  const Color a = P[8], b = P[9];
  return {
      {"fill r0", fill(P[2], 0)},
      {"fill r9", fill(a, 9)},
      {"fill_corners", fill_corners(b, Radius(0, 12, 0, 12))},
      {"fill_right_rounded", fill_right_rounded(P[2])},
      {"tint 0.12 r32", tint(b, 0.12f, 32)},
      {"tint 0.85 r9", tint(P[2], 0.85f, 9)},
      {"faint_fill", faint_fill(a)},
      {"fill_mix", fill_mix(P[0], b)},
      {"shade 0.5", shade(0.5f), true},
      {"solid box veil", solid(Solid::BoxListVeil), true},
      {"solid menu shade", solid(Solid::MenuShade), true},
      {"solid header sheen", solid(Solid::HeaderSheen), true},
      {"solid hud gold", solid(Solid::HudGold)},
      {"bordered r7", bordered(P[1], P[6], 7)},
      {"floating_panel", floating_panel(P[1], P[6])},
      {"floating_card", floating_card(P[1], P[6])},
      {"raised_card", raised_card(P)},
      {"outline r10", outline(P[6], 10)},
      {"soft_outline 0.5", soft_outline(P[4], 0.5f)},
      {"tinted 0.16 r8", tinted(b, 0.16f, 8)},
      {"tinted_mix", tinted_mix(P[1], b, 1)},
      {"tinted_panel", tinted_panel(P[1], P[6], 0.7f, 10)},
      {"reader_bar", reader_bar(P[1], P[6])},
      {"dark_panel", dark_panel(Color::rgba(1, 1, 1, 0.12f)), true},
      {"menu_panel", menu_panel(Color::rgba(1, 1, 1, 0.12f)), true},
      {"dark_glass light", dark_glass(true, 12), true},
      {"dark_glass", dark_glass(false, 12), true},
      {"reader_toolbar", reader_toolbar(false, 1), true},
      {"reader_toolbar dim", reader_toolbar(true, 1), true},
      {"shade_badge", shade_badge(1), true},
      {"glass_circle", glass_circle(1), true},
      {"thumb_frame chosen", thumb_frame(6, true), true},
      {"thumb_frame", thumb_frame(6, false), true},
      {"shadow_panel", shadow_panel(Color::rgba(0, 0, 0, 0.4f), 0.9f, 12)},
  };
}

// Shows each style with its state passed in as plain arguments, so no pointer or focus is needed
// to reach hovered, checked or chosen looks. Variants of one style stand next to each other for
// comparison.
std::vector<Swatch> states(const ::Palette& P) {
  using namespace ::style;
  const Color a = P[8], b = P[9];
  std::vector<Swatch> out;
  // The text of 0.5 is "0.500000", and its first three characters give the "0.5" in the name.
  for (float t : {0.f, 0.5f, 1.f})
    out.push_back({"lift_card t " + std::to_string(t).substr(0, 3), lift_card(b, t, P, 10)});
  out.push_back({"lift_outline t 1", lift_outline(b, 1, P)});
  // An empty optional asks for the card without a glow; the next entry passes a glow in b at
  // strength 1 for comparison.
  out.push_back({"glow_card", glow_card(P[1], P[6], std::nullopt)});
  out.push_back({"glow_card glow", glow_card(P[1], P[6], Glow{b, 1})});
  out.push_back({"choice_tile chosen", choice_tile(P[2], a, P[1], true, false)});
  out.push_back({"choice_tile hovered", choice_tile(P[2], a, P[1], false, true)});
  out.push_back({"choice_tile", choice_tile(P[2], a, P[1], false, false)});
  out.push_back({"phase_row active", phase_row(P[7], P[1], P[6], true)});
  out.push_back({"phase_row", phase_row(P[7], P[1], P[6], false)});
  out.push_back({"check_box checked", check_box(a, P[4], P[5], true, false, 6)});
  out.push_back({"check_box hovered", check_box(a, P[4], P[5], false, true, 6)});
  out.push_back({"check_box", check_box(a, P[4], P[5], false, false, 6)});
  out.push_back({"badge", badge(b, std::nullopt, 7)});
  out.push_back({"badge framed", badge(b, P[4], 7)});
  out.push_back({"selection_ring on", selection_ring(a, true, 8), true});
  out.push_back({"dot on / off", dot(true), true});
  out.push_back({"header_dot off", header_dot(false), true});
  out.push_back({"fill_choice on", fill_choice(a, P[2], true)});
  out.push_back({"level_bar 2", level_bar(a, 2)});
  out.push_back({"level_bar 3", level_bar(a, 3)});
  out.push_back({"overlay_dim", overlay_dim(1, false, P.dark), true});
  out.push_back({"overlay_dim suppressed", overlay_dim(1, true, P.dark), true});
  return out;
}

std::vector<Swatch> washes(const ::Palette& P) {
  using namespace ::style;
  const Color c = P[0], b = P[9];
  // Built once and handed to both given_background styles, so any difference between those two
  // swatches comes from the style and not from the colours.
  Gradient given(std::numbers::pi_v<float> / 4);
  given.add_stop(0, P[8]).add_stop(1, b);
  return {
      {"corner_glow", corner_glow(b, 1), true},
      {"corner_wash", corner_wash(b), true},
      {"page_wash", page_wash(c), true},
      {"backdrop_wash", backdrop_wash(c), true},
      {"panel_wash", panel_wash(c), true},
      {"top_fade x 40", top_fade(c, 40), true},
      {"side_fade x 40", side_fade(c, 40), true},
      {"header_wash", header_wash(c, 0.5f), true},
      {"edge_fade", edge_fade(c), true},
      {"card_scrim", card_scrim(Color::black(), Radius(0, 0, 10, 10), 1), true},
      {"cover_scrim", cover_scrim(Color::black(), 1), true},
      {"app_card", app_card(P[1], b.scale_alpha(0.4f), P[6], Color::rgba(0, 0, 0, 0.2f), 8, 24, false)},
      {"app_card lit", app_card(P[1], b.scale_alpha(0.4f), b, Color::rgba(0, 0, 0, 0.2f), 8, 24, true)},
      {"chat_card", chat_card(P[1], Color::rgba(0.345f, 0.396f, 0.949f, 0.3f), 1)},
      {"given_background", given_background(given)},
      {"given_background_top", given_background_top(given)},
  };
}

// In the names, h0 and h1 stand for the first argument of radar_card at 0 and at 1, the two ends
// of its range on this sheet. An empty optional gives game_choice no frame colour.
std::vector<Swatch> games(const ::Palette& P) {
  using namespace ::style;
  return {
      {"game_panel", game_panel(P), true},
      {"game_faint", game_faint(P), true},
      {"game_toggle on", game_toggle(P, true)},
      {"game_toggle off", game_toggle(P, false), true},
      {"game_frame r10", game_frame(P, 10)},
      {"game_frame r8", game_frame(P, 8)},
      {"game_card", game_card(P)},
      {"game_choice", game_choice(P, std::nullopt)},
      {"game_choice framed", game_choice(P, P[8])},
      {"wave_banner", wave_banner(P)},
      {"radar_card h0", radar_card(0, 1)},
      {"radar_card h1", radar_card(1, 1)},
      {"side_glow", side_glow(Color::rgba(0.25f, 0.85f, 0.95f, 0.5f))},
      {"neon_glow h1", neon_glow(P[1], 1, 1)},
      {"radar_outline", radar_outline(1)},
      {"new_badge blue", new_badge(P[9], 1)},
      {"new_badge white", new_badge(Color::white(), 1)},
      {"new_badge gold", new_badge(P[8], 1)},
  };
}

// Unlike a swatch, a row is drawn four times, as its function also takes the button's status.
struct ButtonRow {
  std::string name;
  ButtonStyleFn style;
};

// Draws two columns of rows, each with a name and the same button in four statuses. The style
// functions are called directly with the status, so no real button is involved.
void button_sheet(Painter& p, const ::Palette& P) {
  using namespace ::style;
  const Color a = P[8], b = P[9];
  // The choice buttons take the look of their accent from the caller. This one lowers the colour's
  // alpha to 0.85 on hover and leaves it as it is in the other statuses.
  AccentLook accent = [](const Color& c, ButtonStatus s, float r) {
    ButtonStyle out;
    out.background = s == ButtonStatus::Hovered ? c.scale_alpha(0.85f) : c;
    out.border.radius = r;
    return out;
  };
  const std::vector<ButtonRow> rows = {
      {"rail_entry", rail_entry(P[7], false, false)},
      {"rail_entry lit", rail_entry(P[7], true, true)},
      {"caption_button close", caption_button(P[7], true)},
      {"choice_button selected", choice_button(P[7], a, true, accent)},
      {"choice_button", choice_button(P[7], a, false, accent)},
      {"folder_choice_button", folder_choice_button(P[7], a, false, true, accent)},
      {"detection_card_button", detection_card_button(P[1], P[6], P[7])},
      {"settings_row_button", settings_row_button(P[7], P[6])},
      {"upgrade_card marked", upgrade_card(b, P, true)},
      {"title_screen_button", title_screen_button(P)},
      {"frosted_button solid", frosted_button(P, true)},
      {"frosted_pill", frosted_pill(P)},
      {"frosted_tile", frosted_tile(P)},
      {"frosted_toggle on", frosted_toggle(P, true)},
      {"zoom_button", zoom_button(P[7])},
      {"solid_button", solid_button(b)},
      {"manage_action", manage_action(P[1], P[6], P[7])},
      {"manage_option", manage_option(b, P[1])},
      {"cover_menu_button", cover_menu_button()},
      {"modal_close_button", modal_close_button(1)},
      {"buy_button", buy_button(b, Color::rgb(b.r * 0.45f, b.g * 0.45f, b.b * 0.45f))},
      {"hero_back_button", hero_back_button(false)},
      {"resource_button", resource_button(P[6], P[7])},
      {"filter_chip", filter_chip(P[1], 1, P[6], P[7], a, false)},
      {"filter_chip selected", filter_chip(P[1], 1, P[6], P[7], a, true)},
      {"phase_button current", phase_button(P[1], P[6], a, true)},
      {"checklist_card_button sel", checklist_card_button(a, P[6], P[7], true)},
      {"item_button done", item_button(b, P[7], true)},
      {"mini_item_button", mini_item_button(b, P[7], false)},
      {"chat_join_button", chat_join_button()},
      {"reader_back_button", reader_back_button(1)},
  };
  p.fill_quad({0, 0, 1400, 2000}, P[0], {}, {});
  label(p, "Screen buttons: active, hovered, pressed, disabled", {24, 14}, P[4], 18);
  // The order matches the sheet's title, which serves as the only column heading.
  const ButtonStatus statuses[] = {ButtonStatus::Active, ButtonStatus::Hovered, ButtonStatus::Pressed,
                                   ButtonStatus::Disabled};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Even rows go left and odd rows right, 44 apart. Row 30 lands at 56 + 15 x 44 = 716 and ends
    // at 748, within the 780 of the sheet; a seventeenth line would end at 792 and be cut off.
    const float x0 = 24 + float(i % 2) * 690, y = 56 + float(i / 2) * 44;
    label(p, rows[i].name, {x0, y + 8}, P[5]);
    for (int k = 0; k < 4; ++k) {
      // The last button of the right column ends at 714 + 200 + 354 + 104 = 1372, just inside the
      // width of 1400.
      const Rect r{x0 + 200 + float(k) * 118, y, 104, 32};
      // The picture behind a button is chosen by its name, so renaming one of these rows can drop
      // its backdrop, and a new row with "cover" or "hero" in its name gets one.
      if (rows[i].name.find("cover") != std::string::npos || rows[i].name.find("hero") != std::string::npos ||
          rows[i].name.find("reader_back") != std::string::npos ||
          rows[i].name.find("modal_close") != std::string::npos)
        p.draw_image(photo(), r, {ContentFit::Cover, {}, Radius(0), 1});
      const ButtonStyle s = rows[i].style(any_theme, statuses[k]);
      // Only fill, border and shadow come from the style; the word on top uses the same palette
      // colour in each row.
      p.fill_quad(r, s.background, s.border, s.shadow);
      label(p, "LABEL", {r.x + 32, r.y + 9}, P[4]);
    }
  }
}

// Paints the controls by hand from their style records, with fixed sizes and positions, since no
// live widget is created. A new block needs its own free strip of the 1100 x 680 sheet.
void input_sheet(Painter& p, const ::Palette& P) {
  using namespace ::style;
  p.fill_quad({0, 0, 1400, 2000}, P[0], {}, {});
  label(p, "Text fields, choice list and menu, toggles, scroll bars, rules", {24, 14}, P[4], 18);
  using K = TextInputStatus::Kind;
  const auto field = text_field(P[2], P[4], P[5], P[6], P[8]);
  const char* names[] = {"active", "hovered", "focused", "disabled"};
  // Must stay in the same order as the names above, as both are read with the same index.
  const K kinds[] = {K::Active, K::Hovered, K::Focused, K::Disabled};
  for (int k = 0; k < 4; ++k) {
    const Rect r{24 + float(k) * 250, 60, 230, 38};
    const TextInputStyle s = field(any_theme, {kinds[k]});
    p.fill_quad(r, s.background, s.border, {});
    // Lies between the field's background and its text, as a selection does in a real field, so
    // the value stays readable on top of it.
    p.fill_quad({r.x + 10, r.y + 10, 60, 18}, s.selection, {}, {});
    label(p, "name@example.test", {r.x + 12, r.y + 11}, s.value);
    label(p, std::string("text_field ") + names[k], {r.x, r.y + 44}, P[5]);
  }
  const auto list = choice_list(P);
  const PickListStatus ls[] = {PickListStatus::Active, PickListStatus::Hovered, PickListStatus::Opened};
  for (int k = 0; k < 3; ++k) {
    const Rect r{24 + float(k) * 250, 140, 230, 38};
    const PickListStyle s = list(any_theme, ls[k]);
    p.fill_quad(r, s.background, s.border, {});
    // The first list has nothing chosen and shows the placeholder colour; the hovered and opened
    // ones show the colour of a chosen value.
    label(p, k ? "Billing" : "Choose a topic", {r.x + 12, r.y + 11}, k ? s.text_color : s.placeholder_color);
    label(p, "v", {r.x + 210, r.y + 10}, s.handle_color);
  }
  const MenuStyle menu = choice_menu(P)(any_theme);
  // Three entries of 40 make up the height of 120.
  const Rect m{774, 140, 230, 120};
  p.fill_quad(m, menu.background, menu.border, menu.shadow);
  // Marks the middle entry: it starts 41 down and is 38 high, and the inset of one pixel at the
  // sides keeps the menu's border visible.
  p.fill_quad({m.x + 1, m.y + 41, m.width - 2, 38}, menu.selected_background, {}, {});
  for (int i = 0; i < 3; ++i)
    label(p, std::string("Entry ") + char('A' + i), {m.x + 12, m.y + 12 + float(i) * 40}, menu.text_color);
  // Toggles: the record drawn as a track and a knob.
  auto draw_toggle = [&](const TogglerStyle& s, Point at, bool on, const std::string& name) {
    const Rect track{at.x, at.y, 44, 24};
    p.fill_quad(track, s.background, Border{s.background_border_color, s.background_border_width, Radius(12)}, {});
    // The padding is a share of the track's height, taken off above and below the knob. A ratio of
    // 0.1 would give a pad of 2.4 and a knob of 19.2.
    const float pad = 24 * s.padding_ratio, d = 24 - 2 * pad;
    // The on flag only chooses the end of the track where the knob sits; the colours come from the
    // style record alone. Half the diameter as radius turns the square quad into a disc.
    p.fill_quad({on ? at.x + 44 - pad - d : at.x + pad, at.y + pad, d, d}, s.foreground, Border{{}, 0, Radius(d / 2)},
                {});
    label(p, name, {at.x + 54, at.y + 4}, P[5]);
  };
  using T = TogglerStatus::Kind;
  draw_toggle(toggle(P[6], Color::white(), P[6], P[8], false)(any_theme, {T::Active}), {24, 300}, false, "toggle off");
  draw_toggle(toggle(P[6], Color::white(), P[6], P[8], true)(any_theme, {T::Active}), {224, 300}, true, "toggle on");
  draw_toggle(sim_toggle(P[6], Color::white(), P[6], P[8], false)(any_theme, {T::Disabled}), {424, 300}, true,
              "sim_toggle on, disabled");
  draw_toggle(sim_toggle(P[6], Color::white(), P[6], P[8], true)(any_theme, {T::Hovered}), {674, 300}, false,
              "sim_toggle off");
  // Scroll bars: the vertical rail of each style, idle and hovered.
  using SK = ScrollableStatus::Kind;
  struct Bar {
    std::string name;
    ScrollableStyleFn fn;
  };
  const Bar bars[] = {{"scrollbar_both", scrollbar_both(P[4], 1)},
                      {"flat_scrollbar", flat_scrollbar(P[6])},
                      {"faded_scroll 1", faded_scroll(1)},
                      {"faded_scroll 0.3", faded_scroll(0.3f)}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 2; ++k) {
      // These get the theme that belongs to the palette instead of the fixed light one.
      // Faded_scroll is given no palette colour, so the theme is its only way to tell light from
      // dark.
      const ScrollableStyle s = bars[i].fn(P.dark ? Theme::dark_theme() : Theme::light(),
                                           k ? ScrollableStatus{SK::Hovered, true} : ScrollableStatus{SK::Active});
      // Each style takes 250 in width, with its idle and hovered rails 40 apart.
      const Rect rail{24 + float(i) * 250 + float(k) * 40, 370, 10, 200};
      p.fill_quad(rail, s.vertical_rail.background, s.vertical_rail.border, {});
      // The scroller is given a fixed place and length, 80 of the rail's 200, as nothing is
      // scrolled here.
      p.fill_quad({rail.x, rail.y + 30, 10, 80}, s.vertical_rail.scroller.background, s.vertical_rail.scroller.border,
                  {});
      // One caption serves both rails, so it is drawn with the idle one only.
      if (k == 0) label(p, bars[i].name + "  idle / hovered", {rail.x, 580}, P[5]);
    }
  const RuleStyle rules[] = {rule(P[6])(any_theme), hairline()(any_theme)};
  for (int i = 0; i < 2; ++i) {
    // One pixel high, so the two lines differ in colour alone.
    p.fill_quad({24, 620 + float(i) * 30, 600, 1}, rules[i].color, {}, {});
    label(p, i ? "hairline" : "rule", {640, 612 + float(i) * 30}, P[5]);
  }
}

void medal_sheet(Painter& p, const ::Palette& P) {
  p.fill_quad({0, 0, 1020, 260}, P[0], {}, {});
  // The names are paired by index with the pictures, so their order has to follow that of
  // medal_pictures.
  const char* names[] = {"bronze", "silver", "gold", "diamond"};
  for (int i = 0; i < 4; ++i) {
    p.draw_image(tower::medal_pictures()[i], {24 + float(i) * 216, 20, 192, 192}, {});
    label(p, names[i], {24 + float(i) * 216, 220}, P[5], 13);
  }
  // The wind indicator beside them, enlarged.
  canvas::Frame f({96, 96});
  // The indicator is laid out in a 24 x 24 space, which the factor 4 enlarges to the frame's 96. A
  // radius of 11 around 12 leaves one unit at the edge for the stroke.
  f.scale(4);
  // Degrees to radians for a wind from 225, turned by 180 to the direction it blows to. The sum of
  // 405 equals 45, so the first vector passed below is about (0.71, -0.71), up and to the right,
  // as y grows downwards.
  const float theta = (225 + 180) * 0.017453292f;
  f.stroke(canvas::Path::make_circle({12, 12}, 11), canvas::Stroke().with_color(P[4].scale_alpha(0.25f)));
  f.fill(tower::scene::wind_arrow_path({12, 12}, std::sin(theta), -std::cos(theta), std::cos(theta), std::sin(theta)),
         P.dark ? Color::from_hex(0xF0EDE5) : Color::from_hex(0x252525));
  // The frame is moved from here and must not be drawn on afterwards. At x 900 it ends at 996,
  // inside the sheet's 1020.
  p.draw_geometry(std::move(f).into_geometry(), {900, 60});
}

// The window's backdrop: page background, radar picture and its labels.
QImage radar_shot(const atc::Scene& scene, const ::Palette& P, Size size) {
  // The result may be empty; the backdrop then gets a null pointer in place of a picture.
  auto picture = atc::render(scene, size.width, size.height, 1, P);
  canvas::Cache cache;
  // Takes the address of the local picture, which has to outlive the drawing; the image is
  // finished before this function returns.
  const widgets::RadarBackdrop<int> program(scene, cache, picture ? &*picture : nullptr, P);
  return qt::render_painter(size, 1, [&](Painter& p) {
    p.fill_quad({0, 0, size.width, size.height}, P[0], {}, {});
    // The backdrop can return several geometries, and they are painted in the order given, so
    // later ones lie on top.
    for (const auto& g : program.draw({}, any_theme, {0, 0, size.width, size.height}, {})) p.draw_geometry(g, {0, 0});
  });
}

// An old page, a new page and the wipe between them at `p` of its run.
QImage wipe_frame(const ::Palette& P, float progress, bool reverse) {
  const Size size{960, 540};
  // Made on the first call and reused for each frame in both themes. Its colours are fixed for
  // that reason: one taken from P would stay that of the first theme drawn.
  static const ImageHandle old_page = [&] {
    auto pic = canvas::render_picture(
        960, 540,
        [](canvas::Frame& f) {
          f.fill_rectangle({0, 0}, {960, 540}, Color::from_hex(0x23324A));
          for (int i = 0; i < 6; ++i) f.fill_rectangle({40.f + i * 150, 120}, {130, 180}, Color::from_hex(0x4A6A9A));
          f.fill_rectangle({40, 40}, {400, 40}, Color::from_hex(0xE0A526));
        },
        canvas::Alpha::Straight);
    return std::move(*pic).into_handle();
  }();
  // A fixed point in time replaces the real clock, so a frame depends only on the progress asked
  // for and comes out the same on each run.
  const auto start = std::chrono::steady_clock::time_point{};
  // Takes the whole run as 0.9 seconds: a progress of 0.25 becomes 225,000,000 nanoseconds after
  // the start.
  const auto now = start + std::chrono::nanoseconds(std::int64_t(progress * 0.9e9));
  const widgets::PageTransition t{start, old_page, {0, 0, 960, 540}, P[8], reverse};
  return qt::render_painter(size, 1, [&](Painter& p) {
    // The new page is painted first and in full; the wipe is then laid over it with the old page's
    // picture, which is how both appear in one frame.
    p.fill_quad({0, 0, 960, 540}, P[0], {}, {});
    for (int i = 0; i < 4; ++i) p.fill_quad({40.f + i * 220, 120, 200, 260}, P[1], Border{P[6], 1, Radius(10)}, {});
    label(p, "NEW PAGE", {40, 40}, P[4], 28);
    // Two frames keep the layers apart: the bars are drawn after the wipe and so lie above it.
    canvas::Frame wipe(size), bars(size);
    widgets::draw_page_wipe(wipe, t, now);
    widgets::draw_wipe_bars(bars, t, now);
    p.draw_geometry(std::move(wipe).into_geometry(), {0, 0});
    p.draw_geometry(std::move(bars).into_geometry(), {0, 0});
  });
}

// Draws one still of the snow or the fireworks, with t as the animation's time. The conditional
// picks between two functions, which works only while both have the same signature.
QImage seasonal_frame(const ::Palette& P, bool fireworks, float t) {
  const Size size{800, 500};
  return qt::render_painter(size, 1, [&](Painter& p) {
    p.fill_quad({0, 0, size.width, size.height}, P[0], {}, {});
    label(p, "About", {32, 32}, P[4], 28);
    canvas::Frame f(size);
    (fireworks ? widgets::draw_fireworks : widgets::draw_snowfall)(f, {t, 1, P.dark});
    // Painted after the heading, so flakes and sparks pass in front of the text.
    p.draw_geometry(std::move(f).into_geometry(), {0, 0});
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path out = argc > 1 ? argv[1] : "kit-gallery";
  std::filesystem::create_directories(out);
  // Has to succeed before any image is rendered, since the painting goes through Qt. This failure
  // ends the program at once, as no sheet could be made without it.
  if (!qt::ensure_application()) {
    std::fprintf(stderr, "Error: no display platform could be loaded (try QT_QPA_PLATFORM=offscreen).\n");
    return 1;
  }
  register_embedded_fonts();
  // A file that cannot be saved is reported and counted while the others are still written, so one
  // bad path does not cost the whole gallery.
  int failures = 0;
  auto save = [&](const QImage& img, const std::string& name) {
    if (!qt::save_png(img, out / (name + ".png"))) {
      std::fprintf(stderr, "Error: could not write %s.\n", name.c_str());
      ++failures;
    }
  };
  // Made once from a fixed number and shared by both themes and both sizes, so the radar pictures
  // differ only in palette and dimensions.
  const atc::Scene scene = atc::generate(2026);
  for (const ::Palette* P : {&::Palette::light(), &::Palette::dark_table()}) {
    const std::string theme = P->dark ? "dark" : "light";
    // Appends the theme to the name, as in "fills-dark"; without it the second pass would
    // overwrite the files of the first.
    auto sheet = [&](const std::string& name, Size size, const std::function<void(Painter&)>& draw) {
      save(qt::render_painter(size, 1, draw), name + "-" + theme);
    };
    sheet("fills", {1400, 900},
          [&](Painter& p) { swatch_sheet(p, *P, "Fills, tints, frames, outlines, glass", fills(*P)); });
    sheet("states", {1400, 700}, [&](Painter& p) { swatch_sheet(p, *P, "Styles that follow a state", states(*P)); });
    sheet("washes", {1400, 560}, [&](Painter& p) {
      swatch_sheet(p, *P, "Gradient washes, fades and scrims", washes(*P), {180, 120});
    });
    sheet("games", {1400, 560}, [&](Painter& p) { swatch_sheet(p, *P, "Game screens and the NEW badge", games(*P)); });
    sheet("buttons", {1400, 780}, [&](Painter& p) { button_sheet(p, *P); });
    sheet("inputs", {1100, 680}, [&](Painter& p) { input_sheet(p, *P); });
    sheet("medals", {1020, 260}, [&](Painter& p) { medal_sheet(p, *P); });
    // The size becomes part of the name, as in "radar-1280x720-dark".
    for (Size s : {Size{1920, 1080}, Size{1280, 720}})
      save(radar_shot(scene, *P, s),
           "radar-" + std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)) + "-" + theme);
    // These are exact quarters in binary, so the conversion to whole percents loses nothing: 0.25
    // becomes 25.
    for (float progress : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
      save(wipe_frame(*P, progress, false), "wipe-" + theme + "-" + std::to_string(int(progress * 100)));
    }
    // One frame halfway is enough to show the direction, and the word in its name keeps it from
    // replacing the forward frame at 50.
    save(wipe_frame(*P, 0.5f, true), "wipe-" + theme + "-reverse-50");
    // The names carry the time in tenths, so 2 gives "snow-light-20". Times closer than a tenth
    // would end up in the same file.
    for (float t : {0.5f, 2.f, 6.f})
      save(seasonal_frame(*P, false, t), "snow-" + theme + "-" + std::to_string(int(t * 10)));
    for (float t : {0.8f, 1.6f, 2.6f, 4.f, 10.f})
      save(seasonal_frame(*P, true, t), "fireworks-" + theme + "-" + std::to_string(int(t * 10)));
  }
  // Reports failure to the caller if at least one file was not written, even though the rest are
  // there.
  return failures ? 1 : 0;
}
