/*
 * Holds the two fixed palettes, picks one by mode, and shifts content colours until they stand out
 * from the ground behind them. The colour rules share one path: each takes the ground's luminance,
 * then step_toward mixes the colour toward black or white and measures again after every step. The
 * brand gold is matched first and never enters that search.
 */
#include "palette/palette.h"

#include <cmath>
#include <variant>

#include "platform/registry.h"

namespace {

using ui::Color;

constexpr Color hex(std::uint32_t rgb, float a = 1) { return Color::from_hex(rgb, a); }

const Palette light_palette{{hex(0xFFFFFF), hex(0xFFFFFF), hex(0xFAF9F6), hex(0xF4F2EC), hex(0x252525), hex(0x6B6B6B),
                             hex(0xE5E2DC), hex(0x000000, 0.05f), hex(0xC2991E), hex(0x0F76EF), hex(0x247657),
                             hex(0x247657), hex(0xC0392B), hex(0xC0392B), hex(0xB7791F), hex(0xD4C089), hex(0xF5EDD0)},
                            false};

const Palette dark_palette{{hex(0x0E0E10), hex(0x1C1C20), hex(0x18181B), hex(0x141417), hex(0xF0EDE5), hex(0x9A978D),
                            hex(0x2A2A2E), hex(0xFFFFFF, 0.05f), hex(0xC2991E), hex(0x0F76EF), hex(0x247657),
                            hex(0x73A793), hex(0xC0392B), hex(0xE0796F), hex(0xE0A645), hex(0x6A7385), hex(0x3A4050)},
                           true};

float linear(float x) { return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f); }

Color lighten(Color c, float by) { return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a}; }

// Mixes from `start` toward `target` in steps of 0.02 until the contrast
// against `reference` reaches `threshold` (at most 51 steps).
Color step_toward(Color start, Color target, float reference, float threshold) {
  float t = 0;
  Color current = start;
  for (;;) {
    if (contrast_ratio(relative_luminance(current), reference) >= threshold) return current;
    // By now the mix has all but reached the target, so it is returned even below the threshold.
    // Black on a ground of luminance 0.1 gives only 0.15 / 0.05 = 3, and a search for 4.5 would
    // otherwise never end.
    if (t >= 1) return current;
    t += 0.02f;
    current = {start.r + (target.r - start.r) * t, start.g + (target.g - start.g) * t,
               start.b + (target.b - start.b) * t, start.a};
  }
}

}  // namespace

ThemeChoice theme_choice(std::string_view theme) {
  if (theme == "light") return ThemeChoice::Light;
  if (theme == "dark") return ThemeChoice::Dark;
  return ThemeChoice::System;
}

const Palette& Palette::light() { return light_palette; }
const Palette& Palette::dark_table() { return dark_palette; }

Palette Palette::resolve(ThemeChoice mode) { return resolve(static_cast<std::uint8_t>(mode)); }

Palette Palette::resolve(std::uint8_t mode) {
  if (mode == 0) return light_palette;
  if (mode == 1) return dark_palette;
  // Any number other than 0 and 1 lands here, not only 2.
  auto value = platform::apps_use_light_theme();
  if (value) {
    if (auto* n = std::get_if<std::uint32_t>(&*value); n && *n == 1) return light_palette;
  }
  return dark_palette;
}

float relative_luminance(Color c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b); }

float contrast_ratio(float a, float b) {
  // Sorting makes the argument order irrelevant and keeps the ratio at 1 or above: white against
  // black is 1.05 / 0.05 = 21.
  float hi = std::max(a, b), lo = std::min(a, b);
  return (hi + 0.05f) / (lo + 0.05f);
}

bool is_brand_gold(Color c) {
  // The tolerance is just over 1/255, so a channel one 8-bit step away still matches.
  return std::fabs(c.r - 0.7607843f) < 0.004f && std::fabs(c.g - 0.6f) < 0.004f &&
         std::fabs(c.b - 0.11764706f) < 0.004f;
}

Color Palette::readable(const Palette& p, Color c) {
  if (is_brand_gold(c)) return c;
  return step_toward(c, p.dark ? Color::white() : Color::black(), relative_luminance(p.surface()), 4.5f);
}

Color Palette::accent(const Palette& p, Color c) {
  const float surface = relative_luminance(p.surface());
  if (is_brand_gold(c)) return p.dark ? c : lighten(c, 0.3f);
  if (p.dark) return step_toward(c, Color::white(), surface, 3.0f);
  // On a light palette a tint 30% nearer white is tried first, a channel of 0.5 becoming 0.65. If
  // it is too pale, the search starts again from the untinted colour.
  Color tint = lighten(c, 0.3f);
  if (contrast_ratio(relative_luminance(tint), surface) >= 3.0f) return tint;
  return step_toward(c, Color::black(), surface, 3.0f);
}

Color readable_on_white(Color c) {
  if (is_brand_gold(c)) return c;
  return step_toward(c, Color::black(), 1.0f, 4.5f);
}
