#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/color.h"
#include "ui/core/length.h"

namespace ui {

enum class Weight : std::uint16_t { Regular = 400, Medium = 500, SemiBold = 600, Bold = 700 };
enum class FontStyle : std::uint8_t { Normal, Italic };

struct Font {
  std::string family = "Verdana";  // the app default
  Weight weight = Weight::Regular;
  FontStyle style = FontStyle::Normal;
  friend bool operator==(const Font&, const Font&) = default;
};

// Line height: relative (the line box is size x factor) unless `absolute`
// gives the line box in layout units.
struct LineHeight {
  float factor = 1.3f;
  float absolute = 0;  // > 0: fixed line box
  static constexpr LineHeight relative(float f) { return {f, 0}; }
  static constexpr LineHeight pixels(float px) { return {1, px}; }
  constexpr float box(float size) const { return absolute > 0 ? absolute : size * factor; }
  friend bool operator==(const LineHeight&, const LineHeight&) = default;
};

enum class Wrapping : std::uint8_t { Word, None };

// One run of rich text. A span with a link reports the link when clicked.
struct Span {
  std::string text;
  std::optional<Font> font;    // the paragraph's font when absent
  std::optional<float> size;   // the paragraph's size when absent
  std::optional<Color> color;  // the paragraph's colour when absent
  bool underline = false;
  bool strikethrough = false;
  std::optional<std::string> link;
  friend bool operator==(const Span&, const Span&) = default;
};

// Everything needed to shape a paragraph; the renderer caches shaped
// paragraphs by this value.
struct ParagraphText {
  std::vector<Span> spans;
  Font font;
  float size = 16;
  LineHeight line_height;
  Horizontal align_x = Horizontal::Left;
  Vertical align_y = Vertical::Top;
  Wrapping wrapping = Wrapping::Word;
  float max_width = kUnbounded;
  friend bool operator==(const ParagraphText&, const ParagraphText&) = default;
};

}  // namespace ui
