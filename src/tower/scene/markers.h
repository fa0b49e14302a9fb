#pragma once
// The small markers of the board, each built in its own pixel frame about the
// origin (pointing to +x); callers translate and rotate the frame first.
#include <vector>

#include "ui/canvas/path.h"

namespace tower::scene {

// The head of the go-around arrow: a closed triangle pointing to +x.
ui::canvas::Path arrow_head_path();
// The notched verdict chevron, `a` its size factor.
ui::canvas::Path chevron_path(float a);
// The windsock, mast along (0, -4)..(0, 4), streaming to +x; `strength` 0.25
// to 1 narrows the tip.
ui::canvas::Path windsock_path(float length, float strength);
// A water glint: an open arc from `left` over `width` that rises 1 px.
ui::canvas::Path hump_path(ui::Point left, float width);
// An open polyline through every point (at least one).
ui::canvas::Path points_path(const std::vector<ui::Point>& points);

}  // namespace tower::scene
