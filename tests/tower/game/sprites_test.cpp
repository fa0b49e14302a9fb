// The sprite table built from the embedded pictures: sizes, spans, the
// rotor, the picture choice and the derived images.
#include "tower/sprites/sprites.h"

#include <gtest/gtest.h>

namespace tower::sprites {
namespace {

// Checks the sprite table, the choice of a picture by size and the images derived from a picture's
// alpha. table() supplies the embedded sprites, keyed by kind, while build_table is fed its own
// metadata and picture loader to show what is left when either one fails. dilate_alpha is tried on
// a plane small enough to check pixel by pixel.
TEST(TowerSprites, EmbeddedTableHasTheSevenKindsAndOneRotor) {
  const Table& t = table();
  ASSERT_EQ(t.size(), 7u);
  const std::pair<std::uint8_t, std::array<std::uint32_t, 3>> heights[] = {
      {0, {86, 156, 296}}, {2, {74, 133, 250}}, {3, {91, 165, 315}}, {4, {54, 91, 167}}, {6, {34, 52, 88}}};
  for (const auto& [kind, h] : heights) {
    const Sprite& s = t.at(kind);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(s.sizes[i].width, SIZES[i] + 16) << int(kind);
      EXPECT_EQ(s.sizes[i].height, h[i]) << int(kind);
    }
  }
  EXPECT_FLOAT_EQ(t.at(5).span, 0.927f);
  for (const auto& [kind, sprite] : t) EXPECT_EQ(sprite.rotor.has_value(), kind == 6);
  EXPECT_EQ(t.at(6).rotor->widths, (std::vector<std::uint32_t>{38, 77, 154}));
  EXPECT_FLOAT_EQ(t.at(6).rotor->axis[0], 0.6352f);
}

TEST(TowerSprites, PickTakesTheSmallestPictureWithinAtenth) {
  const Sprite& s = table().at(2);
  // A picture will do when its size is at least nine tenths of what is needed: 48 / 0.9 is about
  // 53.3, so 54 already moves on to the 96 picture. Beyond the largest, as with 900, the largest
  // is used.
  const std::pair<float, std::size_t> cases[] = {{10, 0}, {48 / 0.9f, 0}, {54, 1}, {96 / 0.9f, 1}, {107, 2}, {900, 2}};
  for (const auto& [needed, index] : cases) EXPECT_EQ(s.pick(needed), index) << needed;
}

TEST(TowerSprites, DilationSpreadsTheAlphaBySquares) {
  // One opaque pixel in the middle of a 5 x 5 plane.
  std::vector<std::uint8_t> alpha(25, 0);
  alpha[12] = 200;
  const auto same = dilate_alpha(alpha, 5, 5, 0, ui::Color::black());
  for (std::size_t i = 0; i < 25; ++i) EXPECT_EQ(same[i * 4 + 3], alpha[i]);
  // Radius 1 turns the single pixel into a 3 x 3 square of alpha 200. The colour fills the whole
  // plane, even where alpha stays 0.
  const auto grown = dilate_alpha(alpha, 5, 5, 1, ui::Color::white());
  for (std::size_t y = 0; y < 5; ++y)
    for (std::size_t x = 0; x < 5; ++x) {
      const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 3;
      EXPECT_EQ(grown[(y * 5 + x) * 4 + 3], inside ? 200 : 0) << x << "," << y;
      EXPECT_EQ(grown[(y * 5 + x) * 4], 255);
    }
}

TEST(TowerSprites, BrokenMetadataKeepsThePicturesWithoutSpansOrRotor) {
  // The span of 0.377 is dropped along with the rotor that has only a radius: the span falls back
  // to 1. The seven kinds stay, because the pictures come from the loader and not from the
  // metadata.
  const Table t = build_table(R"({"brakka": {"span": 0.377, "rotor": {"radius": 0.4}}})", embedded_png);
  ASSERT_EQ(t.size(), 7u);
  EXPECT_FLOAT_EQ(t.at(6).span, 1.f);
  EXPECT_FALSE(t.at(6).rotor);
  // An empty span means no picture, and a kind without pictures gets no entry.
  const Table none = build_table("{}", [](std::string_view, std::uint32_t) { return std::span<const std::uint8_t>(); });
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace tower::sprites
