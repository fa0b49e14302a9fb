#pragma once
// The tower game's medal pictures, embedded; one handle each for the whole
// run, so every view that shows a medal shares one decoded picture.
#include <array>

#include "ui/core/image.h"

namespace tower {

enum class Medal : unsigned { Bronze = 0, Silver = 1, Gold = 2, Diamond = 3 };

// Bronze, silver, gold and diamond, in that order; built on the first call.
const std::array<ui::ImageHandle, 4>& medal_pictures();

}  // namespace tower
