/*
 * Finds what the pointer is over by projecting airport positions to pixels and comparing distances
 * there, so the pick limits are in pixels rather than metres. Aircraft must pass is_pickable
 * before their distance counts; pads have only the distance test. Both have a first-hit search and
 * a nearest search that can carry on from an earlier hit.
 */
#include "tower/scene/picking.h"

#include <array>
#include <cmath>

namespace tower::scene {

namespace {

// Indexed by the kind's numeric value and equal to the table in size_px; change both together, in
// enum order.
constexpr std::array<float, sim::kKindCount> kPickSize = {24, 24, 22, 30, 42, 44, 36, 36, 30, 24, 26};

float screen_distance(ui::Point a, ui::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

ui::Point to_screen(const SceneView& view, sim::Point p) {
  return {view.ox + p.x * view.scale, view.oy - p.y * view.scale};
}

std::pair<float, float> aircraft_hit_radius(sim::AircraftKind kind, const SceneView& view, float f,
                                            std::optional<float> span) {
  // The 0.6 floor also serves kinds without a span. Size 24 at unit 1 with span 1.5 gives r = 24 *
  // 0.75 = 18, and f = 1.18 then gives 26.24; f does not scale the 5 px margin.
  const float factor = span ? std::fmax(0.5f * *span, 0.6f) : 0.6f;
  const float r = kPickSize[static_cast<std::size_t>(kind)] * view.unit * factor;
  return {f * r + 5, r};
}

bool is_pickable(const sim::Aircraft& a) {
  // Written negated so that a NaN alpha is rejected as well.
  if (!(a.alpha > 0.5f)) return false;
  const auto& s = a.state;
  if (std::holds_alternative<sim::ToHold>(s) || std::holds_alternative<sim::Holding>(s) ||
      std::holds_alternative<sim::ToPad>(s) || std::holds_alternative<sim::Ready>(s))
    return true;
  // A flying aircraft stops being pickable once its remaining distance is down to final_len.
  if (auto f = std::get_if<sim::Flying>(&s)) return f->final_len < sim::remaining(*f);
  if (auto g = std::get_if<sim::GoAround>(&s)) return g->elapsed > 2;
  return false;
}

namespace {

std::optional<AircraftPick> hit(const sim::Aircraft& a, std::size_t index, const SceneView& view, ui::Point pointer,
                                const PickRadius& radius) {
  if (!is_pickable(a)) return std::nullopt;
  const float d = screen_distance(to_screen(view, a.pos), pointer);
  const float r = radius(a.kind) + 6;
  if (!(d <= r)) return std::nullopt;
  return AircraftPick{a.id, d, r, index};
}

}  // namespace

std::optional<AircraftPick> first_aircraft_hit(std::span<const sim::Aircraft> aircraft, const SceneView& view,
                                               ui::Point pointer, const PickRadius& radius) {
  for (std::size_t i = 0; i < aircraft.size(); ++i) {
    if (auto h = hit(aircraft[i], i, view, pointer, radius)) return h;
  }
  return std::nullopt;
}

std::optional<AircraftPick> nearest_aircraft(std::span<const sim::Aircraft> aircraft, const SceneView& view,
                                             ui::Point pointer, const PickRadius& radius) {
  auto best = first_aircraft_hit(aircraft, view, pointer, radius);
  if (!best) return best;
  // Everything before the first hit has already failed, so the scan resumes just after it.
  for (std::size_t i = best->index + 1; i < aircraft.size(); ++i) {
    auto h = hit(aircraft[i], i, view, pointer, radius);
    if (h && sim::total_less(h->distance, best->distance)) best = h;
  }
  return best;
}

bool helipad_qualifies(const SceneView& view, float distance) {
  // At unit 0.65 the 10 px floor applies and the limit is 22 px; at unit 1 it is 25.
  return distance <= std::fmax(13 * view.unit, 10.0f) + 12;
}

std::optional<HelipadPick> first_helipad_hit(std::span<const sim::Point> pads, const SceneView& view,
                                             ui::Point pointer) {
  for (std::size_t i = 0; i < pads.size(); ++i) {
    const float d = screen_distance(to_screen(view, pads[i]), pointer);
    if (helipad_qualifies(view, d)) return HelipadPick{i, d};
  }
  return std::nullopt;
}

// Stored indices count from the start of `pads`, not from `from`. With `from` past the end, `best`
// comes back unchanged.
HelipadPick nearest_helipad(std::span<const sim::Point> pads, std::size_t from, const SceneView& view,
                            ui::Point pointer, HelipadPick best) {
  for (std::size_t i = from; i < pads.size(); ++i) {
    const float d = screen_distance(to_screen(view, pads[i]), pointer);
    if (helipad_qualifies(view, d) && d < best.distance) best = HelipadPick{i, d};
  }
  return best;
}

std::vector<ui::Point> stack_outline_points(const airport::Stack& stack, const SceneView& view) {
  std::vector<ui::Point> out;
  out.reserve(97);
  // Inclusive bound: i = 0 gives 0 and i = 96 gives 1, the full lap.
  for (int i = 0; i <= 96; ++i)
    out.push_back(to_screen(view, sim::hold_position(stack, static_cast<float>(i) / 96).first));
  return out;
}

}  // namespace tower::scene
