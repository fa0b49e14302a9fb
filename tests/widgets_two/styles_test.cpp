/*
 * Calls style functions directly and compares the plain records they return, so no widget is ever
 * drawn. A style is made in two steps: the first call takes colours, flags or a palette and
 * returns a function, and the second takes the theme, plus a status for interactive widgets. The
 * helpers at the top unpack a background, which may be nothing, a solid colour or a gradient. Many
 * cases exist to pin down which flag wins when several apply, and that a fade factor scales alpha
 * while leaving the colour alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <variant>

#include "palette/palette.h"
#include "widgets/button_styles.h"
#include "widgets/fills.h"
#include "widgets/game_styles.h"
#include "widgets/input_styles.h"
#include "widgets/new_badge.h"
#include "widgets/screen_buttons.h"
#include "widgets/scroll_styles.h"
#include "widgets/state_styles.h"
#include "widgets/washes.h"

namespace {

using ui::ButtonStatus;
using ui::Color;
// Handed to nearly every style as the second step. Styles that differ between light and dark get a
// Palette in the first step, so one theme serves for both.
const ui::Theme& theme = ui::Theme::light();

// Gives an impossible colour of -1 when the background is empty or a gradient, so an equality
// check against a real colour fails with a readable message instead of throwing.
Color solid_of(const ui::Background& b) {
  const Color* c = std::get_if<Color>(&b);
  return c ? *c : Color::rgba(-1, -1, -1, -1);
}
// Throws when the background is not a gradient, which ends the test at once. The gradient is
// returned by value because the style it comes from is usually a temporary.
ui::Gradient gradient_of(const ui::Background& b) { return std::get<ui::Gradient>(b); }
// Compares channel by channel with a tolerance, for colours that come from arithmetic. A failure
// is reported at these lines, so callers that loop need a trace to name the case.
void expect_colour(Color got, Color want, float tol = 1e-4f) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
  EXPECT_NEAR(got.a, want.a, tol);
}

// All three channels are scaled by one factor, which keeps the hue: amber is multiplied by 0.88,
// so 0.7176 becomes 0.6315 and 0.4745 becomes 0.4176. Colours that are dark enough already, such
// as green, red and black, come back unchanged. The gold is exempt from darkening, within a small
// tolerance.
TEST(NewBadge, DarkensUntilWhiteTextIsReadable) {
  struct Case {
    const char* name;
    Color in, out;
  };
  const Case cases[] = {
      {"white", Color::rgb(1, 1, 1), Color::rgb(0.46f, 0.46f, 0.46f)},
      {"mid grey", Color::rgb(0.5f, 0.5f, 0.5f), Color::rgb(0.46f, 0.46f, 0.46f)},
      {"yellow", Color::rgb(1, 1, 0), Color::rgb(0.48f, 0.48f, 0)},
      {"cyan", Color::rgb(0, 1, 1), Color::rgb(0, 0.5f, 0.5f)},
      {"blue", Color::rgb(0.0588235f, 0.462745f, 0.937255f), Color::rgb(0.0565f, 0.4442f, 0.8998f)},
      {"amber", Color::rgb(0.717647f, 0.47451f, 0.121569f), Color::rgb(0.6315f, 0.4176f, 0.107f)},
      {"green", Color::rgb(0.141176f, 0.462745f, 0.341176f), Color::rgb(0.141176f, 0.462745f, 0.341176f)},
      {"red", Color::rgb(0.752941f, 0.223529f, 0.168627f), Color::rgb(0.752941f, 0.223529f, 0.168627f)},
      {"black", Color::black(), Color::black()},
      {"brand gold", Color::rgb(0.7607843f, 0.6f, 0.11764706f), Color::rgb(0.7607843f, 0.6f, 0.11764706f)},
      {"inside the gold tolerance", Color::rgb(0.764f, 0.6f, 0.1176f), Color::rgb(0.764f, 0.6f, 0.1176f)},
  };
  for (const auto& c : cases) {
    // Names the colour in any failure raised inside expect_colour, whose own line would not tell
    // which row was being tested.
    SCOPED_TRACE(c.name);
    const ui::ContainerStyle s = style::new_badge(c.in, 1)(theme);
    expect_colour(solid_of(s.background), c.out, 6e-4f);
    EXPECT_EQ(s.border.radius.top_left, 6);
    EXPECT_EQ(s.border.width, 0);
    // The badge leaves the text colour unset, so it is up to the content to set one.
    EXPECT_FALSE(s.text_color);
  }
  // Just outside the tolerance the colour is darkened; the fade scales the alpha only.
  EXPECT_LT(solid_of(style::new_badge(Color::rgb(0.765f, 0.6f, 0.1176f), 1)(theme).background).r, 0.76f);
  // Alpha is 0.8 * 0.5 = 0.4, while red is darkened to 0.46 just as for opaque white; the fade
  // plays no part in the contrast.
  const Color faded = solid_of(style::new_badge(Color::rgba(1, 1, 1, 0.8f), 0.5f)(theme).background);
  EXPECT_NEAR(faded.a, 0.4f, 1e-6f);
  EXPECT_NEAR(faded.r, 0.46f, 6e-4f);
}

TEST(StateStyles, LiftCardFollowsTheHighlight) {
  const Palette& dark = Palette::dark_table();
  const Color c = Color::rgb(0.2f, 0.6f, 1);
  const ui::ContainerStyle half = style::lift_card(c, 0.5f, dark, 10)(theme);
  // In the dark palette the shadow reaches 0.5 at full highlight, so half the highlight gives
  // 0.25. In the light palette the full value is 0.16, as checked below.
  EXPECT_NEAR(half.shadow.color.a, 0.25f, 1e-6f);
  EXPECT_EQ(half.shadow.offset.y, 7);
  EXPECT_EQ(half.shadow.blur_radius, 18);
  const ui::ContainerStyle rest = style::lift_card(c, 0, Palette::light(), 12)(theme);
  // At highlight 0 the card must look like a plain one: border from entry 6, fill from entry 1,
  // and a shadow that is invisible because its alpha is 0.
  EXPECT_EQ(rest.border.color, Palette::light()[6]);
  EXPECT_EQ(rest.shadow.color.a, 0);
  EXPECT_EQ(solid_of(rest.background), Palette::light()[1]);
  const ui::ContainerStyle lit = style::lift_card(c, 1, Palette::light(), 12)(theme);
  expect_colour(lit.border.color, c.scale_alpha(0.8f));
  EXPECT_NEAR(lit.shadow.color.a, 0.16f, 1e-6f);
  // The outline variant leaves the background unset rather than transparent, even when fully lit.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(style::lift_outline(c, 1, dark)(theme).background));
}

TEST(StateStyles, FlagsPickTheirBranch) {
  // Three clearly different colours, so a mixed-up argument cannot pass unnoticed. The third is
  // half transparent, which makes a scaled alpha visible: 0.5 * 0.7 = 0.35.
  const Color a = Color::rgb(1, 0, 0), b = Color::rgb(0, 1, 0), g = Color::rgba(0, 0, 1, 0.5f);
  // A checked box is one solid square; an idle one is empty with a 70 % border.
  auto checked = style::check_box(a, b, g, true, true, 6)(theme);
  // Both flags are set here and the first wins: fill and border take the first colour. With only
  // the second flag set the border takes the second colour.
  EXPECT_EQ(solid_of(checked.background), a);
  EXPECT_EQ(checked.border.color, a);
  auto idle = style::check_box(a, b, g, false, false, 6)(theme);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(idle.background));
  EXPECT_NEAR(idle.border.color.a, 0.35f, 1e-6f);
  EXPECT_EQ(style::check_box(a, b, g, false, true, 5)(theme).border.color, b);
  // A badge without a frame has width 0, not a transparent width 1.
  EXPECT_EQ(style::badge(a, std::nullopt, 7)(theme).border.width, 0);
  EXPECT_EQ(style::badge(a, b, 7)(theme).border.width, 1);
  // The first flag gives the tile a border of 2; with neither flag there is no border at all.
  auto chosen = style::choice_tile(a, b, g, true, false)(theme);
  EXPECT_EQ(chosen.border.width, 2);
  EXPECT_EQ(style::choice_tile(a, b, g, false, false)(theme).border.width, 0);
  // Exactly 3 and NaN show the caller's colour.
  EXPECT_EQ(solid_of(style::level_bar(a, 3)(theme).background), a);
  EXPECT_EQ(solid_of(style::level_bar(a, std::nanf(""))(theme).background), a);
  // Below 3 the bar switches to another colour. NaN compares false with everything, so it ends up
  // on the same side as 3 and above.
  EXPECT_NE(solid_of(style::level_bar(a, 2.9f)(theme).background), a);
  // The last flag deepens the dimming from 0.45 to 0.6, but the middle flag overrides it and
  // clears the overlay completely.
  EXPECT_NEAR(solid_of(style::overlay_dim(1, false, false)(theme).background).a, 0.45f, 1e-6f);
  EXPECT_NEAR(solid_of(style::overlay_dim(1, false, true)(theme).background).a, 0.6f, 1e-6f);
  EXPECT_EQ(solid_of(style::overlay_dim(1, true, true)(theme).background).a, 0);
  auto unlit = style::glow_card(a, b, style::Glow{g, 0})(theme);
  EXPECT_EQ(unlit.shadow.color.a, 0);
  // The border is 45 % of the second colour and 55 % of the glow colour, alpha included: 0.45 * 1
  // + 0.55 * 0.5 = 0.725. It keeps this blend even with a glow strength of 0, which removes only
  // the shadow.
  expect_colour(unlit.border.color, Color::rgba(0.55f * 0, 0.45f, 0.55f, 0.725f));
}

TEST(Fills, TheComputedOnes) {
  struct Case {
    bool dimmed;
    float bg, border;
  };
  // Dimming multiplies both alphas by 0.62: 0.48 becomes 0.2976 and 0.18 becomes 0.1116.
  for (const Case c : {Case{false, 0.48f, 0.18f}, Case{true, 0.2976f, 0.1116f}}) {
    auto s = style::reader_toolbar(c.dimmed, 1)(theme);
    EXPECT_NEAR(solid_of(s.background).a, c.bg, 1e-6f);
    EXPECT_NEAR(s.border.color.a, c.border, 1e-6f);
  }
  // The caller's own alpha is kept as a factor: 0.5 * 0.485 = 0.2425.
  EXPECT_NEAR(solid_of(style::reader_bar(Color::rgba(1, 0, 0, 0.5f), Color::black())(theme).background).a, 0.2425f,
              1e-6f);
  auto soft = style::soft_outline(Color::black(), 0.5f)(theme);
  // This background is a solid colour with alpha 0, not an unset one; solid_of would return its -1
  // marker for the latter.
  EXPECT_EQ(solid_of(soft.background), Color::transparent());
  EXPECT_EQ(soft.border.color.a, 0.5f);
  auto gold = style::thumb_frame(4, true)(theme);
  auto plain = style::thumb_frame(4, false)(theme);
  EXPECT_EQ(gold.border.width, 1.5f);
  EXPECT_EQ(plain.border.width, 1);
  EXPECT_NEAR(plain.border.color.a, 0.22f, 1e-6f);
  // Entry 8 is the same in both palettes, which is why the frame can do without a palette
  // argument.
  EXPECT_EQ(gold.border.color, Palette::light()[8]);
  EXPECT_EQ(gold.border.color, Palette::dark_table()[8]);
  EXPECT_LT(solid_of(style::dark_glass(true, 9)(theme).background).a,
            solid_of(style::dark_glass(false, 9)(theme).background).a);
  // The corners run clockwise from the top left, so 0, 14, 14, 0 rounds only the right-hand side.
  EXPECT_EQ(style::fill_right_rounded(Color::black())(theme).border.radius.corners(),
            (std::array<float, 4>{0, 14, 14, 0}));
}

TEST(Washes, StopsLandWhereTheFadeLengthSays) {
  const Color c = Color::rgb(0.1f, 0.2f, 0.3f);
  const ui::Gradient fade = gradient_of(style::top_fade(c, 200)(theme).background);
  ASSERT_EQ(fade.stops.size(), 3u);
  // The middle stop sits at x / (x + 140): 200 / 340 = 0.588, and for the header case below 40 /
  // 180 = 0.222. An element carrying this wash needs a height of x + 140 for the stop to land x
  // pixels down.
  EXPECT_NEAR(fade.stops[1].offset, 0.5882353f, 1e-6f);
  // With x = 0 the middle stop replaces an end stop.
  const ui::Gradient top0 = gradient_of(style::top_fade(c, 0)(theme).background);
  ASSERT_EQ(top0.stops.size(), 2u);
  // The remaining first stop has the strength of the middle one, 0.6, so the fade starts from
  // there at the very edge.
  EXPECT_NEAR(top0.stops[0].color.a, 0.6f, 1e-6f);
  EXPECT_EQ(top0.stops[1].color.a, 0);
  const ui::Gradient side0 = gradient_of(style::side_fade(c, 0)(theme).background);
  ASSERT_EQ(side0.stops.size(), 2u);
  // The side fade runs the other way: clear at its first stop and strongest, 0.86, at its last.
  EXPECT_EQ(side0.stops[0].color.a, 0);
  EXPECT_NEAR(side0.stops[1].color.a, 0.86f, 1e-6f);
  const ui::Gradient header = gradient_of(style::top_fade(c, 40)(theme).background);
  EXPECT_NEAR(header.stops[1].offset, 40.f / 180, 1e-6f);
  // Scrims with x = 0 are wholly clear; the glow's strongest point is 0.16.
  for (const auto& s : gradient_of(style::card_scrim(c, 8, 0)(theme).background).stops) EXPECT_EQ(s.color.a, 0);
  // The range is a member of a temporary gradient, and binding to it keeps the whole gradient
  // alive for the loop. That holds because gradient_of returns by value.
  for (const auto& s : gradient_of(style::cover_scrim(c, 0)(theme).background).stops) EXPECT_EQ(s.color.a, 0);
  EXPECT_NEAR(gradient_of(style::corner_glow(c, 1)(theme).background).stops[0].color.a, 0.16f, 1e-6f);
  // The page wash ends before the far edge, at 0.88, and the edge fade starts only at 0.55; beyond
  // its outer stop a gradient holds that stop's colour.
  EXPECT_EQ(gradient_of(style::page_wash(c)(theme).background).stops.back().offset, 0.88f);
  EXPECT_EQ(gradient_of(style::edge_fade(c)(theme).background).stops.front().offset, 0.55f);
  EXPECT_EQ(style::given_background_top(c)(theme).border.radius.corners(), (std::array<float, 4>{14, 14, 0, 0}));
}

TEST(GameStyles, ThemePairsAndGlows) {
  const Palette& light = Palette::light();
  const Palette& dark = Palette::dark_table();
  // The dark panel lets slightly more of the background through than the light one, 0.88 against
  // 0.92.
  EXPECT_NEAR(solid_of(style::game_panel(dark)(theme).background).a, 0.88f, 1e-6f);
  EXPECT_NEAR(solid_of(style::game_panel(light)(theme).background).a, 0.92f, 1e-6f);
  EXPECT_EQ(solid_of(style::game_toggle(light, true)(theme).background), light[8]);
  auto bare = style::game_choice(dark, std::nullopt)(theme);
  auto framed = style::game_choice(light, Color::white())(theme);
  EXPECT_EQ(bare.border.width, 1);
  EXPECT_EQ(framed.border.width, 2);
  // Compared across both palettes and both frame variants, so the shadow of a choice depends on
  // neither.
  EXPECT_EQ(bare.shadow, framed.shadow);
  EXPECT_EQ(style::wave_banner(light)(theme).border.color, style::wave_banner(dark)(theme).border.color);
  auto neon = style::neon_glow(Color::white(), 1, 1)(theme);
  // At full strength the glow has alpha 0.3; a last argument of 0 removes it entirely, whatever
  // the colour.
  EXPECT_NEAR(neon.shadow.color.a, 0.3f, 1e-6f);
  EXPECT_EQ(neon.shadow.offset.y, 8);
  EXPECT_EQ(neon.shadow.blur_radius, 36);
  EXPECT_EQ(style::neon_glow(Color::white(), 1, 0)(theme).shadow.color.a, 0);
  EXPECT_EQ(solid_of(style::radar_card(1, 0)(theme).background).a, 0);
  const ui::Gradient glow = gradient_of(style::side_glow(Color::white())(theme).background);
  // The glow must reach alpha 0 at its last stop, because that stop's colour continues from 0.62
  // to the far side.
  EXPECT_EQ(glow.stops.back().color.a, 0);
  EXPECT_EQ(glow.stops.back().offset, 0.62f);
}

// Both jigsaw frames: a faint outline in the theme's line colour around no
// fill, and a shadow whose strength, drop and blur depend on the radius.
TEST(GameStyles, FramesByRadiusAndTheme) {
  struct Case {
    bool dark;
    float radius;
    float alpha, drop, blur;
    Color line;
  };
  // The radius sets drop and blur, 10 and 30 or 6 and 18, and the palette sets the line colour.
  // Shadow strength depends on both only in the dark palette, 0.55 or 0.5; in the light one it is
  // 0.2 for either radius.
  const Case cases[] = {
      {true, 10, 0.55f, 10, 30, Color::rgba(1, 1, 1, 0.12f)},
      {false, 10, 0.2f, 10, 30, Color::rgba(0, 0, 0, 0.08f)},
      {true, 8, 0.5f, 6, 18, Color::rgba(1, 1, 1, 0.12f)},
      {false, 8, 0.2f, 6, 18, Color::rgba(0, 0, 0, 0.08f)},
  };
  for (const Case& c : cases) {
    const Palette& palette = c.dark ? Palette::dark_table() : Palette::light();
    const ui::ContainerStyle frame = style::game_frame(palette, c.radius)(theme);
    // Attached to each check, because the loop runs the same lines for all four frames.
    const std::string what = std::string(c.dark ? "dark" : "light") + ", radius " + std::to_string(c.radius);
    // Accepts any background that leaves no mark, whether it is unset or clear.
    EXPECT_TRUE(ui::draws_nothing(frame.background)) << what;
    EXPECT_EQ(frame.border.width, 1) << what;
    EXPECT_EQ(frame.border.radius.corners(), (std::array<float, 4>{c.radius, c.radius, c.radius, c.radius})) << what;
    EXPECT_NEAR(frame.border.color.r, c.line.r, 1e-6f) << what;
    EXPECT_NEAR(frame.border.color.a, c.line.a, 1e-6f) << what;
    EXPECT_EQ(frame.shadow.color.r, 0) << what;
    EXPECT_NEAR(frame.shadow.color.a, c.alpha, 1e-6f) << what;
    EXPECT_EQ(frame.shadow.offset.x, 0) << what;
    EXPECT_EQ(frame.shadow.offset.y, c.drop) << what;
    EXPECT_EQ(frame.shadow.blur_radius, c.blur) << what;
  }
}

TEST(ScreenButtons, StatusesPickTheFace) {
  const Color c = Color::rgb(0.3f, 0.3f, 0.3f);
  // The flag marks the close button: it turns red on hover, where other caption buttons take the
  // given colour, and at rest it has no fill.
  const auto close = style::caption_button(c, true);
  EXPECT_EQ(solid_of(close(theme, ButtonStatus::Hovered).background),
            Color::rgba(0.7686275f, 0.16862746f, 0.10980392f, 1));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(close(theme, ButtonStatus::Active).background));
  EXPECT_EQ(solid_of(style::caption_button(c, false)(theme, ButtonStatus::Hovered).background), c);
  // Rail: active entries never hover-fill, lit ones always fill.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(
      style::rail_entry(c, true, false)(theme, ButtonStatus::Hovered).background));
  EXPECT_EQ(solid_of(style::rail_entry(c, false, false)(theme, ButtonStatus::Hovered).background), c);
  for (auto s : {ButtonStatus::Active, ButtonStatus::Hovered, ButtonStatus::Pressed, ButtonStatus::Disabled})
    EXPECT_EQ(solid_of(style::rail_entry(c, true, true)(theme, s).background), c);
  // A selected choice hands the whole record to the accent look.
  int asked = 0;
  style::AccentLook accent = [&](const Color&, ButtonStatus, float r) {
    ++asked;
    ui::ButtonStyle s;
    s.border.radius = r;
    return s;
  };
  EXPECT_EQ(style::choice_button(c, c, true, accent)(theme, ButtonStatus::Pressed).border.radius.top_left, 7);
  EXPECT_EQ(asked, 1);
  // With the kit's accent look: the selected choice is that look in every status.
  for (auto s : {ButtonStatus::Active, ButtonStatus::Hovered, ButtonStatus::Pressed})
    EXPECT_EQ(style::choice_button(c, Palette::light()[8], true)(theme, s).background,
              style::accent_look(Palette::light()[8], s, 7).background);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(
      style::folder_choice_button(c, c, false, false)(theme, ButtonStatus::Hovered).background));
  // The border is hidden by alpha 0 at rest and appears at 0.55 when the row is pressed.
  auto row = style::settings_row_button(c, Color::black());
  EXPECT_EQ(row(theme, ButtonStatus::Active).border.color.a, 0);
  EXPECT_NEAR(row(theme, ButtonStatus::Pressed).border.color.a, 0.55f, 1e-6f);
  // Frosted face per theme.
  auto light = style::frosted_tile(Palette::light())(theme, ButtonStatus::Active);
  EXPECT_EQ(solid_of(light.background), Color::rgba(1, 1, 1, 0.92f));
  EXPECT_EQ(light.border.color, Color::rgba(0, 0, 0, 0.08f));
  auto dark = style::frosted_tile(Palette::dark_table())(theme, ButtonStatus::Active);
  EXPECT_NEAR(solid_of(dark.background).a, 0.88f, 1e-6f);
  EXPECT_EQ(dark.border.color, Color::rgba(1, 1, 1, 0.12f));
  // A toggle that is switched on drops both the border and the shadow of the frosted face, also
  // under the pointer.
  auto on = style::frosted_toggle(Palette::dark_table(), true)(theme, ButtonStatus::Hovered);
  EXPECT_EQ(on.border.width, 0);
  EXPECT_EQ(on.shadow.color.a, 0);
  auto chip = style::filter_chip(c, 1, c, Color::white(), Color::rgb(1, 0, 0), true);
  EXPECT_EQ(solid_of(chip(theme, ButtonStatus::Hovered).background), Color::rgb(1, 0, 0));
  auto buy = style::buy_button(Color::rgb(1, 0, 0), Color::rgb(0, 0, 1));
  EXPECT_EQ(buy(theme, ButtonStatus::Active).border.color.a, 0);
  // Hovering lightens the gradient by blending a tenth of the way to white: pure red becomes 1,
  // 0.1, 0.1. The border is clear at rest and reaches 0.35 when pressed.
  const ui::Gradient lit = gradient_of(buy(theme, ButtonStatus::Hovered).background);
  expect_colour(lit.stops[0].color, Color::rgb(1, 0.1f, 0.1f));
  EXPECT_NEAR(buy(theme, ButtonStatus::Pressed).border.color.a, 0.35f, 1e-6f);
  // The opacity argument governs the hover fill too, so a button that has faded out stays
  // invisible under the pointer.
  EXPECT_EQ(solid_of(style::reader_back_button(0)(theme, ButtonStatus::Hovered).background).a, 0);
  EXPECT_EQ(style::upgrade_card(c, Palette::light(), true)(theme, ButtonStatus::Hovered).border.color, c);
}

TEST(InputStyles, BordersFollowTheStatus) {
  const Color c0 = Color::rgb(1, 1, 1), c1 = Color::black(), c2 = Color::rgb(0.5f, 0.5f, 0.5f),
              c3 = Color::rgb(0.8f, 0.8f, 0.8f), c4 = Color::rgb(0.76f, 0.6f, 0.12f);
  using K = ui::TextInputStatus::Kind;
  // Arguments after the first two are the hover, resting and accent colours in that order. Focus
  // takes the accent, and so does the disabled state; the selection is the accent at alpha 0.35.
  const auto field = style::text_field(c0, c1, c2, c3, c4);
  EXPECT_EQ(field(theme, {K::Active}).border.color, c3);
  EXPECT_EQ(field(theme, {K::Hovered}).border.color, c2);
  EXPECT_EQ(field(theme, {K::Focused, true}).border.color, c4);
  EXPECT_EQ(field(theme, {K::Disabled}).border.color, c4);
  expect_colour(field(theme, {K::Active}).selection, c4.scale_alpha(0.35f));
  EXPECT_EQ(style::text_area(c0, c1, c2, c3, c4)(theme, {K::Hovered}).border.color, c2);

  const Palette& p = Palette::light();
  EXPECT_EQ(style::choice_list(p)(theme, ui::PickListStatus::Active).border.color, p[6]);
  // Opening the list moves the border from palette entry 6 to entry 5.
  EXPECT_EQ(style::choice_list(p)(theme, ui::PickListStatus::Opened).border.color, p[5]);
  EXPECT_EQ(style::choice_menu(p)(theme).shadow.offset.y, 6);

  using T = ui::TogglerStatus::Kind;
  const auto sim_on = style::sim_toggle(c0, c1, c2, c4, false);
  auto dimmed = sim_on(theme, {T::Disabled, true});
  // Disabled while switched on: the accent keeps its colour but drops to 0.55 of its alpha, and
  // the knob stays opaque white.
  EXPECT_NEAR(dimmed.background.a, c4.a * 0.55f, 1e-6f);
  EXPECT_EQ(dimmed.foreground, Color::white());
  EXPECT_FALSE(dimmed.border_radius);
  const auto sim_off = style::sim_toggle(c0, c1, c2, c4, true);
  // With the status flag left at its default, disabling changes nothing in the background.
  EXPECT_EQ(sim_off(theme, {T::Disabled}).background, sim_off(theme, {T::Active}).background);
  const auto toggle = style::toggle(c0, c1, c2, c4, true);
  // Unlike the sim variant above, this toggle shows the accent at full strength even when
  // disabled.
  EXPECT_EQ(toggle(theme, {T::Disabled}).background, c4);
  EXPECT_EQ(toggle(theme, {T::Hovered}).foreground, Color::white());
}

TEST(ScrollStyles, FadesAndBars) {
  using K = ui::ScrollableStatus::Kind;
  // Tried with two statuses, because the faded style starts from whatever the default style gives
  // for that status.
  for (ui::ScrollableStatus status : {ui::ScrollableStatus{K::Active}, ui::ScrollableStatus{K::Hovered, true}}) {
    const ui::ScrollableStyle def = ui::style::default_scrollable(theme, status);
    // A factor of 1 must reproduce the default exactly, so the fade can stay applied permanently
    // without altering a bar at rest.
    const ui::ScrollableStyle same = style::faded_scrollbar(theme, status, 1);
    EXPECT_EQ(same.vertical_rail.scroller.background, def.vertical_rail.scroller.background);
    EXPECT_EQ(same.horizontal_rail.border, def.horizontal_rail.border);
    const ui::ScrollableStyle gone = style::faded_scrollbar(theme, status, 0);
    EXPECT_TRUE(ui::draws_nothing(gone.vertical_rail.scroller.background));
    EXPECT_EQ(gone.vertical_rail.border.color.a, 0);
    // Fading touches only the alphas: border width and the kind of background stay as they were,
    // so the rail keeps its shape at 0.
    EXPECT_EQ(gone.vertical_rail.border.width, def.vertical_rail.border.width);
    EXPECT_EQ(gone.vertical_rail.background.index(), def.vertical_rail.background.index());
  }
  const Color c = Color::rgb(0.2f, 0.2f, 0.2f);
  const auto both = style::scrollbar_both(c, 1);
  // The first flag lights both bars together, at 0.7, although only one of the two flags is set.
  // With only the second flag the vertical bar stays at 0.35.
  auto hovered = both(theme, {K::Hovered, true, false});
  EXPECT_NEAR(solid_of(hovered.vertical_rail.scroller.background).a, 0.7f, 1e-6f);
  EXPECT_NEAR(solid_of(hovered.horizontal_rail.scroller.background).a, 0.7f, 1e-6f);
  EXPECT_NEAR(solid_of(both(theme, {K::Hovered, false, true}).vertical_rail.scroller.background).a, 0.35f, 1e-6f);
  const auto flat = style::flat_scrollbar(c);
  // The flat bar ignores the status: resting and dragged give the same fill.
  EXPECT_EQ(flat(theme, {K::Active}).vertical_rail.scroller.background,
            flat(theme, {K::Dragged, true}).vertical_rail.scroller.background);
  EXPECT_EQ(style::hairline()(theme).color, Color::rgba(1, 1, 1, 0.14f));
  // The hairline is the same faint white under the light and the dark theme, so it does not follow
  // the theme.
  EXPECT_EQ(style::hairline()(ui::Theme::dark_theme()).color, Color::rgba(1, 1, 1, 0.14f));
}

}  // namespace
