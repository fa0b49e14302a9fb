#include "jigsaw/pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "jigsaw/jobs.h"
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

// A piece's pixels as straight RGBA (pieces are handed over premultiplied).
ui::ImageHandle::Rgba straight(const ui::ImageHandle& h) {
  if (const auto* rgba = std::get_if<ui::ImageHandle::Rgba>(h.source())) return *rgba;
  const auto& pm = std::get<ui::ImageHandle::Premultiplied>(*h.source());
  ui::ImageHandle::Rgba out{pm.width, pm.height, std::vector<std::uint8_t>(pm.pixels->size() * 4)};
  for (std::size_t i = 0; i < pm.pixels->size(); ++i) {
    const std::uint32_t v = (*pm.pixels)[i], a = v >> 24;
    const auto unmul = [a](std::uint32_t c) {
      return std::uint8_t(a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0);
    };
    out.pixels[i * 4] = unmul((v >> 16) & 0xff);
    out.pixels[i * 4 + 1] = unmul((v >> 8) & 0xff);
    out.pixels[i * 4 + 2] = unmul(v & 0xff);
    out.pixels[i * 4 + 3] = std::uint8_t(a);
  }
  return out;
}

std::array<std::uint8_t, 4> pixel(const ui::ImageHandle& h, std::uint32_t x, std::uint32_t y) {
  const auto rgba = straight(h);
  const std::uint8_t* p = &rgba.pixels[(std::size_t(y) * rgba.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(RenderPiece, TransparentOutsideAndPictureColoursInsideAwayFromTheRim) {
  const cut::Cut cut = cut::Cut::make(8, 5, 1001);
  const pieces::Picture pic = gradient();
  const std::vector<Cell> cells{{2, 3}};
  auto bmp = pieces::render_piece(pic, cut, cells);
  ASSERT_TRUE(bmp);
  const auto rgba = straight(bmp->piece);
  const auto at = [&](std::uint32_t x, std::uint32_t y) { return &rgba.pixels[(std::size_t(y) * rgba.width + x) * 4]; };
  // The image keeps only the outline's bounds: its first and last rows and
  // columns each hold a covered pixel, and the fully transparent margin
  // around them is not stored.
  const auto covered = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t dx, std::uint32_t dy) {
    for (std::uint32_t x = x0, y = y0; x < rgba.width && y < rgba.height; x += dx, y += dy)
      if (at(x, y)[3] > 0) return true;
    return false;
  };
  EXPECT_TRUE(covered(0, 0, 1, 0));
  EXPECT_TRUE(covered(0, rgba.height - 1, 1, 0));
  EXPECT_TRUE(covered(0, 0, 0, 1));
  EXPECT_TRUE(covered(rgba.width - 1, 0, 0, 1));
  // The centre of the cell keeps the picture's colour exactly.
  const float s = pic.scale;
  const std::uint32_t cx = static_cast<std::uint32_t>((3.5f * cut.cell_w) * s - bmp->piece_x * s);
  const std::uint32_t cy = static_cast<std::uint32_t>((2.5f * cut.cell_h) * s - bmp->piece_y * s);
  const std::uint8_t* c = at(cx, cy);
  const std::uint8_t* src = &pic.rgba[(std::size_t(cy + std::uint32_t(std::lround(bmp->piece_y * s))) * pic.width +
                                       (cx + std::uint32_t(std::lround(bmp->piece_x * s)))) *
                                      4];
  EXPECT_EQ(c[0], src[0]);
  EXPECT_EQ(c[1], src[1]);
  EXPECT_EQ(c[3], 255);
  EXPECT_EQ(bmp->shadow_w, (static_cast<std::uint32_t>(std::lround(bmp->width * s)) + 3) / 4);
  EXPECT_FLOAT_EQ(bmp->piece_w, static_cast<float>(rgba.width) / s);
  EXPECT_LT(bmp->piece_w * bmp->piece_h, 0.75f * bmp->width * bmp->height);
}

// Pictures are handed to the renderer premultiplied, rounded as the renderer
// rounds its own conversion; opaque pixels keep their colour exactly.
TEST(PremultipliedHandle, WordsAreTheRenderersPremultipliedArgb) {
  const ui::ImageHandle::Rgba straight{4, 1, {255, 128, 0, 255, 200, 100, 50, 128, 10, 20, 30, 0, 1, 2, 3, 255}};
  const auto handle = pieces::premultiplied_handle(straight);
  const auto& pm = std::get<ui::ImageHandle::Premultiplied>(*handle.source());
  EXPECT_EQ(pm.width, 4u);
  EXPECT_EQ(pm.height, 1u);
  EXPECT_EQ(*pm.pixels, (std::vector<std::uint32_t>{0xffff8000u, 0x80643219u, 0u, 0xff010203u}));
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
  const std::uint32_t x = static_cast<std::uint32_t>(4 * cut.cell_w * s - bmp->piece_x * s);
  const std::uint32_t y = static_cast<std::uint32_t>((2 * cut.cell_h + cut.cell_h * 0.08f) * s - bmp->piece_y * s);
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

TEST(Decode, BringsAnyPictureToTheBoardAtTheScaleAndKeepsFlatColour) {
  ui::ImageHandle::Rgba flat{64, 36, std::vector<std::uint8_t>(64 * 36 * 4, 0)};
  for (std::size_t i = 0; i < flat.pixels.size(); i += 4)
    flat.pixels[i] = 10, flat.pixels[i + 1] = 200, flat.pixels[i + 2] = 30, flat.pixels[i + 3] = 255;
  const auto png = ui::encode_image(flat, "png");
  ASSERT_TRUE(png);
  auto pic = pieces::decode_picture(*png, 0.25f);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->width, 960u);
  EXPECT_EQ(pic->height, 540u);
  EXPECT_EQ(pic->scale, 0.25f);
  EXPECT_EQ(pic->rgba[(100 * 960 + 100) * 4 + 1], 200);
  auto raw = pieces::decode_unscaled(*png);
  ASSERT_TRUE(raw);
  EXPECT_FLOAT_EQ(raw->scale, 64.0f / 3840.0f);
  const std::vector<std::uint8_t> junk{1, 2, 3};
  EXPECT_FALSE(pieces::decode_picture(junk, 1.0f));
}

// A feed picture of any size: each piece shows the part of the picture under
// its cell. The picture is coloured by position (red across, green down), so
// the colour at the middle of a piece tells where in the picture it came from.
TEST(Decode, PicturesOfEverySizeAreCutUnderTheirCells) {
  struct Case {
    std::uint32_t width, height;
  };
  for (const Case c : {Case{1920, 1080}, Case{2560, 1440}, Case{4000, 2250}, Case{3840, 2160}}) {
    pieces::Picture source;
    source.width = c.width, source.height = c.height;
    source.rgba.resize(std::size_t(c.width) * c.height * 4);
    for (std::uint32_t y = 0; y < c.height; ++y)
      for (std::uint32_t x = 0; x < c.width; ++x) {
        std::uint8_t* px = &source.rgba[(std::size_t(y) * c.width + x) * 4];
        px[0] = static_cast<std::uint8_t>(255 * x / c.width), px[1] = static_cast<std::uint8_t>(255 * y / c.height);
        px[2] = 90, px[3] = 255;
      }
    auto pic = pieces::fit_to_board(std::move(source), 0.125f);
    ASSERT_TRUE(pic) << c.width;
    EXPECT_EQ(pic->width, 480u) << c.width;
    EXPECT_EQ(pic->height, 270u) << c.width;
    const cut::Cut cut = cut::Cut::make(8, 5, 1001);
    for (const Cell cell : {Cell{0, 0}, Cell{2, 3}, Cell{4, 7}}) {
      auto bmp = pieces::render_piece(*pic, cut, std::vector<Cell>{cell});
      ASSERT_TRUE(bmp);
      // The cell's centre, in board units, and where it lands in the bitmap.
      const float bx = (cell.col + 0.5f) * cut.cell_w, by = (cell.row + 0.5f) * cut.cell_h;
      const auto rgba = straight(bmp->piece);
      const auto x = static_cast<std::uint32_t>((bx - bmp->piece_x) * pic->scale);
      const auto y = static_cast<std::uint32_t>((by - bmp->piece_y) * pic->scale);
      const std::uint8_t* px = &rgba.pixels[(std::size_t(y) * rgba.width + x) * 4];
      EXPECT_EQ(px[3], 255) << c.width << " cell " << cell.row << "," << cell.col;
      EXPECT_NEAR(px[0], 255 * bx / 3840, 3) << c.width << " cell " << cell.row << "," << cell.col;
      EXPECT_NEAR(px[1], 255 * by / 2160, 3) << c.width << " cell " << cell.row << "," << cell.col;
    }
  }
}

// The resize keeps only a few filtered rows at a time; its result must not
// depend on that: a shrink and a stretch of a ramp stay monotonic and hit the
// ends.
TEST(Decode, ResizeOfARampStaysARamp) {
  for (const auto& [w, nw] : {std::pair{97u, 31u}, std::pair{31u, 97u}}) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * w * 4);
    for (std::uint32_t y = 0; y < w; ++y)
      for (std::uint32_t x = 0; x < w; ++x) {
        std::uint8_t* px = &rgba[(std::size_t(y) * w + x) * 4];
        px[0] = static_cast<std::uint8_t>(255 * y / (w - 1)), px[1] = px[2] = 0, px[3] = 255;
      }
    const auto out = pieces::resize_cubic(rgba, w, w, nw, nw);
    int last = -1;
    for (std::uint32_t y = 0; y < nw; ++y) {
      const int v = out[(std::size_t(y) * nw + nw / 2) * 4];
      EXPECT_GE(v, last) << w << " to " << nw << " row " << y;
      last = v;
    }
    EXPECT_LE(out[(nw / 2) * 4], 8);
    EXPECT_GE(out[(std::size_t(nw - 1) * nw + nw / 2) * 4], 247);
  }
}

// The backdrop and card pictures are resized with the triangle: a stretch
// interpolates linearly between pixel centres, without the overshoot a cubic
// filter leaves at an edge; a shrink takes a weighted mean.
TEST(Decode, TriangleResizeInterpolatesLinearly) {
  const auto line = [](std::vector<std::uint8_t> reds) {
    std::vector<std::uint8_t> rgba;
    for (std::uint8_t r : reds) rgba.insert(rgba.end(), {r, 0, 0, 255});
    return rgba;
  };
  const auto reds = [](const std::vector<std::uint8_t>& rgba) {
    std::vector<int> out;
    for (std::size_t i = 0; i < rgba.size(); i += 4) out.push_back(rgba[i]);
    return out;
  };
  // Output centres at 0.25, 0.75, 1.25, 1.75 input pixels.
  EXPECT_EQ(reds(pieces::resize(line({0, 200}), 2, 1, 4, 1, pieces::Filter::Triangle)),
            (std::vector<int>{0, 50, 150, 200}));
  // Halving widens the triangle to two input pixels: (0.75, 0.75, 0.25, 0) / 1.75 around 1.0.
  EXPECT_EQ(reds(pieces::resize(line({0, 0, 200, 200}), 4, 1, 2, 1, pieces::Filter::Triangle)),
            (std::vector<int>{29, 171}));
  const auto cubic = reds(pieces::resize(line({0, 0, 200, 200}), 4, 1, 8, 1, pieces::Filter::CatmullRom));
  const auto linear = reds(pieces::resize(line({0, 0, 200, 200}), 4, 1, 8, 1, pieces::Filter::Triangle));
  EXPECT_NE(cubic, linear);
  for (std::size_t i = 1; i < linear.size(); ++i) EXPECT_GE(linear[i], linear[i - 1]);
}

}  // namespace

namespace {

// The backdrop tint keeps 80 % of the saturation and mixes the picture 70 %
// (dark) or 76 % (light) toward the page colour; alpha stays.
TEST(Backdrop, TintMovesTowardThePageColourOfTheTheme) {
  struct Case {
    std::array<std::uint8_t, 4> in;
    bool dark;
    std::array<std::uint8_t, 4> out;
  } cases[] = {
      {{0, 0, 0, 255}, true, {10, 10, 11, 255}},
      {{0, 0, 0, 255}, false, {194, 194, 194, 255}},
      {{255, 255, 255, 90}, true, {86, 86, 88, 90}},
  };
  for (const Case& c : cases) {
    std::array<std::uint8_t, 4> px = c.in;
    jigsaw::jobs::tint_backdrop(px, c.dark);
    EXPECT_EQ(px, c.out) << int(c.in[0]) << (c.dark ? " dark" : " light");
  }
}

TEST(Backdrop, AnyPictureBecomesNineSixtyByFiveForty) {
  for (const auto& [w, h] : {std::pair{1920u, 1080u}, std::pair{400u, 300u}}) {
    ui::ImageHandle::Rgba p{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 128)};
    const auto png = ui::encode_image(p, "png");
    ASSERT_TRUE(png);
    const auto out = jigsaw::jobs::backdrop_picture(*png, true);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->width, 960u);
    EXPECT_EQ(out->height, 540u);
  }
}

// A locked tile's picture keeps 45 % of the saturation, 55 % of the light
// and is lifted by the theme's offset, cut toward zero; alpha stays.
TEST(CardPicture, TintKeepsLittleColourAndCutsTowardZero) {
  struct Case {
    std::array<std::uint8_t, 4> in;
    bool dark;
    std::array<std::uint8_t, 4> out;
  } cases[] = {
      {{0, 0, 0, 255}, true, {4, 4, 5, 255}},           {{0, 0, 0, 255}, false, {106, 105, 102, 255}},
      {{255, 255, 255, 90}, true, {144, 144, 145, 90}}, {{255, 255, 255, 90}, false, {246, 245, 242, 90}},
      {{255, 0, 0, 255}, true, {90, 27, 28, 255}},
  };
  for (const Case& c : cases) {
    std::array<std::uint8_t, 4> px = c.in;
    jigsaw::tint_card(px, c.dark);
    EXPECT_EQ(px, c.out) << int(c.in[0]) << "," << int(c.in[1]) << (c.dark ? " dark" : " light");
  }
}

TEST(CardPicture, AnyThumbnailBecomesThreeTwentyByOneEighty) {
  for (const auto& [w, h] : {std::pair{640u, 360u}, std::pair{300u, 300u}}) {
    ui::ImageHandle::Rgba p{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 200)};
    const auto png = ui::encode_image(p, "png");
    ASSERT_TRUE(png);
    const auto card = jigsaw::card_picture(*png, false);
    ASSERT_TRUE(card);
    const auto& rgba = std::get<ui::ImageHandle::Rgba>(*card->source());
    EXPECT_EQ(rgba.width, 320u);
    EXPECT_EQ(rgba.height, 180u);
  }
  const std::vector<std::uint8_t> garbage{1, 2, 3};
  EXPECT_FALSE(jigsaw::card_picture(garbage, true));
}

}  // namespace
