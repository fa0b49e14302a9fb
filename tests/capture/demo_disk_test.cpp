/*
 * Writes the demo library to a scratch folder, points a library state at the result and compares
 * it with the demo it came from. rescanned() does both steps and ScratchDir cleans up. One test
 * plants a dead link and expects it alone to be found; the other writes twice to the same place.
 */
#include "capture/demo_disk.h"

#include <gtest/gtest.h>

#include <random>

namespace {

namespace fs = std::filesystem;
using library::LinkKind;

struct ScratchDir {
  fs::path root;
  ScratchDir() {
    std::random_device rd;
    // Only the name is made here; the folder itself is left to the code under test.
    root = fs::temp_directory_path() / ("tarnwick-demo-disk-" + std::to_string(rd()) + std::to_string(rd()));
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code form does not throw on a file system error, which must not happen in a
    // destructor.
    fs::remove_all(root, ec);
  }
};

// The demo library after it was written out and rescanned from `base`.
library::LibraryState rescanned(const fs::path& base, const std::optional<library::InstalledKey>& dead) {
  library::LibraryState state = library::demo_installed(false);
  auto written = capture::write_demo_disk(base, state, dead);
  // The message after << is evaluated only when the check fails, which is when the variant holds
  // the error string.
  EXPECT_TRUE(std::holds_alternative<capture::DemoFolders>(written)) << std::get<std::string>(written);
  if (auto* folders = std::get_if<capture::DemoFolders>(&written)) state.set_folders(*folders);
  return state;
}

}  // namespace

TEST(DemoDisk, ARescanFindsTheDemoLibraryWithTheOneDeadLink) {
  ScratchDir scratch;
  const library::LibraryState demo = library::demo_installed(false);
  const library::InstalledKey dunmore{Simulator::fs2024, "dunmore"};
  const library::LibraryState state = rescanned(scratch.root, dunmore);

  // Equal sizes, together with each demo key being found below, mean the rescan added nothing and
  // lost nothing.
  ASSERT_EQ(state.installed_map.size(), demo.installed_map.size());
  for (const auto& [key, before] : demo.installed_map) {
    const library::Installed* after = state.installed(key.first, key.second);
    ASSERT_NE(after, nullptr) << key.second;
    EXPECT_EQ(after->build, before.build) << key.second;
    EXPECT_EQ(after->version, before.version) << key.second;
    ASSERT_TRUE(after->folder) << key.second;
    // FS2020 has no Community folder in the demo, so its links stay unchecked.
    const LinkKind want = key == dunmore                   ? LinkKind::NotLoaded
                          : key.first == Simulator::fs2024 ? LinkKind::Loaded
                                                           : LinkKind::Unchecked;
    // The dead key is tested first above: dunmore is an FS2024 add-on too and would otherwise be
    // expected as Loaded.
    EXPECT_EQ(after->link.kind, want) << key.second;
  }
  EXPECT_EQ(state.link_state(Simulator::fs2024, "dunmore").dead_link, "quillmoor-aircraft-dunmore");
  EXPECT_FALSE(state.community(Simulator::fs2020));
}

TEST(DemoDisk, WritingAgainReplacesTheEarlierDisk) {
  ScratchDir scratch;
  (void)rescanned(scratch.root, library::InstalledKey{Simulator::fs2024, "corvane"});
  // Each call starts from a fresh demo state, so only the disk carries over. Were the first one
  // left in place, corvane would still be NotLoaded.
  const library::LibraryState state = rescanned(scratch.root, std::nullopt);
  for (const char* slug : {"corvane", "vantor", "merrow", "dunmore"})
    EXPECT_EQ(state.link_state(Simulator::fs2024, slug).kind, LinkKind::Loaded) << slug;
}
