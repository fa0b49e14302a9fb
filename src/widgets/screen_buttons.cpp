/*
 * Builds the looks of individual buttons as closures that map a button status to a background,
 * border and shadow. Each factory captures its colours and flags by value, and the closure picks
 * the variant when it is called with a status. The results are put together by face, with fill_if
 * for buttons that are bare at rest and frosted for the shared panel look. A flag such as
 * selected, done or on is fixed at creation, so a change of state needs a new style.
 */
#include "widgets/screen_buttons.h"

#include <numbers>

#include "widgets/button_styles.h"
#include "widgets/colour_ops.h"

namespace style {

using namespace paint;
using ui::Border;
using ui::ButtonStatus;
using ui::ButtonStyle;
using ui::Color;
using ui::Shadow;

namespace {

// Pressed does not count as hovered, so faces that test this go back to their resting look while
// the button is held down. Use lit_up where the highlight should last through the press.
bool hovered(ButtonStatus s) { return s == ButtonStatus::Hovered; }
bool lit_up(ButtonStatus s) { return s == ButtonStatus::Hovered || s == ButtonStatus::Pressed; }

// The defaults with the fields of a row; the label colour stays the default.
ButtonStyle face(ui::Background background, Border border = {}, Shadow shadow = {}) {
  // Starts from the toolkit's defaults, so fields not set below keep their default values.
  ButtonStyle s;
  s.background = std::move(background);
  s.border = border;
  s.shadow = shadow;
  return s;
}
// When off, the background is default-constructed rather than a transparent colour.
ui::Background fill_if(bool on, Color c) { return on ? ui::Background(c) : ui::Background(); }

// Frosted face: the panel colour, 6 % toward the text colour while hovered.
ButtonStyle frosted(const Palette& p, ButtonStatus status, float radius) {
  Color bg = panel(p.dark, p.dark ? 0.88f : 0.92f);
  // The blend comes after the panel colour is chosen, so hovering shifts whichever of the dark and
  // light faces is in use.
  if (hovered(status)) bg = blend(bg, p[4], 0.06f);
  return face(bg, Border{faint(p.dark), 1, radius}, Shadow{Color::rgba(0, 0, 0, p.dark ? 0.25f : 0.08f), {0, 2}, 8});
}

}  // namespace

// A lit entry is filled in every state. An active entry that is not lit stays bare even under the
// pointer; the others fill on hover.
ui::ButtonStyleFn rail_entry(Color c, bool active, bool lit) {
  return [=](const ui::Theme&, ButtonStatus s) {
    return face(fill_if(lit || (!active && hovered(s)), c), Border{Color::transparent(), 0, 8});
  };
}
ui::ButtonStyleFn caption_button(Color c, bool close) {
  return [=](const ui::Theme&, ButtonStatus s) {
    // A close button ignores c and turns red, about 196, 43, 28 in 8-bit channels.
    return face(fill_if(hovered(s), close ? Color::rgba(0.7686275f, 0.16862746f, 0.10980392f, 1) : c));
  };
}
ui::ButtonStyleFn choice_button(Color c, Color ac, bool selected, AccentLook accent) {
  return [=](const ui::Theme&, ButtonStatus s) {
    // An empty std::function would throw when called, so without an accent a selected button falls
    // back to the hover face. The radius 7 matches that face, so the corners stay the same on
    // selection.
    if (selected && accent) return accent(ac, s, 7);
    return face(fill_if(hovered(s), c), Border{Color::transparent(), 0, 7});
  };
}
ui::ButtonStyleFn folder_choice_button(Color c, Color ac, bool chosen, bool hoverable, AccentLook accent) {
  return [=](const ui::Theme&, ButtonStatus s) {
    // Chosen is tested before hoverable, so a chosen folder shows the accent even when it does not
    // react to the pointer.
    if (chosen && accent) return accent(ac, s, 7);
    return face(fill_if(hoverable && hovered(s), c), Border{Color::transparent(), 0, 7});
  };
}
ui::ButtonStyleFn choice_button(Color c, Color ac, bool selected) {
  return choice_button(c, ac, selected, style::accent_look);
}
ui::ButtonStyleFn folder_choice_button(Color c, Color ac, bool chosen, bool hoverable) {
  return folder_choice_button(c, ac, chosen, hoverable, style::accent_look);
}
ui::ButtonStyleFn detection_card_button(Color c, Color bc, Color hc) {
  return [=](const ui::Theme&, ButtonStatus s) { return face(hovered(s) ? hc : c, Border{bc, 1, 8}); };
}
ui::ButtonStyleFn settings_row_button(Color fc, Color bc) {
  return [=](const ui::Theme&, ButtonStatus s) {
    const bool on = lit_up(s);
    // The outline is 1 wide in both states and only its colour changes.
    return face(fill_if(on, fc), Border{on ? times(bc, 0.55f) : Color::transparent(), 1, 6});
  };
}

ui::ButtonStyleFn upgrade_card(Color c, const Palette& p, bool marked) {
  // Copying just the flag keeps the closure from capturing the whole palette.
  const bool dark = p.dark;
  return [=](const ui::Theme&, ButtonStatus s) {
    // Hover wins over marked: a marked card under the pointer gets c, not amber_edge. Both are 2
    // wide, against 1 at rest.
    Border border = hovered(s) ? Border{c, 2, 12} : marked ? Border{amber_edge, 2, 12} : Border{faint(dark), 1, 12};
    return face(panel(dark, 0.97f), border, Shadow{Color::rgba(0, 0, 0, 0.25f), {0, 6}, 22});
  };
}
ui::ButtonStyleFn title_screen_button(const Palette& p) {
  const bool dark = p.dark;
  return [=](const ui::Theme&, ButtonStatus s) {
    // Hovering uses 1 in both schemes; only the resting value depends on dark.
    return face(panel(dark, hovered(s) ? 1.f : (dark ? 0.86f : 0.9f)), Border{faint(dark), 1, 10});
  };
}
ui::ButtonStyleFn frosted_button(const Palette& palette, bool solid) {
  // The closure can outlive the caller's palette, so it holds its own copy.
  return [p = palette, solid](const ui::Theme&, ButtonStatus s) {
    if (solid) return face(hovered(s) ? times(p[4], 0.85f) : p[4], Border{Color::transparent(), 0, 10});
    return frosted(p, s, 10);
  };
}
ui::ButtonStyleFn frosted_pill(const Palette& palette) {
  return [p = palette](const ui::Theme&, ButtonStatus s) { return frosted(p, s, 28); };
}
ui::ButtonStyleFn frosted_tile(const Palette& palette) {
  return [p = palette](const ui::Theme&, ButtonStatus s) { return frosted(p, s, 10); };
}
ui::ButtonStyleFn frosted_toggle(const Palette& palette, bool on) {
  return [p = palette, on](const ui::Theme&, ButtonStatus s) {
    // While on, the face is the same for every status; hover shows only when off.
    if (on) return face(p[8], Border{Color::transparent(), 0, 10});
    return frosted(p, s, 10);
  };
}
ui::ButtonStyleFn zoom_button(Color c) {
  return [=](const ui::Theme&, ButtonStatus s) {
    return face(fill_if(hovered(s), c), Border{Color::transparent(), 0, 6});
  };
}
ui::ButtonStyleFn solid_button(Color c) {
  return [=](const ui::Theme&, ButtonStatus s) {
    return face(hovered(s) ? times(c, 0.85f) : c, Border{Color::transparent(), 0, 10});
  };
}

ui::ButtonStyleFn manage_action(Color fc, Color bc, Color hc) {
  // Only the resting fill is scaled; hc is used exactly as passed.
  return [=](const ui::Theme&, ButtonStatus s) { return face(hovered(s) ? hc : times(fc, 0.6f), Border{bc, 1, 8}); };
}
ui::ButtonStyleFn manage_option(Color c, Color fc) {
  return [=](const ui::Theme&, ButtonStatus s) {
    return face(hovered(s) ? times(c, 0.14f) : times(fc, 0.6f), Border{times(c, 0.55f), 1, 8});
  };
}
ui::ButtonStyleFn cover_menu_button() {
  return [](const ui::Theme&, ButtonStatus) {
    // The status is ignored, so this face looks the same hovered, pressed or at rest.
    return face(Color::rgba(0, 0, 0, 0.55f), Border{Color::transparent(), 0, 6});
  };
}
ui::ButtonStyleFn modal_close_button(float t) {
  return [=](const ui::Theme&, ButtonStatus) {
    // t scales the alpha: 0.5 gives 0.15, and 0 makes the face invisible.
    return face(Color::rgba(0, 0, 0, 0.3f * t), Border{Color::transparent(), 0, 8});
  };
}
ui::ButtonStyleFn buy_button(Color c0, Color c1) {
  return [=](const ui::Theme&, ButtonStatus s) {
    const bool on = lit_up(s);
    // Both gradient stops get the same shift toward white, so the highlight keeps the run from c0
    // to c1. It stays on while pressed.
    const float k = on ? 0.1f : 0.f;
    ui::Gradient g(std::numbers::pi_v<float> / 2);
    g.add_stop(0, blend(c0, Color::white(), k)).add_stop(1, blend(c1, Color::white(), k));
    // The border is there at rest too, with alpha 0.
    return face(g, Border{Color::rgba(1, 1, 1, on ? 0.35f : 0.f), 1, 10});
  };
}
ui::ButtonStyleFn hero_back_button(bool lighter) {
  return [=](const ui::Theme&, ButtonStatus s) {
    // Alpha goes from 0.32 to 0.45 on hover in the lighter variant and from 0.55 to 0.7 in the
    // other.
    const float a = lighter ? (hovered(s) ? 0.45f : 0.32f) : (hovered(s) ? 0.7f : 0.55f);
    return face(Color::rgba(0.05f, 0.05f, 0.06f, a), Border{Color::rgba(1, 1, 1, 0.18f), 1, 9});
  };
}
ui::ButtonStyleFn resource_button(Color bc, Color hc) {
  return [=](const ui::Theme&, ButtonStatus s) { return face(fill_if(hovered(s), hc), Border{bc, 1, 10}); };
}
ui::ButtonStyleFn filter_chip(Color c, float f, Color bc, Color hc, Color ac, bool selected) {
  return [=](const ui::Theme&, ButtonStatus s) {
    if (selected) return face(times(ac, f), Border{times(ac, f), 1, 16});
    // f scales the selected colours and the resting fill, so f = 0.5 gives c a factor of 0.3. bc
    // and hc are not scaled here.
    return face(hovered(s) ? hc : times(c, 0.6f * f), Border{bc, 1, 16});
  };
}
ui::ButtonStyleFn phase_button(Color c, Color bc, Color hc, bool current) {
  return [=](const ui::Theme&, ButtonStatus s) {
    // The fill never changes; the outline alone marks the current phase. Hovering gives the same
    // outline, so the current button does not react to the pointer.
    return face(c, Border{current || hovered(s) ? times(hc, 0.8f) : bc, 1, 12});
  };
}
ui::ButtonStyleFn checklist_card_button(Color ac, Color bc, Color hc, bool selected) {
  return [=](const ui::Theme&, ButtonStatus s) {
    // Selection is tested first, so a selected card has one fixed look and ignores hover.
    if (selected) return face(times(ac, 0.16f), Border{times(ac, 0.7f), 1, 14});
    return face(fill_if(hovered(s), hc), Border{bc, 1, 14});
  };
}
ui::ButtonStyleFn item_button(Color tc, Color hc, bool done) {
  return [=](const ui::Theme&, ButtonStatus s) {
    // A done item gains a 1 wide outline and no longer responds to hover; an open one has no
    // outline at all.
    if (done) return face(times(tc, 0.09f), Border{times(tc, 0.7f), 1, 10});
    return face(fill_if(hovered(s), hc), Border{Color::transparent(), 0, 10});
  };
}
ui::ButtonStyleFn mini_item_button(Color tc, Color hc, bool done) {
  return [=](const ui::Theme&, ButtonStatus s) {
    if (done) return face(times(tc, 0.1f), Border{times(tc, 0.75f), 1, 8});
    return face(fill_if(hovered(s), hc), Border{Color::transparent(), 0, 8});
  };
}
ui::ButtonStyleFn chat_join_button() {
  return [](const ui::Theme&, ButtonStatus s) {
    const Color brand = Color::rgba(0.345f, 0.396f, 0.949f, 1);
    // The hover colour is derived from brand, so changing brand alone keeps the two in step.
    return face(hovered(s) ? blend(brand, Color::white(), 0.12f) : brand, Border{Color::transparent(), 0, 8});
  };
}
ui::ButtonStyleFn reader_back_button(float t) {
  return [=](const ui::Theme&, ButtonStatus s) {
    // t scales the fill and the outline together: hovered at t = 0.5 they have alpha 0.31 and
    // 0.09.
    return face(Color::rgba(0.08f, 0.08f, 0.094f, (hovered(s) ? 0.62f : 0.48f) * t),
                Border{Color::rgba(1, 1, 1, 0.18f * t), 1, 10});
  };
}

}  // namespace style
