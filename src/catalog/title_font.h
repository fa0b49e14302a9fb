#pragma once
// The fonts of a product's title and subtitle, chosen by its `title_font` key.
#include <string>
#include <string_view>

#include "ui/core/text.h"

namespace catalog {

struct TitleFont {
  std::string title_family;
  ui::Weight title_weight = ui::Weight::Regular;
  std::string subtitle_family;
  ui::Weight subtitle_weight = ui::Weight::Regular;
  bool upper = false;   // drawn in upper case
  bool spaced = false;  // letters spread apart with thin spaces

  // Exact, case-sensitive key; any other key gets the default row.
  static TitleFont for_key(std::string_view key);
};

// A text as a product writes its titles, with the font to draw it in.
struct TitleText {
  std::string text;
  ui::Font font;
};

// Upper-cases and spaces `text` as the key's font asks.
TitleText title_text(std::string_view title_font_key, std::string_view text);

}  // namespace catalog
