#pragma once
// The vector silhouettes of the aircraft, in units of the display length:
// the nose tip at (0.5, 0), y across the wings, every outline symmetric
// about y = 0; and the placement that puts one on the screen.
#include <cstdint>
#include <vector>

#include "tower/sim/kinds.h"
#include "ui/canvas/path.h"

namespace tower::scene {

// One step of a shape: move to `a`, line to `a`, or a quadratic curve with
// control point `a` ending at `b`.
struct PathCmd {
  enum Tag : std::uint8_t { Move = 0, Line = 1, Quad = 2 } tag = Move;
  ui::Point a, b;
};

// Where a silhouette goes: the aircraft's centre on screen, the drawing
// angle's cosine and sine, and pixels per unit.
struct Placement {
  float x = 0, y = 0;
  float cos = 1, sin = 0;
  float scale = 1;
  ui::Point map(ui::Point unit) const;
};

enum class Outline : std::uint8_t { Light = 0, Twin = 1, Swept = 2, Airliner = 3, Bizjet = 4, Fighter = 5 };

// The closed shapes of an outline, body last for the twin and first otherwise.
std::vector<std::vector<PathCmd>> aircraft_outline(Outline outline);
Outline outline_of(sim::AircraftKind kind);

// Appends the commands through the placement and closes the open sub-path.
void polyline_path(ui::canvas::Path& path, const std::vector<PathCmd>& cmds, const Placement& at);
ui::canvas::Path silhouette_path(Outline outline, const Placement& at);
// The glyph the Tallow carries on its back.
ui::canvas::Path plane_glyph_path(const Placement& at);
// One float of the sea kind, `a` its lateral offset (0.1 and -0.19).
ui::canvas::Path marker_path(const Placement& at, float a);

}  // namespace tower::scene
