// The airport map picture: its size in device pixels, the terrain shading,
// the even-odd polygon fills, colours the rasteriser cannot take, the towers
// left out of the thumbnails and where each screen's layout puts the airport.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "tower/map/jobs.h"
#include "tower/map/render.h"

namespace {

using namespace tower;
using airport::Airport;
using map::MapLayout;
using map::MapPicture;
using map::MapTheme;

// A 4 x 3 km field on ground described by `height` (decimetres at grid row r,
// column c; row 0 the north edge), with nothing drawn on it.
template <class Height>
std::shared_ptr<Airport> field(Height height) {
  auto a = std::make_shared<Airport>();
  a->data.frame = {1500, 1000};
  a->data.extent = {2000, 1500};
  a->data.dem = {10, 401, 301, 0};
  a->heights.resize(401 * 301);
  std::uint16_t top = 0;
  for (std::size_t r = 0; r < 301; ++r)
    for (std::size_t c = 0; c < 401; ++c) {
      a->heights[r * 401 + c] = height(r, c);
      top = std::max(top, a->heights[r * 401 + c]);
    }
  a->relief = top / 10.0f;
  return a;
}
std::shared_ptr<Airport> flat() {
  return field([](std::size_t, std::size_t) { return std::uint16_t(0); });
}

// 1 px per 10 m with the origin in the middle of a 200 x 120 picture.
MapLayout plain_layout() { return {200, 120, 100, 60, 0.1f, 1}; }

std::optional<MapPicture> draw(const Airport& a, const MapTheme& theme, bool no_towers = true) {
  const MapLayout l = plain_layout();
  return map::render(a, theme, l.width, l.height, 1, l, no_towers);
}

std::array<std::uint8_t, 4> at(const MapPicture& p, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* px = &p.pixels[(std::size_t(y) * p.width + x) * 4];
  return {px[0], px[1], px[2], px[3]};
}
std::array<std::uint8_t, 4> opaque(map::Rgb c) {
  return {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255};
}
std::array<std::uint8_t, 4> opaque(ui::Color c) {
  return {std::uint8_t(std::lround(c.r * 255)), std::uint8_t(std::lround(c.g * 255)),
          std::uint8_t(std::lround(c.b * 255)), 255};
}
int brightness(const MapPicture& p, std::uint32_t x, std::uint32_t y) {
  const auto c = at(p, x, y);
  return c[0] + c[1] + c[2];
}

TEST(MapPicture, TheSizeIsInDevicePixelsAndNeverRoundsToNothing) {
  struct Case {
    float width, height, factor;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
  };
  const Case cases[] = {
      {760, 300, 1, std::pair{760u, 300u}},     {760, 300, 1.5f, std::pair{1140u, 450u}},
      {300, 195, 1.25f, std::pair{375u, 244u}},                                // 243.75 rounds up
      {0.2f, 10, 1, std::pair{1u, 10u}},        {20000, 10, 1, std::nullopt},  // wider than a bitmap may be
  };
  const auto a = flat();
  for (const auto& c : cases) {
    const MapLayout l{c.width, c.height, c.width / 2, c.height / 2, 0.1f, 1};
    const auto p = map::render(*a, MapTheme::dark(), c.width, c.height, c.factor, l, true);
    ASSERT_EQ(p.has_value(), c.size.has_value()) << c.width << " x " << c.height << " at " << c.factor;
    if (!p) continue;
    EXPECT_EQ(std::pair(p->width, p->height), *c.size) << c.width << " x " << c.height << " at " << c.factor;
    EXPECT_EQ(p->pixels.size(), std::size_t(p->width) * p->height * 4);
  }
}

TEST(MapPicture, FlatGroundIsTheLowTerrainColourWithoutContours) {
  const auto a = flat();
  for (const MapTheme& theme : {MapTheme::dark(), MapTheme::light()}) {
    const auto p = draw(*a, theme);
    ASSERT_TRUE(p);
    for (std::uint32_t y = 0; y < p->height; y += 7)
      for (std::uint32_t x = 0; x < p->width; x += 7)
        ASSERT_EQ(at(*p, x, y), opaque(theme.terrain_low)) << x << "," << y;
  }
}

// Lit from the north-west: ground that rises to the north faces away from the
// light and is darker than ground of the same height that rises to the south
// (both ramps climb 2 m every 10 m, so picture row y of the one is as high as
// row 120 - y of the other; rows on a contour line are left out, the line
// changes the shade on its own). Every column of a slope that only runs
// north-south has the same shade, from the first row to the last.
TEST(MapPicture, SlopesAreShadedByWhichWayTheyFace) {
  const auto north = field([](std::size_t r, std::size_t) { return std::uint16_t((300 - r) * 20); });
  const auto south = field([](std::size_t r, std::size_t) { return std::uint16_t(r * 20); });
  const auto up_north = draw(*north, MapTheme::dark());
  const auto up_south = draw(*south, MapTheme::dark());
  ASSERT_TRUE(up_north && up_south);
  const auto off_contour = [](const MapPicture& p, std::uint32_t y) {
    return y > 0 && y + 1 < p.height && std::abs(brightness(p, 20, y) - brightness(p, 20, y - 1)) < 8 &&
           std::abs(brightness(p, 20, y) - brightness(p, 20, y + 1)) < 8;
  };
  int compared = 0;
  for (std::uint32_t y = 0; y < up_north->height; ++y) {
    for (std::uint32_t x : {0u, 99u, 199u}) {
      ASSERT_EQ(at(*up_north, x, y), at(*up_north, 20, y)) << x << "," << y;
      ASSERT_EQ(at(*up_south, x, y), at(*up_south, 20, y)) << x << "," << y;
    }
    const std::uint32_t twin = 120 - y;
    if (y >= 2 && off_contour(*up_north, y) && off_contour(*up_south, twin)) {
      EXPECT_LT(brightness(*up_north, 20, y) + 10, brightness(*up_south, 20, twin)) << y;
      ++compared;
    }
  }
  EXPECT_GT(compared, 60);
}

// A square aerodrome with a square hole; the hole shows the terrain.
TEST(MapPicture, InnerRingsAreHolesAndAColourOutOfRangeIsBlack) {
  auto a = flat();
  const auto box = [](float r) { return airport::Ring{{-r, -r}, {r, -r}, {r, r}, {-r, r}, {-r, -r}}; };
  a->data.aerodrome = {{box(500), box(200)}};
  MapTheme bad = MapTheme::dark();
  bad.aerodrome = {1.2f, 0.2f, 0.2f, 1};
  struct Case {
    const char* what;
    const MapTheme& theme;
    std::array<std::uint8_t, 4> ring;
  };
  const Case cases[] = {
      {"dark", MapTheme::dark(), opaque(MapTheme::dark().aerodrome)},
      {"light", MapTheme::light(), opaque(MapTheme::light().aerodrome)},
      {"a red of 1.2", bad, {0, 0, 0, 255}},
  };
  for (const auto& c : cases) {
    const auto p = draw(*a, c.theme);
    ASSERT_TRUE(p) << c.what;
    EXPECT_EQ(at(*p, 100, 60), opaque(c.theme.terrain_low)) << c.what;  // the hole
    EXPECT_EQ(at(*p, 135, 60), c.ring) << c.what;                       // 350 m east: the ring
    EXPECT_EQ(at(*p, 170, 60), opaque(c.theme.terrain_low)) << c.what;  // outside
  }
}

TEST(MapPicture, TowersAreDrawnExceptOnTheThumbnails) {
  auto a = flat();
  const auto bare = draw(*a, MapTheme::dark());
  a->data.towers = {{0, 0}};
  const auto without = draw(*a, MapTheme::dark(), true);
  const auto with = draw(*a, MapTheme::dark(), false);
  ASSERT_TRUE(bare && without && with);
  EXPECT_EQ(without->pixels, bare->pixels);
  EXPECT_EQ(at(*with, 100, 60), opaque(ui::Color::rgb8(93, 116, 135)));              // the tower's centre disc
  EXPECT_EQ(at(*with, 110, 60), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));  // its white ring, 11 px out
  EXPECT_EQ(at(*with, 140, 60), at(*bare, 140, 60));
}

TEST(MapLayouts, EachScreenFitsThePlayFrameIntoItsBox) {
  const airport::Half frame{3000, 2000};  // 6 x 4 km
  struct Case {
    const char* what;
    MapLayout layout, expected;
  };
  const Case cases[] = {
      // 720 / 6000 against 266 / 4000: the height decides.
      {"title", map::title_layout(frame), {760, 300, 380, 147, 266.f / 4000, 0.65f}},
      // 300 / 6000 = 0.05 against 195 / 4000 = 0.04875.
      {"thumbnail", map::thumbnail_layout(frame), {300, 195, 150, 97.5f, 0.04875f, 0.65f}},
      // The playfield less 72 across and 112 down, below the 76 px band on top.
      {"game", map::game_layout(frame, 1272, 912), {1272, 912, 636, 476, 0.2f, 0.9375f}},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(c.layout.width, c.expected.width) << c.what;
    EXPECT_FLOAT_EQ(c.layout.height, c.expected.height) << c.what;
    EXPECT_FLOAT_EQ(c.layout.centre_x, c.expected.centre_x) << c.what;
    EXPECT_FLOAT_EQ(c.layout.centre_y, c.expected.centre_y) << c.what;
    EXPECT_FLOAT_EQ(c.layout.scale, c.expected.scale) << c.what;
    EXPECT_FLOAT_EQ(c.layout.unit, c.expected.unit) << c.what;
  }
}

}  // namespace
