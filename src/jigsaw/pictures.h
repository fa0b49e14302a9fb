#pragma once
// Where a box's picture and thumbnail come from. A box's own `image` and
// `thumb` addresses are used exactly as the feed gives them; empty ones mean
// the site's defaults "medias_v2/jigsaws/{slug}.jpg" and
// "medias_v2/jigsaws/thumb-{slug}.jpg" under the service site's root.
#include <cstddef>
#include <string>
#include <string_view>

#include "jigsaw/list/box.h"

namespace jigsaw {

// The site root (the service base address's scheme, "//", host and "/"; the
// whole base when it has no "//"), then "medias_v2/jigsaws/" and the name.
std::string resource_url(std::string_view file_name);

std::string image_url(const JigsawBox& box);
std::string thumb_url(const JigsawBox& box);

// The same for the box at an index of the current box list; empty for an
// index outside it.
std::string image_url(std::size_t index);
std::string thumb_url(std::size_t index);

}  // namespace jigsaw
