// Drawing primitives and the vector outlines of the aircraft.
#include <cmath>

#include "tower/scene/draw_kit.h"
#include "tower/sprites/sprites.h"

namespace tower::scene {

namespace {

struct Cmd {
  char op;  // 'M', 'L', 'Q'
  float x1, y1, x2 = 0, y2 = 0;
};
using Shape = std::vector<Cmd>;

Shape mirror(const Shape& s) {
  Shape out = s;
  for (auto& c : out) c.y1 = -c.y1, c.y2 = -c.y2;
  return out;
}

const Shape& straight_wing() {
  static const Shape s = {{'M', 0.5f, 0},        {'Q', 0.48f, 0.07f, 0.38f, 0.075f},
                          {'L', 0.2f, 0.075f},   {'L', 0.2f, 0.6f},
                          {'L', 0.02f, 0.6f},    {'L', 0.02f, 0.07f},
                          {'L', -0.36f, 0.045f}, {'L', -0.38f, 0.22f},
                          {'L', -0.5f, 0.22f},   {'L', -0.5f, -0.22f},
                          {'L', -0.38f, -0.22f}, {'L', -0.36f, -0.045f},
                          {'L', 0.02f, -0.07f},  {'L', 0.02f, -0.6f},
                          {'L', 0.2f, -0.6f},    {'L', 0.2f, -0.075f},
                          {'L', 0.38f, -0.075f}, {'Q', 0.48f, -0.07f, 0.5f, 0}};
  return s;
}
const Shape& swept_wing() {
  static const Shape s = {{'M', 0.5f, 0},
                          {'Q', 0.46f, 0.055f, 0.36f, 0.06f},
                          {'L', 0.1f, 0.06f},
                          {'L', -0.12f, 0.5f},
                          {'L', -0.22f, 0.5f},
                          {'L', -0.08f, 0.06f},
                          {'L', -0.36f, 0.05f},
                          {'L', -0.47f, 0.21f},
                          {'L', -0.52f, 0.21f},
                          {'L', -0.49f, 0.03f},
                          {'L', -0.5f, 0},
                          {'L', -0.49f, -0.03f},
                          {'L', -0.52f, -0.21f},
                          {'L', -0.47f, -0.21f},
                          {'L', -0.36f, -0.05f},
                          {'L', -0.08f, -0.06f},
                          {'L', -0.22f, -0.5f},
                          {'L', -0.12f, -0.5f},
                          {'L', 0.1f, -0.06f},
                          {'L', 0.36f, -0.06f},
                          {'Q', 0.46f, -0.055f, 0.5f, 0}};
  return s;
}
const Shape& bizjet_body() {
  static const Shape s = {{'M', 0.5f, 0},
                          {'Q', 0.46f, 0.05f, 0.34f, 0.055f},
                          {'L', 0.02f, 0.055f},
                          {'L', -0.16f, 0.44f},
                          {'L', -0.25f, 0.44f},
                          {'L', -0.12f, 0.055f},
                          {'L', -0.42f, 0.045f},
                          {'L', -0.44f, 0.2f},
                          {'L', -0.52f, 0.2f},
                          {'L', -0.5f, 0},
                          {'L', -0.52f, -0.2f},
                          {'L', -0.44f, -0.2f},
                          {'L', -0.42f, -0.045f},
                          {'L', -0.12f, -0.055f},
                          {'L', -0.25f, -0.44f},
                          {'L', -0.16f, -0.44f},
                          {'L', 0.02f, -0.055f},
                          {'L', 0.34f, -0.055f},
                          {'Q', 0.46f, -0.05f, 0.5f, 0}};
  return s;
}
const Shape& fighter_body() {
  static const Shape s = {{'M', 0.5f, 0},      {'L', 0.22f, 0.05f}, {'L', 0, 0.07f},      {'L', -0.3f, 0.4f},
                          {'L', -0.4f, 0.4f},  {'L', -0.36f, 0.1f}, {'L', -0.4f, 0.1f},   {'L', -0.5f, 0.2f},
                          {'L', -0.53f, 0.2f}, {'L', -0.5f, 0.05f}, {'L', -0.5f, -0.05f}, {'L', -0.53f, -0.2f},
                          {'L', -0.5f, -0.2f}, {'L', -0.4f, -0.1f}, {'L', -0.36f, -0.1f}, {'L', -0.4f, -0.4f},
                          {'L', -0.3f, -0.4f}, {'L', 0, -0.07f},    {'L', 0.22f, -0.05f}};
  return s;
}
const Shape& nacelle() {
  static const Shape s = {{'M', 0.3f, 0.24f}, {'L', 0.3f, 0.33f}, {'L', -0.05f, 0.33f}, {'L', -0.05f, 0.24f}};
  return s;
}
const Shape& engine_pod() {
  static const Shape s = {{'M', 0.16f, 0.2f},    {'Q', 0.16f, 0.245f, 0.115f, 0.245f},
                          {'L', -0.04f, 0.245f}, {'L', -0.04f, 0.155f},
                          {'L', 0.115f, 0.155f}, {'Q', 0.16f, 0.155f, 0.16f, 0.2f}};
  return s;
}
const Shape& rear_engine() {
  static const Shape s = {{'M', -0.2f, 0.1f},   {'Q', -0.2f, 0.14f, -0.24f, 0.14f},
                          {'L', -0.4f, 0.14f},  {'L', -0.4f, 0.06f},
                          {'L', -0.24f, 0.06f}, {'Q', -0.2f, 0.06f, -0.2f, 0.1f}};
  return s;
}

std::vector<Shape> outline_of(sim::AircraftKind kind) {
  using K = sim::AircraftKind;
  switch (kind) {
    case K::CORVANE:
      return {nacelle(), mirror(nacelle()), straight_wing()};
    case K::TALLOW:
    case K::VANTOR:
    case K::REGIONAL_JET:
      return {swept_wing()};
    case K::AIRLINER:
      return {swept_wing(), engine_pod(), mirror(engine_pod())};
    case K::BIZJET:
      return {bizjet_body(), rear_engine(), mirror(rear_engine())};
    case K::MILITARY_JET:
      return {fighter_body()};
    default:
      return {straight_wing()};
  }
}

void append(ui::canvas::Path& path, const Shape& shape, ui::Point at, float c, float s, float scale) {
  const auto map = [&](float u, float v) {
    return ui::Point{at.x + scale * (u * c - v * s), at.y + scale * (u * s + v * c)};
  };
  for (const auto& cmd : shape) {
    if (cmd.op == 'M')
      path.move_to(map(cmd.x1, cmd.y1));
    else if (cmd.op == 'L')
      path.line_to(map(cmd.x1, cmd.y1));
    else
      path.quadratic_to(map(cmd.x1, cmd.y1), map(cmd.x2, cmd.y2));
  }
  path.close();
}

}  // namespace

ui::canvas::Path silhouette_path(sim::AircraftKind kind, ui::Point at, float angle, float scale) {
  ui::canvas::Path path;
  const float c = std::cos(angle), s = std::sin(angle);
  for (const auto& shape : outline_of(kind)) append(path, shape, at, c, s, scale);
  return path;
}

void stroke_line(ui::canvas::Frame& f, ui::Point a, ui::Point b, ui::Color c, float width) {
  f.stroke(ui::canvas::Path::line(a, b), ui::canvas::Stroke{}.with_color(c).with_width(width));
}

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
  if (fill) f.fill(path, *fill);
  if (stroke) f.stroke(path, ui::canvas::Stroke{}.with_color(*stroke).with_width(stroke_width));
}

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

float size_px(sim::AircraftKind k) {
  constexpr float sizes[] = {24, 24, 22, 30, 42, 44, 36, 36, 30, 24, 26};
  return sizes[static_cast<std::size_t>(k)];
}

float emphasis_of(const View& v, const sim::Aircraft& a) {
  if (v.selected == a.id) return 1.18f;
  if (v.hover.kind == Hit::Kind::Aircraft && v.hover.id == a.id) return 1.08f;
  return 1;
}

bool has_sprite(sim::AircraftKind k) { return sprites::table().contains(static_cast<std::uint8_t>(k)); }

std::optional<float> sprite_span(sim::AircraftKind k) {
  const auto& table = sprites::table();
  const auto it = table.find(static_cast<std::uint8_t>(k));
  if (it == table.end()) return std::nullopt;
  return it->second.span;
}

// The ring is the pick radius grown by the emphasis.
float ring_radius(const View& v, const sim::Aircraft& a, float emphasis) {
  return aircraft_hit_radius(a.kind, scene_view(v), emphasis, sprite_span(a.kind)).first;
}

const sim::Aircraft* selected_aircraft(const View& v) { return v.selected ? v.sim->find(*v.selected) : nullptr; }

bool airborne(const sim::Aircraft& a) {
  const auto& s = a.state;
  return std::holds_alternative<sim::ToHold>(s) || std::holds_alternative<sim::Holding>(s) ||
         std::holds_alternative<sim::Flying>(s) || std::holds_alternative<sim::GoAround>(s) ||
         std::holds_alternative<sim::ToPad>(s);
}

}  // namespace tower::scene
