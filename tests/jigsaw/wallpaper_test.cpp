/*
 * Exercises jigsaw::store_wallpaper on a real scratch folder: the file names it derives,
 * replacement of an earlier copy, and two ways a write can fail. Success shows as a set path,
 * failure as an unset path with text in error. The tests in one process share one scratch path,
 * which TempDir empties before and after each use.
 */
#include "jigsaw/wallpaper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("jigsaw-wallpaper-" + std::to_string(::getpid()));
  TempDir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ignored;
    // Write permission has to come back first, or entries inside a read-only folder could not be
    // deleted. Errors are dropped because "walls" may not exist and a destructor must not throw.
    fs::permissions(path / "walls", fs::perms::owner_all, ignored);
    fs::remove_all(path, ignored);
  }
};

TEST(Wallpaper, StoresTheCopyInsideItsFolderWhateverTheSlug) {
  TempDir dir;
  const std::vector<std::uint8_t> bytes{1, 2, 3, 4};
  struct Case {
    const char* slug;
    const char* file;
  } cases[] = {
      {"merrow-aurora", "merrow-aurora.jpg"}, {"../../etc/evil", "etcevil.jpg"}, {"C:\\x/y", "Cxy.jpg"}, {"", "_.jpg"}};
  for (const Case& c : cases) {
    // TempDir does not create "walls", so the first call also has to make the folder. Separators,
    // dots and colons vanish from the slug: "../../etc/evil" becomes "etcevil.jpg".
    const auto written = jigsaw::store_wallpaper(dir.path / "walls", c.slug, bytes);
    ASSERT_TRUE(written.path) << c.slug << ": " << written.error;
    EXPECT_EQ(written.path->parent_path(), dir.path / "walls") << c.slug;
    EXPECT_EQ(written.path->filename(), c.file) << c.slug;
    EXPECT_EQ(fs::file_size(*written.path), bytes.size());
  }
  // Written twice: the second copy replaces the first.
  const std::vector<std::uint8_t> longer{9, 9, 9, 9, 9, 9};
  const auto again = jigsaw::store_wallpaper(dir.path / "walls", "merrow-aurora", longer);
  ASSERT_TRUE(again.path);
  EXPECT_EQ(fs::file_size(*again.path), longer.size());
}

TEST(Wallpaper, AFolderThatCannotBeWrittenGivesTheErrorText) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempDir dir;
  fs::create_directories(dir.path / "walls");
  // Without the write bit no new file can be created inside.
  fs::permissions(dir.path / "walls", fs::perms::owner_read | fs::perms::owner_exec);
  const auto written = jigsaw::store_wallpaper(dir.path / "walls", "box", {1});
  EXPECT_FALSE(written.path);
  EXPECT_FALSE(written.error.empty());
}

// The error is the system's own: a folder in the way of the file reads as
// such, not as a refused permission.
TEST(Wallpaper, ACopyThatFailsGivesTheSystemsOwnText) {
  TempDir dir;
  // A directory takes the exact name the slug "box" maps to.
  fs::create_directories(dir.path / "walls" / "box.jpg");
  const auto written = jigsaw::store_wallpaper(dir.path / "walls", "box", {1});
  EXPECT_FALSE(written.path);
  EXPECT_EQ(written.error, std::strerror(EISDIR));
}

}  // namespace
