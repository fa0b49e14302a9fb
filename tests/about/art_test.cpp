// One frame of the picture: the build-up, the ray, the burst and the shake.
#include "about/art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

using about::Clock;

about::Grid full_grid(std::uint8_t level) {
  about::Grid g;
  g.rows = 33;
  g.cells.assign(33 * 64, level);
  return g;
}

std::size_t glyphs(const std::vector<about::RowLayers>& rows, std::size_t layer) {
  std::size_t n = 0;
  for (const auto& row : rows)
    for (char ch : row.layers[layer]) n += ch != ' ';
  return n;
}

TEST(AboutArt, BuildsUpFromNothing) {
  const about::Grid g = full_grid(9);
  // At the start only the bottom centre is arriving, as noise in the accent layer.
  const auto start = about::frame_rows(g, Clock{0, std::nullopt});
  for (std::size_t layer : {0u, 2u, 3u, 4u, 5u}) EXPECT_EQ(glyphs(start, layer), 0u);
  EXPECT_GT(glyphs(start, 1), 0u);
  for (std::uint32_t r = 0; r < 20; ++r) EXPECT_EQ(start[r].layers[1].find_first_not_of(' '), std::string::npos) << r;
  // After 1.5 s every cell has arrived; before the ray starts, all but the
  // rare flicker are level glyphs in the base layer.
  const auto settled = about::frame_rows(g, Clock{1.55f, std::nullopt});
  EXPECT_GT(glyphs(settled, 0), 64u * 33u - 10u);
  for (const auto& row : settled) EXPECT_EQ(row.shift, 0);
}

TEST(AboutArt, EmptyCellsStayBlank) {
  const about::Grid g = full_grid(0);
  for (float t : {0.5f, 3.0f}) {
    const auto rows = about::frame_rows(g, Clock{t, 0.2f});
    for (std::size_t layer = 0; layer < about::layer_count; ++layer) EXPECT_EQ(glyphs(rows, layer), 0u);
  }
}

TEST(AboutArt, TheRayLightsASlantedStripe) {
  const about::Grid g = full_grid(5);
  // At 1.6 + 4.5 * (0.8 / 1.6) s the ray stands at 0.5.
  const auto rows = about::frame_rows(g, Clock{3.85f, std::nullopt});
  const auto lit = [&](std::uint32_t c, std::uint32_t r) { return rows[r].layers[1][c] == '#'; };  // level 5 + 2
  EXPECT_TRUE(lit(36, 21));                                                                        // u ≈ 0.51
  EXPECT_FALSE(lit(5, 21));                                                                        // u ≈ 0.14
  EXPECT_FALSE(lit(60, 2));                                                                        // u ≈ 0.93
}

TEST(AboutArt, ABurstShakesRowsAndEndsOnTime) {
  const about::Grid g = full_grid(9);
  const auto early = about::frame_rows(g, Clock{5, 0.3f});
  bool shaken = false;
  for (const auto& row : early) {
    shaken |= row.shift != 0;
    EXPECT_GE(row.shift, -3);
    EXPECT_LE(row.shift, 3);
  }
  EXPECT_TRUE(shaken);
  for (const auto& row : about::frame_rows(g, Clock{5, 1.5f})) EXPECT_EQ(row.shift, 0);
  // After 2.1 s the burst is over and the ray runs again.
  const auto after = about::frame_rows(g, Clock{5, 2.2f});
  EXPECT_EQ(glyphs(after, 3) + glyphs(after, 4) + glyphs(after, 5), 0u);
}

// What a cell shows during a burst, told from its glyph and colour layer
// alone. The grid is all level 1, so the level glyph, one step up and two
// steps up (".", ":", "-") never look like noise.
std::string burst_kind(const about::Grid& g, std::uint32_t x, std::uint32_t r, about::Glyph glyph) {
  const bool noise = std::string_view("01<>/\\|_+*#%@$&?").find(glyph.ch) != std::string_view::npos;
  if (noise && (glyph.layer == 4 || glyph.layer == 5)) return "spark or front";
  if (noise && (glyph.layer == 1 || glyph.layer == 2)) return about::is_quill_cell(g, x, r) ? "quill noise" : "front";
  if (glyph.ch == '-' && glyph.layer == 1) return "lit band";
  if (glyph.ch == ':' && glyph.layer == 1) return "trail";
  if (glyph.ch == ':' && glyph.layer == 3) return "cooling trail";
  if (glyph.ch == '.' && glyph.layer == 0) return "level";
  return "other";
}

// How far behind the wave's radius a cell lies, before the cell's own
// jitter (-36 to 35 px) moves it: the wave eases out to 340 px in 1.3 s,
// then runs on at 320 px/s from the quill's centre.
float behind_the_wave(const about::Grid& g, std::uint32_t x, std::uint32_t r, float b) {
  const float eased = 1 - std::min(b / 1.3f, 1.0f);
  const float radius = std::max(b - 1.3f, 0.0f) * 320 + (1 - eased * eased) * 340;
  const about::Centre c = about::quill_centre(g);
  return radius - std::hypot((static_cast<float>(r) - c.row) * 12, (static_cast<float>(x) - c.column) * 6.05f);
}

// The burst read at a few instants from the picture's cells: the quill's
// glitch for its first 0.45 s, then sparks ahead of the front, the lit band
// behind it and the trail cooling further back, each cell in the ring its
// place behind the wave allows; the ray waits until the burst is over.
TEST(AboutArt, TheBurstRunsOutFromTheQuillAndCoolsBehind) {
  const about::Grid g = full_grid(1);
  // Where each kind may stand behind the wave, the jitter included.
  const std::map<std::string, std::pair<float, float>> ring{
      {"spark or front", {-60, 44}}, {"front", {-36, 44}},    {"quill noise", {-36, 44}},
      {"lit band", {-27, 73}},       {"trail", {2, 144.55f}}, {"cooling trail", {15.5f, 232}},
  };
  struct Case {
    const char* what;
    float since_unlock;
    bool glitch, shaking;
    std::vector<std::string> shown, absent;
  };
  const Case cases[] = {
      {"0.2 s: the quill glitches, a small ring around it",
       0.2f,
       true,
       true,
       {"quill noise", "spark or front", "front", "lit band", "trail", "cooling trail", "level"},
       {"other"}},
      {"0.6 s: the glitch is over, the ring halfway out",
       0.6f,
       false,
       true,
       {"spark or front", "front", "lit band", "trail", "cooling trail", "level"},
       {"other"}},
      {"1.4 s: the ring at the picture's edge, the rows still shake",
       1.4f,
       false,
       true,
       {"lit band", "trail", "cooling trail", "level"},
       {"other"}},
      {"2.0 s: cooled, nothing shakes, and the ray still waits",
       2.0f,
       false,
       false,
       {"level"},
       {"spark or front", "front", "quill noise", "lit band", "trail", "cooling trail", "other"}},
      {"2.2 s: the burst is over and the ray lights its stripe again",
       2.2f,
       false,
       false,
       {"level", "lit band"},
       {"spark or front", "trail", "cooling trail", "other"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 3.85 s after opening the ray would stand in the middle of the picture.
    const Clock clock{3.85f, c.since_unlock};
    const bool bursting = c.since_unlock < 2.1f;
    std::set<std::string> kinds;
    std::set<std::uint8_t> quill_layers;
    bool quill_all_noise = true;
    for (std::uint32_t r = 0; r < g.rows; ++r)
      for (std::uint32_t x = 0; x < about::columns; ++x) {
        const about::Glyph glyph = about::cell_glyph(g, x, r, clock);
        const std::string kind = burst_kind(g, x, r, glyph);
        kinds.insert(kind);
        if (about::is_quill_cell(g, x, r)) {
          quill_all_noise &= kind == "quill noise";
          if (kind == "quill noise") quill_layers.insert(glyph.layer);
        }
        if (!bursting) continue;
        const float behind = behind_the_wave(g, x, r, c.since_unlock);
        if (c.glitch && kind == "quill noise") continue;
        if (const auto it = ring.find(kind); it != ring.end()) {
          EXPECT_GE(behind, it->second.first - 0.01f) << kind << " at " << x << ", " << r;
          EXPECT_LT(behind, it->second.second + 0.01f) << kind << " at " << x << ", " << r;
        } else if (behind < -60 || behind >= 232) {
          EXPECT_EQ(kind, "level") << "far from the ring, at " << x << ", " << r;
        }
      }
    for (const std::string& k : c.shown) EXPECT_TRUE(kinds.contains(k)) << k;
    for (const std::string& k : c.absent) EXPECT_FALSE(kinds.contains(k)) << k;
    EXPECT_EQ(quill_all_noise, c.glitch) << "every quill cell glitches, and only then";
    if (c.glitch) {
      EXPECT_EQ(quill_layers, (std::set<std::uint8_t>{1, 2}));
    }
    bool shaken = false;
    for (const auto& row : about::frame_rows(g, clock)) shaken |= row.shift != 0;
    EXPECT_EQ(shaken, c.shaking);
  }
}

// One text per row and coloured layer that holds a glyph, set at the row's
// origin: the grid centred in the bounds, a shaken row moved by whole
// columns, and on it the accent and pale layers each led by two ghosts 2 px
// to either side in the blue and pink layers' colours.
TEST(AboutArt, EachRowIsDrawnAtItsOriginWithGhostsOnAShakenRow) {
  struct Drawn {
    std::uint32_t row;
    std::string what;  // "layer N", or "ghost of N left" / "right"
    float dx;          // from the row's origin, unshaken
    std::string text() const {
      return "row " + std::to_string(row) + ": " + what + " at " + std::to_string(std::lround(dx * 100)) + "/100";
    }
  };
  struct Case {
    const char* what;
    about::Grid grid;
    Clock clock;
    ui::Size bounds;
    bool dark;
    float left, top;
    bool shaken;
  };
  about::Grid rows3;
  rows3.rows = 3;
  rows3.cells.assign(3 * 64, 0);
  rows3.cells[64 + 10] = 9;  // one glyph on the middle row
  const Case cases[] = {
      {"settled, centred in larger bounds",
       full_grid(4),
       Clock{1.55f, std::nullopt},
       {about::art_width + 100, 33 * 12 + 40},
       true,
       50,
       20,
       false},
      {"a shaken burst", full_grid(4), Clock{5, 0.3f}, {about::art_width, 33 * 12}, true, 0, 0, true},
      {"a shaken burst in the light theme",
       full_grid(4),
       Clock{5, 0.3f},
       {about::art_width + 20, 33 * 12},
       false,
       10,
       0,
       true},
      {"blank rows draw nothing", rows3, Clock{1.55f, std::nullopt}, {about::art_width, 36 + 24}, true, 0, 12, false},
  };
  const about::Colours colours{ui::Color::rgb(0.9f, 0.9f, 0.9f), ui::Color::rgb(0.8f, 0.6f, 0.1f), true};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    about::Colours theme = colours;
    theme.dark = c.dark;
    const auto palette = about::layer_colours(theme);
    ui::canvas::Frame frame(c.bounds);
    about::draw_art(frame, c.grid, c.clock, theme, c.bounds);
    const ui::canvas::Geometry drawn = std::move(frame).into_geometry();

    // What the rows hold, and what should be drawn of them.
    const auto rows = about::frame_rows(c.grid, c.clock);
    std::vector<Drawn> expected;
    bool shaken = false;
    for (std::uint32_t r = 0; r < rows.size(); ++r) {
      const float dx = static_cast<float>(rows[r].shift) * 6.05f;
      shaken |= rows[r].shift != 0;
      for (std::size_t layer = 0; layer < about::layer_count; ++layer) {
        if (rows[r].layers[layer].find_first_not_of(' ') == std::string::npos) continue;
        if (rows[r].shift != 0 && (layer == 1 || layer == 2)) {
          expected.push_back({r, "ghost of " + std::to_string(layer) + " left", dx - 2});
          expected.push_back({r, "ghost of " + std::to_string(layer) + " right", dx + 2});
        }
        expected.push_back({r, "layer " + std::to_string(layer), dx});
      }
    }
    EXPECT_EQ(shaken, c.shaken);

    std::vector<std::string> got;
    for (const ui::canvas::Command& command : drawn.commands()) {
      const auto* text = std::get_if<ui::canvas::op::FillText>(&command);
      if (!text) {
        got.push_back("not a text");
        continue;
      }
      const ui::canvas::Text& t = text->text;
      const float row = (t.position.y - c.top) / 12;
      if (row != std::round(row) || row < 0 || row >= static_cast<float>(rows.size())) {
        got.push_back("off the rows at y " + std::to_string(t.position.y));
        continue;
      }
      const auto r = static_cast<std::uint32_t>(row);
      std::string what = "?";
      for (std::size_t layer = 0; layer < about::layer_count; ++layer)
        if (t.color == palette[layer] && t.content == rows[r].layers[layer]) what = "layer " + std::to_string(layer);
      for (std::size_t layer : {1u, 2u})
        if (t.content == rows[r].layers[layer] && what == "?") {
          if (t.color == palette[4].with_alpha(0.6f)) what = "ghost of " + std::to_string(layer) + " left";
          if (t.color == palette[5].with_alpha(0.6f)) what = "ghost of " + std::to_string(layer) + " right";
        }
      got.push_back(Drawn{r, what, t.position.x - c.left}.text());
    }
    std::vector<std::string> wanted;
    for (const Drawn& d : expected) wanted.push_back(d.text());
    EXPECT_EQ(got, wanted);
  }
}

TEST(AboutArt, PressesMapToCellsOfTheCentredGrid) {
  const about::Grid g = full_grid(1);
  const ui::Size bounds{about::art_width + 100, 33 * 12 + 40};
  // The grid starts 50 px in and 20 px down.
  ASSERT_TRUE(about::cell_at(g, {50, 20}, bounds));
  EXPECT_EQ(about::cell_at(g, {50 + 6.05f * 38 + 1, 20 + 12 * 12 + 1}, bounds)->column, 38u);
  EXPECT_EQ(about::cell_at(g, {50 + 6.05f * 38 + 1, 20 + 12 * 12 + 1}, bounds)->row, 12u);
  EXPECT_FALSE(about::cell_at(g, {49, 30}, bounds));
  EXPECT_FALSE(about::cell_at(g, {50 + about::art_width + 1, 30}, bounds));
  EXPECT_FALSE(about::cell_at(g, {60, 20 + 33 * 12 + 1}, bounds));
}

}  // namespace
