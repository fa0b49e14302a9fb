/*
 * Supplies a light and a dark palette and turns a theme's palette into default looks for the
 * widgets. The style functions take the theme and, where the look depends on it, a status, and
 * return a new style by value. They keep nothing between calls; the two themes are the only shared
 * objects, and callers get them by const reference.
 */
#include "ui/style/theme.h"

#include "ui/style/button.h"
#include "ui/style/container.h"
#include "ui/style/pick_list.h"
#include "ui/style/rule.h"
#include "ui/style/scrollable.h"
#include "ui/style/text_input.h"
#include "ui/style/toggler.h"

namespace ui {

const Theme& Theme::light() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. The colours are matched to Palette by position: background, text, primary, success,
  // danger, weak. Reordering that struct would silently swap them.
  static const Theme t{{Color::from_hex(0xffffff), Color::from_hex(0x1b1d22), Color::from_hex(0x3b7bf6),
                        Color::from_hex(0x2e9e5b), Color::from_hex(0xd64545), Color::from_hex(0xc9ccd3)},
                       false};
  return t;
}

const Theme& Theme::dark_theme() {
  static const Theme t{{Color::from_hex(0x17181c), Color::from_hex(0xe8e9ec), Color::from_hex(0x5b93ff),
                        Color::from_hex(0x3fbf73), Color::from_hex(0xf06262), Color::from_hex(0x3a3d45)},
                       true};
  return t;
}

namespace style {

namespace {
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

ContainerStyle transparent(const Theme&) { return {}; }

ContainerStyle rounded_box(const Theme& t) {
  ContainerStyle s;
  s.background = t.palette.weak.scale_alpha(0.35f);
  s.border.radius = Radius(4);
  return s;
}

ButtonStyle default_button(const Theme& t, ButtonStatus status) {
  ButtonStyle s;
  s.border.radius = Radius(4);
  s.text_color = Color::black();
  switch (status) {
    case ButtonStatus::Active:
    case ButtonStatus::Pressed:
    case ButtonStatus::Disabled:
      s.background = t.palette.primary;
      break;
    case ButtonStatus::Hovered:
      s.background = mix(t.palette.primary, Color::white(), 0.2f);
      break;
  }
  // Replaces the opaque fill the switch has just set, so this has to come after it.
  if (status == ButtonStatus::Disabled) s.background = t.palette.primary.scale_alpha(0.5f);
  return s;
}

ButtonStyle bare_button(const Theme&, ButtonStatus) { return {}; }

ScrollableStyle default_scrollable(const Theme& t, ScrollableStatus status) {
  ScrollableStyle s;
  // Hovered and Dragged both count as lit. The status's vertical and horizontal flags are not
  // read, so both scrollers brighten together.
  const bool lit = status.kind != ScrollableStatus::Kind::Active;
  Rail rail;
  rail.scroller.background = t.palette.text.scale_alpha(lit ? 0.7f : 0.35f);
  rail.scroller.border.radius = Radius(5);
  s.vertical_rail = rail;
  s.horizontal_rail = rail;
  return s;
}

TextInputStyle default_text_input(const Theme& t, TextInputStatus status) {
  TextInputStyle s;
  s.background = t.palette.background;
  s.border = {t.palette.weak, 1, Radius(8)};
  // Focused and Hovered are separate kinds, so at most one of these two lines replaces the weak
  // border. A focused field under the pointer keeps the primary colour.
  if (status.kind == TextInputStatus::Kind::Focused) s.border.color = t.palette.primary;
  if (status.kind == TextInputStatus::Kind::Hovered) s.border.color = t.palette.text.scale_alpha(0.5f);
  s.icon = t.palette.text.scale_alpha(0.6f);
  s.placeholder = t.palette.text.scale_alpha(0.45f);
  s.value = t.palette.text;
  s.selection = t.palette.primary.scale_alpha(0.35f);
  // Needs the placeholder colour set above; a disabled field shows its value just as faintly.
  if (status.kind == TextInputStatus::Kind::Disabled) s.value = s.placeholder;
  return s;
}

TextEditorStyle default_text_editor(const Theme& t, TextInputStatus status) {
  auto i = default_text_input(t, status);
  // Filled by position and without the icon, so the order must follow TextEditorStyle's fields.
  return {i.background, i.border, i.placeholder, i.value, i.selection};
}

PickListStyle default_pick_list(const Theme& t, PickListStatus status) {
  PickListStyle s;
  s.text_color = t.palette.text;
  s.placeholder_color = t.palette.text.scale_alpha(0.45f);
  s.handle_color = t.palette.text;
  s.background = t.palette.background;
  s.border = {status == PickListStatus::Active ? t.palette.weak : t.palette.primary, 1, Radius(4)};
  return s;
}

MenuStyle default_menu(const Theme& t) {
  MenuStyle s;
  s.background = t.palette.background;
  s.border = {t.palette.weak, 1, Radius(4)};
  s.text_color = t.palette.text;
  s.selected_text_color = Color::white();
  s.selected_background = t.palette.primary;
  s.shadow = {Color::rgba(0, 0, 0, 0.3f), {0, 6}, 18};
  return s;
}

TogglerStyle default_toggler(const Theme& t, TogglerStatus status) {
  TogglerStyle s;
  s.background = status.is_toggled ? t.palette.primary : t.palette.weak;
  s.foreground = Color::white();
  // Lightens whichever track colour the toggled state chose above, so on and off stay distinct
  // while hovered.
  if (status.kind == TogglerStatus::Kind::Hovered) s.background = mix(s.background, Color::white(), 0.15f);
  if (status.kind == TogglerStatus::Kind::Disabled) s.background = s.background.scale_alpha(0.55f);
  return s;
}

RuleStyle default_rule(const Theme& t) { return {t.palette.weak, Radius(0), rule_fill::Full{}, true}; }

}  // namespace style
}  // namespace ui
