#pragma once
// The jigsaw page's views: pure functions of the page state, the palette and
// the page size; they keep no state and send jigsaw messages.
#include "jigsaw/state.h"
#include "palette/palette.h"
#include "ui/widget/element.h"
#include "widgets/veil.h"

namespace jigsaw {

// The whole page while it is open: the box grid, the board or a picture.
ui::Element<Message> page_view(const Jigsaw& jigsaw, const Palette& palette, ui::Size page);

// The page's one modal layer (help, pause menu, its confirmations, the play-again prompt), drawn
// by the application over the whole window; none while no card is due. `backdrop` is the
// frosted window picture when there is one, `progress` the layer's appearance from 0 to 1.
std::optional<ui::Element<Message>> how_to_play(const Jigsaw& jigsaw, const Palette& palette,
                                                const widgets::SharedSnapshot& backdrop, float progress,
                                                float rail_width);

// Building blocks of the cards.
ui::Element<Message> key_row(std::vector<std::string> keys, std::string description, const Palette& palette);
ui::Element<Message> filled_button(std::string label, Message message, const Palette& palette);
ui::Element<Message> outlined_button(std::string label, Message message, const Palette& palette);
ui::Element<Message> confirm_dialog(std::string title, std::string body, std::string confirm, Message on_confirm,
                                    const Palette& palette);

// The jigsaw's card on the games page (shown while the page is closed).
ui::Element<Message> home_card(const Jigsaw& jigsaw, const Palette& palette);

}  // namespace jigsaw
