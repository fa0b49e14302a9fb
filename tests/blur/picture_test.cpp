/*
 * Checks how image files and raw RGBA pixels become small blurred pictures. The file tests encode
 * a flat colour, write it to a folder of their own and read it back through load_blurred, which
 * shrinks and blurs but does not grade. The other tests hand pixels straight to
 * backdrop_from_pixels or window_snapshot, whose results are also graded and carry a luma byte for
 * each pixel. Most inputs have one colour, which a blur leaves as it is, so the expected bytes can
 * be worked out by hand.
 */
#include "blur/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <variant>

#include "ui/render/image_codec.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// The colour must hold the four bytes of one RGBA pixel; its length is not checked.
Bytes solid(std::size_t pixels, Bytes colour) {
  Bytes out;
  for (std::size_t i = 0; i < pixels; ++i) out.insert(out.end(), colour.begin(), colour.end());
  return out;
}

// std::get throws std::bad_variant_access if the source holds something other than pixels. Callers
// keep the image in a named variable while they use the reference.
const ui::ImageHandle::Rgba& pixels_of(const ui::ImageHandle& image) {
  return std::get<ui::ImageHandle::Rgba>(*image.source());
}

// Gives each test a fresh folder and removes it afterwards, even when the test fails. The process
// id and the test name in the path keep tests that run at the same time apart.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tw-blur-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const Bytes& bytes) {
    fs::path p = dir_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path goes to the loader.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return p;
  }
  Bytes encoded(std::uint32_t w, std::uint32_t h, Bytes colour, const char* format) {
    auto bytes = ui::encode_image({w, h, solid(std::size_t(w) * h, colour)}, format);
    // EXPECT notes a failed encoding without leaving the helper; value_or then returns no bytes,
    // so the empty optional is never read.
    EXPECT_TRUE(bytes.has_value()) << format;
    return bytes.value_or(Bytes{});
  }
  fs::path dir_;
};

using LoadBlurred = TempDir;

TEST_F(LoadBlurred, DecodesShrinksAndKeepsTheSourceSize) {
  auto path = write("cover.png", encoded(7, 5, {30, 160, 220, 255}, "png"));
  auto picture = blur::load_blurred(path, 3, 6);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->source_size, (ui::Size{7, 5}));
  const auto& rgba = pixels_of(picture->image);
  // Sizes divide without remainder: 7 / 3 = 2 and 5 / 3 = 1, while source_size above keeps the
  // full 7 by 5.
  EXPECT_EQ(rgba.width, 2u);
  EXPECT_EQ(rgba.height, 1u);
  EXPECT_EQ(rgba.pixels, solid(2, {30, 160, 220, 255}));
  // Each blur is a picture of its own, even of the same file.
  auto again = blur::load_blurred(path, 3, 6);
  ASSERT_TRUE(again.has_value());
  EXPECT_NE(again->image.id(), picture->image.id());
}

TEST_F(LoadBlurred, KeepsStraightAlpha) {
  auto path = write("half.png", encoded(2, 2, {255, 0, 0, 128}, "png"));
  auto picture = blur::load_blurred(path, 1, 0);
  ASSERT_TRUE(picture.has_value());
  // Factor 1 and radius 0 leave the pixels as decoded. With premultiplied alpha the red would come
  // back as 128 instead of 255.
  EXPECT_EQ(pixels_of(picture->image).pixels, solid(4, {255, 0, 0, 128}));
}

TEST_F(LoadBlurred, ReadsTheFormatsTheServiceDelivers) {
  for (const char* format : {"jpg", "webp"}) {
    auto path = write(std::string("shot.") + format, encoded(16, 8, {120, 120, 120, 255}, format));
    auto picture = blur::load_blurred(path, 4, 6);
    ASSERT_TRUE(picture.has_value()) << format;
    EXPECT_EQ(picture->source_size, (ui::Size{16, 8}));
    const auto& rgba = pixels_of(picture->image);
    EXPECT_EQ(rgba.width, 4u);
    EXPECT_EQ(rgba.height, 2u);
    for (std::size_t i = 0; i < rgba.pixels.size(); ++i) {
      // Each fourth byte is alpha. The tolerance is there because these formats may lose a little
      // when encoding, so exact bytes cannot be expected.
      EXPECT_NEAR(rgba.pixels[i], i % 4 == 3 ? 255 : 120, 3) << format;
    }
  }
  // The extension names the format whatever its case.
  EXPECT_TRUE(blur::load_blurred(write("upper.PNG", encoded(2, 2, {1, 2, 3, 255}, "png")), 1, 0).has_value());
}

TEST_F(LoadBlurred, NothingForFilesThatAreNoPicture) {
  const Bytes png = encoded(4, 4, {9, 9, 9, 255}, "png");
  // The first half keeps the PNG signature, so this case has to fail on the missing rest and not
  // on an unknown format.
  const Bytes truncated(png.begin(), png.begin() + png.size() / 2);
  struct Case {
    const char* name;
    Bytes content;
  };
  const Case cases[] = {
      {"cover.txt", png},         // extension of no picture format
      {"cover", png},             // no extension at all
      {"cover.jpg", png},         // content of another format than the name says
      {"cover.png", truncated},   // cut short
      {"empty.png", {}},          // empty
      {"noise.webp", {1, 2, 3}},  // garbage
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(blur::load_blurred(write(c.name, c.content), 2, 3).has_value()) << c.name;
  }
  EXPECT_FALSE(blur::load_blurred(dir_ / "missing.png", 2, 3).has_value());
  // SetUp has created this folder, so the path exists but is not a file.
  EXPECT_FALSE(blur::load_blurred(dir_, 2, 3).has_value());  // a folder
}

TEST(BackdropFromPixels, DimsByThemeBeforeTheBlurAndGrade) {
  struct Case {
    Bytes colour;
    bool dark;
    std::uint8_t grey;
  };
  // The dimmed value is rounded before the grade. In the last case 140.25 becomes 140 and ends at
  // 162; graded without rounding it would give 163.08 and end at 163.
  const Case cases[] = {
      {{0, 0, 0, 0}, false, 6},           // transparent becomes opaque black, graded to 6
      {{200, 200, 200, 10}, true, 129},   // 200 * 0.55 = 110; 1.12 * 110 + 6 = 129.2
      {{200, 200, 200, 10}, false, 167},  // 200 * 0.72 = 144; 1.12 * 144 + 6 = 167.28
      {{255, 255, 255, 255}, true, 162},  // 255 * 0.55 = 140.25 -> 140; 1.12 * 140 + 6 = 162.8
  };
  for (const auto& c : cases) {
    // The 8 by 4 pixels shrink by 4 to 2 by 1. The 400 by 200 plays no part in that and is only
    // handed on as the logical size.
    auto snapshot = blur::backdrop_from_pixels(8, 4, solid(32, c.colour), 400, 200, c.dark);
    const auto& rgba = pixels_of(snapshot.image);
    EXPECT_EQ(rgba.width, 2u);
    EXPECT_EQ(rgba.height, 1u);
    EXPECT_EQ(rgba.pixels, solid(2, {c.grey, c.grey, c.grey, 255}));
    // This has to be an ASSERT because the next line dereferences luma.
    ASSERT_TRUE(snapshot.luma);
    EXPECT_EQ(*snapshot.luma, (Bytes{c.grey, c.grey}));
    EXPECT_EQ(snapshot.columns, 2u);
    EXPECT_EQ(snapshot.pixel_size, (ui::Size{8, 4}));
    EXPECT_EQ(snapshot.logical_size, (ui::Size{400, 200}));
  }
}

TEST(BackdropFromPixels, LumaFollowsTheGradedPicture) {
  // Left half red, right half blue, 16x4 at factor 4: four columns of luma.
  Bytes px;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) {
      Bytes c = x < 8 ? Bytes{255, 0, 0, 255} : Bytes{0, 0, 255, 255};
      px.insert(px.end(), c.begin(), c.end());
    }
  auto snapshot = blur::backdrop_from_pixels(16, 4, px, 16, 4, false);
  const auto& rgba = pixels_of(snapshot.image);
  ASSERT_EQ(snapshot.luma->size(), 4u);
  EXPECT_EQ(snapshot.columns, 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint8_t* p = rgba.pixels.data() + i * 4;
    // Recomputed from the finished pixels, so luma taken before dimming or grading would not
    // match. The cast below cuts off the fraction, and the comparison is exact.
    float l = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    EXPECT_EQ((*snapshot.luma)[i], static_cast<std::uint8_t>(l));
  }
  EXPECT_GT(rgba.pixels[0], rgba.pixels[2]);    // red stays red on the left
  EXPECT_GT(rgba.pixels[14], rgba.pixels[12]);  // and blue on the right
}

TEST(WindowSnapshot, LeavesOutTheTitleStrip) {
  struct Case {
    float scale;
    std::uint32_t height;
    ui::Size pixel_size, logical_size;
    std::uint32_t rows;
  };
  // At scale 1.5 the strip takes 1.5 * 38 = 57 of the 65 rows. The 8 left make 8 / 4 = 2 output
  // rows and a logical height of 8 / 1.5.
  const Case cases[] = {
      {1, 46, {8, 8}, {8, 8}, 2},                   // 38 strip rows, 8 left
      {2, 100, {8, 24}, {4, 12}, 6},                // 76 strip rows
      {1.5f, 65, {8, 8}, {8 / 1.5f, 8 / 1.5f}, 2},  // 57 strip rows
  };
  for (const auto& c : cases) {
    // The strip is white, the window below it black: the snapshot is graded black.
    std::uint32_t strip = static_cast<std::uint32_t>(c.scale * 38);
    Bytes px = solid(std::size_t(8) * strip, {255, 255, 255, 255});
    Bytes body = solid(std::size_t(8) * (c.height - strip), {0, 0, 0, 255});
    px.insert(px.end(), body.begin(), body.end());
    auto snapshot = blur::window_snapshot(px, 8, c.height, c.scale);
    const auto& rgba = pixels_of(snapshot.image);
    EXPECT_EQ(rgba.width, 2u);
    EXPECT_EQ(rgba.height, c.rows);
    // Black grades to 6, so a single white strip row let into the area would show as a brighter
    // value.
    EXPECT_EQ(rgba.pixels, solid(std::size_t(2) * c.rows, {6, 6, 6, 255})) << "scale " << c.scale;
    EXPECT_EQ(*snapshot.luma, Bytes(std::size_t(2) * c.rows, 6));
    EXPECT_EQ(snapshot.pixel_size, c.pixel_size);
    EXPECT_EQ(snapshot.logical_size, c.logical_size);
  }
}

TEST(WindowSnapshot, AWindowNoTallerThanTheStrip) {
  // 20 rows under a 38-row strip: no area left, one row made of the last row.
  Bytes px = solid(std::size_t(8) * 19, {0, 0, 0, 255});
  Bytes last = solid(8, {100, 100, 100, 255});
  px.insert(px.end(), last.begin(), last.end());
  auto snapshot = blur::window_snapshot(px, 8, 20, 1);
  // The reported size keeps the true height of 0, although the image itself has one row.
  EXPECT_EQ(snapshot.pixel_size, (ui::Size{8, 0}));
  EXPECT_EQ(pixels_of(snapshot.image).height, 1u);
  EXPECT_EQ(pixels_of(snapshot.image).pixels[0], 118);  // 1.12 * 100 + 6
  // A scale that is not a number skips no rows.
  auto nan = blur::window_snapshot(px, 8, 20, std::nanf(""));
  // With no strip cut off, all 20 rows remain and shrink by 4 to 5.
  EXPECT_EQ(pixels_of(nan.image).height, 5u);
}

}  // namespace
