/*
 * Checks that shots reach the disk as PNG files, first through write_shot, which writes one file
 * and says whether it worked, then through ShotWriter, which takes shots by submit() and writes
 * them on its own thread. finish() waits for what was submitted and returns the names that failed.
 * gradient() makes pictures whose pixels differ by position, and pixels_of() reads files back so
 * they can be compared byte for byte.
 */
#include "capture/shot_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include "../core/test_folder.h"
#include "capture/shot_writer.h"
#include "ui/render/image_codec.h"

namespace {

WindowShot gradient(std::uint32_t w, std::uint32_t h) {
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(std::size_t(w) * h * 4);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      // Rows follow one another without padding: in a picture 37 wide, pixel (2, 1) starts at (37
      // + 2) * 4 = 156.
      std::uint8_t* p = pixels->data() + (std::size_t(y) * w + x) * 4;
      p[0] = std::uint8_t(x * 7);
      // The cast keeps the low byte: row 20 gives 260, stored as 4.
      p[1] = std::uint8_t(y * 13);
      p[2] = std::uint8_t(x + y);
      p[3] = std::uint8_t(x % 2 ? 255 : 128);  // translucent pixels keep their alpha
    }
  return WindowShot{pixels, w, h, 1};
}

std::uint32_t big_endian(const std::string& s, std::size_t at) {
  // Each char becomes unsigned before it is widened; a signed char of 0x80 or more would otherwise
  // fill the upper bits with ones. The bytes 0, 0, 0, 37 give 37.
  return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint32_t(std::uint8_t(s[at + 3]));
}

}  // namespace

TEST(ShotFile, WritesAn8BitRgbaPngOfTheWholeShot) {
  TestFolder dir("shot-png");
  const WindowShot shot = gradient(37, 21);
  ASSERT_TRUE(capture::write_shot(dir.path, "01-essai", shot));
  const std::string file = slurp(dir / "01-essai.png");
  // The 8-byte signature and the whole IHDR chunk (length 4, type 4, data 13, checksum 4) make 33
  // bytes, so the fixed offsets read below are in range.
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
  // PNG is lossless, so the bytes must match exactly, those of the half-transparent pixels
  // included.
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
  // Only the file planted above may be left: no half-written picture and no temporary file. The
  // short case offers 8 bytes where 4 x 4 pixels need 64.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path))
    EXPECT_EQ(entry.path().filename(), "not-a-folder");
}

namespace {

std::vector<std::uint8_t> pixels_of(const std::filesystem::path& file) {
  const std::string bytes = slurp(file);
  const auto decoded = ui::decode_image(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "png");
  // A file that does not decode gives an empty list, which cannot equal the pixels of a real shot.
  return decoded ? decoded->pixels : std::vector<std::uint8_t>{};
}

}  // namespace

TEST(ShotWriter, WritesEveryShotWholeAndInItsOrderBesideTheCaller) {
  TestFolder dir("shot-writer");
  // Read only after finish(), which the writer's thread hands them over by.
  std::vector<std::string> order;
  std::thread::id written_on;
  capture::ShotWriter writer([&](const std::filesystem::path& folder, std::string_view name, const WindowShot& shot) {
    order.emplace_back(name);
    written_on = std::this_thread::get_id();
    return capture::write_shot(folder, name, shot);
  });
  // Three different sizes, so a picture saved under the wrong name cannot pass: they hold 80, 72
  // and 84 bytes.
  const WindowShot first = gradient(5, 4), other = gradient(9, 2), again = gradient(3, 7);
  writer.submit(dir.path, "a", first);
  writer.submit(dir.path, "b", other);
  writer.submit(dir.path, "a", again);
  EXPECT_TRUE(writer.finish().empty());
  // Both shots named a are written, not merged into one, and in the order submitted; that is why
  // the later one remains.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_NE(written_on, std::this_thread::get_id()) << "the caller does not wait for the encoding";
  EXPECT_EQ(pixels_of(dir / "a.png"), *again.pixels) << "the later shot of a name is the one left";
  EXPECT_EQ(pixels_of(dir / "b.png"), *other.pixels);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path))
    EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
}

TEST(ShotWriter, FinishWaitsForTheShotBeingWritten) {
  // The promise, the gate and the counter are declared before the writer, so they outlive it and
  // the callback that refers to them.
  std::promise<void> open;
  std::shared_future<void> gate = open.get_future().share();
  std::atomic<int> written{0};
  capture::ShotWriter writer([&](const std::filesystem::path&, std::string_view, const WindowShot&) {
    gate.wait();
    ++written;
    return true;
  });
  writer.submit("unused", "one", gradient(2, 2));
  writer.submit("unused", "two", gradient(2, 2));
  // Certain whatever the timing, as the gate is still shut. A submit that waited for its write
  // would hang before this line.
  EXPECT_EQ(written, 0) << "submit does not wait for the write";
  // Opened from a second thread, because this one is about to block in finish().
  std::thread opener([&] { open.set_value(); });
  EXPECT_TRUE(writer.finish().empty());
  EXPECT_EQ(written, 2);
  opener.join();
}

TEST(ShotWriter, NamesTheShotsItCouldNotWriteAndWritesTheOthers) {
  TestFolder dir("shot-writer-fail");
  spit(dir / "not-a-folder", "x");
  capture::ShotWriter writer([](const std::filesystem::path& folder, std::string_view name, const WindowShot& shot) {
    // Thrown on the writer's thread, where an exception nobody caught would end the program; it
    // has to become a failed name instead.
    if (name == "throws") throw std::runtime_error("no memory for the picture");
    return capture::write_shot(folder, name, shot);
  });
  writer.submit(dir / "not-a-folder", "lost", gradient(2, 2));
  writer.submit(dir.path, "kept", gradient(4, 4));
  writer.submit(dir.path, "throws", gradient(2, 2));
  writer.submit(dir.path, "empty", WindowShot{});
  writer.submit(dir.path, "after", gradient(3, 3));
  // Three ways to fail, listed in the order submitted: a folder that is a file, a callback that
  // throws and a shot without pixels.
  EXPECT_EQ(writer.finish(), (std::vector<std::string>{"lost", "throws", "empty"}));
  EXPECT_EQ(pixels_of(dir / "kept.png"), *gradient(4, 4).pixels);
  EXPECT_EQ(pixels_of(dir / "after.png"), *gradient(3, 3).pixels) << "the writer goes on after a failure";
  EXPECT_TRUE(writer.finish().empty()) << "each failure is named once";
}

TEST(ShotWriter, AWriterLetGoStillWritesWhatItWasGiven) {
  TestFolder dir("shot-writer-end");
  {
    // finish() is not called here; the end of the inner block destroys the writer, and the files
    // must be complete by the time they are read below.
    capture::ShotWriter writer(capture::write_shot);
    for (const char* name : {"one", "two", "three"}) writer.submit(dir.path, name, gradient(6, 5));
  }
  for (const char* name : {"one", "two", "three"})
    EXPECT_EQ(pixels_of(dir / (std::string(name) + ".png")), *gradient(6, 5).pixels) << name;
}
