/*
 * Checks button, container and switch styles as plain data, without opening a window. A button
 * style is built first and then called with a theme and a status; a container style is called with
 * the theme alone, and the returned struct is compared field by field. The tests share one light
 * theme and one list of statuses, whose order the fill table relies on. Several cases pass an
 * opening or opacity of 0 and expect fully transparent colours or no background.
 */
#include <gtest/gtest.h>

#include "palette/palette.h"
#include "widgets/button_styles.h"
#include "widgets/container_styles.h"
#include "widgets/sim_switch.h"

namespace {

using ui::ButtonStatus;
using ui::Color;
const ui::Theme& theme = ui::Theme::light();
// The order is part of the contract: the fill columns of the button table are read with the same
// index as this array, so reordering one means reordering the other.
constexpr ButtonStatus kAll[] = {ButtonStatus::Active, ButtonStatus::Hovered, ButtonStatus::Pressed,
                                 ButtonStatus::Disabled};

// Compares channel by channel so that a failure names the channel that drifted. The tolerance
// absorbs float rounding; callers with expectations rounded to four digits widen it to 1e-3.
void expect_color(Color got, Color want, float tol = 1e-4f) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
  EXPECT_NEAR(got.a, want.a, tol);
}

TEST(AccentLook, RestingFaceOfTheBrandGold) {
  const Color gold{0.7607843f, 0.6f, 0.11764706f, 1};
  const auto s = style::accent_look(gold, ButtonStatus::Active, 8);
  const auto& g = std::get<ui::Gradient>(s.background);
  ASSERT_EQ(g.stops.size(), 2u);
  // The upper stop equals the gold moved 24% of the way to white: for green, 0.6 + 0.24 * 0.4 =
  // 0.696.
  expect_color(g.stops[0].color, {0.8182f, 0.696f, 0.3294f, 1}, 1e-3f);
  expect_color(g.stops[1].color, {0.7267f, 0.566f, 0.1099f, 1}, 1e-3f);
  expect_color(s.border.color, {0.6415f, 0.481f, 0.0905f, 1}, 1e-3f);
  EXPECT_EQ(s.border.radius.top_left, 8);
  expect_color(s.shadow.color, gold.with_alpha(0.42f));
  EXPECT_EQ(s.shadow.offset.y, 3);
  EXPECT_EQ(s.shadow.blur_radius, 14);
  // A disabled button keeps the resting gradient, so the background alone does not tell the two
  // statuses apart.
  EXPECT_EQ(style::accent_look(gold, ButtonStatus::Disabled, 8).background, s.background);
  EXPECT_EQ(style::accent_look(gold, ButtonStatus::Pressed, 8).shadow.color.a, 0);
  EXPECT_EQ(style::accent_look(gold, ButtonStatus::Hovered, 8).shadow.color.a, 0.55f);
  // On a card at the start of its entrance (its colours at alpha 0) nothing
  // of the button shows, its glow included; halfway, half the glow.
  for (auto st : kAll) EXPECT_EQ(style::accent_look(gold.with_alpha(0), st, 8).shadow.color.a, 0) << int(st);
  // The glow's alpha is scaled by the alpha of the accent itself: 0.42 * 0.5 = 0.21.
  EXPECT_FLOAT_EQ(style::accent_look(gold.with_alpha(0.5f), ButtonStatus::Active, 8).shadow.color.a, 0.21f);
  // The primary button has to stay in step with the accent look at radius 8, in both background
  // and shadow and for each status.
  for (auto st : kAll) {
    const auto p = style::primary_button(gold)(theme, st);
    EXPECT_EQ(p.background, style::accent_look(gold, st, 8).background);
    EXPECT_EQ(p.shadow, style::accent_look(gold, st, 8).shadow);
  }
}

// Which statuses draw a fill, per style; text colours of the breadcrumb.
TEST(ButtonStyles, FillsFollowTheStatusAsTabled) {
  const Color hc = Color::rgba(0, 0, 0, 0.05f), bc = Color::from_hex(0xE5E2DC);
  struct Case {
    const char* name;
    ui::ButtonStyleFn fn;
    bool fill[4];  // active, hovered, pressed, disabled
  };
  const Case cases[] = {
      {"secondary", style::secondary_button(bc, hc), {false, true, false, false}},
      {"ghost", style::ghost_button(hc, 8), {false, true, false, false}},
      {"text", style::text_button(), {false, false, false, false}},
      {"danger", style::danger_button(), {true, true, true, true}},
      {"outline", style::outline_button(bc, hc), {false, true, false, false}},
      {"inverse", style::inverse_button(bc), {true, true, true, true}},
  };
  // A fill counts as present when the background draws something, so a transparent background
  // passes as no fill. The status number in a failure message is the index into kAll.
  for (const auto& c : cases)
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(!ui::draws_nothing(c.fn(theme, kAll[i]).background), c.fill[i]) << c.name << " status " << i;
  EXPECT_EQ(style::ghost_button(hc, 8)(theme, ButtonStatus::Hovered).border.radius.top_left, 8);
  EXPECT_EQ(style::danger_button()(theme, ButtonStatus::Pressed).background,
            ui::Background(Color::rgba(0.7529412f, 0.22352941f, 0.16862746f, 1)));
  // The first colour is the text while hovered and the second the text at rest; swapping the
  // arguments would still compile, as both are colours.
  const auto crumb = style::breadcrumb_link(Color::rgb(1, 0, 0), Color::rgb(0, 1, 0), hc);
  EXPECT_EQ(crumb(theme, ButtonStatus::Hovered).text_color, Color::rgb(1, 0, 0));
  EXPECT_EQ(crumb(theme, ButtonStatus::Active).text_color, Color::rgb(0, 1, 0));
  // The argument acts as the arrow's visibility: at 0 neither background nor border may show,
  // while at 1 the hovered arrow is black at 0.6.
  const auto arrow = style::media_arrow(0);
  EXPECT_TRUE(ui::draws_nothing(arrow(theme, ButtonStatus::Active).background));
  EXPECT_EQ(arrow(theme, ButtonStatus::Active).border.color.a, 0);
  expect_color(std::get<Color>(style::media_arrow(1)(theme, ButtonStatus::Hovered).background), {0, 0, 0, 0.6f});
  expect_color(std::get<Color>(style::list_card_button(Color::white(), bc, 1)(theme, ButtonStatus::Active).background),
               {1, 1, 1, 0.6f});
}

TEST(ContainerStyles, GlassFamilyAndGradients) {
  const auto& light = Palette::light();
  const auto& dark = Palette::dark_table();
  // The second argument is how far the card has opened and the third the opacity of its surface
  // once open. Closed, the background must draw nothing and the border must be transparent.
  const auto closed = style::modal_card(dark, 0, 0.5f)(theme);
  EXPECT_TRUE(ui::draws_nothing(closed.background));
  EXPECT_EQ(closed.border.color.a, 0);
  const auto open = style::modal_card(light, 1, 0.5f)(theme);
  expect_color(std::get<Color>(open.background), light[1].with_alpha(0.5f));
  expect_color(open.border.color, {1, 1, 1, 0.7f});
  EXPECT_EQ(open.border.radius.bottom_left, 14);
  // The border is white in both palettes but much fainter on the dark one, 0.16 against 0.7.
  expect_color(style::modal_card(dark, 1, 0.5f)(theme).border.color, {1, 1, 1, 0.16f});

  const Color c0 = Color::rgb(1, 0, 0), c1 = Color::rgb(0, 0, 1);
  const auto faded = style::product_gradient(c0, c1, ui::Radius(4), 0)(theme);
  // Both stops have to fade, since a single opaque stop would leave part of the gradient visible.
  for (const auto& s : std::get<ui::Gradient>(faded.background).stops) EXPECT_EQ(s.color.a, 0);
  const auto full = std::get<ui::Gradient>(style::product_gradient(c0, c1, ui::Radius(4), 1)(theme).background);
  EXPECT_EQ(full.stops[0].color, c0);
  EXPECT_EQ(full.stops[1].color, c1);
  // The angle is in radians: 2.3561945 is three quarters of pi, or 135 degrees.
  EXPECT_NEAR(full.angle, 2.3561945f, 1e-6);

  const auto plain = style::plain()(theme);
  EXPECT_TRUE(ui::draws_nothing(plain.background));
  EXPECT_EQ(plain.border.width, 0);
  // An unset text colour is distinct from any set one, transparent included.
  EXPECT_FALSE(plain.text_color);
  const auto pre = style::prebuilt(c0, c1, 2, ui::Radius(7), {c0, {0, 3}, 14})(theme);
  EXPECT_EQ(pre.background, ui::Background(c0));
  EXPECT_EQ(pre.border.width, 2);
  EXPECT_TRUE(pre.snap);
  EXPECT_FALSE(pre.text_color);
  const auto cta = style::cta_shadow(0.5f, 0.25f, 1)(theme);
  expect_color(cta.shadow.color, {0.5f, 0.25f, 1, 0.35f});
  EXPECT_EQ(cta.shadow.offset.y, 6);
}

TEST(SimSwitch, ThumbSqueezesMidWay) {
  struct Case {
    float t, width, left;
  };
  // The thumb's centre moves evenly while its width dips to half. At 0.25 the width is 74 - 37 *
  // sin(45 degrees) = 47.837, and the left edge is 77 * 0.25 + (74 - 47.837) / 2 = 32.33. Values
  // outside 0 to 1 give the end positions.
  const Case cases[] = {{0, 74, 0},     {1, 74, 77},   {0.5f, 37, 57}, {0.25f, 47.837f, 32.33f},
                        {-0.3f, 74, 0}, {1.7f, 74, 77}};
  for (const auto& c : cases) {
    const auto p = widgets::thumb_place(c.t);
    EXPECT_NEAR(p.width, c.width, 1e-2) << c.t;
    EXPECT_NEAR(p.left, c.left, 1e-2) << c.t;
  }
}

}  // namespace
