// The aircraft silhouettes, the pieces some of them carry and the placement
// that maps their units (display lengths, nose at +x) onto the screen.
#include "tower/scene/outlines.h"

namespace tower::scene {

namespace {

using Shape = std::vector<PathCmd>;

// Flips both points of each command, since a Quad needs its control point and its end moved
// together. For Move and Line `b` is never read, so negating it has no effect. The shape passed in
// stays as it was, which lets one part serve both sides of an aircraft.
Shape mirror(const Shape& s) {
  Shape out = s;
  for (auto& c : out) c.a.y = -c.a.y, c.b.y = -c.b.y;
  return out;
}

// Body of both the light and the twin outline. The list runs from the nose down the +y side to the
// tail and back along the -y side, so a change to one half needs the same change, with y negated
// and in reverse order, in the other. The wings reach y = 0.6, the widest of the bodies. The
// static is built on the first call and shared by reference afterwards.
const Shape& straight_wing() {
  static const Shape s = {{PathCmd::Move, {0.5f, 0}},        {PathCmd::Quad, {0.48f, 0.07f}, {0.38f, 0.075f}},
                          {PathCmd::Line, {0.2f, 0.075f}},   {PathCmd::Line, {0.2f, 0.6f}},
                          {PathCmd::Line, {0.02f, 0.6f}},    {PathCmd::Line, {0.02f, 0.07f}},
                          {PathCmd::Line, {-0.36f, 0.045f}}, {PathCmd::Line, {-0.38f, 0.22f}},
                          {PathCmd::Line, {-0.5f, 0.22f}},   {PathCmd::Line, {-0.5f, -0.22f}},
                          {PathCmd::Line, {-0.38f, -0.22f}}, {PathCmd::Line, {-0.36f, -0.045f}},
                          {PathCmd::Line, {0.02f, -0.07f}},  {PathCmd::Line, {0.02f, -0.6f}},
                          {PathCmd::Line, {0.2f, -0.6f}},    {PathCmd::Line, {0.2f, -0.075f}},
                          {PathCmd::Line, {0.38f, -0.075f}}, {PathCmd::Quad, {0.48f, -0.07f}, {0.5f, 0}}};
  return s;
}
// The leading edge runs from (0.1, 0.06) to (-0.12, 0.5), so the tip lies 0.22 behind the root.
// The tail point (-0.5, 0) lies on the axis and therefore has no mirrored partner in the list. The
// tailplane reaches x = -0.52, slightly past the nominal unit length.
const Shape& swept_wing() {
  static const Shape s = {{PathCmd::Move, {0.5f, 0}},
                          {PathCmd::Quad, {0.46f, 0.055f}, {0.36f, 0.06f}},
                          {PathCmd::Line, {0.1f, 0.06f}},
                          {PathCmd::Line, {-0.12f, 0.5f}},
                          {PathCmd::Line, {-0.22f, 0.5f}},
                          {PathCmd::Line, {-0.08f, 0.06f}},
                          {PathCmd::Line, {-0.36f, 0.05f}},
                          {PathCmd::Line, {-0.47f, 0.21f}},
                          {PathCmd::Line, {-0.52f, 0.21f}},
                          {PathCmd::Line, {-0.49f, 0.03f}},
                          {PathCmd::Line, {-0.5f, 0}},
                          {PathCmd::Line, {-0.49f, -0.03f}},
                          {PathCmd::Line, {-0.52f, -0.21f}},
                          {PathCmd::Line, {-0.47f, -0.21f}},
                          {PathCmd::Line, {-0.36f, -0.05f}},
                          {PathCmd::Line, {-0.08f, -0.06f}},
                          {PathCmd::Line, {-0.22f, -0.5f}},
                          {PathCmd::Line, {-0.12f, -0.5f}},
                          {PathCmd::Line, {0.1f, -0.06f}},
                          {PathCmd::Line, {0.36f, -0.06f}},
                          {PathCmd::Quad, {0.46f, -0.055f}, {0.5f, 0}}};
  return s;
}
// Its wing root spans x = 0.02 to -0.12, further aft than on the swept wing, which leaves the room
// behind it for rear_engine. The tail edge runs in from (-0.52, 0.2) to (-0.5, 0), a shallow
// notch.
const Shape& bizjet_body() {
  static const Shape s = {{PathCmd::Move, {0.5f, 0}},
                          {PathCmd::Quad, {0.46f, 0.05f}, {0.34f, 0.055f}},
                          {PathCmd::Line, {0.02f, 0.055f}},
                          {PathCmd::Line, {-0.16f, 0.44f}},
                          {PathCmd::Line, {-0.25f, 0.44f}},
                          {PathCmd::Line, {-0.12f, 0.055f}},
                          {PathCmd::Line, {-0.42f, 0.045f}},
                          {PathCmd::Line, {-0.44f, 0.2f}},
                          {PathCmd::Line, {-0.52f, 0.2f}},
                          {PathCmd::Line, {-0.5f, 0}},
                          {PathCmd::Line, {-0.52f, -0.2f}},
                          {PathCmd::Line, {-0.44f, -0.2f}},
                          {PathCmd::Line, {-0.42f, -0.045f}},
                          {PathCmd::Line, {-0.12f, -0.055f}},
                          {PathCmd::Line, {-0.25f, -0.44f}},
                          {PathCmd::Line, {-0.16f, -0.44f}},
                          {PathCmd::Line, {0.02f, -0.055f}},
                          {PathCmd::Line, {0.34f, -0.055f}},
                          {PathCmd::Quad, {0.46f, -0.05f}, {0.5f, 0}}};
  return s;
}
// Straight edges only. Unlike the other bodies, the list stops at (0.22, -0.05) instead of
// returning to the nose; the close in polyline_path draws that last edge.
const Shape& fighter_body() {
  static const Shape s = {
      {PathCmd::Move, {0.5f, 0}},      {PathCmd::Line, {0.22f, 0.05f}},  {PathCmd::Line, {0, 0.07f}},
      {PathCmd::Line, {-0.3f, 0.4f}},  {PathCmd::Line, {-0.4f, 0.4f}},   {PathCmd::Line, {-0.36f, 0.1f}},
      {PathCmd::Line, {-0.4f, 0.1f}},  {PathCmd::Line, {-0.5f, 0.2f}},   {PathCmd::Line, {-0.53f, 0.2f}},
      {PathCmd::Line, {-0.5f, 0.05f}}, {PathCmd::Line, {-0.5f, -0.05f}}, {PathCmd::Line, {-0.53f, -0.2f}},
      {PathCmd::Line, {-0.5f, -0.2f}}, {PathCmd::Line, {-0.4f, -0.1f}},  {PathCmd::Line, {-0.36f, -0.1f}},
      {PathCmd::Line, {-0.4f, -0.4f}}, {PathCmd::Line, {-0.3f, -0.4f}},  {PathCmd::Line, {0, -0.07f}},
      {PathCmd::Line, {0.22f, -0.05f}}};
  return s;
}
const Shape& nacelle() {
  static const Shape s = {{PathCmd::Move, {0.3f, 0.24f}},
                          {PathCmd::Line, {0.3f, 0.33f}},
                          {PathCmd::Line, {-0.05f, 0.33f}},
                          {PathCmd::Line, {-0.05f, 0.24f}}};
  return s;
}
// Centred on y = 0.2 and 0.09 wide, with a rounded front. At that y the swept leading edge is at
// about x = 0.03, so the pod shows some 0.13 ahead of it, while its rear end at -0.04 lies over
// the wing.
const Shape& engine_pod() {
  static const Shape s = {{PathCmd::Move, {0.16f, 0.2f}},    {PathCmd::Quad, {0.16f, 0.245f}, {0.115f, 0.245f}},
                          {PathCmd::Line, {-0.04f, 0.245f}}, {PathCmd::Line, {-0.04f, 0.155f}},
                          {PathCmd::Line, {0.115f, 0.155f}}, {PathCmd::Quad, {0.16f, 0.155f}, {0.16f, 0.2f}}};
  return s;
}
// Sits between wing and tailplane of the bizjet. The inner edge at y = 0.06 stays just clear of
// the body side, which is at about 0.05 there, so moving either one can close the gap.
const Shape& rear_engine() {
  static const Shape s = {{PathCmd::Move, {-0.2f, 0.1f}},   {PathCmd::Quad, {-0.2f, 0.14f}, {-0.24f, 0.14f}},
                          {PathCmd::Line, {-0.4f, 0.14f}},  {PathCmd::Line, {-0.4f, 0.06f}},
                          {PathCmd::Line, {-0.24f, 0.06f}}, {PathCmd::Quad, {-0.2f, 0.06f}, {-0.2f, 0.1f}}};
  return s;
}

// A simplified aircraft 0.58 units long and 0.48 wide, in the same units as the outlines, so it
// can be drawn with a carrier's placement and keep its proportion to it.
const Shape& carried_glyph() {
  static const Shape s = {{PathCmd::Move, {0.28f, 0}},      {PathCmd::Quad, {0.2f, 0.05f}, {0.06f, 0.07f}},
                          {PathCmd::Line, {-0.16f, 0.24f}}, {PathCmd::Line, {-0.3f, 0.24f}},
                          {PathCmd::Line, {-0.3f, -0.24f}}, {PathCmd::Line, {-0.16f, -0.24f}},
                          {PathCmd::Line, {0.06f, -0.07f}}, {PathCmd::Quad, {0.2f, -0.05f}, {0.28f, 0}}};
  return s;
}

}  // namespace

// Returns copies of the shared shapes, so a caller may alter the result without touching the
// statics. The twin has the same body as the light outline and differs by its nacelles alone.
std::vector<std::vector<PathCmd>> aircraft_outline(Outline outline) {
  switch (outline) {
    case Outline::Twin:
      return {nacelle(), mirror(nacelle()), straight_wing()};
    case Outline::Swept:
      return {swept_wing()};
    case Outline::Airliner:
      return {swept_wing(), engine_pod(), mirror(engine_pod())};
    case Outline::Bizjet:
      return {bizjet_body(), rear_engine(), mirror(rear_engine())};
    case Outline::Fighter:
      return {fighter_body()};
    case Outline::Light:
      break;
  }
  // Reached by Light, and by a value outside the enum too, so the result is never empty.
  return {straight_wing()};
}

Outline outline_of(sim::AircraftKind kind) {
  using K = sim::AircraftKind;
  switch (kind) {
    case K::CORVANE:
      return Outline::Twin;
    case K::TALLOW:
    case K::VANTOR:
    case K::REGIONAL_JET:
      return Outline::Swept;
    case K::AIRLINER:
      return Outline::Airliner;
    case K::BIZJET:
      return Outline::Bizjet;
    case K::MILITARY_JET:
      return Outline::Fighter;
    // A kind without a case of its own gets the straight-wing outline, so a newly added jet needs
    // an entry above.
    default:
      return Outline::Light;
  }
}

// Rotates, then scales, then translates. With the centre at (100, 50), scale 40, cos 0 and sin 1,
// the nose (0.5, 0) lands at (100, 70). `cos` and `sin` must belong to one angle, or the shape is
// distorted.
ui::Point Placement::map(ui::Point u) const {
  return {x + scale * (u.x * cos - u.y * sin), y + scale * (u.x * sin + u.y * cos)};
}

// Appends to whatever `path` already holds, which lets silhouette_path collect several shapes in
// one path. The list should begin with a Move; otherwise its first segment would start from the
// path's current state rather than from the shape.
void polyline_path(ui::canvas::Path& path, const std::vector<PathCmd>& cmds, const Placement& at) {
  bool open = false;
  for (const auto& c : cmds) {
    switch (c.tag) {
      case PathCmd::Move:
        // A new sub-path ends the open one without closing it.
        path.move_to(at.map(c.a));
        open = true;
        break;
      case PathCmd::Line:
        path.line_to(at.map(c.a));
        open = true;
        break;
      case PathCmd::Quad:
        path.quadratic_to(at.map(c.a), at.map(c.b));
        open = true;
        break;
    }
  }
  // Only the last sub-path is closed, and an empty list adds nothing.
  if (open) path.close();
}

ui::canvas::Path silhouette_path(Outline outline, const Placement& at) {
  ui::canvas::Path path;
  for (const auto& shape : aircraft_outline(outline)) polyline_path(path, shape, at);
  return path;
}

ui::canvas::Path plane_glyph_path(const Placement& at) {
  ui::canvas::Path path;
  polyline_path(path, carried_glyph(), at);
  return path;
}

ui::canvas::Path marker_path(const Placement& at, float a) {
  ui::canvas::Path path;
  polyline_path(path,
                {{PathCmd::Move, {-0.32f, a}},
                 {PathCmd::Line, {0.63f, a}},
                 {PathCmd::Line, {0.63f, a + 0.09f}},
                 {PathCmd::Line, {-0.32f, a + 0.09f}}},
                at);
  return path;
}

}  // namespace tower::scene
