/*
 * Draws a dotted line and an animated metallic fill. The fill's look depends only on size and
 * elapsed seconds: draw supplies the time, draw_at paints the sweeping gradient and then a soft
 * moving spot over it, and update keeps the frames coming.
 */
#include "widgets/rule_and_sheen.h"

#include <cmath>
#include <numbers>

#include "ui/canvas/frame.h"
#include "widgets/running_light.h"

namespace widgets {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

ui::Color darken(ui::Color c, float f) { return {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), 1}; }
ui::Color lighten(ui::Color c, float f) { return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, 1}; }

// Set once, on the first call, and shared by every Shine, so all of them move in phase.
Clock::time_point shine_start() {
  static const Clock::time_point instant = Clock::now();
  return instant;
}

}  // namespace

std::vector<ui::canvas::Geometry> DottedRule::draw_at(ui::Size size) const {
  ui::canvas::Frame f(size);
  // One-unit dots every 3 units: a width of 10 gets dots at 0, 3, 6 and 9.
  for (float x = 0; x < size.width; x += 3) f.fill_rectangle({x, 0}, {1, 1}, color);
  return {std::move(f).into_geometry()};
}

std::vector<ui::canvas::Geometry> DottedRule::draw(const State&, const ui::Theme&, const ui::Rect& bounds,
                                                   const ui::Cursor&) const {
  return draw_at(bounds.size());
}

// b is the box's extent along the 45° diagonal, and the gradient is 3b long. As p swings from 0 to
// 1 and back over 6 seconds, the start moves from b/2 to 2.5b before the centre, so the box shows
// first the opening third of the stops and finally the last third.
ui::canvas::LinearGradient Shine::gradient(ui::Size size, float t) const {
  const float w = size.width, h = size.height;
  const float c = 0.70710677f;
  const float b = (w + h) * c;
  const float p = (1 - std::cos(kTau * t / 6)) / 2;
  const float d = (b / 2 + 2 * b * p) * c;
  ui::canvas::LinearGradient g;
  g.start = {w / 2 - d, h / 2 - d};
  g.end = {g.start.x + 3 * b * c, g.start.y + 3 * b * c};
  const ui::Color stops[] = {darken(color, 0.15f), color,
                             darken(color, 0.10f), lighten(color, 0.20f),
                             darken(color, 0.15f), lighten(color, 0.40f),
                             darken(color, 0.15f)};
  for (int i = 0; i < 7; ++i) g.add_stop(i / 6.f, stops[i]);
  return g;
}

ui::Point Shine::spot_centre(ui::Size size, float t) const {
  // The periods differ, 5 seconds across and about 23 down, so the path does not visibly repeat. x
  // stays within 0.05 to 0.55 of the width, y within -0.1 to 0.5 of the height.
  return {(0.3f + 0.25f * std::sin(kTau * t / 5)) * size.width, (0.2f + 0.3f * std::cos(t / 3.7f)) * size.height};
}

std::vector<ui::canvas::Geometry> Shine::draw_at(ui::Size size, float t) const {
  ui::canvas::Frame f(size);
  f.fill(ui::canvas::Path::make_rounded_rectangle({0, 0}, size, ui::Radius(radius)), gradient(size, t));
  const ui::Point centre = spot_centre(size, t);
  const ui::Color spot = lighten(color, 0.5f).with_alpha(0.035f);
  f.with_clip({0, 0, size.width, size.height}, [&](ui::canvas::Frame& inner) {
    // Eight faint concentric discs stack into a soft falloff: about 25 % coverage at the centre,
    // where all overlap, down to 3.5 % in the outermost ring.
    for (int k = 1; k <= 8; ++k) inner.fill(ui::canvas::Path::make_circle(centre, k * 0.18f * size.height), spot);
  });
  return {std::move(f).into_geometry()};
}

std::vector<ui::canvas::Geometry> Shine::draw(const State&, const ui::Theme&, const ui::Rect& bounds,
                                              const ui::Cursor&) const {
  const auto origin = shine_start();
  return draw_at(bounds.size(), seconds_between(origin, Clock::now()));
}

ui::canvas::Action<std::monostate> Shine::update(State&, const ui::Event& event, const ui::Rect&, const ui::Cursor&) {
  auto* w = std::get_if<ui::window::Event>(&event);
  // Each redraw asks for the next one, which keeps the animation running; other events request
  // nothing.
  if (w && std::holds_alternative<ui::window::RedrawRequested>(*w))
    return ui::canvas::Action<std::monostate>::ignore().and_redraw();
  return {};
}

}  // namespace widgets
