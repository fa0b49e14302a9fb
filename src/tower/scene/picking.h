#pragma once
// What lies under the pointer in the tower scene: aircraft that take orders,
// helipads, and the screen outline of a holding stack.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "tower/sim/model.h"
#include "ui/core/geometry.h"

namespace tower::scene {

// How the scene maps the airport plane to the screen: a local point (x, y)
// is drawn at (ox + x scale, oy - y scale); `unit` is the sprite size unit.
struct SceneView {
  float ox = 0, oy = 0;
  float scale = 1;  // pixels per metre
  float unit = 1;   // pixels
};

ui::Point to_screen(const SceneView& view, sim::Point p);

struct AircraftPick {
  std::uint32_t id = 0;
  float distance = 0;  // pixels
  float radius = 0;    // the pick radius used
  std::size_t index = 0;
};

struct HelipadPick {
  std::uint64_t pad = 0;
  float distance = 0;
};

// The shell's pick radius in pixels for a kind.
using PickRadius = std::function<float(sim::AircraftKind)>;

// The shell's pick radius of a kind: (f r + 5, r) with r the kind's pick
// size x unit x max(0.5 span, 0.6), `span` the sprite's relative span (none
// when the sprite metadata has no entry for it).
std::pair<float, float> aircraft_hit_radius(sim::AircraftKind kind, const SceneView& view, float f,
                                            std::optional<float> span);

// Whether an aircraft takes orders and is visible enough to be clicked.
bool is_pickable(const sim::Aircraft& a);

// The first pickable aircraft in list order within its pick radius (+ 6 px)
// of the pointer.
std::optional<AircraftPick> first_aircraft_hit(std::span<const sim::Aircraft> aircraft, const SceneView& view,
                                               ui::Point pointer, const PickRadius& radius);
// The nearest such aircraft; ties go to the earlier one.
std::optional<AircraftPick> nearest_aircraft(std::span<const sim::Aircraft> aircraft, const SceneView& view,
                                             ui::Point pointer, const PickRadius& radius);

// Whether a pad at `distance` pixels from the pointer can be clicked.
bool helipad_qualifies(const SceneView& view, float distance);
// The first qualifying pad in index order, or none.
std::optional<HelipadPick> first_helipad_hit(std::span<const sim::Point> pads, const SceneView& view,
                                             ui::Point pointer);
// Folds the pads from `from` on into `best`: a nearer qualifying pad
// replaces it, ties keep the lower index.
HelipadPick nearest_helipad(std::span<const sim::Point> pads, std::size_t from, const SceneView& view,
                            ui::Point pointer, HelipadPick best);

// The racetrack of a stack on screen: 97 points, the last closing on the first.
std::vector<ui::Point> stack_outline_points(const airport::Stack& stack, const SceneView& view);

}  // namespace tower::scene
