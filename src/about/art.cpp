/*
 * Turns the grid and two clock times into coloured glyphs and paints them. The values shared by a
 * frame's cells are worked out first, then each cell gets a character and a layer, and the rows
 * are gathered as one string per layer for drawing. No state is kept between frames: what looks
 * random is a hash of cell position and time slot, so equal inputs give equal pictures. Finding
 * the cell under a point relies on the same origin and pitch as the drawing.
 */
#include "about/art.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace about {
namespace {

constexpr std::string_view level_ramp = " .:-=+*#%@";
constexpr std::string_view noise_ramp = "01<>/\\|_+*#%@$&?";

// Unsigned arithmetic wraps, so the result is well defined and repeatable for the same pair.
std::uint32_t mix(std::uint32_t h, std::uint32_t k) {
  std::uint32_t v = h ^ k;
  v = (v ^ (v >> 15)) * 0x2C1B3C6Du;
  return v ^ (v >> 12);
}

// Numbers the time steps, so a hash seeded with it holds still within one: 1.6 s at 12 per second
// gives slot 19. Negative and NaN products give 0 and huge ones the maximum, since converting a
// float out of range is undefined.
std::uint32_t slot(float seconds, float per_second) {
  const float v = std::trunc(seconds * per_second);
  if (!(v > 0)) return 0;
  if (v >= 4294967295.0f) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(v);
}

// The cap at 9 lets callers brighten with z + 2 without running off the ramp.
Glyph level(std::uint32_t z, std::uint8_t layer) { return {level_ramp[std::min<std::uint32_t>(z, 9)], layer}; }
Glyph noise(std::uint32_t v, std::uint8_t layer) { return {noise_ramp[v & 15], layer}; }

// What a frame shares between its cells.
struct FrameValues {
  std::uint32_t s12 = 0, s16 = 0, s22 = 0, row_seed = 0;
  bool bursting = false, ray = false, shaking = false;
  float L = 0, B = 0, p = 0, R = 0;
  Centre centre;
};

FrameValues frame_values(const Grid& grid, const Clock& clock) {
  FrameValues f;
  f.L = clock.since_open;
  f.B = clock.since_unlock.value_or(0);
  const std::uint32_t b22 = clock.since_unlock ? slot(f.B, 22) : 0;
  f.s12 = slot(f.L, 12) * 0xC2B2AE3Du;
  f.s16 = slot(f.L, 16) * 0xC2B2AE3Du;
  f.s22 = b22 * 0xC2B2AE3Du;
  // Halving the 22 per second slot makes the row shake change 11 times a second.
  f.row_seed = (b22 >> 1) * 0xC2B2AE3Du ^ 0x47EBE5CBu;
  // B is also 0 without an unlock, so the optional itself has to be tested.
  f.bursting = clock.since_unlock && f.B < 2.1f;
  f.ray = f.L > 1.6f && !f.bursting;
  f.p = ray_position(f.L);
  if (f.bursting) {
    const float e = 1 - std::min(f.B / 1.3f, 1.0f);
    // The burst radius eases out to 340 in 1.3 s, then grows by 320 a second. At 0.65 s e is 0.5
    // and R is 255.
    f.R = std::max(f.B - 1.3f, 0.0f) * 320 + (1 - e * e) * 340;
    f.centre = quill_centre(grid);
    f.shaking = f.B < 1.45f;
  }
  return f;
}

Glyph glyph(const Grid& grid, std::uint32_t x, std::uint32_t r, const FrameValues& f) {
  const std::uint32_t z = grid.level(x, r);
  if (z == 0) return {};
  const std::uint32_t h = x * 0x9E3779B1u ^ r * 0x85EBCA77u;
  const float rows = static_cast<float>(grid.rows);
  const float fx = static_cast<float>(x), fr = static_cast<float>(r);
  const float across = (fx / 64 - 0.5f) * 1.1f, up = 1 - fr / rows;
  // T is when the cell settles. It grows with distance from the bottom middle, so the picture
  // builds up from there. The top corner settles latest, by about 1.48 s, before the ray may start
  // at 1.6 s.
  const float T = static_cast<float>(mix(h, 0xC2B2AE3Du) % 100) / 100 * 0.25f +
                  std::sqrt(across * across + up * up) * 0.95f + 0.15f;
  if (f.L < T - 0.45f) return {};
  if (f.L < T) return noise(mix(h, f.s16), 1);

  if (!f.bursting) {
    // The offset seed keeps the choice of flickering cells apart from the choice of their
    // characters.
    if (mix(h, f.s12 + 0xB61F2B1Du) % 1400 == 0) return noise(mix(h, f.s12), 1);
    if (f.ray && std::fabs(ray_coordinate(grid, x, r) - f.p) < 0.05f) return level(z + 2, 1);
    return level(z, 0);
  }
  const std::uint32_t a = mix(h, f.s22);
  if (f.B < 0.45f && is_quill_cell(grid, x, r)) return noise(a, a % 3 == 0 ? 2 : 1);
  // Rows and columns are scaled by different pitches so that the burst spreads as a circle on
  // screen.
  const float dy = (fr - f.centre.row) * 12, dx = (fx - f.centre.column) * 6.05f;
  const float angle = std::atan2(dy, dx);
  const float distance = std::hypot(dx, dy);
  const float jitter = static_cast<float>(mix(h, 0xD8482025u) % 22) + 9 * std::sin(7 * angle - 5 * f.B) +
                       16 * std::sin(3 * angle + 1.3f) - 11;
  // How far the front has passed this cell; negative means it is still to come. The bands below
  // are tested from the front backwards.
  const float d = f.R - (distance + jitter);
  if (d >= -24 && d < 0 && a % 100 < 9) return noise(mix(h, f.s22 + 0x48180AB7u), 4 | (a & 1));
  if (d >= 0 && d < 9) {
    constexpr std::uint8_t front[10] = {4, 5, 1, 1, 2, 2, 2, 2, 2, 1};
    return noise(a, front[a % 10]);
  }
  if (d >= 9 && d < 38) return level(z + 2, 1);
  // Each cell has its own fixed tail length. With c = 70 the tail runs from d = 38 to 138 and
  // turns from layer 1 to layer 3 at 83.
  const std::uint32_t c = mix(h, 0xCD7D6731u) % 130;
  if (d >= 38 && d < static_cast<float>(c) + 68)
    return level(z + 1, static_cast<float>(c + 30) * 0.45f <= d - 38 ? 3 : 1);
  return level(z, 0);
}

bool blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char ch) { return ch == ' '; });
}

}  // namespace

Glyph cell_glyph(const Grid& grid, std::uint32_t column, std::uint32_t row, const Clock& clock) {
  return glyph(grid, column, row, frame_values(grid, clock));
}

std::vector<RowLayers> frame_rows(const Grid& grid, const Clock& clock) {
  const FrameValues f = frame_values(grid, clock);
  std::vector<RowLayers> rows(grid.rows);
  for (std::uint32_t r = 0; r < grid.rows; ++r) {
    RowLayers& out = rows[r];
    // Layers start as full rows of spaces, so every glyph keeps its column whichever layer it
    // lands in.
    for (auto& layer : out.layers) layer.assign(columns, ' ');
    for (std::uint32_t x = 0; x < columns; ++x) {
      const Glyph g = glyph(grid, x, r, f);
      if (g.ch != ' ') out.layers[g.layer][x] = g.ch;
    }
    if (f.shaking) {
      const std::uint32_t v = mix(r * 0x9E3779B1u, f.row_seed);
      if (v % 100 < 13) out.shift = static_cast<std::int32_t>((v >> 8) % 7) - 3;
    }
  }
  return rows;
}

// The order must match the layer numbers that glyph hands out; draw_art also takes entries 4 and 5
// for its fringes.
std::array<ui::Color, layer_count> layer_colours(const Colours& c) {
  using ui::Color;
  if (c.dark)
    return {c.base,
            c.accent,
            Color::from_hex(0xFFEEC4),
            Color::from_hex(0xFF7030),
            Color::from_hex(0x5ADEFF),
            Color::from_hex(0xFF4EBA)};
  return {c.base,
          c.accent,
          Color::from_hex(0xA06800),
          Color::from_hex(0xD64A16),
          Color::from_hex(0x0096CD),
          Color::from_hex(0xD4248C)};
}

void draw_art(ui::canvas::Frame& frame, const Grid& grid, const Clock& clock, const Colours& colours, ui::Size bounds) {
  const auto palette = layer_colours(colours);
  const float left = (bounds.width - art_width) * 0.5f;
  const float top = (bounds.height - static_cast<float>(grid.rows) * row_height) * 0.5f;
  const ui::Font mono{"Consolas", ui::Weight::Regular, ui::FontStyle::Normal};
  const auto put = [&](const std::string& text, float x, float y, ui::Color colour) {
    ui::canvas::Text t;
    t.content = text;
    t.position = {x, y};
    t.size = 11;
    t.color = colour;
    t.font = mono;
    t.line_height = ui::LineHeight::pixels(row_height);
    frame.fill_text(std::move(t));
  };
  const std::vector<RowLayers> rows = frame_rows(grid, clock);
  for (std::uint32_t r = 0; r < rows.size(); ++r) {
    const RowLayers& row = rows[r];
    const float x = left + static_cast<float>(row.shift) * column_pitch;
    const float y = top + static_cast<float>(r) * row_height;
    for (std::size_t layer = 0; layer < layer_count; ++layer) {
      const std::string& text = row.layers[layer];
      if (blank(text)) continue;
      // The two fringes go down first so that the row's own text lies on top of them.
      if (row.shift != 0 && (layer == 1 || layer == 2)) {
        put(text, x - 2, y, palette[4].with_alpha(0.6f));
        put(text, x + 2, y, palette[5].with_alpha(0.6f));
      }
      put(text, x, y, palette[layer]);
    }
  }
}

// Ignores the row shake, so a press during the burst maps to the unshifted cell.
std::optional<Cell> cell_at(const Grid& grid, ui::Point point, ui::Size bounds) {
  const float left = (bounds.width - art_width) * 0.5f;
  const float top = (bounds.height - static_cast<float>(grid.rows) * row_height) * 0.5f;
  const float dx = point.x - left, dy = point.y - top;
  // Tested before truncation, which would turn -0.5 into column 0.
  if (dx < 0 || dy < 0) return std::nullopt;
  const auto column = static_cast<std::uint32_t>(std::trunc(dx / column_pitch));
  const auto row = static_cast<std::uint32_t>(std::trunc(dy / row_height));
  if (column >= columns || row >= grid.rows) return std::nullopt;
  return Cell{column, row};
}

}  // namespace about
