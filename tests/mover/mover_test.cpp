/*
 * Exercises moving an add-on folder, from judging the destination to the finished result, on real
 * folders in scratch space. The checks come first: a destination is accepted with an empty answer
 * or refused with a sentence for the user, and one file listing feeds both the copy check and the
 * space count. The moves follow: a background job on one volume, polled for its result, and direct
 * runs across two volumes. A result holds either the new path or the sentence that explains the
 * refusal, so the tests read whichever side they expect.
 */
#include "mover/mover.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>

#include "platform/disk.h"
#include "transfer/faults.h"
#include "transfer/fixtures.h"
#include "transfer/move_cases.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Scratch;
using move_cases::CrossVolume;
using move_cases::kTop;
using move_cases::message;

TEST(MoverChecks, DestinationRules) {
  Scratch dir("mover");
  fs::path src = dir / "Community" / kTop;
  fixtures::install_folder(dir / "Community", kTop, "1.0.0");
  fs::create_directories(dir / "Addons");
  fs::create_directories(dir / "Taken" / kTop);
  fs::create_directories(dir / "Broken");
  // The link's target doesn't exist, so a check that follows links would call the name free. It is
  // taken all the same, and the link must count as something already there.
  fs::create_directory_symlink(dir / "nowhere", dir / "Broken" / kTop);

  EXPECT_EQ(mover::check_destination(src, src), "That folder is inside the add-on's own folder. Choose another one.");
  // The upper-case path shows that the comparison ignores case. "Sub" doesn't exist either, yet
  // the answer is about being inside, so that rule has to be tested before whether the folder can
  // be reached.
  std::string upper_inside = (src / "Sub").string();
  // toupper is undefined for negative values, which a plain char can hold, hence the step through
  // unsigned char.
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

// A drive is the first component in lower case, or a backslash for a path that starts at the root;
// an empty path has none. Two paths without a drive count as the same.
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
  // The empty folder leaves no entry, and the sizes add up to 1 + 5 + 0 = 6 bytes.
  std::vector<mover::FileEntry> expected{{"a.bin", 1}, {"b/z.bin", 5}, {"b.bin", 0}};
  EXPECT_EQ(files, expected);  // component by component: "b" sorts before "b.bin"
  EXPECT_EQ(mover::folder_size(dir.root), 6u);
  // The last two folders are not created, so the check has to get by on the copy and the expected
  // list.
  EXPECT_EQ(mover::verify_copy(dir.root, expected, dir / "source", dir / "destination"), std::nullopt);
  // Entry 1 is "b/z.bin" with 5 bytes on disk; expecting 6 is enough to fail the whole copy.
  expected[1].size = 6;
  EXPECT_EQ(mover::verify_copy(dir.root, expected, dir / "source", dir / "destination"),
            "The copy doesn't match the original: nothing was moved.");
  fs::create_directory_symlink(dir / "b", dir / "link");
  EXPECT_EQ(std::get<std::string>(mover::list_files(dir.root)),
            (dir / "link").string() + " is a link: Tarnwick doesn't move folders that contain links.");
  // One link anywhere leaves the folder without a size, rather than with a partial one.
  EXPECT_EQ(mover::folder_size(dir.root), std::nullopt);
}

// A drive hands out its space in whole units: a thousand small files need a
// thousand units, not their few bytes, so the space check counts what the
// files will take there.
TEST(MoverChecks, SpaceIsCountedInTheDrivesUnits) {
  using Files = std::vector<mover::FileEntry>;
  const Files small(1000, mover::FileEntry{"f", 100});
  struct Case {
    const char* what;
    Files files;
    std::uint64_t unit, taken;
  };
  // Each file is rounded up on its own before adding: 8192 bytes are exactly two units of 4096,
  // while 8193 need three, or 12288. A unit of zero must not be divided by, so it falls back to
  // the plain sizes.
  const Case cases[] = {
      {"small files", small, 4096, 1000 * 4096},
      {"an empty file takes nothing", {{"e", 0}}, 4096, 0},
      {"whole units and one byte more", {{"a", 8192}, {"b", 8193}}, 4096, 8192 + 12288},
      {"a unit of one byte is the sizes", {{"a", 7}, {"b", 5}}, 1, 12},
      {"no unit counts bytes", {{"a", 7}}, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(mover::space_taken(c.files, c.unit), c.taken);
  }

  // On this machine's own drive, the rule takes at least what the files do.
  Scratch dir("units");
  for (int i = 0; i < 20; ++i) fixtures::write(dir / ("f" + std::to_string(i) + ".bin"), std::string(100, 'x'));
  const auto unit = platform::allocation_unit(dir.root);
  ASSERT_TRUE(unit);
  EXPECT_GE(*unit, 512u);
  // A power of two has a single bit set, and subtracting one clears it and sets those below, so
  // the two share no bit.
  EXPECT_EQ(*unit & (*unit - 1), 0u) << "a power of two";
  std::uint64_t allocated = 0;
  for (const auto& e : fs::directory_iterator(dir.root)) {
    struct stat st {};
    ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
    // st_blocks counts 512-byte pieces on Linux, whatever the drive's own unit is.
    allocated += static_cast<std::uint64_t>(st.st_blocks) * 512;
  }
  const auto listed = std::get<std::vector<mover::FileEntry>>(mover::list_files(dir.root));
  EXPECT_GE(mover::space_taken(listed, *unit), allocated);
  // Strictly more, because 20 files of 100 bytes hold 2000 bytes but take at least 20 units of 512
  // or more.
  EXPECT_GT(mover::space_taken(listed, *unit), *mover::folder_size(dir.root));
  EXPECT_EQ(platform::allocation_unit(dir / "missing" / "deeper"), std::nullopt);
}

TEST(Mover, SameVolumeIsOneRename) {
  Scratch dir("mover");
  fixtures::install_folder(dir / "Community", kTop, "1.0.0");
  fs::create_directory_symlink(dir / "x", dir / "Community" / kTop / "link");  // fine for a rename
  fs::create_directories(dir / "Addons");
  // A trailing separator on the add-on's folder changes nothing.
  auto job = mover::start(dir / "Community" / kTop / "", dir / "Addons");
  std::optional<mover::Result> r;
  // The move runs on its own thread, so the result is empty until it ends. The loop waits about
  // five seconds at most.
  for (int i = 0; i < 500 && !(r = job->take_result()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(r);
  EXPECT_EQ(std::get<fs::path>(*r), dir / "Addons" / kTop);
  // The result is handed over once; asking again gives nothing.
  EXPECT_EQ(job->take_result(), std::nullopt);
  // A rename copies no bytes, so the total to copy stays at zero.
  EXPECT_EQ(job->total.load(), 0u);
  EXPECT_FALSE(fs::exists(dir / "Community" / kTop));
  // The link dangles, so exists() would report false here even though it moved intact.
  EXPECT_TRUE(fs::is_symlink(dir / "Addons" / kTop / "link"));
}

TEST_F(CrossVolume, LinksAndUnreadableCopiesAreRefused) {
  fs::create_directory_symlink(disk / "x", src / "junction");
  mover::Counters counters;
  EXPECT_EQ(message(mover::run(src, dst, counters)),
            (src / "junction").string() + " is a link: Tarnwick doesn't move folders that contain links.");
  // The refusal comes before anything is written to the destination.
  EXPECT_TRUE(fs::is_empty(dst));
  fs::remove(src / "junction");

  // Empty folders are not copied: an add-on without a file has no copy to
  // check, and the sentence names the add-on, not the copy's own name.
  fs::remove_all(src);
  fs::create_directories(src / "only" / "folders");
  EXPECT_EQ(message(mover::run(src, dst, counters)), "Can't move " + src.string() +
                                                         ": it holds no file, so no copy of it could be made in " +
                                                         dst.string() + " and checked. Nothing was changed.");
  EXPECT_TRUE(fs::exists(src / "only" / "folders"));
  EXPECT_TRUE(fs::is_empty(dst));
}

}  // namespace
