/*
 * Makes scroll bar and divider styles. The scroll bar styles start from the toolkit's default for
 * the current status and then either scale its alphas or replace whole rails with a bare one that
 * shows only the scroller. Since the default is fetched on every call, parts left untouched still
 * follow the theme and status.
 */
#include "widgets/scroll_styles.h"

#include <variant>

namespace style {

using ui::Color;

namespace {

// Handles a plain colour and a gradient; a background holding neither comes back unchanged.
ui::Background faded(const ui::Background& b, float f) {
  if (auto c = std::get_if<Color>(&b)) return c->scale_alpha(f);
  if (auto g = std::get_if<ui::Gradient>(&b)) return g->scale_alpha(f);
  return b;
}
void fade(ui::Rail& rail, float f) {
  rail.background = faded(rail.background, f);
  rail.border.color = rail.border.color.scale_alpha(f);
  rail.scroller.background = faded(rail.scroller.background, f);
  rail.scroller.border.color = rail.scroller.border.color.scale_alpha(f);
}
// True for any status other than Active that also has the vertical flag set.
bool vertical_bar_engaged(ui::ScrollableStatus s) { return s.kind != ui::ScrollableStatus::Kind::Active && s.vertical; }
ui::Rail bare_rail(Color scroller, float radius) {
  ui::Rail rail;
  rail.background = {};
  rail.border = {};
  rail.scroller.background = scroller;
  rail.scroller.border = ui::Border{Color::transparent(), 0, radius};
  return rail;
}

}  // namespace

ui::ScrollableStyle faded_scrollbar(const ui::Theme& theme, ui::ScrollableStatus status, float factor) {
  ui::ScrollableStyle s = ui::style::default_scrollable(theme, status);
  fade(s.vertical_rail, factor);
  fade(s.horizontal_rail, factor);
  return s;
}

ui::ScrollableStyleFn scrollbar_both(Color c, float f) {
  return [=](const ui::Theme& theme, ui::ScrollableStatus status) {
    ui::ScrollableStyle s = ui::style::default_scrollable(theme, status);
    // With c.a = 0.8 and f = 0.5 the scroller alpha is 0.28 when engaged and 0.14 otherwise.
    const float k = vertical_bar_engaged(status) ? 0.7f : 0.35f;
    s.vertical_rail = bare_rail(c.with_alpha(c.a * f * k), 5);
    // Copied, so both bars brighten together, and only the vertical bar triggers it.
    s.horizontal_rail = s.vertical_rail;
    return s;
  };
}
ui::ScrollableStyleFn flat_scrollbar(Color c) {
  return [=](const ui::Theme& theme, ui::ScrollableStatus status) {
    ui::ScrollableStyle s = ui::style::default_scrollable(theme, status);
    // The horizontal rail keeps the toolkit's look.
    s.vertical_rail = bare_rail(c, 4);
    return s;
  };
}
ui::ScrollableStyleFn faded_scroll(float x) {
  return [=](const ui::Theme& theme, ui::ScrollableStatus status) { return faded_scrollbar(theme, status, x); };
}
ui::RuleStyleFn rule(Color c) {
  return [=](const ui::Theme&) { return ui::RuleStyle{c, ui::Radius(0), ui::rule_fill::Full{}, true}; };
}
ui::RuleStyleFn hairline() { return rule(Color::rgba(1, 1, 1, 0.14f)); }

}  // namespace style
