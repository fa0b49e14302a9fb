/*
 * Draws a soft white streak that travels along a rounded border and keeps it moving for two canvas
 * programs. Each frame turns elapsed seconds into a distance at kSpeed, and draw_running_light
 * strokes layered passes of short lines whose ends come from perimeter_point. CometBorder counts
 * time from the moment the pointer came over it, ModalGlow from one instant shared by the whole
 * process. No position is stored between frames, so a late or skipped frame does not slow the
 * light.
 */
#include "widgets/running_light.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/canvas/frame.h"

namespace widgets {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSegments = 40;
constexpr float kSpeed = 240;  // units a second along the border

// t is an arc length, so t / radius is the angle in radians. A zero radius skips that division and
// gives the centre.
ui::Point on_arc(float cx, float cy, float radius, float start, float t) {
  const float angle = radius > 0 ? start + t / radius : start;
  return {cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
}

bool is_redraw(const ui::Event& e) {
  auto* w = std::get_if<ui::window::Event>(&e);
  return w && std::holds_alternative<ui::window::RedrawRequested>(*w);
}

// Cuts the trail, centred on head, into kSegments lines so that each can have its own alpha; pass
// picks the alpha curve and k scales it.
void trail_pass(ui::canvas::Frame& f, float x, float y, float w, float h, float r, float head, float length,
                float width, int pass, float k) {
  for (int i = 0; i < kSegments; ++i) {
    const float s0 = head + (float(i) / kSegments - 0.5f) * length;
    const float s1 = head + (float(i + 1) / kSegments - 0.5f) * length;
    const float m = (i + 0.5f) / kSegments;
    // 0 in the middle of the trail and nearly 1 at both ends: segment 0 has m = 0.0125 and v =
    // 0.975.
    const float v = std::abs(2 * m - 1);
    float alpha;
    switch (pass) {
      case 0:
        alpha = 0.05f * std::pow(1 - v, 1.5f);
        break;
      case 1:
        alpha = 0.07f * std::pow(1 - v, 1.5f);
        break;
      case 2:
        alpha = 0.10f * std::pow(1 - v, 1.5f);
        break;
      default:
        // Falls from 0.9 at the middle to 0.2 at v = 0.4, then to 0 at the ends; both branches
        // give 0.2 at the joint, so no step shows.
        alpha = v < 0.4f ? 0.9f - 0.7f * v / 0.4f : 0.2f * (1 - v) / 0.6f;
        break;
    }
    f.stroke(ui::canvas::Path::line(perimeter_point(s0, x, y, w, h, r), perimeter_point(s1, x, y, w, h, r)),
             ui::canvas::Stroke()
                 .with_color(ui::Color::rgba(1, 1, 1, alpha * k))
                 .with_width(width)
                 .with_cap(ui::canvas::LineCap::Butt)
                 .with_join(ui::canvas::LineJoin::Miter));
  }
}

}  // namespace

// Spends the distance on one side or corner after another until the rest fits. For 100 x 60 with
// radius 10 the straight top is 80 long, so distance 90 lies 10 units, or 1 radian, into the top
// right arc.
ui::Point perimeter_point(float distance, float x, float y, float width, float height, float radius) {
  const float sw = width - 2 * radius;
  const float sh = height - 2 * radius;
  const float q = kPi / 2 * radius;
  const float perimeter = 4 * q + 2 * (sw + sh);
  // An empty outline has no perimeter, and fmod by zero would give NaN.
  float t = perimeter != 0 ? std::fmod(distance, perimeter) : 0;
  if (t < 0) t += std::abs(perimeter);
  if (sw > t) return {x + radius + t, y};
  t -= sw;
  if (q > t) return on_arc(x + width - radius, y + radius, radius, -kPi / 2, t);
  t -= q;
  if (sh > t) return {x + width, y + radius + t};
  t -= sh;
  if (q > t) return on_arc(x + width - radius, y + height - radius, radius, 0, t);
  t -= q;
  if (sw > t) return {x + width - radius - t, y + height};
  t -= sw;
  if (q > t) return on_arc(x + radius, y + height - radius, radius, kPi / 2, t);
  t -= q;
  if (sh > t) return {x, y + height - radius - t};
  t -= sh;
  return on_arc(x + radius, y + radius, radius, kPi, t);
}

void draw_running_light(ui::canvas::Frame& frame, float radius, const LightTrail& trail) {
  const float w = frame.width() - 2, h = frame.height() - 2;
  // The border is inset by 1, so its radius shrinks by 1 too, up to half the shorter side. The
  // inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
  const float r = std::clamp(radius - 1, 0.f, std::max(0.f, std::min(w, h) / 2));
  const float widths[] = {12, 7, 3.5f};
  for (int pass = 0; pass < 3; ++pass)
    trail_pass(frame, 1, 1, w, h, r, trail.head, trail.glow, widths[pass], pass, trail.intensity);
  trail_pass(frame, 1, 1, w, h, r, trail.head, trail.core, 1.4f, 3, trail.intensity);
}

float seconds_between(Clock::time_point from, Clock::time_point to) {
  // Whole seconds and the remainder are converted apart: 2.5 s becomes 2 + 0.5.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count();
  return float(ns / 1'000'000'000) + float(ns % 1'000'000'000) / 1e9f;
}

std::vector<ui::canvas::Geometry> CometBorder::draw_at(const State& state, ui::Size size, Clock::time_point now) const {
  if (!state.hover_since || size.width < 2 || size.height < 2) return {};
  ui::canvas::Frame f(size);
  draw_running_light(f, radius, {kSpeed * seconds_between(*state.hover_since, now), 56, 40, 1});
  return {std::move(f).into_geometry()};
}

std::vector<ui::canvas::Geometry> CometBorder::draw(const State& state, const ui::Theme&, const ui::Rect& bounds,
                                                    const ui::Cursor&) const {
  return draw_at(state, bounds.size(), Clock::now());
}

ui::canvas::Action<std::monostate> CometBorder::update(State& state, const ui::Event& event, const ui::Rect& bounds,
                                                       const ui::Cursor& cursor) {
  if (std::holds_alternative<ui::mouse::Event>(event)) {
    const bool over = cursor.is_over(bounds);
    // Pointer moves that do not change the hover state stop here; otherwise each one would restart
    // the light.
    if (over == state.hover_since.has_value()) return {};
    state.hover_since = over ? std::optional(Clock::now()) : std::nullopt;
    return ui::canvas::Action<std::monostate>::ignore().and_redraw();
  }
  // Each redraw asks for the next, so the animation sustains itself until hover_since is cleared.
  if (is_redraw(event) && state.hover_since) return ui::canvas::Action<std::monostate>::ignore().and_redraw();
  return {};
}

Clock::time_point ModalGlow::start() {
  // Set on the first call and kept for the life of the process.
  static const Clock::time_point instant = Clock::now();
  return instant;
}

std::vector<ui::canvas::Geometry> ModalGlow::draw_at(ui::Size size, float seconds) const {
  if (size.width <= 2 || size.height <= 2) return {};
  ui::canvas::Frame f(size);
  if (shadow) {
    // Fourteen rings, each 1 wide, go inwards from the edge; alpha falls with the square of the
    // depth, from about 0.149 to nearly 0 at full intensity.
    for (float g = 0.5f; g < 14; g += 1) {
      const float a = 0.16f * (1 - g / 14) * (1 - g / 14) * intensity;
      f.stroke(ui::canvas::Path::make_rounded_rectangle({g, g}, {size.width - 2 * g, size.height - 2 * g},
                                                        ui::Radius(std::max(radius - g, 0.f))),
               ui::canvas::Stroke().with_color(ui::Color::rgba(0, 0, 0, a)).with_width(1));
    }
  }
  draw_running_light(f, radius, {kSpeed * seconds, 120, 90, intensity});
  return {std::move(f).into_geometry()};
}

std::vector<ui::canvas::Geometry> ModalGlow::draw(const State&, const ui::Theme&, const ui::Rect& bounds,
                                                  const ui::Cursor&) const {
  // Taken before Clock::now(), since on the very first call the start would otherwise possibly be
  // later than the current time.
  const auto origin = start();
  return draw_at(bounds.size(), seconds_between(origin, Clock::now()));
}

ui::canvas::Action<std::monostate> ModalGlow::update(State&, const ui::Event& event, const ui::Rect&,
                                                     const ui::Cursor&) {
  if (is_redraw(event)) return ui::canvas::Action<std::monostate>::ignore().and_redraw();
  return {};
}

}  // namespace widgets
