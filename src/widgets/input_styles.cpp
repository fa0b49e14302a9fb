/*
 * Builds the style callbacks of text inputs, pick lists, menus and togglers. A callback holds its
 * own copy of the colours or palette, so it may outlive the arguments it was made from, and it
 * picks colours from the status it is given when called. Both text styles share field_border, and
 * both toggle styles share switch_face, so a change in either helper shows in two kinds of widget.
 */
#include "widgets/input_styles.h"

#include "widgets/colour_ops.h"

namespace style {

using ui::Border;
using ui::Color;
using Kind = ui::TextInputStatus::Kind;

namespace {
Color field_border(ui::TextInputStatus s, Color idle, Color hover, Color focus) {
  switch (s.kind) {
    case Kind::Active:
      return idle;
    case Kind::Hovered:
      return hover;
    case Kind::Focused:
    case Kind::Disabled:
      return focus;
  }
  return idle;
}
ui::TogglerStyle switch_face(Color track, Color knob, Color track_border) {
  ui::TogglerStyle s;
  s.text_color = std::nullopt;
  s.border_radius = std::nullopt;
  s.padding_ratio = 0.15f;
  s.foreground_border_width = 0;
  s.foreground_border_color = Color::transparent();
  s.background_border_width = 1;
  s.background = track;
  s.foreground = knob;
  s.background_border_color = track_border;
  return s;
}
}  // namespace

// The muted colour c2 doubles as the hover border, which is why it goes to field_border between
// idle and focus.
ui::TextInputStyleFn text_field(Color c0, Color c1, Color c2, Color c3, Color c4) {
  return [=](const ui::Theme&, ui::TextInputStatus s) {
    return ui::TextInputStyle{c0, Border{field_border(s, c3, c2, c4), 1, 8}, c2, c2, c1, paint::times(c4, 0.35f)};
  };
}
ui::TextEditorStyleFn text_area(Color c0, Color c1, Color c2, Color c3, Color c4) {
  return [=](const ui::Theme&, ui::TextInputStatus s) {
    return ui::TextEditorStyle{c0, Border{field_border(s, c3, c2, c4), 1, 8}, c2, c1, paint::times(c4, 0.35f)};
  };
}
ui::PickListStyleFn choice_list(const Palette& palette) {
  return [p = palette](const ui::Theme&, ui::PickListStatus s) {
    // Any status other than Active, not just hovering, takes the p[5] border.
    const Color border = s == ui::PickListStatus::Active ? p[6] : p[5];
    return ui::PickListStyle{p[4], p[5], p[5], p[2], Border{border, 1, 8}};
  };
}
ui::MenuStyleFn choice_menu(const Palette& palette) {
  return [p = palette](const ui::Theme&) {
    return ui::MenuStyle{
        p[1], Border{p[6], 1, 8}, p[4], p[4], p[7], ui::Shadow{Color::rgba(0, 0, 0, 0.3f), {0, 6}, 18}};
  };
}
// The flag is the reverse of toggle's: true draws the off face. Only the on face reacts to
// Disabled, with its track and matching border passed through times at 0.55.
ui::TogglerStyleFn sim_toggle(Color c0, Color c1, Color c2, Color c3, bool off) {
  return [=](const ui::Theme&, ui::TogglerStatus s) {
    if (off) return switch_face(c0, c1, c2);
    const Color track = s.kind == ui::TogglerStatus::Kind::Disabled ? paint::times(c3, 0.55f) : c3;
    return switch_face(track, Color::white(), track);
  };
}
ui::TogglerStyleFn toggle(Color c0, Color c1, Color c2, Color c3, bool on) {
  return [=](const ui::Theme&, ui::TogglerStatus) {
    return on ? switch_face(c3, Color::white(), c3) : switch_face(c0, c1, c2);
  };
}

}  // namespace style
