#pragma once
// Pieces the checklist page, the phase view and the compact window share.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "checklists/screen.h"
#include "palette/palette.h"
#include "ui/ui.h"

namespace checklists::view {

inline constexpr std::string_view kCheckIcon = R"(<path d="M5 12.5l4.5 4.5L19 7.5"/>)";
inline constexpr std::string_view kChevronRight = R"(<path d="M9 6l6 6-6 6"/>)";
inline constexpr std::string_view kChevronLeft = R"(<path d="M15 6l-6 6 6 6"/>)";

using El = ui::Element<Message>;

// Fills "{}" (and "{:02}", zero-padded to two digits) with the arguments in order.
std::string fill_template(std::string_view tpl, const std::vector<std::string>& args);
template <class T>
std::string as_text(const T& v) {
  if constexpr (std::is_arithmetic_v<T>)
    return std::to_string(v);
  else
    return std::string(v);
}
template <class... A>
std::string fmt(std::string_view tpl, const A&... args) {
  return fill_template(tpl, {as_text(args)...});
}

// The page's fixed colours follow the text colour's alpha, as the fade-in does.
inline float text_alpha(const Palette& p) { return p[4].a; }
// The fill of ticked boxes and complete badges: dark enough for a white tick.
ui::Color ink(ui::Color accent);
// An item's tick box. A ticked box keeps its full ink and a white tick even
// in a faded row (`page_alpha` is the page's own fade), so ticked and open
// rows stay apart at a glance in both themes; an open box's border follows
// the row's palette.
El check_box(bool checked, bool cursor, ui::Color accent, const Palette& row, float page_alpha, float size,
             float radius, float icon);

// The picture across the top of both views under a veil of the page colour.
El hero_banner(const product::Product& product, const product::Checklist& checklist, const Palette& palette,
               float height, float opacity);
El back_button(std::string label, const Palette& palette);
// The banner with the back button at its top and `title` at its bottom.
El header(El banner, El back, El title, float height, float bottom_padding);
// The outline of the small buttons: a hairline of colour 6, colour 7 under the pointer.
ui::ButtonStyleFn outlined(const Palette& palette);
// A small outlined button; without a message it is drawn but not pressable.
El pill(std::string_view label, const Palette& palette, std::optional<Message> message);
// A label in the filled accent style with the running light.
El filled_button(std::string_view label, float size, ui::Padding padding, const Palette& palette, Message message,
                 bool fill_width = false);
// A plain filled bar, `radius` rounded.
ui::Container bar(ui::Color color, float height, float radius);

}  // namespace checklists::view
