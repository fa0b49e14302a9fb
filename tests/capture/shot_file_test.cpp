#include "capture/shot_file.h"

#include <gtest/gtest.h>

#include "../core/test_folder.h"
#include "ui/render/image_codec.h"

namespace {

WindowShot gradient(std::uint32_t w, std::uint32_t h) {
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(std::size_t(w) * h * 4);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* p = pixels->data() + (std::size_t(y) * w + x) * 4;
      p[0] = std::uint8_t(x * 7);
      p[1] = std::uint8_t(y * 13);
      p[2] = std::uint8_t(x + y);
      p[3] = std::uint8_t(x % 2 ? 255 : 128);  // translucent pixels keep their alpha
    }
  return WindowShot{pixels, w, h, 1};
}

std::uint32_t big_endian(const std::string& s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint32_t(std::uint8_t(s[at + 3]));
}

}  // namespace

TEST(ShotFile, WritesAn8BitRgbaPngOfTheWholeShot) {
  TestFolder dir("shot-png");
  const WindowShot shot = gradient(37, 21);
  ASSERT_TRUE(capture::write_shot(dir.path, "01-essai", shot));
  const std::string file = slurp(dir / "01-essai.png");
  ASSERT_GT(file.size(), 33u);
  EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(file.substr(12, 4), "IHDR");
  EXPECT_EQ(big_endian(file, 16), 37u);
  EXPECT_EQ(big_endian(file, 20), 21u);
  EXPECT_EQ(int(file[24]), 8);  // bits per channel
  EXPECT_EQ(int(file[25]), 6);  // colour type: RGBA
  const auto bytes = std::vector<std::uint8_t>(file.begin(), file.end());
  const auto decoded = ui::decode_image(bytes, "png");
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->pixels, *shot.pixels);
  EXPECT_FALSE(std::filesystem::exists(dir / "01-essai.png.tmp"));
}

TEST(ShotFile, ReplacesAShotOfTheSameName) {
  TestFolder dir("shot-replace");
  spit(dir / "same.png", "an older picture");
  ASSERT_TRUE(capture::write_shot(dir.path, "same", gradient(4, 3)));
  const std::string file = slurp(dir / "same.png");
  EXPECT_EQ(big_endian(file, 16), 4u);
  EXPECT_EQ(big_endian(file, 20), 3u);
}

TEST(ShotFile, FailuresWriteNothingAndSayFalse) {
  TestFolder dir("shot-fail");
  // No pixels: the window could not be read.
  EXPECT_FALSE(capture::write_shot(dir.path, "empty", WindowShot{}));
  EXPECT_FALSE(capture::write_shot(dir.path, "zero", WindowShot{std::make_shared<std::vector<std::uint8_t>>(), 0, 0}));
  // Fewer bytes than the size says.
  EXPECT_FALSE(
      capture::write_shot(dir.path, "short", WindowShot{std::make_shared<std::vector<std::uint8_t>>(8, 0), 4, 4}));
  // The folder is a file.
  spit(dir / "not-a-folder", "x");
  EXPECT_FALSE(capture::write_shot(dir / "not-a-folder", "shot", gradient(2, 2)));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path))
    EXPECT_EQ(entry.path().filename(), "not-a-folder");
}
