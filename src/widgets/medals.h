#pragma once
// The tower game's medal pictures, embedded; one handle each for the whole
// run, so every view that shows a medal shares one decoded picture.
#include <array>
#include <cstddef>

#include "tower/medal.h"
#include "ui/core/image.h"

namespace tower {

// Bronze, silver, gold and diamond, in the order of `Medal`; built on the
// first call.
const std::array<ui::ImageHandle, 4>& medal_pictures();

inline const ui::ImageHandle& medal_picture(Medal medal) { return medal_pictures()[static_cast<std::size_t>(medal)]; }

}  // namespace tower
