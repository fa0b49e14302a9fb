// A move across volumes killed at every step from the copy to the deletion
// of the old folder: the add-on always stands whole under its own name in one
// place at least, and the next scan leaves it whole in exactly one place with
// nothing of the move's beside it.
#include <gtest/gtest.h>

#include "mover/mover.h"
#include "platform/disk.h"
#include "transfer/fixtures.h"
#include "transfer/kill_child.h"
#include "transfer/scan.h"
#include "transfer/swaps.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTop = "quillmoor-aircraft-vantor";

bool is_package(std::string_view n) { return n == kTop; }

std::string message(const mover::Result& r) {
  return std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : "";
}

class MoveKill : public ::testing::Test {
 protected:
  fixtures::Scratch disk{"kill-src"};
  fixtures::Scratch other{"kill-dst", "/dev/shm"};
  fs::path community = disk / "Community";
  fs::path src = community / kTop;
  fs::path dst = other.root;

  void SetUp() override {
    auto same = platform::same_volume(disk.root, other.root);
    if (!same || *same) GTEST_SKIP() << "needs two volumes";
    fixtures::install_folder(community, kTop, "1.0.0");
  }

  void move_killed_at(const std::string& point, int nth) {
    ASSERT_TRUE(fixtures::killed_at(point, nth, [this] {
      mover::Counters counters;
      mover::run(src, dst, counters);
    }));
  }

  bool whole_in(const fs::path& folder) { return fixtures::holds_addon(folder, kTop, "1.0.0"); }
  // Every entry of the two folders but the add-on itself.
  std::vector<std::string> beside() {
    std::vector<std::string> out;
    for (const fs::path& folder : {community, dst})
      for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != kTop) out.push_back(e.path().filename().string());
    return out;
  }
  void scan() {
    sims::recover_interrupted_swaps(std::vector<fs::path>{community, dst}, is_package);
    transfer::wait_for_deletions();
  }
  void reset() {
    fs::remove_all(community);
    for (const auto& e : fs::directory_iterator(dst)) fs::remove_all(e.path());
    fixtures::install_folder(community, kTop, "1.0.0");
  }
};

TEST_F(MoveKill, EveryStepLeavesTheAddOnWholeAndTheScanPutsItInOnePlace) {
  struct Case {
    const char* point;
    int nth;
    bool finished;  // where the scan leaves it: the destination, or back at the source
  };
  const Case cases[] = {
      {"move-write", 3, false},  // copying
      {"move-note", 1, false},   // the copy checked, nothing renamed
      {"move-in", 1, false},     // the note written, the copy about to take its name
      {"move-aside", 1, true},   // the copy in place, the source about to be set aside
      {"move-delete", 1, true},  // the source set aside, about to be deleted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    reset();
    move_killed_at(c.point, c.nth);
    EXPECT_TRUE(whole_in(community) || whole_in(dst));

    scan();
    EXPECT_EQ(whole_in(dst), c.finished);
    EXPECT_EQ(whole_in(community), !c.finished);
    EXPECT_EQ(fs::exists(dst / kTop), c.finished);
    EXPECT_EQ(fs::exists(src), !c.finished);
    EXPECT_EQ(beside(), std::vector<std::string>{});

    // A move cut off early is simply asked for again.
    if (!c.finished) {
      mover::Counters counters;
      EXPECT_EQ(message(mover::run(src, dst, counters)), "");
      EXPECT_TRUE(whole_in(dst));
      EXPECT_FALSE(fs::exists(src));
      EXPECT_EQ(beside(), std::vector<std::string>{});
    }
  }
}

// The old folder half deleted when the kill came: the scan clears the rest.
TEST_F(MoveKill, AHalfDeletedOldFolderIsCleared) {
  move_killed_at("move-delete", 1);
  const fs::path aside = community / (std::string(kTop) + ".tarnwick-gone");
  ASSERT_TRUE(fs::exists(aside));
  fs::remove(aside / "manifest.json");
  fs::remove_all(aside / "data");
  scan();
  EXPECT_TRUE(whole_in(dst));
  EXPECT_EQ(beside(), std::vector<std::string>{});
}

// Killed before the copy took its name, the source gone by hand meanwhile:
// the scan, reading the note in the source's folder, makes the checked copy
// the add-on rather than throwing it away, even when the copy's folder is
// the first it looks at.
TEST_F(MoveKill, ACheckedCopyWhoseSourceWentBecomesTheAddOn) {
  move_killed_at("move-in", 1);
  fs::remove_all(src);
  sims::recover_interrupted_swaps({dst, community}, is_package);
  transfer::wait_for_deletions();
  EXPECT_TRUE(whole_in(dst));
  EXPECT_EQ(beside(), std::vector<std::string>{});
}

}  // namespace
