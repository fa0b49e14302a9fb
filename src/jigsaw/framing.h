#pragma once
// Where a box picture sits on screen: the gallery's picture size and the
// parts of a picture the gallery and the box preview show. Crops are worked
// out on the board's 3840 x 2160 units, then scaled to the picture's own
// pixels, so a picture of any size shows the same part.
#include <array>

#include "ui/core/geometry.h"

namespace jigsaw {

// The gallery picture in a page of `page` size: 16:9, as large as the page
// leaves beside the step buttons and under the rows.
ui::Size gallery_picture_size(ui::Size page);

// The gallery's crop at `zoom` (1 .. 8) around `centre` (fractions of the
// picture), kept inside the picture.
ui::Rect gallery_crop(float zoom, std::array<float, 2> centre, ui::Size pixels);

// The box preview's crop: the zoomed window slid over the picture by `focus`.
ui::Rect preview_crop(float zoom, std::array<float, 2> focus, ui::Size pixels);

}  // namespace jigsaw
