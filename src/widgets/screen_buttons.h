#pragma once
// Button styles that one screen each uses directly. None sets the text
// colour: every one of these buttons colours its own label or icon.
#include <functional>

#include "palette/palette.h"
#include "ui/style/button.h"

namespace style {

// The accent face of the primary buttons, handed in by the caller.
using AccentLook = std::function<ui::ButtonStyle(const ui::Color&, ui::ButtonStatus, float)>;

ui::ButtonStyleFn rail_entry(ui::Color c, bool active, bool lit);
ui::ButtonStyleFn caption_button(ui::Color c, bool close);
ui::ButtonStyleFn choice_button(ui::Color c, ui::Color ac, bool selected, AccentLook accent);
ui::ButtonStyleFn folder_choice_button(ui::Color c, ui::Color ac, bool chosen, bool hoverable, AccentLook accent);
// The same with the kit's own accent look.
ui::ButtonStyleFn choice_button(ui::Color c, ui::Color ac, bool selected);
ui::ButtonStyleFn folder_choice_button(ui::Color c, ui::Color ac, bool chosen, bool hoverable);
ui::ButtonStyleFn detection_card_button(ui::Color c, ui::Color bc, ui::Color hc);
ui::ButtonStyleFn settings_row_button(ui::Color fc, ui::Color bc);

ui::ButtonStyleFn upgrade_card(ui::Color c, const Palette& palette, bool marked);
ui::ButtonStyleFn title_screen_button(const Palette& palette);
ui::ButtonStyleFn frosted_button(const Palette& palette, bool solid);
ui::ButtonStyleFn frosted_pill(const Palette& palette);
ui::ButtonStyleFn frosted_tile(const Palette& palette);
ui::ButtonStyleFn frosted_toggle(const Palette& palette, bool on);
ui::ButtonStyleFn zoom_button(ui::Color c);
ui::ButtonStyleFn solid_button(ui::Color c);

ui::ButtonStyleFn manage_action(ui::Color fc, ui::Color bc, ui::Color hc);
ui::ButtonStyleFn manage_option(ui::Color c, ui::Color fc);
ui::ButtonStyleFn cover_menu_button();
ui::ButtonStyleFn modal_close_button(float t);
ui::ButtonStyleFn buy_button(ui::Color c0, ui::Color c1);
ui::ButtonStyleFn hero_back_button(bool lighter);
ui::ButtonStyleFn resource_button(ui::Color bc, ui::Color hc);
ui::ButtonStyleFn filter_chip(ui::Color c, float f, ui::Color bc, ui::Color hc, ui::Color ac, bool selected);
ui::ButtonStyleFn phase_button(ui::Color c, ui::Color bc, ui::Color hc, bool current);
ui::ButtonStyleFn checklist_card_button(ui::Color ac, ui::Color bc, ui::Color hc, bool selected);
ui::ButtonStyleFn item_button(ui::Color tc, ui::Color hc, bool done);
ui::ButtonStyleFn mini_item_button(ui::Color tc, ui::Color hc, bool done);
ui::ButtonStyleFn chat_join_button();
ui::ButtonStyleFn reader_back_button(float t);

}  // namespace style
