#include "jigsaw/pieces.h"

#include <gtest/gtest.h>

#include "jigsaw/play.h"
#include "ui/render/image_codec.h"

namespace {

using namespace jigsaw;

// A picture of the board's size at scale 0.125, each pixel coloured by its
// position so a test can tell where a piece took its pixels from.
pieces::Picture gradient(float scale = 0.125f) {
  pieces::Picture p;
  p.width = static_cast<std::uint32_t>(3840 * scale);
  p.height = static_cast<std::uint32_t>(2160 * scale);
  p.scale = scale;
  p.rgba.resize(std::size_t(p.width) * p.height * 4);
  for (std::uint32_t y = 0; y < p.height; ++y)
    for (std::uint32_t x = 0; x < p.width; ++x) {
      std::uint8_t* px = &p.rgba[(std::size_t(y) * p.width + x) * 4];
      px[0] = static_cast<std::uint8_t>(x % 256), px[1] = static_cast<std::uint8_t>(y % 256), px[2] = 90, px[3] = 255;
    }
  return p;
}

const std::uint8_t* pixel(const ui::ImageHandle& h, std::uint32_t x, std::uint32_t y) {
  const auto& rgba = std::get<ui::ImageHandle::Rgba>(*h.source());
  return &rgba.pixels[(std::size_t(y) * rgba.width + x) * 4];
}

TEST(RenderPiece, TransparentOutsideAndPictureColoursInsideAwayFromTheRim) {
  const cut::Cut cut = cut::Cut::make(8, 5, 1001);
  const pieces::Picture pic = gradient();
  const std::vector<Cell> cells{{2, 3}};
  auto bmp = pieces::render_piece(pic, cut, cells);
  ASSERT_TRUE(bmp);
  const auto& rgba = std::get<ui::ImageHandle::Rgba>(*bmp->piece.source());
  // The corner of the bitmap lies in the margin: transparent.
  EXPECT_EQ(pixel(bmp->piece, 0, 0)[3], 0);
  // The centre of the cell keeps the picture's colour exactly.
  const float s = pic.scale;
  const std::uint32_t cx = static_cast<std::uint32_t>((3.5f * cut.cell_w) * s - bmp->x * s);
  const std::uint32_t cy = static_cast<std::uint32_t>((2.5f * cut.cell_h) * s - bmp->y * s);
  const std::uint8_t* c = pixel(bmp->piece, cx, cy);
  const std::uint8_t* src =
      &pic.rgba[(std::size_t(cy + std::uint32_t(bmp->y * s)) * pic.width + (cx + std::uint32_t(bmp->x * s))) * 4];
  EXPECT_EQ(c[0], src[0]);
  EXPECT_EQ(c[1], src[1]);
  EXPECT_EQ(c[3], 255);
  EXPECT_EQ(bmp->shadow_w, (rgba.width + 3) / 4);
  EXPECT_FLOAT_EQ(bmp->width, static_cast<float>(rgba.width) / s);
}

TEST(RenderPiece, MergedGroupHasNoSeamBetweenItsCells) {
  const cut::Cut cut = cut::Cut::make(8, 5, 1001);
  const pieces::Picture pic = gradient();
  const std::vector<Cell> cells{{2, 3}, {2, 4}};
  auto bmp = pieces::render_piece(pic, cut, cells);
  ASSERT_TRUE(bmp);
  // Along the shared vertical line, away from the knob, the pixels are fully
  // covered and unshaded.
  const float s = pic.scale;
  const std::uint32_t x = static_cast<std::uint32_t>(4 * cut.cell_w * s - bmp->x * s);
  const std::uint32_t y = static_cast<std::uint32_t>((2 * cut.cell_h + cut.cell_h * 0.08f) * s - bmp->y * s);
  EXPECT_EQ(pixel(bmp->piece, x, y)[3], 255);
}

TEST(PeekImage, GreyStaysGreyAndColourKeepsAQuarterOfItsSaturation) {
  pieces::Picture p;
  p.width = 4, p.height = 2;
  p.rgba = {148, 148, 148, 255, 0, 0, 0, 255, 200, 40, 40, 255, 0, 0, 0, 255,
            0,   0,   0,   255, 0, 0, 0, 255, 0,   0,  0,  255, 0, 0, 0, 255};
  const auto peek = pieces::peek_image(p);
  ASSERT_EQ(peek.width, 2u);
  EXPECT_EQ(peek.pixels[0], peek.pixels[1]);
  EXPECT_EQ(peek.pixels[0], peek.pixels[2]);
  EXPECT_EQ(peek.pixels[0], 147);  // one of the grey levels truncation darkens
  const float l = 40 * 0.114f + (200 * 0.299f + 40 * 0.587f);
  EXPECT_EQ(peek.pixels[4], static_cast<std::uint8_t>((200 - l) * 0.25f + l));
}

TEST(RenderLayout, PiecesOffTheBoardLeaveItTransparentAndHomePiecesFillIt) {
  const cut::Cut cut = cut::Cut::make(4, 2, 9);
  const pieces::Picture pic = gradient(0.0625f);
  std::vector<Group> away;
  for (std::uint16_t r = 0; r < 2; ++r)
    for (std::uint16_t c = 0; c < 4; ++c) away.push_back(Group{{{r, c}}, {-5000, 0}, false});
  auto empty = pieces::render_layout(pic, cut, away);
  ASSERT_TRUE(empty);
  for (std::size_t i = 3; i < empty->pixels.size(); i += 4) ASSERT_EQ(empty->pixels[i], 0);
  std::vector<Group> home = away;
  for (Group& g : home) g.off = {0, 0};
  auto full = pieces::render_layout(pic, cut, home);
  ASSERT_TRUE(full);
  const std::size_t centre = (std::size_t(full->height / 2) * full->width + full->width / 3) * 4;
  EXPECT_EQ(full->pixels[centre + 3], 255);
  EXPECT_EQ(full->pixels[centre], pic.rgba[centre]);
}

TEST(Decode, ResizesByTheScaleAndKeepsFlatColour) {
  ui::ImageHandle::Rgba flat{64, 36, std::vector<std::uint8_t>(64 * 36 * 4, 0)};
  for (std::size_t i = 0; i < flat.pixels.size(); i += 4)
    flat.pixels[i] = 10, flat.pixels[i + 1] = 200, flat.pixels[i + 2] = 30, flat.pixels[i + 3] = 255;
  const auto png = ui::encode_image(flat, "png");
  ASSERT_TRUE(png);
  auto pic = pieces::decode_picture(*png, 0.75f);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->width, 48u);
  EXPECT_EQ(pic->height, 27u);
  EXPECT_EQ(pic->scale, 0.75f);
  EXPECT_EQ(pic->rgba[(10 * 48 + 10) * 4 + 1], 200);
  auto raw = pieces::decode_unscaled(*png);
  ASSERT_TRUE(raw);
  EXPECT_FLOAT_EQ(raw->scale, 64.0f / 3840.0f);
  const std::vector<std::uint8_t> junk{1, 2, 3};
  EXPECT_FALSE(pieces::decode_picture(junk, 1.0f));
}

}  // namespace
