#pragma once
// Styles of the input widgets other than buttons: text fields, the text
// area, choice lists with their menu, and toggle switches.
#include "palette/palette.h"
#include "ui/style/pick_list.h"
#include "ui/style/text_input.h"
#include "ui/style/toggler.h"

namespace style {

// c0 background, c1 value, c2 muted, c3 idle border, c4 focus colour.
ui::TextInputStyleFn text_field(ui::Color c0, ui::Color c1, ui::Color c2, ui::Color c3, ui::Color c4);
ui::TextEditorStyleFn text_area(ui::Color c0, ui::Color c1, ui::Color c2, ui::Color c3, ui::Color c4);
ui::PickListStyleFn choice_list(const Palette& palette);
ui::MenuStyleFn choice_menu(const Palette& palette);
// c0 off track, c1 off knob, c2 off track border, c3 on colour.
ui::TogglerStyleFn sim_toggle(ui::Color c0, ui::Color c1, ui::Color c2, ui::Color c3, bool off);
ui::TogglerStyleFn toggle(ui::Color c0, ui::Color c1, ui::Color c2, ui::Color c3, bool on);

}  // namespace style
