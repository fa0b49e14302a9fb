/*
 * Turns palettes and animation values into container styles: a function works out its fill, border
 * and, where wanted, a shadow, packs them with record and hands the result to fixed. The colours
 * are computed during the call, so a changed palette, hover or fade value needs a new style.
 * Several palette styles pick a separate alpha for dark and light, while the radar and neon ones
 * scale theirs by float arguments.
 */
#include "widgets/game_styles.h"

#include <numbers>

#include "widgets/colour_ops.h"

namespace style {

using namespace paint;
using ui::Border;
using ui::Color;
using ui::Shadow;

namespace {
constexpr Color cyan = Color::rgb(0.25f, 0.85f, 0.95f);
constexpr Color pink = Color::rgb(0.95f, 0.3f, 0.75f);
Color panel_of(const Palette& p, float dark_alpha, float light_alpha) {
  return panel(p.dark, p.dark ? dark_alpha : light_alpha);
}
}  // namespace

ui::ContainerStyleFn game_panel(const Palette& p) { return fixed(record(panel_of(p, 0.88f, 0.92f), Border{{}, 0, 6})); }
ui::ContainerStyleFn game_faint(const Palette& p) { return fixed(record(faint(p.dark), Border{{}, 0, 3})); }
ui::ContainerStyleFn game_toggle(const Palette& p, bool on) {
  return fixed(record(on ? p[8] : panel_of(p, 0.88f, 0.92f), Border{{}, 0, 6}));
}
// The radius test is exact: 9.9 already gets the shallow shadow, 6 down with blur 18.
ui::ContainerStyleFn game_frame(const Palette& p, float radius) {
  const bool deep = radius == 10;
  const float a = deep ? (p.dark ? 0.55f : 0.2f) : (p.dark ? 0.5f : 0.2f);
  return fixed(record({}, Border{faint(p.dark), 1, radius},
                      Shadow{Color::rgba(0, 0, 0, a), {0, deep ? 10.f : 6.f}, deep ? 30.f : 18.f}));
}
ui::ContainerStyleFn game_card(const Palette& p) {
  return fixed(record(panel_of(p, 0.88f, 0.92f), Border{faint(p.dark), 1, 10},
                      Shadow{Color::rgba(0, 0, 0, p.dark ? 0.25f : 0.08f), {0, 2}, 8}));
}
ui::ContainerStyleFn game_choice(const Palette& p, std::optional<Color> bc) {
  return fixed(record(panel_of(p, 0.86f, 0.9f), bc ? Border{*bc, 2, 10} : Border{faint(p.dark), 1, 10},
                      Shadow{Color::rgba(0, 0, 0, 0.12f), {0, 2}, 10}));
}
ui::ContainerStyleFn wave_banner(const Palette& p) {
  return fixed(record(panel(p.dark, 0.97f), Border{amber_edge, 1, 12}));
}

// At o = 1 the fill alpha goes from 0.06 at h = 0 to 0.18 at h = 1, the border's from 0.35 to
// 0.85.
ui::ContainerStyleFn radar_card(float h, float o) {
  return fixed(record(cyan.with_alpha((0.06f + 0.12f * h) * o), Border{cyan.with_alpha((0.35f + 0.5f * h) * o), 1, 8}));
}
ui::ContainerStyleFn side_glow(Color c) {
  return fixed(
      record(ui::Gradient(std::numbers::pi_v<float> / 2).add_stop(0, c).add_stop(0.38f, c).add_stop(0.62f, clear(c)),
             Border{{}, 0, 14}));
}
// Here o scales the shadow alone, so a caller that fades the card must fade c as well.
ui::ContainerStyleFn neon_glow(Color c, float h, float o) {
  return fixed(record(c, Border{{}, 0, 14}, Shadow{pink.with_alpha(0.3f * h * o), {0, 8 * h}, 36 * h}));
}
ui::ContainerStyleFn radar_outline(float x) { return fixed(record({}, Border{cyan.with_alpha(0.55f * x), 1, 4})); }

}  // namespace style
