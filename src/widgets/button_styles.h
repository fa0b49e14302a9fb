#pragma once
// Button styles of the kit: functions of the button's status built from
// copies of their inputs.
#include "ui/style/button.h"

namespace style {

// The raised, gently lit accent face shared by primary buttons and the
// simulator switch's thumb.
ui::ButtonStyle accent_look(const ui::Color& c, ui::ButtonStatus status, float r);

ui::ButtonStyleFn primary_button(ui::Color c);
ui::ButtonStyleFn secondary_button(ui::Color bc, ui::Color hc);
ui::ButtonStyleFn text_button();
ui::ButtonStyleFn danger_button();
ui::ButtonStyleFn ghost_button(ui::Color c, float r);
ui::ButtonStyleFn breadcrumb_link(ui::Color tc, ui::Color c, ui::Color hc);
ui::ButtonStyleFn media_arrow(float t);
ui::ButtonStyleFn outline_button(ui::Color bc, ui::Color hc, float r = 9);
ui::ButtonStyleFn inverse_button(ui::Color c);
ui::ButtonStyleFn list_card_button(ui::Color c, ui::Color bc, float f);

}  // namespace style
