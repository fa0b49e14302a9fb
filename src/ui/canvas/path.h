#pragma once
// Paths for canvas drawing, in the frame's coordinates (y down). Arcs and
// circles are turned into cubic segments when they are added, so a path holds
// only move, line, quadratic, cubic and close verbs.
#include <cstdint>
#include <vector>

#include "ui/core/geometry.h"

namespace ui::canvas {

class Path {
 public:
  enum class Verb : std::uint8_t { Move, Line, Quad, Cubic, Close };
  struct Element {
    Verb verb;
    Point p[3];  // Move/Line: p[0]; Quad: control p[0], end p[1]; Cubic: p[0], p[1], end p[2]
  };

  Path& move_to(Point p);
  Path& line_to(Point p);
  Path& quadratic_to(Point control, Point to);
  Path& bezier_to(Point control_a, Point control_b, Point to);
  // An arc of a circle from `start` to `end` radians, growing clockwise on
  // screen; a sweep past a full turn overlaps itself. Joins the current point
  // to the arc's start with a line (or starts a sub-path there).
  Path& arc(Point center, float radius, float start, float end);
  // An arc tangent to the lines (current, a) and (a, b), like the HTML canvas arcTo.
  Path& arc_to(Point a, Point b, float radius);
  Path& close();

  // Closed sub-paths of their own.
  Path& circle(Point center, float radius);
  Path& rectangle(Point top_left, Size size);
  Path& rounded_rectangle(Point top_left, Size size, Radius radius);

  static Path line(Point from, Point to) { return Path().move_to(from).line_to(to); }
  static Path make_circle(Point center, float radius) { return Path().circle(center, radius); }
  static Path make_rectangle(Point top_left, Size size) { return Path().rectangle(top_left, size); }
  static Path make_rounded_rectangle(Point top_left, Size size, Radius radius) {
    return Path().rounded_rectangle(top_left, size, radius);
  }

  const std::vector<Element>& elements() const { return elements_; }
  bool empty() const { return elements_.empty(); }
  // Bounding box of every point, control points included.
  Rect bounds() const;

 private:
  void ensure_started(Point p);
  std::vector<Element> elements_;
  Point current_{};
  Point start_{};
  bool open_ = false;
};

}  // namespace ui::canvas
