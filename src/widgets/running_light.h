#pragma once
// A short white light running clockwise along a rounded border: over accent
// buttons while hovered (CometBorder) and around modal cards (ModalGlow).
#include <chrono>
#include <optional>
#include <variant>
#include <vector>

#include "ui/canvas/frame.h"
#include "ui/widget/canvas.h"

namespace widgets {

// The point `distance` along the border of the rounded rectangle, walking
// clockwise from the left end of the top edge's straight part; any distance
// wraps, negative ones backwards.
ui::Point perimeter_point(float distance, float x, float y, float width, float height, float radius);

struct LightTrail {
  float head = 0;       // distance of the trail's middle along the border
  float glow = 0;       // length of the three glow passes
  float core = 0;       // length of the bright core
  float intensity = 1;  // multiplies every alpha
};
// Strokes the light along the border of a W x H canvas inset by 1.
void draw_running_light(ui::canvas::Frame& frame, float radius, const LightTrail& trail);

using Clock = std::chrono::steady_clock;
float seconds_between(Clock::time_point from, Clock::time_point to);

struct CometBorderState {
  std::optional<Clock::time_point> hover_since;
};

class CometBorder : public ui::canvas::Program<std::monostate, CometBorderState> {
 public:
  explicit CometBorder(float radius) : radius(radius) {}
  float radius;
  std::vector<ui::canvas::Geometry> draw(const State& state, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override;
  ui::canvas::Action<std::monostate> update(State& state, const ui::Event& event, const ui::Rect& bounds,
                                            const ui::Cursor& cursor) override;
  // The picture at a given instant (the clock is the toolkit's; tests pass their own).
  std::vector<ui::canvas::Geometry> draw_at(const State& state, ui::Size size, Clock::time_point now) const;
};

class ModalGlow : public ui::canvas::Program<std::monostate> {
 public:
  ModalGlow(float radius, float intensity, bool shadow) : radius(radius), intensity(intensity), shadow(shadow) {}
  float radius;
  float intensity;
  bool shadow;
  std::vector<ui::canvas::Geometry> draw(const State&, const ui::Theme&, const ui::Rect& bounds,
                                         const ui::Cursor&) const override;
  ui::canvas::Action<std::monostate> update(State&, const ui::Event& event, const ui::Rect&,
                                            const ui::Cursor&) override;
  std::vector<ui::canvas::Geometry> draw_at(ui::Size size, float seconds) const;
  // Shared by every modal so the light continues from one to the next.
  static Clock::time_point start();
};

}  // namespace widgets
