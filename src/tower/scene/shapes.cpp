// Drawing primitives and the vector outlines of the aircraft.
#include <cmath>

#include "tower/scene/draw_kit.h"
#include "tower/sprites/sprites.h"

namespace tower::scene {

void stroke_line(ui::canvas::Frame& f, ui::Point a, ui::Point b, ui::Color c, float width) {
  f.stroke(ui::canvas::Path::line(a, b), ui::canvas::Stroke{}.with_color(c).with_width(width));
}

// `at` is the centre of the text in both directions, so callers need not measure it.
void label(ui::canvas::Frame& f, std::string text, ui::Point at, float size, ui::Color c, bool bold) {
  ui::canvas::Text t;
  t.content = std::move(text);
  t.position = at;
  t.size = size;
  t.color = c;
  t.font.weight = bold ? ui::Weight::Bold : ui::Weight::Regular;
  t.align_x = ui::Horizontal::Center;
  t.align_y = ui::Vertical::Center;
  t.line_height = ui::LineHeight::relative(1.2f);
  f.fill_text(std::move(t));
}

void circle(ui::canvas::Frame& f, ui::Point at, float r, std::optional<ui::Color> fill, std::optional<ui::Color> stroke,
            float stroke_width) {
  const auto path = ui::canvas::Path::make_circle(at, r);
  // Fill goes first so that it cannot cover the inner half of the stroke. With neither colour
  // given nothing is drawn.
  if (fill) f.fill(path, *fill);
  if (stroke) f.stroke(path, ui::canvas::Stroke{}.with_color(*stroke).with_width(stroke_width));
}

// Fewer than two points draw nothing. The line is not closed, so a ring has to repeat its first
// point, as stack_outline_points does.
void stroke_polyline(ui::canvas::Frame& f, const std::vector<ui::Point>& points, ui::Color c, float width,
                     std::optional<std::pair<std::vector<float>, float>> dash) {
  if (points.size() < 2) return;
  ui::canvas::Path path;
  path.move_to(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) path.line_to(points[i]);
  auto stroke = ui::canvas::Stroke{}.with_color(c).with_width(width);
  if (dash) stroke.with_dash(dash->first, dash->second);
  f.stroke(path, stroke);
}

// Same values as kPickSize in picking.cpp, again indexed by the kind's number without a range
// check.
float size_px(sim::AircraftKind k) {
  constexpr float sizes[] = {24, 24, 22, 30, 42, 44, 36, 36, 30, 24, 26};
  return sizes[static_cast<std::size_t>(k)];
}

float emphasis_of(const View& v, const sim::Aircraft& a) {
  // Tested before hover, so a selected aircraft under the pointer stays at 1.18.
  if (v.selected == a.id) return 1.18f;
  if (v.hover.kind == Hit::Kind::Aircraft && v.hover.id == a.id) return 1.08f;
  return 1;
}

bool has_sprite(sim::AircraftKind k) { return sprites::table().contains(static_cast<std::uint8_t>(k)); }

// No entry gives none, which aircraft_hit_radius turns into its 0.6 factor.
std::optional<float> sprite_span(sim::AircraftKind k) {
  const auto& table = sprites::table();
  const auto it = table.find(static_cast<std::uint8_t>(k));
  if (it == table.end()) return std::nullopt;
  return it->second.span;
}

// The ring is the pick radius grown by the emphasis.
float ring_radius(const View& v, const sim::Aircraft& a, float emphasis) {
  // Takes the grown radius, not the plain one. Size 24, unit 1 and span 1 give r = 14.4, so a
  // hovered aircraft gets 14.4 * 1.08 + 5 = 20.55.
  return aircraft_hit_radius(a.kind, scene_view(v), emphasis, sprite_span(a.kind)).first;
}

// Null when nothing is selected, so callers test the result before use.
const sim::Aircraft* selected_aircraft(const View& v) { return v.selected ? v.sim->find(*v.selected) : nullptr; }

// Differs from is_pickable: Ready does not count, while Flying and GoAround count throughout,
// whatever the distance left or time elapsed.
bool airborne(const sim::Aircraft& a) {
  const auto& s = a.state;
  return std::holds_alternative<sim::ToHold>(s) || std::holds_alternative<sim::Holding>(s) ||
         std::holds_alternative<sim::Flying>(s) || std::holds_alternative<sim::GoAround>(s) ||
         std::holds_alternative<sim::ToPad>(s);
}

}  // namespace tower::scene
