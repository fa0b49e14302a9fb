/*
 * Picks a product's title and subtitle fonts from a fixed table and shapes the title to suit them.
 * title_text gets its row through for_key, applies capitals if the row asks for them, then spaces
 * the letters by putting a space character between neighbours.
 */
#include "catalog/title_font.h"

#include <array>

#include "catalog/unicode.h"

namespace catalog {

namespace {

using W = ui::Weight;

struct Row {
  std::string_view key;
  std::string_view title_family;
  W title_weight;
  std::string_view subtitle_family;
  W subtitle_weight;
  bool upper;
  bool spaced;
};

constexpr std::array<Row, 6> rows = {{
    {"dm-sans", "DM Sans 9pt", W::Bold, "DM Sans 9pt", W::Medium, true, false},
    {"playfair", "Playfair Display", W::Bold, "Playfair Display", W::Regular, false, false},
    {"rajdhani", "Rajdhani", W::Bold, "Rajdhani Medium", W::Medium, true, true},
    {"russo-one", "Russo One", W::Regular, "Russo One", W::Regular, true, false},
    {"saira-stencil", "Saira Stencil One", W::Regular, "Saira Stencil One", W::Regular, true, false},
    {"racing-sans-one", "Racing Sans One", W::Regular, "Racing Sans One", W::Regular, true, false},
}};
constexpr Row fallback = {"", "Jost", W::SemiBold, "Jost", W::Regular, true, false};

// Length in bytes of the UTF-8 character that starts with `lead`.
std::size_t char_length(unsigned char lead) {
  // A stray continuation byte (0x80 to 0xbf) counts as one byte, so the caller's loop still moves
  // forward on malformed text.
  if (lead >= 0xf0) return 4;
  if (lead >= 0xe0) return 3;
  if (lead >= 0xc0) return 2;
  return 1;
}

}  // namespace

TitleFont TitleFont::for_key(std::string_view key) {
  const Row* row = &fallback;
  // A key that matches no row leaves the fallback in place.
  for (const Row& r : rows) {
    if (r.key == key) row = &r;
  }
  return {std::string(row->title_family), row->title_weight, std::string(row->subtitle_family),
          row->subtitle_weight,           row->upper,        row->spaced};
}

TitleText title_text(std::string_view title_font_key, std::string_view text) {
  const TitleFont font = TitleFont::for_key(title_font_key);
  std::string shaped = font.upper ? to_upper(text) : std::string(text);
  if (font.spaced && !shaped.empty()) {
    // A thin space is a place to break a line; inside a word the narrow
    // no-break space (as wide) keeps the letters together, so a title wraps
    // between its words only.
    static constexpr std::string_view thin_space = "\u2009";
    static constexpr std::string_view joined_thin_space = "\u202F";
    std::string spaced;
    // Both space characters take three bytes in UTF-8, so a one-byte letter grows to four at most
    // and the text fits without a new allocation.
    spaced.reserve(shaped.size() * 4);
    bool after_space = false;
    for (std::size_t i = 0; i < shaped.size();) {
      // The length is capped at what is left, so a character cut off at the end does not carry `i`
      // past the text.
      const std::size_t n = std::min(char_length(static_cast<unsigned char>(shaped[i])), shaped.size() - i);
      const bool space = shaped[i] == ' ';
      // "AB C" becomes A, joined space, B, thin space, the space itself, thin space, C: a line can
      // break on either side of the word gap but not between A and B.
      if (i > 0) spaced += space || after_space ? thin_space : joined_thin_space;
      spaced.append(shaped, i, n);
      after_space = space;
      i += n;
    }
    shaped = std::move(spaced);
  }
  return {std::move(shaped), ui::Font{font.title_family, font.title_weight, ui::FontStyle::Normal}};
}

}  // namespace catalog
