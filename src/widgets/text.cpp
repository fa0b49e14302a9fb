/*
 * Builds the kit's fonts and text elements. The labels go through kit_text, which, like
 * plain_text, applies the shared line height, so a change to kLineHeight reaches them all.
 */
#include "widgets/text.h"

#include "catalog/unicode.h"

namespace widgets {

ui::Font jost(ui::Weight weight) {
  ui::Font f;
  f.family = "Jost";
  f.weight = weight;
  return f;
}

ui::Font courier_bold() {
  ui::Font f;
  f.family = "Courier New";
  f.weight = ui::Weight::Bold;
  return f;
}

ui::Font default_font(ui::FontStyle style) {
  ui::Font f;
  f.style = style;
  return f;
}

ui::Text kit_text(std::string content, const ui::Font& font, float size, ui::Color color) {
  return ui::text(std::move(content)).font(font).size(size).line_height(kLineHeight).color(color);
}

ui::Text plain_text(std::string content, float size, ui::Color color) {
  return ui::text(std::move(content)).size(size).line_height(kLineHeight).color(color);
}

std::string upper(std::string_view text) { return catalog::to_upper(text); }

// The result is for display only: the inserted characters make it a different path. Both kinds of
// slash count, and a separator at the end gets its break too.
std::string breakable_path(std::string_view path) {
  std::string out;
  // A zero-width space takes three bytes in UTF-8, so the 16 spare bytes cover five separators
  // before the string has to grow.
  out.reserve(path.size() + 16);
  for (char ch : path) {
    out += ch;
    if (ch == '\\' || ch == '/') out += "\u200B";
  }
  return out;
}

ui::AnyElement eyebrow(std::string_view text, const Palette& palette) {
  return kit_text(std::string(text), jost(), 13, palette[8].scale_alpha(0.85f));
}

ui::AnyElement section_title(std::string_view text, const Palette& palette) {
  return kit_text(std::string(text), jost(), 13, palette[5]);
}

}  // namespace widgets
