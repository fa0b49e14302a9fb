#pragma once
// The outline of a piece group as it lies on the table: only the sides a
// group shows, with their tabs and blanks, one open subpath per side. A side
// two cells of the group share is left out, so a merged group shows one
// contour and a missing piece inside it shows its own. For stroking only.
#include "jigsaw/state.h"
#include "ui/canvas/path.h"

namespace jigsaw {

// `cells` must be sorted (row, then column), as groups keep them.
ui::canvas::Path group_outline(const cut::Cut& cut, const Group& group, const Camera& camera, ui::Size view);

}  // namespace jigsaw

namespace jigsaw {

// The hatching of a polygon (canvas units): segments on the lines
// x + y = 9k + phase, each between a pair of the polygon's crossings.
ui::canvas::Path hatch(const std::vector<ui::Point>& polygon, float phase);

}  // namespace jigsaw
