// The move's folder swap between two drives under NTFS rules: the shared
// move cases, then a folder that appears at the target and the source folder
// held open.
#include <gtest/gtest.h>

#include "mover/mover.h"
#include "platform/disk.h"
#include "transfer/faults.h"
#include "transfer/fixtures.h"
#include "transfer/move_cases.h"
// windows.h after the fixtures: it defines names they use.
#include <windows.h>

namespace {

namespace fs = std::filesystem;
using fixtures::Scratch;
using move_cases::CrossVolume;
using move_cases::kTop;
using move_cases::message;

class DriveSwap : public CrossVolume {
 protected:
  // Stops at `point` to run `step` there (standing for another program), then
  // lets the real step go on.
  void at(std::string point, std::function<void()> step) {
    transfer::faults::set([point, step](std::string_view p) {
      if (p == point) step();
      return std::error_code{};
    });
  }
};

TEST_F(DriveSwap, AFolderThatAppearsAtTheTargetIsNotReplaced) {
  // NTFS renames never replace a folder, an empty one included.
  for (bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "empty" : "with a file");
    at("move-in", [&] {
      fs::create_directories(dst / kTop);
      if (!empty) fixtures::write(dst / kTop / "theirs.txt", "theirs");
    });
    mover::Counters counters;
    std::string m = message(mover::run(src, dst, counters));
    transfer::faults::set({});
    EXPECT_EQ(m.rfind("Can't finish the move into " + (dst / kTop).string() + ": ", 0), 0u) << m;
    expect_source_whole();
    std::vector<std::string> left{kTop};
    if (!empty) left.push_back(std::string(kTop) + "\\theirs.txt");
    EXPECT_EQ(fixtures::tree(dst), left);
    fs::remove_all(dst / kTop);
  }
}

TEST_F(DriveSwap, ASourceFolderHeldOpenStopsTheSwap) {
  HANDLE held = INVALID_HANDLE_VALUE;
  at("move-aside", [&] {
    // Another program's handle on the folder, without delete sharing.
    held = CreateFileW(src.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  });
  mover::Counters counters;
  std::string m = message(mover::run(src, dst, counters));
  transfer::faults::set({});
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  CloseHandle(held);
  EXPECT_EQ(m.rfind("Can't move " + src.string() + ": a file is in use (", 0), 0u) << m;
  EXPECT_NE(m.find("Close what uses it"), std::string::npos) << m;
  expect_source_whole();
  EXPECT_TRUE(fs::is_empty(dst));

  // Once it is let go, the same move goes through.
  auto r = mover::run(src, dst, counters);
  ASSERT_EQ(message(r), "");
  EXPECT_TRUE(fixtures::holds_addon(dst, kTop, "1.0.0"));
}

TEST(DriveRules, LettersAndListing) {
  EXPECT_EQ(mover::drive_of("C:\\Users\\x"), "c:");
  EXPECT_TRUE(mover::same_drive("c:\\a", "C:\\b"));
  EXPECT_FALSE(mover::same_drive("C:\\a", "D:\\a"));
  Scratch dir("listing");
  fixtures::write(dir / "b" / "z.bin", "12345");
  fixtures::write(dir / "a.bin", "1");
  fixtures::write(dir / "b.bin", "");
  auto listed = mover::list_files(dir.root);
  auto& files = std::get<std::vector<mover::FileEntry>>(listed);
  std::vector<mover::FileEntry> expected{{"a.bin", 1}, {"b\\z.bin", 5}, {"b.bin", 0}};
  EXPECT_EQ(files, expected);
  EXPECT_EQ(mover::folder_size(dir.root), 6u);
}

}  // namespace
