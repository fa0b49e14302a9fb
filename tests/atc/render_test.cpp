#include "atc/render.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <variant>

namespace {

const atc::Inks kLight{ui::Color::from_hex(0xD4C089), ui::Color::from_hex(0xF5EDD0)};

const ui::ImageHandle::Rgba& pixels_of(const ui::ImageHandle& image) {
  return std::get<ui::ImageHandle::Rgba>(*image.source());
}

const std::uint8_t* at(const ui::ImageHandle::Rgba& p, int x, int y) {
  return &p.pixels[(std::size_t(y) * p.width + x) * 4];
}

// A scene with nothing in sight: rings of no size and the centre far off.
atc::Scene empty_scene() {
  atc::Scene s;
  s.centre = {-5000, -5000};
  s.ring_spacing = 0;
  return s;
}

TEST(CoverTransform, TheSceneCoversThePictureCentred) {
  struct Case {
    float w, h, scale, k, ox, oy;
  };
  const Case cases[] = {
      {1500, 862, 1, 1.5f, 0, -319},  // a 1500 x 900 window below its title strip
      {1000, 1000, 1, 1, 0, 0},      {1280, 682, 1.5f, 1.92f, 0, -448.5f},
      {400, 1000, 2, 2, -600, 0},  // tall: cut at the sides
      {0, 500, 1, 0.5f, -250, 0},
  };
  for (const auto& c : cases) {
    const atc::Transform t = atc::cover_transform(c.w, c.h, c.scale);
    EXPECT_FLOAT_EQ(t.k, c.k);
    EXPECT_FLOAT_EQ(t.ox, c.ox);
    EXPECT_FLOAT_EQ(t.oy, c.oy);
  }
  // A quotient that is not a number is ignored.
  EXPECT_FLOAT_EQ(atc::cover_transform(std::nanf(""), 500, 1).k, 0.5f);
}

TEST(Render, PictureSizeInPhysicalPixels) {
  const atc::Scene scene = atc::generate(2026);
  struct Case {
    float w, h, scale;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
  };
  const Case cases[] = {
      {1500, 862, 1, std::pair{1500u, 862u}},
      {1280, 682, 1.5f, std::pair{1920u, 1023u}},
      {100.5f, 10.25f, 1, std::pair{101u, 10u}},  // halves away from zero
      {0.4f, 300, 1, std::nullopt},               // rounds to no pixel
      {300, 0, 1, std::nullopt},
      {-20, 300, 1, std::nullopt},
      {300, 300, 0, std::nullopt},
      {40000, 300, 1, std::nullopt},  // beyond what the rasteriser draws
  };
  for (const auto& c : cases) {
    auto picture = atc::render(scene, c.w, c.h, c.scale, kLight);
    ASSERT_EQ(picture.has_value(), c.size.has_value()) << c.w << "x" << c.h << " at " << c.scale;
    if (!picture) continue;
    EXPECT_EQ(pixels_of(*picture).width, c.size->first);
    EXPECT_EQ(pixels_of(*picture).height, c.size->second);
  }
}

TEST(Render, SameSceneSamePixels) {
  const atc::Scene scene = atc::generate(2026);
  auto a = atc::render(scene, 640, 400, 1, kLight);
  auto b = atc::render(scene, 640, 400, 1, kLight);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->id(), b->id());
  EXPECT_EQ(pixels_of(*a).pixels, pixels_of(*b).pixels);
  // Something is drawn, and never more than the faint layers allow.
  std::uint8_t most = 0;
  for (std::size_t i = 3; i < pixels_of(*a).pixels.size(); i += 4) most = std::max(most, pixels_of(*a).pixels[i]);
  EXPECT_GT(most, 0);
  EXPECT_LE(most, 255 * (0.32 + 0.18 * (1 - 0.32)) + 1);
}

TEST(Render, HeadingLinesPointClockwiseFromUp) {
  struct Case {
    float heading;
    int dx, dy;  // a point on the heading line, relative to the aircraft
  };
  const Case cases[] = {{0, 0, -15}, {90, 15, 0}, {180, 0, 15}, {270, -15, 0}};
  for (const auto& c : cases) {
    atc::Scene scene = empty_scene();
    scene.traffic.push_back({"DLH4711", "240 - 30", 500, 500, c.heading});
    auto picture = atc::render(scene, 1000, 1000, 1, kLight);
    ASSERT_TRUE(picture);
    const auto& p = pixels_of(*picture);
    EXPECT_GT(at(p, 500 + c.dx, 500 + c.dy)[3], 0) << "heading " << c.heading;
    // The other three directions stay empty.
    for (const auto& other : cases) {
      if (other.heading == c.heading) continue;
      EXPECT_EQ(at(p, 500 + other.dx, 500 + other.dy)[3], 0) << "heading " << c.heading << " towards " << other.heading;
    }
    // The square is 6 units wide, in the line colour at the line layer's opacity.
    const std::uint8_t* square = at(p, 501, 501);
    EXPECT_NEAR(square[3], 0.18 * 255, 1.5);
    EXPECT_NEAR(square[0], 0xD4, 3);
    EXPECT_NEAR(square[1], 0xC0, 3);
    EXPECT_NEAR(square[2], 0x89, 3);
    EXPECT_EQ(at(p, 505, 505)[3], 0);
  }
}

TEST(Render, ColoursThatAreNoColoursPaintBlack) {
  atc::Scene scene = empty_scene();
  scene.traffic.push_back({"QUILL", "100 - 20", 500, 500, 0});
  for (ui::Color bad :
       {ui::Color{1.5f, 0, 0, 1}, ui::Color{std::nanf(""), 0.5f, 0.5f, 1}, ui::Color{0.5f, 0.5f, 0.5f, -1}}) {
    auto picture = atc::render(scene, 1000, 1000, 1, atc::Inks{bad, kLight.weather});
    ASSERT_TRUE(picture);
    const std::uint8_t* square = at(pixels_of(*picture), 501, 501);
    EXPECT_EQ(square[0], 0);
    EXPECT_EQ(square[1], 0);
    EXPECT_EQ(square[2], 0);
    EXPECT_NEAR(square[3], 0.18 * 255, 1.5);
  }
}

TEST(Render, AirwaysAreDashedAndFainter) {
  atc::Scene scene = empty_scene();
  scene.fixes = {{"BIPGI", 200, 500}, {"DLOMA", 800, 500}};
  scene.airways = {{0, 1}};
  auto picture = atc::render(scene, 1000, 1000, 1, kLight);
  ASSERT_TRUE(picture);
  const auto& p = pixels_of(*picture);
  // 6 units on and 4 off from the first fix, at 0.7 of the line layer's alpha;
  // the line 1 unit wide lies half in row 499 and half in row 500.
  auto column = [&](int x) { return at(p, x, 499)[3] + at(p, x, 500)[3]; };
  for (int on : {13, 23, 33, 303}) EXPECT_NEAR(column(200 + on), 0.7 * 0.18 * 255, 2) << on;
  for (int off : {18, 28, 38, 308}) EXPECT_EQ(column(200 + off), 0) << off;
  EXPECT_EQ(at(p, 213, 498)[3], 0);
  EXPECT_EQ(at(p, 213, 501)[3], 0);
  // The fixes are triangles pointing up: wide at the bottom, narrow at the top.
  EXPECT_GT(at(p, 196, 502)[3], 0);
  EXPECT_EQ(at(p, 196, 495)[3], 0);
  EXPECT_GT(at(p, 200, 495)[3], 0);
}

TEST(Render, TakesItsColoursFromThePalette) {
  // Colour 15 draws the lines and symbols, colour 16 the weather.
  std::array<ui::Color, 17> palette{};
  palette.fill(ui::Color::white());
  palette[15] = ui::Color::from_hex(0x6A7385);
  palette[16] = ui::Color::from_hex(0x3A4050);
  atc::Scene scene = empty_scene();
  scene.traffic.push_back({"SAS123", "300 - 40", 500, 500, 0});
  atc::Storm storm;
  storm.blobs.push_back({{{100, 100}, {300, 100}, {300, 300}, {100, 300}}, 2});
  scene.storms.push_back(storm);
  auto from_palette = atc::render(scene, 1000, 1000, 1, palette);
  auto from_inks = atc::render(scene, 1000, 1000, 1, atc::Inks{palette[15], palette[16]});
  ASSERT_TRUE(from_palette && from_inks);
  EXPECT_EQ(pixels_of(*from_palette).pixels, pixels_of(*from_inks).pixels);
  EXPECT_NEAR(at(pixels_of(*from_palette), 501, 501)[0], 0x6A, 3);
}

// Mean alpha over a square of the picture.
double mean_alpha(const ui::ImageHandle::Rgba& p, int x0, int y0, int side) {
  double sum = 0;
  for (int y = y0; y < y0 + side; ++y)
    for (int x = x0; x < x0 + side; ++x) sum += at(p, x, y)[3];
  return sum / (side * side);
}

TEST(Render, WeatherDotsGetDenserWithTheBlobLevel) {
  double coverage[3] = {};
  for (unsigned level = 0; level < 3; ++level) {
    atc::Scene scene = empty_scene();
    atc::Storm storm;
    storm.blobs.push_back({{{200, 200}, {800, 200}, {800, 800}, {200, 800}}, level});
    scene.storms.push_back(storm);
    auto picture = atc::render(scene, 1000, 1000, 1, kLight);
    ASSERT_TRUE(picture);
    const auto& p = pixels_of(*picture);
    coverage[level] = mean_alpha(p, 300, 300, 400);
    EXPECT_EQ(mean_alpha(p, 20, 20, 150), 0) << "outside the blob";
    EXPECT_EQ(mean_alpha(p, 820, 820, 150), 0);
    // Every dot is in the weather colour at the weather layer's opacity.
    for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
      if (p.pixels[i + 3] < 40) continue;
      ASSERT_NEAR(p.pixels[i], 0xF5, 4);
      ASSERT_NEAR(p.pixels[i + 2], 0xD0, 4);
      ASSERT_LE(p.pixels[i + 3], 0.32 * 255 + 1);
    }
  }
  // Dots 0.9 pixels wide every 3.5, 2 and 1.25 pixels: about 7 %, 20 % and 52 % covered.
  EXPECT_NEAR(coverage[0] / (0.32 * 255), 0.066, 0.02);
  EXPECT_NEAR(coverage[1] / (0.32 * 255), 0.2, 0.04);
  EXPECT_NEAR(coverage[2] / (0.32 * 255), 0.52, 0.08);
}

TEST(Inside, EvenOddRule) {
  // A square with a notch cut into its top edge: x 4..6 down to y = 5.
  const std::vector<ui::Point> notched = {{0, 0}, {4, 0}, {4, 5}, {6, 5}, {6, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    ui::Point p;
    bool in;
  };
  const Case cases[] = {
      {{2, 2}, true},   {{5, 2}, false},  {{5, 7}, true},   {{8, 9}, true},
      {{-1, 5}, false}, {{11, 5}, false}, {{5, 11}, false}, {{5, -1}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(atc::inside(notched, c.p), c.in) << c.p.x << "," << c.p.y;
  // A self-crossing bow tie: the crossing parts count once each.
  const std::vector<ui::Point> bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  EXPECT_TRUE(atc::inside(bow, {2, 5}));
  EXPECT_TRUE(atc::inside(bow, {8, 5}));
  EXPECT_FALSE(atc::inside(bow, {5, 2}));
  EXPECT_FALSE(atc::inside({}, {0, 0}));
}

}  // namespace
