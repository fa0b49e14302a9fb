// An install killed at the worst moments: during the download, during the
// extraction, between the two renames of the swap, just after it and while
// the copy it supersedes is deleted; an uninstall killed before and after its
// rename. What the simulator would load afterwards is always one whole add-on
// (or, for the uninstall, none), and the next install, rescan or uninstall
// puts everything right.
#include <gtest/gtest.h>

#include "transfer/install.h"
#include "transfer/kill_child.h"
#include "transfer/scan.h"
#include "transfer/service_fixture.h"

namespace {

namespace fs = std::filesystem;
using fixtures::kTop;

constexpr int kFiles = 4;
constexpr size_t kSize = 1 << 20;

bool is_package(std::string_view n) { return n == kTop; }

class Kill : public ::testing::Test, public fixtures::ServiceFixture {
 protected:
  void SetUp() override {
    fixtures::install_folder(community, kTop, "1.0.0");
    publish("1.1.0", kFiles, kSize);
  }

  void install_killed_at(const std::string& point, int nth) {
    ASSERT_TRUE(fixtures::killed_at(point, nth, [this] {
      transfer::Job job;
      transfer::install(request, job);
    }));
  }

  // The add-on the simulator would load: exactly one, whole, old or new.
  std::string loaded_version() {
    auto found = sims::scan_folder(community, is_package);
    if (found.size() != 1) return "none";
    std::string v = found[0].version.to_string();
    bool whole = v == "1.0.0" ? fixtures::holds_addon(community, kTop, v)
                              : fixtures::holds_addon(community, kTop, v, kFiles, kSize);
    return whole ? v : "broken " + v;
  }

  bool only_the_addon() { return fixtures::tree(community).front() == kTop && count_top() == 1; }
  size_t count_top() {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(community)) ++n;
    return n;
  }

  std::string install_again() {
    auto s = transfer::start(request);
    return transfer::outcome_text(finish(s));
  }
};

TEST_F(Kill, DuringTheDownload) {
  install_killed_at("download-write", 4);
  EXPECT_EQ(loaded_version(), "1.0.0");
  EXPECT_TRUE(only_the_addon());
  fs::path part = cache_folder() / (file_name("1.1.0") + ".part");
  ASSERT_TRUE(fs::exists(part));
  std::uint64_t kept = fs::file_size(part);
  EXPECT_GT(kept, 0u);
  EXPECT_EQ(install_again(), "Installed");
  EXPECT_EQ(ranges().back(), "bytes=" + std::to_string(kept) + "-");
  EXPECT_EQ(loaded_version(), "1.1.0");
  EXPECT_TRUE(only_the_addon());
}

TEST_F(Kill, DuringTheExtraction) {
  install_killed_at("extract-write", 6);
  EXPECT_EQ(loaded_version(), "1.0.0");
  fs::path staging = community / (std::string(kTop) + ".tarnwick-new");
  ASSERT_TRUE(fs::exists(staging));
  // The half-built copy lacks what makes a folder a package.
  EXPECT_FALSE(fs::exists(staging / "manifest.json"));
  EXPECT_FALSE(fs::exists(staging / "layout.json"));
  EXPECT_EQ(install_again(), "Installed");
  EXPECT_EQ(loaded_version(), "1.1.0");
  EXPECT_TRUE(only_the_addon());
}

TEST_F(Kill, BetweenTheTwoRenamesRecoveredByTheNextInstall) {
  install_killed_at("swap-in", 1);
  EXPECT_FALSE(fs::exists(community / kTop));
  EXPECT_TRUE(fixtures::holds_addon(community, std::string(kTop) + ".tarnwick-old", "1.0.0"));
  EXPECT_EQ(install_again(), "Installed");
  EXPECT_EQ(loaded_version(), "1.1.0");
  EXPECT_TRUE(only_the_addon());
}

TEST_F(Kill, BetweenTheTwoRenamesRecoveredByARescan) {
  install_killed_at("swap-in", 1);
  auto recovered = sims::recover_interrupted_swaps({community}, is_package);
  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_EQ(loaded_version(), "1.0.0");
  // The staging folder the crash left is not a package; the next install
  // clears it.
  EXPECT_EQ(install_again(), "Installed");
  EXPECT_TRUE(only_the_addon());
}

TEST_F(Kill, BetweenTheTwoRenamesThenUninstalled) {
  install_killed_at("swap-in", 1);
  EXPECT_EQ(transfer::uninstall(community / kTop, Simulator::fs2020), std::nullopt);
  for (int i = 0; i < 200 && count_top() > 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(fs::exists(community / kTop));
  EXPECT_FALSE(fs::exists(community / (std::string(kTop) + ".tarnwick-old")));
  EXPECT_FALSE(fs::exists(community / (std::string(kTop) + ".tarnwick-new")));
}

TEST_F(Kill, BetweenTheTwoRenamesRecoveredByTheRescanAlone) {
  install_killed_at("swap-in", 1);
  sims::recover_interrupted_swaps({community}, is_package);
  transfer::wait_for_deletions();
  EXPECT_EQ(loaded_version(), "1.0.0");
  EXPECT_TRUE(only_the_addon()) << "the staging folder goes too";
}

// An update that supersedes a copy elsewhere, killed while that copy is
// deleted: no half add-on stands under its name there, and the scan of its
// folder clears what is left.
TEST_F(Kill, WhileTheSupersededCopyIsDeleted) {
  const fs::path elsewhere = dir / "Addons";
  fixtures::install_folder(elsewhere, kTop, "1.0.0");
  request.replaces = elsewhere / kTop;
  install_killed_at("delete-replaced", 1);
  EXPECT_EQ(loaded_version(), "1.1.0");
  EXPECT_FALSE(fs::exists(elsewhere / kTop));
  sims::recover_interrupted_swaps({elsewhere}, is_package);
  transfer::wait_for_deletions();
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

// Killed before the uninstall's rename, or on its deletion thread after it.
void uninstall_killed_at(const fs::path& folder, const std::string& point) {
  ASSERT_TRUE(fixtures::killed_at(point, 1, [&] { transfer::uninstall(folder, Simulator::fs2020); }));
}

TEST_F(Kill, AnUninstallLeavesTheAddOnWholeOrGoneAndTheNextOneOrTheScanFinishesIt) {
  const fs::path removal = community / (std::string(kTop) + ".tarnwick-gone");
  struct Case {
    const char* point;
    bool gone;  // the add-on out of sight after the kill
  };
  for (const Case c : {Case{"uninstall-aside", false}, Case{"uninstall-delete", true}}) {
    for (bool by_scan : {true, false}) {
      SCOPED_TRACE(std::string(c.point) + (by_scan ? ", then a scan" : ", then uninstalled again"));
      fs::remove_all(community);
      fixtures::install_folder(community, kTop, "1.0.0");
      uninstall_killed_at(community / kTop, c.point);
      EXPECT_EQ(loaded_version(), c.gone ? "none" : "1.0.0");
      EXPECT_EQ(fs::exists(community / kTop), !c.gone);
      if (by_scan) {
        sims::recover_interrupted_swaps({community}, is_package);
        transfer::wait_for_deletions();
        EXPECT_EQ(count_top(), c.gone ? 0u : 1u);
        continue;
      }
      EXPECT_EQ(transfer::uninstall(community / kTop, Simulator::fs2020), std::nullopt);
      for (int i = 0; i < 500 && count_top() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_EQ(count_top(), 0u);
      EXPECT_FALSE(fs::exists(removal));
    }
  }
}

TEST_F(Kill, RightAfterTheSwap) {
  install_killed_at("delete-backup", 1);
  EXPECT_EQ(loaded_version(), "1.1.0");
  EXPECT_EQ(install_again(), "Installed");
  EXPECT_TRUE(only_the_addon());
}

}  // namespace
