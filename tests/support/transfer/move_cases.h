#pragma once
// The move between two volumes, shared by the Linux build (the temporary
// folder and /dev/shm) and the Windows build under Wine (C: and the drive of
// the build folder).
#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "mover/mover.h"
#include "platform/disk.h"
#include "transfer/faults.h"
#include "transfer/fixtures.h"
#include "transfer/swaps.h"

namespace move_cases {

namespace fs = std::filesystem;
using fixtures::Scratch;

inline constexpr const char* kTop = "quillmoor-aircraft-vantor";

inline std::string message(const mover::Result& r) {
  return std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : "";
}

inline fs::path other_volume() {
#ifdef _WIN32
  return fs::current_path();
#else
  return "/dev/shm";
#endif
}

class CrossVolume : public ::testing::Test {
 protected:
  Scratch disk{"mover-src"};
  Scratch other{"mover-dst", other_volume()};
  fs::path src = disk / "Community" / kTop;
  fs::path dst = other.root;
  void SetUp() override {
    auto same = platform::same_volume(disk.root, other.root);
    if (!same || *same) GTEST_SKIP() << "needs two volumes";
    fixtures::install_folder(disk / "Community", kTop, "1.0.0");
  }
  void TearDown() override { transfer::faults::set({}); }
  void expect_source_whole() {
    EXPECT_TRUE(fixtures::holds_addon(disk / "Community", kTop, "1.0.0"));
    EXPECT_EQ(fixtures::tree(disk / "Community").front(), kTop);
    EXPECT_FALSE(fs::exists(disk / "Community" / (std::string(kTop) + ".tarnwick-gone")));
    EXPECT_FALSE(fs::exists(dst / (std::string(kTop) + ".tarnwick-new")));
  }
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
#ifdef _WIN32
  // Windows may refuse for a moment to delete a file that was written or read
  // a moment before (seen once under a fresh Wine prefix); the set-aside
  // source or the move's note then stays under its swap name, which the next
  // scan settles. Nothing else may be left.
  for (const auto& left : fixtures::tree(disk / "Community")) {
    const bool swap_name = left.rfind(std::string(kTop) + std::string(transfer::kRemovalSuffix), 0) == 0 ||
                           left == std::string(kTop) + std::string(transfer::kMoveNoteSuffix);
    EXPECT_TRUE(swap_name) << left;
  }
#else
  EXPECT_TRUE(fs::is_empty(disk / "Community"));
#endif
  EXPECT_EQ(fixtures::tree(dst).front(), kTop);
}

TEST_F(CrossVolume, OnlyEmptyFilesStillMove) {
  // A folder of its own rather than the fixture's emptied: under a fresh Wine
  // prefix, deleting files a moment after they were written was seen to fail
  // once with a sharing violation, which is no part of what this case checks.
  const fs::path lone = disk / "Other" / kTop;
  fixtures::write(lone / "a.bin", "");
  mover::Counters c;
  auto r = mover::run(lone, dst, c);
  ASSERT_EQ(message(r), "");
  EXPECT_EQ(c.total.load(), 1u);
  EXPECT_TRUE(fs::is_regular_file(dst / kTop / "a.bin"));
}

TEST_F(CrossVolume, FailuresLeaveTheSourceWhole) {
  struct Case {
    const char* what;
    const char* point;  // where the fault is injected
    std::error_code error;
    std::string starts;
    std::string ends = "";
    int nth = 0;             // only at the point's nth pass (0: at every one)
    std::string after = "";  // passes counted once this point is reached
  };
  const std::string moving = "Can't move " + src.string() + ": ";
  const auto e = [](std::errc c) { return std::make_error_code(c); };
  const std::string full_there = "the drive of " + dst.string() + " is full (";
  const std::string free_some = "). Free some space there, then try again.";
  const std::string io_code = " (os error " + std::to_string(EIO) + ")";
  std::vector<Case> cases = {
      // The copy's own folder is no name the user knows: the add-on and the
      // folder it was going to are.
      {"write fails", "move-write", e(std::errc::io_error), moving + "Tarnwick can't write in " + dst.string() + " (",
       "). Check that the folder can be written, then try again."},
      {"destination drive full", "move-write", e(std::errc::no_space_on_device), moving + full_there, free_some},
      // Reading the copy back is the move's own step too.
      {"copy cannot be read back", "move-read-back", e(std::errc::too_many_files_open),
       moving + "Tarnwick can't read back its copy in " + dst.string() + " (", "). Nothing was moved: try again."},
      {"source busy", "move-aside", e(std::errc::io_error), moving + "a file is in use ("},
      {"swap fails", "move-in", e(std::errc::io_error), "Can't finish the move into " + (dst / kTop).string() + ": "},
      {"destination drive full at the swap", "move-in", e(std::errc::no_space_on_device), moving + full_there,
       free_some},
      // A listing that breaks off is no smaller add-on: the add-on's folder
      // holds three entries, its data folder three files.
      {"listing breaks off at its second read", "folder-read", e(std::errc::io_error),
       "Can't read " + src.string() + ": ", io_code, 2},
      {"listing breaks off at its third read", "folder-read", e(std::errc::io_error),
       "Can't read " + src.string() + ": ", io_code, 3},
      {"listing breaks off at its last read", "folder-read", e(std::errc::io_error),
       "Can't read " + src.string() + ": ", io_code, 4},
      {"a folder inside breaks off", "folder-read", e(std::errc::io_error),
       "Can't read " + (src / "data").string() + ": ", io_code, 6},
      {"the copy's read-back breaks off", "folder-read", e(std::errc::io_error),
       moving + "Tarnwick can't read back its copy in " + dst.string() + " (", "). Nothing was moved: try again.", 2,
       "move-read-back"},
      // The note beside the source is no file of the user's: its failure is
      // told as the move's.
      {"source drive full", "move-note", e(std::errc::no_space_on_device), moving + "its drive is full (", free_some},
      {"source folder read-only", "move-note", e(std::errc::permission_denied),
       moving + "Tarnwick can't write in the folder that holds it (",
       "). Check that the folder can be written, then try again."},
  };
#ifdef EDQUOT
  // A quota used up is a full drive to the user.
  const std::error_code quota(EDQUOT, std::generic_category());
  cases.push_back({"destination quota used up", "move-write", quota, moving + full_there, free_some});
  cases.push_back({"source quota used up", "move-note", quota, moving + "its drive is full (", free_some});
  cases.push_back({"destination quota used up at the swap", "move-in", quota, moving + full_there, free_some});
#endif
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int passes = 0;
    bool counting = c.after.empty();
    transfer::faults::set([&](std::string_view p) {
      if (p == c.after) counting = true;
      if (p != c.point || !counting) return std::error_code{};
      return c.nth == 0 || ++passes == c.nth ? c.error : std::error_code{};
    });
    mover::Counters counters;
    std::string m = message(mover::run(src, dst, counters));
    transfer::faults::set({});
    EXPECT_EQ(m.rfind(c.starts, 0), 0u) << m;
    EXPECT_TRUE(m.ends_with(c.ends)) << m;
    EXPECT_EQ(m.find(".tarnwick-moved"), std::string::npos) << m;
    EXPECT_EQ(m.find(".tarnwick-new"), std::string::npos) << m;
    const bool whole = fixtures::holds_addon(disk / "Community", kTop, "1.0.0");
    EXPECT_TRUE(whole);
    EXPECT_TRUE(fs::is_empty(dst));
    const std::vector<std::string> left = fixtures::tree(disk / "Community");
    EXPECT_EQ(left.empty() ? "" : left.front(), kTop);
    EXPECT_EQ(left.size(), fixtures::tree(src).size() + 1) << "nothing beside it";
    if (whole) continue;
    // A move let through: the next case starts from the add-on in its place.
    for (const auto& e : fs::directory_iterator(dst)) fs::remove_all(e.path());
    fs::remove_all(disk / "Community");
    fixtures::install_folder(disk / "Community", kTop, "1.0.0");
  }
}

}  // namespace move_cases
