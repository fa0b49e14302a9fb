#include "blur/blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture whose pixels all have the given colour.
Bytes solid(std::size_t pixels, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  Bytes out;
  for (std::size_t i = 0; i < pixels; ++i) out.insert(out.end(), {r, g, b, a});
  return out;
}

// Red channel of every pixel.
Bytes reds(const Bytes& rgba) {
  Bytes out;
  for (std::size_t i = 0; i < rgba.size(); i += 4) out.push_back(rgba[i]);
  return out;
}

std::vector<float> line_of_reds(std::vector<float> values) {
  std::vector<float> out;
  for (float v : values) out.insert(out.end(), {v, 0, 0, 255});
  return out;
}

TEST(BoxPass, RunningSumAlongRowsAndColumns) {
  // [3, 6, 9] with radius 1 and the ends repeated: (3+3+6)/3, (3+6+9)/3, (6+9+9)/3.
  auto row = blur::box_pass(line_of_reds({3, 6, 9}), 3, 1, true, 1);
  auto column = blur::box_pass(line_of_reds({3, 6, 9}), 1, 3, false, 1);
  for (const auto& out : {row, column}) {
    ASSERT_EQ(out.size(), 12u);
    EXPECT_FLOAT_EQ(out[0], 4);
    EXPECT_FLOAT_EQ(out[4], 6);
    EXPECT_FLOAT_EQ(out[8], 8);
    EXPECT_FLOAT_EQ(out[3], 255);  // a constant channel stays constant
    EXPECT_FLOAT_EQ(out[1], 0);
  }
  // Across the lines a pass changes nothing: each column of a 3x1 row is a line of length 1.
  auto across = blur::box_pass(line_of_reds({3, 6, 9}), 3, 1, false, 1);
  EXPECT_EQ(across, line_of_reds({3, 6, 9}));
}

TEST(BoxPass, RadiusZeroCopiesAndLengthOneKeepsItsSample) {
  auto src = line_of_reds({10, 200, 33, 7});
  EXPECT_EQ(blur::box_pass(src, 4, 1, true, 0), src);
  EXPECT_EQ(blur::box_pass(src, 2, 2, false, 0), src);
  // A line of one pixel with radius 6: 13 repeats of the sample divided by 13.
  auto single = line_of_reds({77});
  auto out = blur::box_pass(single, 1, 1, true, 6);
  EXPECT_FLOAT_EQ(out[0], 77);
  EXPECT_FLOAT_EQ(out[3], 255);
}

TEST(BoxPass, NegativeRadiusSumsNothingAtFirst) {
  // The sum starts at -0 and the divisor is 2r + 1 = -1: [3, 6, 9] gives
  // -0 / -1, then (-0 + 3 - 6) / -1, then (-3 + 6 - 9) / -1.
  for (bool horizontal : {true, false}) {
    auto out = blur::box_pass(line_of_reds({3, 6, 9}), horizontal ? 3 : 1, horizontal ? 1 : 3, horizontal, -1);
    EXPECT_FLOAT_EQ(out[0], 0);
    EXPECT_FLOAT_EQ(out[4], 3);
    EXPECT_FLOAT_EQ(out[8], 6);
  }
}

TEST(BoxPass, ShortBufferReadsZerosAndKeepsItsLength) {
  // A 3x1 picture given with two pixels: the third reads as zeros.
  std::vector<float> src = {30, 0, 0, 0, 60, 0, 0, 0};
  auto out = blur::box_pass(src, 3, 1, true, 1);
  ASSERT_EQ(out.size(), 8u);
  EXPECT_FLOAT_EQ(out[0], 40);  // (30 + 30 + 60) / 3
  EXPECT_FLOAT_EQ(out[4], 30);  // (30 + 60 + 0) / 3
}

TEST(BoxPass, LongRowsMatchTheRunningSumEverywhere) {
  // Rows longer than the window, several of them, so the unclamped middle of a
  // row and the grouped rows are both walked; compared with a plain clamped sum.
  const unsigned w = 23, h = 7;
  std::vector<float> src(w * h * 4);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<float>((i * 37) % 101);
  for (int r : {0, 1, 3, 6, 11, 30}) {
    for (bool horizontal : {true, false}) {
      auto out = blur::box_pass(src, w, h, horizontal, r);
      const long long len = horizontal ? w : h;
      for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
          for (unsigned c = 0; c < 4; ++c) {
            double sum = 0;
            for (long long k = -r; k <= r; ++k) {
              long long p = std::clamp<long long>((horizontal ? x : y) + k, 0, len - 1);
              sum += src[((horizontal ? y * w + p : p * w + x)) * 4 + c];
            }
            ASSERT_NEAR(out[(y * w + x) * 4 + c], sum / (2 * r + 1), 1e-3)
                << "r " << r << (horizontal ? " rows" : " columns") << " at " << x << "," << y;
          }
    }
  }
}

TEST(BoxPass, TwoDimensionalLayout) {
  // 2x2 picture, red = [[0, 12], [24, 36]]; a horizontal pass of radius 1
  // blurs within rows only, a vertical one within columns only.
  auto src = line_of_reds({0, 12, 24, 36});
  auto h = blur::box_pass(src, 2, 2, true, 1);
  EXPECT_FLOAT_EQ(h[0], 4);    // (0+0+12)/3
  EXPECT_FLOAT_EQ(h[4], 8);    // (0+12+12)/3
  EXPECT_FLOAT_EQ(h[8], 28);   // (24+24+36)/3
  EXPECT_FLOAT_EQ(h[12], 32);  // (24+36+36)/3
  auto v = blur::box_pass(src, 2, 2, false, 1);
  EXPECT_FLOAT_EQ(v[0], 8);    // (0+0+24)/3
  EXPECT_FLOAT_EQ(v[4], 20);   // (12+12+36)/3
  EXPECT_FLOAT_EQ(v[8], 16);   // (0+24+24)/3
  EXPECT_FLOAT_EQ(v[12], 28);  // (12+36+36)/3
}

TEST(FloatsToRgba8, RoundsHalvesAwayFromZeroAndClamps) {
  struct Case {
    float in;
    std::uint8_t out;
  };
  const Case cases[] = {{127.5f, 128}, {-0.4f, 0},    {-3.f, 0},    {0.49f, 0}, {2.5f, 3},
                        {254.5f, 255}, {254.4f, 254}, {300.f, 255}, {0.f, 0},   {-0.f, 0}};
  std::vector<float> in;
  for (const auto& c : cases) in.push_back(c.in);
  auto out = blur::floats_to_rgba8(std::move(in));
  ASSERT_EQ(out.size(), std::size(cases));
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], cases[i].out) << "input " << cases[i].in;
}

TEST(ShrinkBlur, BlockAverageRoundsHalfUp) {
  // 4x2, factor 2, radius 0: each 2x2 block is averaged; 127 and 128 twice each give 127.5 -> 128.
  Bytes px = {
      127, 0, 10, 255, 128, 0, 20, 255, 0, 0, 0, 0, 4,  0, 0, 0,  //
      128, 0, 30, 255, 127, 0, 40, 255, 8, 0, 0, 0, 16, 0, 0, 0,  //
  };
  auto out = blur::shrink_blur(px, 4, 2, 0, 2, 0);
  EXPECT_EQ(out.width, 2u);
  EXPECT_EQ(out.height, 1u);
  EXPECT_EQ(out.pixels, (Bytes{128, 0, 25, 255, 7, 0, 0, 0}));
}

TEST(ShrinkBlur, EdgesRepeatTheLastColumnAndRow) {
  // 3x1 narrower than the factor 4: w' = h' = 1; the block's columns past the
  // edge read the last column again and its rows past the edge the last row:
  // per row (0 + 40 + 100 + 100) / 4 = 60.
  Bytes px = {0, 8, 0, 255, 40, 8, 0, 255, 100, 8, 0, 255};
  auto out = blur::shrink_blur(px, 3, 1, 0, 4, 0);
  EXPECT_EQ(out.width, 1u);
  EXPECT_EQ(out.height, 1u);
  EXPECT_EQ(out.pixels, (Bytes{60, 8, 0, 255}));
}

TEST(ShrinkBlur, TopRowsAreSkipped) {
  // 2x3 picture; rows 0 and 1 hold 200, row 2 holds 50.
  Bytes px = solid(4, 200, 200, 200, 255);
  Bytes last = solid(2, 50, 60, 70, 255);
  px.insert(px.end(), last.begin(), last.end());
  struct Case {
    std::uint32_t top;
    std::uint32_t factor;
    std::uint32_t w, h;
    std::uint8_t red;
  };
  const Case cases[] = {
      {0, 1, 2, 3, 200},  // first row of the output comes from row 0
      {2, 1, 2, 1, 50},   // only the last row is left
      {3, 1, 2, 1, 50},   // a top at the height gives h' = 1 from the last row
      {99, 2, 1, 1, 50},  // a top beyond the height: clamped, the block repeats the last row
      {1, 2, 1, 1, 125},  // rows 1 and 2: (200 + 200 + 50 + 50) / 4
  };
  for (const auto& c : cases) {
    auto out = blur::shrink_blur(px, 2, 3, c.top, c.factor, 0);
    EXPECT_EQ(out.width, c.w) << "top " << c.top;
    EXPECT_EQ(out.height, c.h) << "top " << c.top;
    EXPECT_EQ(out.pixels[0], c.red) << "top " << c.top;
  }
}

TEST(ShrinkBlur, BytesPastTheBufferReadAsZero) {
  // A 2x2 picture given with only its first row: the second row reads as zeros.
  Bytes px = solid(2, 100, 100, 100, 255);
  auto out = blur::shrink_blur(px, 2, 2, 0, 2, 0);
  EXPECT_EQ(out.pixels, (Bytes{50, 50, 50, 128}));  // 127.5 rounds up
  // Even a cut inside a pixel: the missing alpha of pixel 1 reads 0.
  Bytes partial = {100, 100, 100, 255, 100, 100, 100};
  auto out2 = blur::shrink_blur(partial, 2, 1, 0, 2, 0);
  EXPECT_EQ(out2.pixels, (Bytes{100, 100, 100, 128}));
}

TEST(ShrinkBlur, HugeFactorStillAveragesItsBlock) {
  // Factor 300 on 2x2: the block reads pixel (1, 1) 299 x 299 times of 90000.
  // The exact mean is 253.3, but the block is summed in single precision and
  // past 2^24 each added 255 rounds to 256, as the sum is defined: 254.
  Bytes px = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
  auto out = blur::shrink_blur(px, 2, 2, 0, 300, 0);
  EXPECT_EQ(out.pixels, (Bytes{254, 254, 254, 255}));
}

TEST(ShrinkBlur, ThreeRoundsOfBoxPasses) {
  // 3x1, factor 1, radius 1: red [0, 0, 90] goes through three horizontal
  // passes: [0, 30, 60], [10, 30, 50], [50/3, 30, 130/3]; the vertical passes
  // of a single row change nothing.
  Bytes px = {0, 0, 0, 255, 0, 0, 0, 255, 90, 0, 0, 255};
  auto out = blur::shrink_blur(px, 3, 1, 0, 1, 1);
  EXPECT_EQ(out.pixels, (Bytes{17, 0, 0, 255, 30, 0, 0, 255, 43, 0, 0, 255}));
}

TEST(ShrinkBlur, OnePixelKeepsItsColour) {
  for (auto colour : {Bytes{0, 0, 0, 0}, Bytes{255, 255, 255, 255}, Bytes{13, 200, 77, 128}, Bytes{1, 254, 127, 3}}) {
    for (unsigned radius : {0u, 3u, 6u}) {
      auto out = blur::shrink_blur(colour, 1, 1, 0, 1, radius);
      EXPECT_EQ(out.width, 1u);
      EXPECT_EQ(out.height, 1u);
      EXPECT_EQ(out.pixels, colour) << "radius " << radius;
    }
  }
}

TEST(ShrinkBlur, SizesOfTheShrunkPicture) {
  struct Case {
    std::uint32_t w, h, top, factor, out_w, out_h;
  };
  const Case cases[] = {
      {1920, 1080, 38, 4, 480, 260}, {1920, 1080, 0, 8, 240, 135}, {7, 7, 0, 3, 2, 2},
      {2, 100, 0, 3, 1, 33},         {0, 0, 0, 2, 1, 1},           {5, 5, 5, 1, 5, 1},
  };
  for (const auto& c : cases) {
    auto px = solid(std::size_t(c.w) * c.h, 90, 90, 90, 255);
    auto out = blur::shrink_blur(px, c.w, c.h, c.top, c.factor, 2);
    EXPECT_EQ(out.width, c.out_w);
    EXPECT_EQ(out.height, c.out_h);
    EXPECT_EQ(out.pixels.size(), std::size_t(c.out_w) * c.out_h * 4);
  }
}

TEST(ShrinkBlur, AStepEdgeIsSmoothedSymmetrically) {
  // A vertical black-white edge in the middle of a 32x4 picture: after the
  // blur the values rise monotonically across it and mirror each other.
  Bytes px;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 32; ++x) {
      std::uint8_t v = x < 16 ? 0 : 255;
      px.insert(px.end(), {v, v, v, 255});
    }
  auto out = blur::shrink_blur(px, 32, 4, 0, 1, 2);
  auto r = reds(out.pixels);
  for (int x = 1; x < 32; ++x) EXPECT_LE(r[x - 1], r[x]);
  for (int x = 0; x < 32; ++x) EXPECT_NEAR(r[x] + r[31 - x], 255, 1);
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(r[31], 255);
  EXPECT_GT(r[16], 128);
  EXPECT_LT(r[15], 127);
}

TEST(Grade, SaturationGainAndLift) {
  struct Case {
    Bytes in, out;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {6, 6, 6, 0}},              // black is lifted; alpha keeps its value
      {{222, 222, 222, 9}, {254, 254, 254, 9}},  // 1.12 * 222 + 6 = 254.64
      {{223, 223, 223, 255}, {255, 255, 255, 255}},
      {{255, 255, 255, 77}, {255, 255, 255, 77}},
      // l = 124.2: ((200 - l) 1.4 + l) 1.12 + 6 = 263.96, ((100 - l) ...) = 107.16, ((50 - l) ...) = 28.76
      {{200, 100, 50, 128}, {255, 107, 28, 128}},
      // l = 76.245: red saturates, green and blue fall below zero
      {{255, 0, 0, 255}, {255, 0, 0, 255}},
  };
  for (const auto& c : cases) {
    Bytes px = c.in;
    blur::grade(px);
    EXPECT_EQ(px, c.out);
  }
}

TEST(Grade, ChangesEveryWholePixelAndLeavesTrailingBytes) {
  Bytes px = {10, 10, 10, 1, 20, 20, 20, 2, 30, 30};
  blur::grade(px);
  EXPECT_EQ(px, (Bytes{17, 17, 17, 1, 28, 28, 28, 2, 30, 30}));  // 1.12 * 10 + 6 = 17.2, 1.12 * 20 + 6 = 28.4
}

TEST(ToLuma, WeightedBrightnessOfWholePixels) {
  Bytes px = {255, 255, 255, 0,    // white: 255
              255, 0,   0,   255,  // red: 76.245
              0,   255, 0,   255,  // green: 149.685
              0,   0,   255, 255,  // blue: 29.07
              200, 100, 50,  0,    // 124.2
              9,   9};             // trailing bytes make no cell
  EXPECT_EQ(blur::to_luma(px), (Bytes{255, 76, 149, 29, 124}));
  EXPECT_TRUE(blur::to_luma(Bytes{1, 2, 3}).empty());
}

}  // namespace
