#pragma once
// The kit's typography and its two plain labels. Every kit text is one text
// element at line height 1.3 in "Jost", "Courier New" Bold or the default
// family. Helpers without a message return an untyped element, which every
// screen's `ui::Element<M>` accepts.
#include <string>
#include <string_view>

#include "palette/palette.h"
#include "ui/widget/text.h"

namespace widgets {

inline constexpr float kLineHeight = 1.3f;

ui::Font jost(ui::Weight weight = ui::Weight::SemiBold);
ui::Font courier_bold();
// The application's default family, upright or slanted.
ui::Font default_font(ui::FontStyle style = ui::FontStyle::Normal);

// A text of the kit: the given font and size at line height 1.3, in `color`.
ui::Text kit_text(std::string content, const ui::Font& font, float size, ui::Color color);
// The same in the application's default family.
ui::Text plain_text(std::string content, float size, ui::Color color);

// A folder path that may wrap after each of its separators (a zero-width
// space follows each), so a long one breaks between folders, not inside one.
std::string breakable_path(std::string_view path);

// Full Unicode upper case, as every button label is shown.
std::string upper(std::string_view text);

ui::AnyElement eyebrow(std::string_view text, const Palette& palette);
ui::AnyElement section_title(std::string_view text, const Palette& palette);

}  // namespace widgets
