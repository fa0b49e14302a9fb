// Where a media address lives on disk, and which addresses never get a file.
#include "media/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "test_env.h"

namespace {

using local_service::ScopedEnv;
namespace fs = std::filesystem;

// The fixture points the service address and the local app data folder at fixed values, so
// expected paths can be written out in full. The cache folder is named after the service's host
// alone; the "/api/v1/" part leaves no trace in it.
class MediaPaths : public ::testing::Test {
 protected:
  ScopedEnv api{"TARNWICK_API", "https://www.shop.test/api/v1/"};
  ScopedEnv local{"LOCALAPPDATA", "/la"};
  fs::path media = fs::path("/la") / "Quillmoor" / "Tarnwick" / "cache" / "www.shop.test" / "media";
};

TEST_F(MediaPaths, AddressesOnTheServiceHost) {
  struct Case {
    std::string url;
    fs::path file;
  };
  const Case cases[] = {
      {"https://www.shop.test/media/products/cover%20art.jpg?v=3.1", "media/products/cover art~31.jpg"},
      {"https://www.shop.test/media/products/cover%20art.jpg?w=1&v=a-b_c", "media/products/cover art~abc.jpg"},
      {"https://www.shop.test/media/products/cover%20art.jpg?v=-", "media/products/cover art.jpg"},
      {"https://www.shop.test/media/products/cover%20art.jpg", "media/products/cover art.jpg"},
      {"https://www.shop.test/media/products/cover%20art.jpg?v=1&v=2", "media/products/cover art~1.jpg"},
      {"https://shop.test/a/b.png", "a/b.png"},
      {"http://www.shop.test//a///b.png/", "a/b.png"},
      {"www.shop.test/a/./b.png", "a/./b.png"},
      {"https://www.shop.test/readme?v=7", "readme~7"},
      {"https://www.shop.test/pack.tar.gz?v=2", "pack.tar~2.gz"},
      {"https://www.shop.test/%41%4a%+9.png", "AJ\t.png"},
  };
  // Paths compare component by component, so the "a/./b.png" case passes only while the dot is
  // kept as it came.
  for (const auto& c : cases) {
    auto got = media::path_for_url(c.url);
    ASSERT_TRUE(got) << c.url;
    EXPECT_EQ(*got, media / c.file) << c.url;
  }
  // Changing the variable after earlier calls must take effect at once, so the host can't be
  // remembered between calls. The folder takes the service's spelling of the host, not the
  // address's.
  ScopedEnv bare("TARNWICK_API", "https://shop.test/api/v1/");
  EXPECT_EQ(media::path_for_url("https://www.shop.test/a/b.png"),
            fs::path("/la") / "Quillmoor" / "Tarnwick" / "cache" / "shop.test" / "media" / "a" / "b.png");
}

// The host must match exactly: a port, capitals or the right name further along the address all
// fail. Path rules apply to the decoded text, so "%2E%2E" is refused like "..", and an escaped
// slash, backslash, colon or zero byte is refused too. An address with no path left has no file to
// name.
TEST_F(MediaPaths, RefusedAddresses) {
  const std::string refused[] = {
      "https://other.test/a/b.png",
      "https://www.shop.test:444/a/b.png",
      "https://WWW.SHOP.TEST/a/b.png",
      "https://evil.test/www.shop.test/a.png",
      "https://www.shop.test",
      "https://www.shop.test/",
      "https://www.shop.test///",
      "https://www.shop.test/a/../b.png",
      "https://www.shop.test/a/%2E%2E/b.png",
      "https://www.shop.test/a/%2e%2e/b.png",
      "https://www.shop.test/a%5Cb.png",
      "https://www.shop.test/a\\b.png",
      "https://www.shop.test/c%3A/b.png",
      "https://www.shop.test/c:/b.png",
      "https://www.shop.test/%2Fetc%2Fpasswd",
      "https://www.shop.test/a%2F..%2F..%2Fx.png",
      "https://www.shop.test/a%00.png",
      "no-slash-at-all",
  };
  for (const auto& url : refused) EXPECT_FALSE(media::path_for_url(url)) << url;
  // With all three variables unset there is no cache folder, so even an address that passed above
  // gets no path.
  ScopedEnv no_local("LOCALAPPDATA", std::nullopt);
  ScopedEnv no_xdg("XDG_CACHE_HOME", std::nullopt);
  ScopedEnv no_home("HOME", std::nullopt);
  EXPECT_FALSE(media::cache_dir());
  EXPECT_FALSE(media::path_for_url("https://www.shop.test/a/b.png"));
}

TEST_F(MediaPaths, LinuxFallsBackToTheXdgCacheFolder) {
  ScopedEnv no_local("LOCALAPPDATA", std::nullopt);
  {
    ScopedEnv xdg("XDG_CACHE_HOME", "/xdg");
    EXPECT_EQ(media::cache_dir(), fs::path("/xdg") / "Quillmoor" / "Tarnwick" / "cache" / "www.shop.test");
  }
  // Without XDG_CACHE_HOME the base becomes ".cache" under HOME.
  ScopedEnv no_xdg("XDG_CACHE_HOME", std::nullopt);
  ScopedEnv home("HOME", "/home/pilot");
  EXPECT_EQ(media::dir(), fs::path("/home/pilot/.cache/Quillmoor/Tarnwick/cache/www.shop.test/media"));
}

// Anything that isn't a full escape stays as text: in "%%41" the first percent sign is kept and
// "%41" still becomes "A". A sign before one digit counts as a number, so "%+9" is byte 9, a tab.
// Bytes that don't form UTF-8 come out as U+FFFD, written here as EF BF BD.
TEST(PercentDecode, Table) {
  struct Case {
    std::string in, out;
  };
  // The last expected string is split in two because a hex escape takes in every hex digit after
  // it, and "A" would be read as part of "\xBD".
  const Case cases[] = {
      {"%41", "A"},
      {"%4a", "J"},
      {"%+9", "\x09"},
      {"%+G", "%+G"},
      {"%G1", "%G1"},
      {"abc%", "abc%"},
      {"%4", "%4"},
      {"%FE", "\xEF\xBF\xBD"},
      {"%C3%A9", "\xC3\xA9"},
      {"%%41", "%A"},
      {"a%20b", "a b"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"%41\x80", "%41\xEF\xBF\xBD"},
      {"%\x80\x41",
       "%\xEF\xBF\xBD"
       "A"},
  };
  for (const auto& c : cases) EXPECT_EQ(media::percent_decode(c.in), c.out) << c.in;
}

TEST(MirrorMode, MapsAnyHostOntoTheMirror) {
  ScopedEnv api("TARNWICK_API", "https://shop.test/api/v1/");
  // The mode is a process-wide switch, so the test has to turn it off again at its end or later
  // tests would run with it on.
  media::set_mirror_mode(true);
  {
    ScopedEnv no_mirror("TARNWICK_MEDIA", std::nullopt);
#ifdef _WIN32
    EXPECT_EQ(media::path_for_url("https://anything.test/a/b.png?v=9"), fs::path("W:\\") / "a" / "b.png");
#else
    // Elsewhere the demo fixtures the program is built with stand in.
    const fs::path root = media::mirror_root();
    EXPECT_TRUE(fs::is_directory(root / "media" / "products")) << root;
    // The mirror keeps plain names: "?v=9" adds no "~9", and no host folder is put in between.
    EXPECT_EQ(media::path_for_url("https://anything.test/a/b.png?v=9"), root / "a" / "b.png");
#endif
  }
  ScopedEnv mirror("TARNWICK_MEDIA", "/mirror");
  EXPECT_EQ(media::path_for_url("https://anything.test/a/b.png"), fs::path("/mirror/a/b.png"));
  // Accepting any host does not loosen the path rules.
  EXPECT_FALSE(media::path_for_url("https://anything.test/a/../b.png"));
  media::set_mirror_mode(false);
}

TEST(MirrorMode, FixturesAreFoundAboveTheExecutable) {
  // The process id keeps two test runs at the same time out of each other's tree.
  const fs::path tree = fs::temp_directory_path() / ("tw-fixtures-" + std::to_string(::getpid()));
  fs::remove_all(tree);
  fs::create_directories(tree / "assets" / "fixtures" / "media");
  fs::create_directories(tree / "build" / "dev" / "src" / "main");
  fs::create_directories(tree / "elsewhere");
  // The program file itself is not created; the search needs just its path and climbs from there
  // through main, src, dev and build to the tree's root.
  EXPECT_EQ(media::fixtures_near(tree / "build" / "dev" / "src" / "main" / "tarnwick"), tree / "assets" / "fixtures");
  EXPECT_EQ(media::fixtures_near(tree / "tarnwick"), tree / "assets" / "fixtures");
  // A fixtures folder without its media is not the one.
  fs::remove_all(tree / "assets" / "fixtures" / "media");
  EXPECT_EQ(media::fixtures_near(tree / "build" / "tarnwick"), std::nullopt);
  fs::remove_all(tree);
}

}  // namespace
