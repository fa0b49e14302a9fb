#pragma once
// The elevation picture of a site: its terrain recipe sampled on the grid of
// the document's `dem`, in decimetres above sea level.
#include <cstdint>
#include <vector>

#include "author.h"

namespace author {

// Which grid samples lie inside `layer` (crossing parity over all rings).
std::vector<std::uint8_t> rasterize(const MultiPolygon& layer, const Data& d);

// The samples of the site's picture, row 0 on the north edge. The lowest and
// highest samples are exactly the terrain's `lowest_dm` and `highest_dm`,
// and the aerodrome sits at the reference elevation.
std::vector<std::uint16_t> render_terrain(const Site& site);

}  // namespace author
