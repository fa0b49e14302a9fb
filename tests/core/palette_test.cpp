/*
 * Checks the colour tables, the choice between light and dark, and the functions that adjust a
 * colour until it stands out from its background. Results are compared as hex values where the
 * exact colour matters, and as contrast ratios where only the limit does. The system theme is read
 * through a fake registry, which the test using it removes at the end.
 */
#include "palette/palette.h"

#include <gtest/gtest.h>

#include "platform/registry.h"

namespace {
using ui::Color;
// Leaves alpha out, so tests that care about it compare it on its own.
std::uint32_t hex_of(Color c) { return (Color::to8(c.r) << 16) | (Color::to8(c.g) << 8) | Color::to8(c.b); }
}  // namespace

TEST(Palette, TablesAndThemeChoice) {
  EXPECT_FALSE(Palette::resolve(ThemeChoice::Light).dark);
  EXPECT_TRUE(Palette::resolve(ThemeChoice::Dark).dark);
  EXPECT_EQ(hex_of(Palette::light()[4]), 0x252525u);
  EXPECT_EQ(hex_of(Palette::dark_table()[11]), 0x73A793u);
  EXPECT_FLOAT_EQ(Palette::light()[7].a, 0.05f);
  EXPECT_FLOAT_EQ(Palette::dark_table()[8].r, 0.7607843f);
  // Entry 7 is the one see-through colour of the light table, checked above with alpha 0.05. The
  // others must be opaque.
  for (std::size_t i = 0; i < Palette::count; ++i)
    if (i != 7) {
      EXPECT_EQ(Palette::light()[i].a, 1.0f) << i;
    }
  // Names are matched with their case, so "Dark" is unknown and falls back to following the
  // system.
  EXPECT_EQ(theme_choice("light"), ThemeChoice::Light);
  EXPECT_EQ(theme_choice("dark"), ThemeChoice::Dark);
  EXPECT_EQ(theme_choice("Dark"), ThemeChoice::System);
  EXPECT_EQ(theme_choice("system"), ThemeChoice::System);
}

// Only the number 1 means light. A missing value, another number or another type gives dark, and a
// choice outside the known ones, such as 7, follows the system too.
TEST(Palette, FollowingTheSystemTheme) {
  struct Case {
    const char* name;
    std::optional<platform::RegistryValue> value;
    bool dark;
  } cases[] = {
      {"light value", platform::RegistryValue(std::uint32_t{1}), false},
      {"dark value", platform::RegistryValue(std::uint32_t{0}), true},
      {"other number", platform::RegistryValue(std::uint32_t{2}), true},
      {"missing", std::nullopt, true},
      {"stored as text", platform::RegistryValue(std::string("1")), true},
      {"other type", platform::RegistryValue(std::monostate{}), true},
  };
  for (const auto& c : cases) {
    platform::install_fake_registry(platform::FakeRegistry{c.value, {}});
    EXPECT_EQ(Palette::resolve(ThemeChoice::System).dark, c.dark) << c.name;
    EXPECT_EQ(Palette::resolve(std::uint8_t{7}).dark, c.dark) << c.name;
  }
  platform::install_fake_registry(std::nullopt);
}

// A colour that already reads well comes back unchanged, as black on light does. Others are
// darkened on light and lifted on dark, and the gold passes as it is.
TEST(Palette, ReadableColours) {
  const Palette& light = Palette::light();
  const Palette& dark = Palette::dark_table();
  struct Case {
    const char* name;
    const Palette* palette;
    std::uint32_t in, want;
  } cases[] = {
      {"gold on dark", &dark, 0xC2991E, 0xC2991E},
      {"near gold on dark", &dark, 0xC2991F, 0xC2991F},
      {"white on light", &light, 0xFFFFFF, 0x757575},
      {"green on dark", &dark, 0x247657, 0x509179},
      {"black on light", &light, 0x000000, 0x000000},
      {"black on dark lifted to contrast 4.5", &dark, 0x000000, 0x858585},
  };
  for (const auto& c : cases) {
    Color got = Palette::readable(*c.palette, Color::from_hex(c.in));
    EXPECT_EQ(hex_of(got), c.want) << c.name << " got " << std::hex << hex_of(got);
  }
  // The near-gold colour is returned exactly as given.
  Color near = Color::from_hex(0xC2991F);
  EXPECT_EQ(Palette::readable(dark, near), near);
}

TEST(Palette, AccentColours) {
  const Palette& light = Palette::light();
  const Palette& dark = Palette::dark_table();
  Color gold = Color::from_hex(0xC2991E);
  EXPECT_EQ(Palette::accent(dark, gold), gold);
  // The 30 % tint moves each channel that far toward white: for red, 194 + (255 - 194) * 0.3 =
  // 212, which is D4.
  EXPECT_EQ(hex_of(Palette::accent(light, gold)), 0xD4B862u);
  // A light yellow: its tint is too pale, so the input itself is darkened.
  Color yellow = Color::from_hex(0xF0E68C);
  Color got = Palette::accent(light, yellow);
  EXPECT_GE(contrast_ratio(relative_luminance(got), relative_luminance(light.surface())), 3.0f);
  EXPECT_LT(got.r, yellow.r);
  // Darkening the 30 % tint instead would end lighter than this.
  Color tint{yellow.r + (1 - yellow.r) * 0.3f, yellow.g + (1 - yellow.g) * 0.3f, yellow.b + (1 - yellow.b) * 0.3f, 1};
  EXPECT_LT(got.r, tint.r);
  // A dark blue whose tint already stands out: the tint.
  Color navy = Color::from_hex(0x1A237E);
  Color navy_accent = Palette::accent(light, navy);
  EXPECT_GT(navy_accent.r, navy.r);
  // On dark, a dim colour is lifted toward white to contrast 3.
  Color dim = Palette::accent(dark, Color::from_hex(0x303030));
  EXPECT_GE(contrast_ratio(relative_luminance(dim), relative_luminance(dark.surface())), 3.0f);
}

// Only the colour may change, never the alpha. The 1.0f is the luminance of white. The gold is let
// through although its contrast with white is only about 2.7.
TEST(Palette, ReadableOnWhiteKeepsAlpha) {
  Color c = Palette::readable(Palette::light(), Color::from_hex(0xFFFF00, 0.5f));
  EXPECT_EQ(c.a, 0.5f);
  Color w = readable_on_white(Color::from_hex(0xFFFF00, 0.5f));
  EXPECT_EQ(w.a, 0.5f);
  EXPECT_GE(contrast_ratio(relative_luminance(w), 1.0f), 4.5f);
  EXPECT_EQ(readable_on_white(Color::from_hex(0xC2991E)), Color::from_hex(0xC2991E));
}
