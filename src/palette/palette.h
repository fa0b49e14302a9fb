#pragma once
// The colours every view draws with, and the rules that make a content colour
// (a product's, an app's, a news subject's) readable on them.
#include <array>
#include <cstdint>
#include <string_view>

#include "ui/core/color.h"

// 0 light, 1 dark, 2 follow the system's apps theme.
enum class ThemeChoice : std::uint8_t { Light = 0, Dark = 1, System = 2 };

// "light" and "dark" (exactly) choose that palette; any other text follows the system.
ThemeChoice theme_choice(std::string_view theme);

struct Palette {
  static constexpr std::size_t count = 17;
  // By position: 1 is the surface every contrast test measures against, 4 the
  // text, 5 muted text, 6 borders, 7 the hover tint, 8 the brand gold.
  std::array<ui::Color, count> colors{};
  bool dark = false;

  const ui::Color& operator[](std::size_t i) const { return colors[i]; }
  const ui::Color& surface() const { return colors[1]; }

  static const Palette& light();
  static const Palette& dark_table();
  // Mode 2 reads the system's apps theme: 1 is light, anything else (missing,
  // another type, another number) dark.
  static Palette resolve(ThemeChoice mode);
  static Palette resolve(std::uint8_t mode);

  // A content colour for text on the surface (contrast 4.5); the brand gold is kept.
  static ui::Color readable(const Palette& palette, ui::Color color);
  // A content colour for accents and graphics (contrast 3).
  static ui::Color accent(const Palette& palette, ui::Color color);

  // Every colour with its alpha multiplied by k, for a view that fades in or
  // out as one piece.
  Palette faded(float k) const {
    Palette out = *this;
    for (ui::Color& c : out.colors) c = c.scale_alpha(k);
    return out;
  }

  friend bool operator==(const Palette&, const Palette&) = default;
};

// A content colour for text on a white ground, whatever the theme.
ui::Color readable_on_white(ui::Color color);

// WCAG 2 relative luminance and contrast ratio, in single precision.
float relative_luminance(ui::Color color);
float contrast_ratio(float luminance_a, float luminance_b);
// Within 0.004 of the brand gold in each of R, G and B.
bool is_brand_gold(ui::Color color);
