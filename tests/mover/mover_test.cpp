#include "mover/mover.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/disk.h"
#include "transfer/faults.h"
#include "transfer/fixtures.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Scratch;

constexpr const char* kTop = "quillmoor-aircraft-vantor";

std::string message(const mover::Result& r) {
  return std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : "";
}

TEST(MoverChecks, DestinationRules) {
  Scratch dir("mover");
  fs::path src = dir / "Community" / kTop;
  fixtures::install_folder(dir / "Community", kTop, "1.0.0");
  fs::create_directories(dir / "Addons");
  fs::create_directories(dir / "Taken" / kTop);
  fs::create_directories(dir / "Broken");
  fs::create_directory_symlink(dir / "nowhere", dir / "Broken" / kTop);

  EXPECT_EQ(mover::check_destination(src, src), "That folder is inside the add-on's own folder. Choose another one.");
  std::string upper_inside = (src / "Sub").string();
  for (char& c : upper_inside) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(mover::check_destination(src, upper_inside),
            "That folder is inside the add-on's own folder. Choose another one.");
  EXPECT_EQ(mover::check_destination(src, dir / "Missing"), (dir / "Missing").string() + " can't be reached.");
  EXPECT_EQ(mover::check_destination(src, dir / "Taken"),
            (dir / "Taken" / kTop).string() + " already exists. Choose another folder.");
  EXPECT_EQ(mover::check_destination(src, dir / "Broken"),
            (dir / "Broken" / kTop).string() + " already exists. Choose another folder.");
  EXPECT_EQ(mover::check_destination(src, dir / "Addons"), std::nullopt);
  // A sibling whose name merely starts like the add-on's is not inside it.
  fs::create_directories(dir / "Community" / (std::string(kTop) + "2"));
  EXPECT_EQ(mover::check_destination(src, dir / "Community" / (std::string(kTop) + "2")), std::nullopt);
}

TEST(MoverChecks, DrivesAndListing) {
  EXPECT_EQ(mover::drive_of(""), std::nullopt);
  EXPECT_EQ(mover::drive_of("/mnt/x"), "\\");
  EXPECT_EQ(mover::drive_of("Rel/x"), "rel");
  EXPECT_TRUE(mover::same_drive("", ""));
  EXPECT_FALSE(mover::same_drive("", "/a"));
  EXPECT_TRUE(mover::same_drive("/a", "/b"));

  Scratch dir("listing");
  fixtures::write(dir / "b" / "z.bin", "12345");
  fixtures::write(dir / "a.bin", "1");
  fixtures::write(dir / "b.bin", "");
  fs::create_directories(dir / "empty");
  auto listed = mover::list_files(dir.root);
  auto& files = std::get<std::vector<mover::FileEntry>>(listed);
  std::vector<mover::FileEntry> expected{{"a.bin", 1}, {"b/z.bin", 5}, {"b.bin", 0}};
  EXPECT_EQ(files, expected);  // component by component: "b" sorts before "b.bin"
  EXPECT_EQ(mover::folder_size(dir.root), 6u);
  EXPECT_EQ(mover::verify_copy(dir.root, expected), std::nullopt);
  expected[1].size = 6;
  EXPECT_EQ(mover::verify_copy(dir.root, expected), "The copy doesn't match the original: nothing was moved.");
  fs::create_directory_symlink(dir / "b", dir / "link");
  EXPECT_EQ(std::get<std::string>(mover::list_files(dir.root)),
            (dir / "link").string() + " is a link: Tarnwick doesn't move folders that contain links.");
  EXPECT_EQ(mover::folder_size(dir.root), std::nullopt);
}

TEST(Mover, SameVolumeIsOneRename) {
  Scratch dir("mover");
  fixtures::install_folder(dir / "Community", kTop, "1.0.0");
  fs::create_directory_symlink(dir / "x", dir / "Community" / kTop / "link");  // fine for a rename
  fs::create_directories(dir / "Addons");
  // A trailing separator on the add-on's folder changes nothing.
  auto job = mover::start(dir / "Community" / kTop / "", dir / "Addons");
  std::optional<mover::Result> r;
  for (int i = 0; i < 500 && !(r = job->take_result()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(r);
  EXPECT_EQ(std::get<fs::path>(*r), dir / "Addons" / kTop);
  EXPECT_EQ(job->take_result(), std::nullopt);
  EXPECT_EQ(job->total.load(), 0u);
  EXPECT_FALSE(fs::exists(dir / "Community" / kTop));
  EXPECT_TRUE(fs::is_symlink(dir / "Addons" / kTop / "link"));
}

// Copies between volumes: /dev/shm is its own file system here.
class CrossVolume : public ::testing::Test {
 protected:
  Scratch disk{"mover-src"};
  Scratch other{"mover-dst", "/dev/shm"};
  fs::path src = disk / "Community" / kTop;
  fs::path dst = other.root;
  void SetUp() override {
    auto same = platform::same_volume(disk.root, other.root);
    if (!same || *same) GTEST_SKIP() << "needs two volumes";
    fixtures::install_folder(disk / "Community", kTop, "1.0.0");
  }
  void TearDown() override { transfer::faults::set({}); }
};

TEST_F(CrossVolume, VerifiedCopyThenSwap) {
  fixtures::write(src / "data" / "empty.bin", "");
  fs::create_directories(src / "emptydir");
  fixtures::write(dst / (std::string(kTop) + ".tarnwick-new") / "stale.bin", "leftover of a failed move");
  fixtures::write(disk / "Community" / (std::string(kTop) + ".tarnwick-gone") / "stale.bin", "x");
  auto size = mover::folder_size(src);
  mover::Counters c;
  auto r = mover::run(src, dst, c);
  ASSERT_EQ(message(r), "");
  EXPECT_EQ(std::get<fs::path>(r), dst / kTop);
  EXPECT_EQ(fixtures::read(dst / kTop / "manifest.json"), fixtures::manifest("1.0.0"));
  EXPECT_TRUE(fs::is_regular_file(dst / kTop / "data" / "empty.bin"));
  EXPECT_FALSE(fs::exists(dst / kTop / "emptydir"));
  EXPECT_FALSE(fs::exists(dst / kTop / "stale.bin"));
  EXPECT_EQ(c.total.load(), *size);
  EXPECT_EQ(c.copied.load(), *size);
  EXPECT_FALSE(fs::exists(src));
  EXPECT_TRUE(fs::is_empty(disk / "Community"));
  EXPECT_EQ(fixtures::tree(dst).front(), kTop);
}

TEST_F(CrossVolume, OnlyEmptyFilesStillMove) {
  fs::remove_all(src);
  fixtures::write(src / "a.bin", "");
  mover::Counters c;
  auto r = mover::run(src, dst, c);
  ASSERT_EQ(message(r), "");
  EXPECT_EQ(c.total.load(), 1u);
  EXPECT_TRUE(fs::is_regular_file(dst / kTop / "a.bin"));
}

TEST_F(CrossVolume, RefusalsAndFailuresLeaveTheSourceWhole) {
  struct Case {
    const char* what;
    const char* point;  // fault injected, or none
    std::string starts;
  };
  const Case cases[] = {
      {"write fails", "move-write", "Can't write " + (dst / (std::string(kTop) + ".tarnwick-new")).string()},
      {"source busy", "move-aside", "Can't move " + src.string() + ": a file is in use ("},
      {"swap fails", "move-in", "Can't finish the move into " + (dst / kTop).string() + ": "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string point = c.point;
    transfer::faults::set([point](std::string_view p) {
      return p == point ? std::make_error_code(std::errc::io_error) : std::error_code{};
    });
    mover::Counters counters;
    std::string m = message(mover::run(src, dst, counters));
    transfer::faults::set({});
    EXPECT_EQ(m.rfind(c.starts, 0), 0u) << m;
    EXPECT_TRUE(fixtures::holds_addon(disk / "Community", kTop, "1.0.0"));
    EXPECT_TRUE(fs::is_empty(dst));
    EXPECT_EQ(fixtures::tree(disk / "Community").front(), kTop);
    EXPECT_FALSE(fs::exists(disk / "Community" / (std::string(kTop) + ".tarnwick-gone")));
  }

  fs::create_directory_symlink(disk / "x", src / "junction");
  mover::Counters counters;
  EXPECT_EQ(message(mover::run(src, dst, counters)),
            (src / "junction").string() + " is a link: Tarnwick doesn't move folders that contain links.");
  EXPECT_TRUE(fs::is_empty(dst));
  fs::remove(src / "junction");

  fs::remove_all(src);
  fs::create_directories(src / "only" / "folders");
  EXPECT_EQ(message(mover::run(src, dst, counters))
                .rfind("Can't read " + (dst / (std::string(kTop) + ".tarnwick-new")).string() + ": ", 0),
            0u);
  EXPECT_TRUE(fs::exists(src / "only" / "folders"));
}

}  // namespace
