#pragma once
// The jigsaw page's views: pure functions of the page state, the palette and
// the page size; they keep no state and send jigsaw messages.
#include "jigsaw/state.h"
#include "main/palette.h"
#include "ui/widget/element.h"

namespace jigsaw {

// The whole page while it is open: the box grid, the board or a picture,
// with the help panel, the pause card or a confirmation over it.
ui::Element<Message> page_view(const Jigsaw& jigsaw, const Palette& palette, ui::Size page);

// The jigsaw's card on the games page (shown while the page is closed).
ui::Element<Message> home_card(const Jigsaw& jigsaw, const Palette& palette);

}  // namespace jigsaw
