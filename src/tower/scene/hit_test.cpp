// What a click would act on: a pickable aircraft first, then, for the
// selected aircraft, a helipad, its own runway, a stack label, a runway half
// or a stack outline.
#include <algorithm>
#include <cmath>

#include "tower/scene/draw_kit.h"
#include "tower/scene/picking.h"

namespace tower::scene {

namespace {

float dist(ui::Point a, ui::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Projects p onto the line and clamps the fraction to the segment, so a point beyond an end
// measures to that end. The 1e-6 floor keeps a zero-length segment from dividing by zero.
float segment_distance(ui::Point p, ui::Point a, ui::Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / std::max(dx * dx + dy * dy, 1e-6f), 0.f, 1.f);
  return dist(p, {a.x + t * dx, a.y + t * dy});
}

}  // namespace

Hit hit_test(const View& v, ui::Point pointer) {
  const sim::Sim& s = *v.sim;
  const std::uint8_t pending = s.cards.pending_runway_upgrade;
  // While cards are on offer this block returns in every case: only a runway for the pending
  // upgrade can be hit, and without one nothing can.
  if (s.cards_on_offer()) {
    if (pending == sim::kNoCard) return Hit::nothing();
    const std::vector<bool>& fitted = pending == 0 ? s.fast_exit : pending == 3 ? s.crosswind_kit : s.ils;
    std::optional<std::pair<float, std::uint64_t>> best;
    for (std::uint64_t hi = 0; hi < s.halves.size(); ++hi) {
      const std::uint64_t r = s.halves[hi].runway;
      if (!s.is_paved(r) || (r < fitted.size() && fitted[r])) continue;
      const float d = segment_distance(pointer, project(v, s.runways[r].a), project(v, s.runways[r].b));
      // At ui 1 the reach is 20 pixels. Both halves of a runway measure the same segment, so the
      // strict comparison keeps the lower index and the hit names the runway, not a direction.
      if (d <= 16 * v.ui * 0.5f + 12 && (!best || d < best->first)) best = std::pair{d, hi};
    }
    return best ? Hit::half(best->second) : Hit::nothing();
  }

  const SceneView view = scene_view(v);
  const auto pick_radius = [&](sim::AircraftKind k) { return aircraft_hit_radius(k, view, 1, sprite_span(k)).first; };
  if (const auto plane = nearest_aircraft(s.aircraft, view, pointer, pick_radius)) return Hit::aircraft(plane->id);
  if (!v.selected) return Hit::nothing();

  const sim::Aircraft* sel = s.find(*v.selected);
  if (sel && sel->kind == sim::AircraftKind::BRAKKA) {
    const auto first = first_helipad_hit(s.helipads, view, pointer);
    if (!first) return Hit::nothing();
    return Hit::pad(nearest_helipad(s.helipads, first->pad + 1, view, pointer, *first).pad);
  }
  if (sel) {
    // A ready aircraft gets its own half back whichever end is clicked, and no stack or other
    // runway is tried.
    if (const auto* ready = std::get_if<sim::Ready>(&sel->state)) {
      const auto& rw = s.runways[s.halves[ready->half].runway];
      return segment_distance(pointer, project(v, rw.a), project(v, rw.b)) <= 16 * v.ui * 0.5f + 12
                 ? Hit::half(ready->half)
                 : Hit::nothing();
    }
  }
  const auto& stacks = s.data().game.stacks;
  // The label box of 40 by 24 pixels comes before the runways, so a label lying over a runway wins
  // the click.
  for (std::uint64_t i = 0; i < stacks.size(); ++i) {
    const ui::Point c = project(v, stacks[i].c);
    if (std::fabs(pointer.x - c.x) <= 20 && std::fabs(pointer.y - c.y) <= 12) return Hit::stack(i);
  }
  std::optional<std::pair<float, std::uint64_t>> half;
  for (std::uint64_t hi = 0; hi < s.halves.size(); ++hi) {
    const auto& h = s.halves[hi];
    const auto& rw = s.runways[h.runway];
    if (sel && rw.surface != sim::kPaved && s.runway_fit(sel->kind, hi).light == 3) continue;
    const ui::Point a = project(v, rw.a), b = project(v, rw.b);
    const float dx = b.x - a.x, dy = b.y - a.y;
    // Unlike segment_distance, t stays unclamped so that a pointer more than 2% past either end
    // can be rejected.
    const float t = ((pointer.x - a.x) * dx + (pointer.y - a.y) * dy) / std::max(dx * dx + dy * dy, 0.001f);
    if (t < -0.02f || t > 1.02f) continue;
    float tolerance = 16 * v.ui * 0.5f + 9;
    if (rw.surface == sim::kStrip) tolerance = 4.5f * v.ui * 0.5f + 9;
    if (rw.surface == sim::kWater) {
      const auto& lane = s.data().game.lane;
      tolerance = (lane ? lane->wid : 40.f) * v.scale * 0.5f + 10;
    }
    const float d = dist(pointer, {a.x + t * dx, a.y + t * dy});
    // A half only competes on its threshold's side of the midpoint: t = 0.3 allows just the half
    // whose threshold is at a.
    const bool at_a = std::hypot(h.threshold.x - rw.a.x, h.threshold.y - rw.a.y) < 1;
    if ((t < 0.5f) != at_a || d > tolerance) continue;
    // Sideways offset weighs three times the distance to the threshold. Where runways cross, 2 off
    // and 100 away (106) beats 10 off and 80 away (110).
    const float score = 3 * d + dist(pointer, project(v, h.threshold));
    if (!half || score < half->first) half = std::pair{score, hi};
  }
  if (half) return Hit::half(half->second);
  for (std::uint64_t i = 0; i < stacks.size(); ++i) {
    const auto pts = stack_outline_points(stacks[i], view);
    for (std::size_t k = 1; k < pts.size(); ++k)
      if (segment_distance(pointer, pts[k - 1], pts[k]) <= 10) return Hit::stack(i);
  }
  return Hit::nothing();
}

}  // namespace tower::scene
