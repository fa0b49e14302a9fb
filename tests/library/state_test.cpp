// The library's state: rescans of real folders, the queries the views ask,
// the messages and the simulated queue of the demo library.
#include "library/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "library/message.h"
#include "library/view.h"
#include "library_fixtures.h"
#include "transfer/sims.h"
#include "transfer/swaps.h"
#include "widgets/text.h"

namespace {

namespace fs = std::filesystem;
using library::LibraryState;
using library::LinkKind;
namespace m = library::msg;

struct Scratch {
  fs::path root;
  Scratch() {
    std::random_device rd;
    root = fs::temp_directory_path() / ("tarnwick-library-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

class Rescan : public ::testing::Test {
 protected:
  Scratch scratch;
  fs::path addons = scratch.root / "addons";
  fs::path community = scratch.root / "Community";
  LibraryState state = libfix::empty_state(
      {libfix::product("vantor", "1.2.0"), libfix::product("merrow", "2.0.0", {"fs2020", "fs2024"})});
  void SetUp() override {
    fs::create_directories(addons);
    fs::create_directories(community);
  }
  void hand_over() {
    state.set_folders({library::SimFolders{addons, community}, library::SimFolders{addons, community}});
  }
};

TEST_F(Rescan, FindsAddonsInstalledAndRemovedByHand) {
  libfix::addon(addons / "quillmoor-aircraft-vantor", "1.1.0");
  libfix::addon(community / "Quillmoor-Aircraft-Merrow-2024", "2.0.0");  // letter case differs
  libfix::addon(community / "someone-elses-plane", "9.0.0");
  libfix::write(community / "quillmoor-aircraft-merrow" / "manifest.json",
                "\xEF\xBB\xBF{\"package_version\":\"1.0.0\"}");
  hand_over();

  const library::Installed* vantor = state.installed(Simulator::fs2020, "vantor");
  ASSERT_NE(vantor, nullptr);
  EXPECT_EQ(vantor->version, catalog::Version::parse("1.1.0"));
  EXPECT_EQ(vantor->build, "fs2020");
  EXPECT_EQ(vantor->link.kind, LinkKind::NotLoaded);  // in the add-ons folder, not linked from Community
  const library::Installed* merrow = state.installed(Simulator::fs2024, "merrow");
  ASSERT_NE(merrow, nullptr);
  EXPECT_EQ(merrow->build, "fs2024");
  EXPECT_EQ(merrow->link.kind, LinkKind::Loaded);
  // The fs2020 copy's manifest starts with a byte-order mark, so it is not
  // found: fs2020 sees only the other build in the shared folder.
  ASSERT_NE(state.installed(Simulator::fs2020, "merrow"), nullptr);
  EXPECT_EQ(state.installed(Simulator::fs2020, "merrow")->build, "fs2024");
  EXPECT_TRUE(state.update_available(Simulator::fs2020, *state.product("vantor")));

  fs::remove_all(addons / "quillmoor-aircraft-vantor");
  state.update(m::Refresh{}, Simulator::fs2020);  // the App rescans for Refresh; the library does nothing
  EXPECT_NE(state.installed(Simulator::fs2020, "vantor"), nullptr);
  state.rescan();
  EXPECT_EQ(state.installed(Simulator::fs2020, "vantor"), nullptr);
}

TEST_F(Rescan, LinkedFolderIsLoadedOnceAndADeadLinkIsNamed) {
  libfix::addon(addons / "quillmoor-aircraft-vantor", "1.2.0");
  fs::create_directory_symlink(addons / "quillmoor-aircraft-vantor", community / "quillmoor-aircraft-vantor");
  fs::create_directory_symlink(scratch.root / "gone", community / "quillmoor-aircraft-merrow");
  libfix::addon(addons / "quillmoor-aircraft-merrow", "2.0.0");
  hand_over();
  const library::Installed* vantor = state.installed(Simulator::fs2020, "vantor");
  ASSERT_NE(vantor, nullptr);
  EXPECT_EQ(vantor->link.kind, LinkKind::Loaded);
  const library::Installed* merrow = state.installed(Simulator::fs2020, "merrow");
  ASSERT_NE(merrow, nullptr);
  EXPECT_EQ(merrow->link.kind, LinkKind::NotLoaded);
  EXPECT_EQ(merrow->link.dead_link, "quillmoor-aircraft-merrow");
}

TEST_F(Rescan, TheBuildThatServesTheSimulatorWinsWhateverTheOrder) {
  libfix::addon(addons / "quillmoor-aircraft-merrow", "2.0.0");          // fs2020 build, found first
  libfix::addon(community / "quillmoor-aircraft-merrow-2024", "1.9.0");  // fs2024 build
  hand_over();
  EXPECT_EQ(state.installed(Simulator::fs2024, "merrow")->build, "fs2024");
  EXPECT_EQ(state.installed(Simulator::fs2020, "merrow")->build, "fs2020");
}

TEST_F(Rescan, NewcomerViewHidesTheLibraryAndARescanKeepsTheStashCurrent) {
  libfix::addon(addons / "quillmoor-aircraft-vantor", "1.2.0");
  hand_over();
  state.owned = {"vantor"};
  state.set_newcomer_view(true);
  state.set_newcomer_view(true);
  EXPECT_TRUE(state.installed_map.empty());
  EXPECT_TRUE(state.owned.empty());
  libfix::addon(addons / "quillmoor-aircraft-merrow", "2.0.0");
  state.rescan();
  EXPECT_TRUE(state.installed_map.empty());
  state.set_newcomer_view(false);
  EXPECT_NE(state.installed(Simulator::fs2020, "merrow"), nullptr);
  EXPECT_EQ(state.owned, std::set<std::string>{"vantor"});
}

// A rescan reuses the records of the last one: whatever changed on disk,
// in the same folder or in another, must show in every field.
TEST_F(Rescan, ARecordFoundAgainTakesEverythingFromTheNewFind) {
  libfix::addon(addons / "quillmoor-aircraft-vantor", "1.1.0");
  libfix::addon(community / "quillmoor-aircraft-merrow-2024", "2.0.0");
  hand_over();
  ASSERT_NE(state.installed(Simulator::fs2020, "vantor"), nullptr);
  EXPECT_EQ(state.installed(Simulator::fs2024, "merrow")->build, "fs2024");

  // Same folder, new version, and now a dead link names it.
  libfix::addon(addons / "quillmoor-aircraft-vantor", "1.3.0");
  fs::create_directory_symlink(scratch.root / "gone", community / "quillmoor-aircraft-vantor");
  // The other build in place of the first.
  fs::remove_all(community / "quillmoor-aircraft-merrow-2024");
  libfix::addon(community / "quillmoor-aircraft-merrow", "1.5.0");
  state.rescan();
  const library::Installed* vantor = state.installed(Simulator::fs2020, "vantor");
  ASSERT_NE(vantor, nullptr);
  EXPECT_EQ(vantor->folder, addons / "quillmoor-aircraft-vantor");
  EXPECT_EQ(vantor->version, catalog::Version::parse("1.3.0"));
  EXPECT_EQ(vantor->link.kind, LinkKind::NotLoaded);
  EXPECT_EQ(vantor->link.dead_link, "quillmoor-aircraft-vantor");
  const library::Installed* merrow = state.installed(Simulator::fs2024, "merrow");
  ASSERT_NE(merrow, nullptr);
  EXPECT_EQ(merrow->build, "fs2020");
  EXPECT_EQ(merrow->folder, community / "quillmoor-aircraft-merrow");
  EXPECT_EQ(merrow->version, catalog::Version::parse("1.5.0"));

  // Moved into Community: another folder, loaded, the dead link gone.
  fs::remove(community / "quillmoor-aircraft-vantor");
  fs::rename(addons / "quillmoor-aircraft-vantor", community / "Quillmoor-Aircraft-Vantor");
  state.rescan();
  vantor = state.installed(Simulator::fs2020, "vantor");
  ASSERT_NE(vantor, nullptr);
  EXPECT_EQ(vantor->folder, community / "Quillmoor-Aircraft-Vantor");
  EXPECT_EQ(vantor->link, (library::CommunityLink{LinkKind::Loaded, {}, {}}));
  EXPECT_EQ(state.installed_map.size(), 4u);  // vantor and merrow in both simulators
}

// What a killed install, move or uninstall left is put right before the
// folders are read: the add-on is found under its own name, and nothing of
// the swap stays beside it.
TEST_F(Rescan, PutsRightWhatAnInterruptedSwapLeft) {
  libfix::addon(addons / "quillmoor-aircraft-vantor.tarnwick-old", "1.1.0");
  libfix::addon(addons / "quillmoor-aircraft-vantor.tarnwick-new", "1.2.0");
  libfix::addon(community / "quillmoor-aircraft-merrow-2024.tarnwick-gone", "2.0.0");
  libfix::addon(community / "someone-elses-plane.tarnwick-gone", "1.0.0");
  hand_over();
  const library::Installed* vantor = state.installed(Simulator::fs2020, "vantor");
  ASSERT_NE(vantor, nullptr);
  EXPECT_EQ(vantor->version, catalog::Version::parse("1.1.0"));
  EXPECT_EQ(state.installed(Simulator::fs2024, "merrow"), nullptr);
  const auto names = [](const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    return out;
  };
  transfer::wait_for_deletions();  // what must go is deleted behind the rescan
  EXPECT_EQ(names(addons), std::vector<std::string>{"quillmoor-aircraft-vantor"});
  EXPECT_EQ(names(community), std::vector<std::string>{"someone-elses-plane.tarnwick-gone"}) << "not one of ours";
}

// A move cut off before its checked copy took its name, the source then gone
// by other hands: the rescan reads the note beside the source before it
// clears the install folder, so the copy becomes the add-on.
TEST_F(Rescan, AMovesCheckedCopyInAnotherFolderOutlivesTheScanOfThatFolder) {
  libfix::addon(addons / "quillmoor-aircraft-vantor.tarnwick-new", "1.2.0");
  ASSERT_FALSE(
      transfer::write_move_note(community / "quillmoor-aircraft-vantor", addons / "quillmoor-aircraft-vantor"));
  hand_over();
  transfer::wait_for_deletions();
  const library::Installed* vantor = state.installed(Simulator::fs2020, "vantor");
  ASSERT_NE(vantor, nullptr);
  EXPECT_EQ(vantor->version, catalog::Version::parse("1.2.0"));
  EXPECT_EQ(vantor->folder, addons / "quillmoor-aircraft-vantor");
  EXPECT_FALSE(fs::exists(community / "quillmoor-aircraft-vantor.tarnwick-moved"));
}

// Package names match in ASCII letter case only: other letters must be the
// same code points, and nothing else about the name may differ.
TEST_F(Rescan, FolderNamesMatchPackagesIgnoringAsciiCaseOnly) {
  product::Product accented = libfix::product("elan", "1.0.0");
  accented.builds[0].packages = {"quillmoor-\xC3\xA9lan"};  // é
  product::Product kelvin = libfix::product("kite", "1.0.0");
  kelvin.builds[0].packages = {"quillmoor-kite"};
  state.products.push_back(accented);
  state.products.push_back(kelvin);
  const struct {
    std::string folder;
    std::string slug;  // empty: no product takes the folder
  } cases[] = {
      {"quillmoor-aircraft-vantor", "vantor"},
      {"QUILLMOOR-AIRCRAFT-VANTOR", "vantor"},
      {"Quillmoor-Aircraft-Merrow-2024", "merrow"},
      {"QUILLMOOR-\xC3\xA9LAN", "elan"},
      {"quillmoor-\xC3\x89lan", ""},      // É: not an ASCII letter
      {"quillmoor-\xE2\x84\xAAite", ""},  // the Kelvin sign, which lower-cases to k
      {"quillmoor-aircraft-vanto", ""},
      {"quillmoor-aircraft-vantor ", ""},
      {"quillmoor-aircraft-vantor.old", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    libfix::addon(addons / c.folder, "1.0.0");
    hand_over();
    std::vector<std::string> slugs;
    for (const auto& [key, record] : state.installed_map)
      if (key.first == Simulator::fs2020) slugs.push_back(key.second);
    EXPECT_EQ(slugs, c.slug.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.slug});
    fs::remove_all(addons / c.folder);
  }
}

// A package name listed by two products, and by two builds of the first:
// the folder belongs to the first product in catalog order, with the first
// of its builds that lists the name.
TEST_F(Rescan, AFolderNamedLikeTwoProductsBelongsToTheFirstInCatalogOrder) {
  state.products[1].builds[0].packages.push_back("quillmoor-shared");  // merrow's fs2020 build
  state.products[1].builds[1].packages.push_back("Quillmoor-Shared");  // and its fs2024 build
  state.products[0].builds[0].packages.push_back("QUILLMOOR-SHARED");  // vantor, later in the catalog
  std::swap(state.products[0], state.products[1]);                     // merrow first
  libfix::addon(addons / "quillmoor-shared", "3.0.0");
  libfix::addon(community / "quillmoor-aircraft-vantor", "1.2.0");
  hand_over();
  const library::Installed* merrow = state.installed(Simulator::fs2020, "merrow");
  ASSERT_NE(merrow, nullptr);
  EXPECT_EQ(merrow->build, "fs2020");
  EXPECT_EQ(merrow->version, catalog::Version::parse("3.0.0"));
  const library::Installed* vantor = state.installed(Simulator::fs2020, "vantor");
  ASSERT_NE(vantor, nullptr);  // still found by its own package
  EXPECT_EQ(vantor->version, catalog::Version::parse("1.2.0"));
  EXPECT_EQ(vantor->link.kind, LinkKind::Loaded);
}

// Two records name one folder when their paths are equal after lower-casing
// and dropping empty and "." parts; the earlier record stays.
TEST(AddFound, DropsEveryOtherSpellingOfAFolderAlreadyFound) {
  const fs::path base = "/data/addons";
  const struct {
    fs::path path;
    bool kept;
  } cases[] = {
      {base / "quillmoor-aircraft-vantor", false},
      {"/DATA/Addons/Quillmoor-Aircraft-Vantor", false},
      {"/data//addons/./quillmoor-aircraft-vantor", false},
      {"/data/addons/quillmoor-aircraft-vantor/", false},
      {"/data/addons/quillmoor-aircraft-vantor/.", false},
      {"/data/addons/\xC3\x89lan", false},  // É against the é already listed
      {"/data/other/quillmoor-aircraft-vantor", true},
      {"/data/addons/quillmoor-aircraft-vantor-2024", true},
      {"/data/addons/quillmoor-aircraft-vantor/inner", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::vector<library::FoundPackage> list{
        {"quillmoor-aircraft-vantor", base / "quillmoor-aircraft-vantor", {1, 0, 0}},
        {"\xC3\xA9lan", base / "\xC3\xA9lan", {1, 0, 0}}};
    library::add_found(list, {{"quillmoor-aircraft-vantor", c.path, {2, 0, 0}}});
    EXPECT_EQ(list.size(), c.kept ? 3u : 2u);
    EXPECT_EQ(list[0].version, catalog::Version::parse("1.0.0"));
  }
}

TEST(AddFound, DropsDuplicatesWithinOneBatchKeepingTheFirst) {
  std::vector<library::FoundPackage> list;
  library::add_found(
      list,
      {{"a", "/x/quillmoor-a", {1, 0, 0}}, {"b", "/x/quillmoor-b", {1, 0, 0}}, {"a", "/X/Quillmoor-A", {2, 0, 0}}});
  library::add_found(list, {{"b", "/x/quillmoor-b/", {3, 0, 0}}, {"c", "/y/quillmoor-a", {1, 0, 0}}});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].path, "/x/quillmoor-a");
  EXPECT_EQ(list[0].version, catalog::Version::parse("1.0.0"));
  EXPECT_EQ(list[1].version, catalog::Version::parse("1.0.0"));
  EXPECT_EQ(list[2].path, "/y/quillmoor-a");
}

TEST(LibraryQueries, UpdateChecksCompareNumbersAndBuilds) {
  LibraryState s = libfix::empty_state(
      {libfix::product("vantor", "1.10.0"), libfix::product("merrow", "2.0.0", {"fs2020", "fs2024"})});
  s.installed_map[{Simulator::fs2020, "vantor"}] = {"fs2020", std::nullopt, {}, catalog::Version::parse("1.2.9")};
  s.installed_map[{Simulator::fs2024, "merrow"}] = {"fs2020", std::nullopt, {}, catalog::Version::parse("2.0.0")};
  s.installed_map[{Simulator::fs2020, "merrow"}] = {"fs2020", std::nullopt, {}, catalog::Version::parse("2.0.0")};
  EXPECT_TRUE(s.update_available(Simulator::fs2020, *s.product("vantor")));
  EXPECT_TRUE(s.update_available(Simulator::fs2024, *s.product("merrow")));  // another build serves fs2024
  EXPECT_FALSE(s.update_available(Simulator::fs2020, *s.product("merrow")));
  EXPECT_FALSE(s.update_available(Simulator::fs2024, *s.product("vantor")));  // not installed there
  EXPECT_FALSE(s.can_update(Simulator::fs2020, *s.product("vantor")));        // known owned list without it
  s.owned_known = false;
  EXPECT_TRUE(s.can_update(Simulator::fs2020, *s.product("vantor")));
  EXPECT_FALSE(library::has_update_filter(s, Simulator::fs2020, *s.product("vantor")));
  EXPECT_EQ(s.update_state("vantor"), widgets::UpdateState::UpdateAvailable);
  EXPECT_EQ(s.update_state("nobody"), widgets::UpdateState::NotInstalled);
}

TEST(LibraryQueries, UpdateAllCollectsOwnedProductsWithAnUpdateInListOrder) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.10.0"), libfix::product("merrow", "2.1.0"),
                                        libfix::product("corvane", "3.0.0"), libfix::product("dunmore", "1.0.0")});
  for (const char* slug : {"vantor", "merrow", "corvane", "dunmore"})
    s.installed_map[{Simulator::fs2020, slug}] = {"fs2020", std::nullopt, {}, catalog::Version::parse("1.0.0")};
  s.owned = {"merrow", "vantor", "dunmore"};  // corvane has an update but is not owned; dunmore is current
  s.owned_known = true;
  const std::vector<std::string> both = {"vantor", "merrow"};
  EXPECT_EQ(library::collect_slugs(s.products, s, Simulator::fs2020), both);
  EXPECT_TRUE(library::collect_slugs(s.products, s, Simulator::fs2024).empty()) << "nothing installed there";
  s.owned_known = false;
  EXPECT_TRUE(library::collect_slugs(s.products, s, Simulator::fs2020).empty()) << "an unknown owned list allows none";
}

TEST(LibraryQueries, OverlayKeyFollowsTheOrderOfTheLayers) {
  LibraryState s;
  EXPECT_EQ(s.overlay_key(), std::nullopt);
  s.manage = "a";
  s.confirm = "b";
  EXPECT_EQ(s.overlay_key(), "confirm:b");
  s.moving = library::MoveJob{"c", {Simulator::fs2020}, {}, 0, nullptr, std::nullopt, 0};
  EXPECT_EQ(s.overlay_key(), "confirm:b");  // a hidden move shows nothing
  s.moving_shown = true;
  EXPECT_EQ(s.overlay_key(), "moving:c");
}

TEST(LibraryQueries, ChosenFolderDropsThePackageFolderAndTheDefault) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0")});
  s.folders[0].addons = fs::path("/sims/addons");
  EXPECT_EQ(s.chosen_folder(Simulator::fs2020, "vantor", "/sims/addons"), std::nullopt);
  EXPECT_EQ(s.chosen_folder(Simulator::fs2020, "vantor", "/sims/addons/Quillmoor-Aircraft-Vantor"), std::nullopt);
  EXPECT_EQ(s.chosen_folder(Simulator::fs2020, "vantor", "/mine/quillmoor-aircraft-vantor"), fs::path("/mine"));
  EXPECT_EQ(s.chosen_folder(Simulator::fs2020, "vantor", "/mine/planes"), fs::path("/mine/planes"));
}

TEST(LibraryMessages, BackClosesOneLayerAtATime) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0")});
  s.move_dialog = library::MoveDialog{};
  s.confirm = "vantor";
  s.changelog = "vantor";
  s.menu = "vantor";
  s.update(m::Back{}, Simulator::fs2020);
  EXPECT_FALSE(s.move_dialog);
  EXPECT_TRUE(s.confirm);
  s.update(m::Back{}, Simulator::fs2020);
  EXPECT_FALSE(s.confirm);
  EXPECT_TRUE(s.changelog);
  s.update(m::Back{}, Simulator::fs2020);
  EXPECT_FALSE(s.changelog || s.menu);
}

TEST(LibraryMessages, ViewerStepWrapsAroundTheGallery) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0")});
  s.products[0].gallery.resize(5);
  s.update(m::OpenViewer{"vantor", 0}, Simulator::fs2020);
  s.update(m::ViewerStep{-1}, Simulator::fs2020);
  EXPECT_EQ(s.viewer_index, 4u);
  s.update(m::ViewerStep{2}, Simulator::fs2020);
  EXPECT_EQ(s.viewer_index, 1u);
}

TEST(LibraryMessages, InstallNeedsOwnershipAndQueuesOncePerSimulator) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.3.0")});
  s.update(m::Install{"vantor"}, Simulator::fs2020);
  EXPECT_TRUE(s.downloads.empty());  // not owned: the views never offer it
  s.owned = {"vantor"};
  s.update(m::Install{"vantor"}, Simulator::fs2020);
  s.update(m::Install{"vantor"}, Simulator::fs2020);
  s.update(library::for_sim(Simulator::fs2024, m::Install{"vantor"}), Simulator::fs2020);
  ASSERT_EQ(s.downloads.size(), 2u);
  EXPECT_EQ(s.downloads[1].sim, Simulator::fs2024);
  EXPECT_EQ(s.downloads[0].version, catalog::Version::parse("1.3.0"));
  s.update(m::Cancel{"vantor"}, Simulator::fs2024);
  EXPECT_EQ(s.downloads.size(), 1u);
}

TEST(LibraryQueue, SimulatedDownloadTakesTwelveAndAHalfSecondsOfTicks) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.3.0"), libfix::product("merrow", "2.0.0")});
  s.owned = {"vantor", "merrow"};
  s.update(m::Install{"vantor"}, Simulator::fs2020);
  s.update(m::Install{"merrow"}, Simulator::fs2020);
  s.update(m::TogglePause{"merrow"}, Simulator::fs2020);
  auto t = library::Clock::now();
  library::Effects last;
  int ticks = 0;
  while (s.installed(Simulator::fs2020, "vantor") == nullptr && ticks < 1000) {
    last = s.poll(t);
    t += std::chrono::milliseconds(100);
    ++ticks;
  }
  EXPECT_NEAR(ticks, 126, 1);  // 12.5 s; the first tick only starts the clock
  EXPECT_TRUE(libfix::has_notice(last, "The vantor 1.3.0 installed"));
  // Only a paused entry is left, so the queue's chime sounds.
  EXPECT_TRUE(std::any_of(last.begin(), last.end(),
                          [](auto& e) { return std::holds_alternative<library::effect::QueueDone>(e); }));
  EXPECT_FALSE(s.is_animating(t + std::chrono::seconds(1)));  // the paused head holds the queue
}

TEST(LibraryQueue, ASimulatedSpeedTimesTheDownloadsQueuedAfterIt) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.3.0"), libfix::product("merrow", "2.0.0")});
  s.owned = {"vantor", "merrow"};
  s.update(m::Install{"merrow"}, Simulator::fs2024);  // queued before: keeps 8 % a second
  s.update(m::SetSimulatedSpeed{0.125f}, Simulator::fs2020);
  s.update(m::SetSimulatedSpeed{0.0f}, Simulator::fs2020);  // not a speed: ignored
  s.update(m::Install{"vantor"}, Simulator::fs2020);
  ASSERT_EQ(s.downloads.size(), 2u);
  EXPECT_FLOAT_EQ(s.downloads[0].sim_speed, 0.08f);
  EXPECT_FLOAT_EQ(s.downloads[1].sim_speed, 0.125f);
  std::swap(s.downloads[0], s.downloads[1]);  // the faster one first
  auto t = library::Clock::now();
  int ticks = 0;
  for (; s.installed(Simulator::fs2020, "vantor") == nullptr && ticks < 1000;
       ++ticks, t += std::chrono::milliseconds(100))
    s.poll(t);
  EXPECT_NEAR(ticks, 81, 1);  // 8 s; the first tick only starts the clock
}

// The folder stays as the system spells it for the disk; the sentence reads
// it as text, U+FFFD where bytes are not UTF-8.
TEST(LibraryQueue, SimulatedMoveEndsWithTheFolderSettingAndANotice) {
  const std::string hint = ". Point its Community link to the new folder in your add-on manager.";
  const struct {
    const char* what;
    fs::path into;
    std::string body;
  } cases[] = {
      {"a Windows folder", fs::path("E:\\Elsewhere"), "to E:\\Elsewhere" + hint},
      {"a folder whose name is no text", fs::path("E:\\Else\xFFwhere"), "to E:\\Else\uFFFDwhere" + hint},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LibraryState s = library::demo_installed(false);
    s.start_move(Simulator::fs2024, "vantor", c.into);
    ASSERT_TRUE(s.move_dialog);
    EXPECT_EQ(s.move_dialog->error, std::nullopt);
    s.update(m::ConfirmMove{}, Simulator::fs2024);
    ASSERT_TRUE(s.moving);
    EXPECT_TRUE(s.moving_shown);
    auto t = library::Clock::now();
    library::Effects out;
    for (int i = 0; i < 200 && s.moving; ++i, t += std::chrono::milliseconds(100)) out = s.poll(t);
    EXPECT_FALSE(s.moving);
    ASSERT_FALSE(out.empty());
    const auto* folder = std::get_if<library::effect::SetAddonFolder>(&out.front());
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->folder, c.into);
    const product::Product* p = s.product("vantor");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(libfix::notice_body(out, p->name + " moved"), c.body);
  }
}

TEST(LibraryViews, RemainingTimeTexts) {
  const std::pair<std::uint32_t, const char*> cases[] = {{0, "0 s"},       {59, "59 s"},     {60, "1 min"},
                                                         {61, "2 min"},    {3599, "60 min"}, {3600, "1 h 00"},
                                                         {3660, "1 h 01"}, {3719, "1 h 01"}, {90000, "25 h 00"}};
  for (auto [s, want] : cases) EXPECT_EQ(library::format_duration(s), want) << s;
}

TEST(LibraryViews, ProgressLineStatus) {
  const product::Product p = libfix::product("vantor", "1.0.0");  // build size 1000
  library::QueueEntry e;
  e.slug = "vantor";
  EXPECT_EQ(library::download_status(e, true, p), "Queued \u2014 starts when the current download ends");
  EXPECT_EQ(library::download_status(e, false, p), "0 B / 1000 B \u00B7 13 s left");
  e.job = std::make_shared<transfer::Job>();
  e.state = 0;
  e.job->set_phase(transfer::Phase::Downloading);
  e.job->total = 4 << 20;
  e.job->done = 1 << 20;
  e.job->rate = 1 << 20;
  EXPECT_EQ(library::download_status(e, false, p), "1.0 MB / 4.0 MB \u00B7 3 s left");
  e.job->done = 5 << 20;  // more than the total: full bar, nothing left
  EXPECT_EQ(library::entry_fraction(e), 1.0f);
  e.job->set_phase(transfer::Phase::Installing);
  EXPECT_EQ(library::download_status(e, false, p), "Installing\u2026 100 %");
  e.paused = true;
  EXPECT_EQ(library::download_status(e, false, p), "5.0 MB / 4.0 MB \u00B7 paused");
}

TEST(LibraryViews, GridColumns) {
  const std::pair<float, std::size_t> cases[] = {{300, 2}, {844, 3}, {1205, 4}, {1206, 5}, {1344, 5}};
  for (auto [w, n] : cases) EXPECT_EQ(library::grid_columns(w), n) << w;
}

}  // namespace

namespace {

TEST(LibraryViews, StatusBlockOnlyForWhatTheUserOwnsOrHasInstalled) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0")});
  const product::Product& p = s.products[0];
  EXPECT_FALSE(library::status_block(s, p, Simulator::fs2020));
  s.owned_known = false;
  s.owned = {"vantor"};
  EXPECT_FALSE(library::status_block(s, p, Simulator::fs2020));  // an owned list not from an account
  s.owned_known = true;
  EXPECT_TRUE(library::status_block(s, p, Simulator::fs2020));
  s.owned.clear();
  s.installed_map[{Simulator::fs2024, "vantor"}] = {"fs2020", std::nullopt, {}, catalog::Version::parse("1.0.0")};
  s.hidden[1] = true;  // installed only in a hidden simulator still shows the block
  EXPECT_TRUE(library::status_block(s, p, Simulator::fs2020));
}

}  // namespace

namespace {

// The demo library is what the screenshots show. Its records are fixed; the
// embedded catalog must list each installed version among its build's
// releases, or a card reads "1.8.0 → 1.8.0" or a step down.
TEST(DemoLibrary, RecordsMatchTheDemoTableAndTheCatalogReleases) {
  const LibraryState s = library::demo_installed(false);
  const std::vector<std::tuple<Simulator, std::string, std::string>> table = {
      {Simulator::fs2024, "corvane", "3.0.0"}, {Simulator::fs2024, "vantor", "1.1.0"},
      {Simulator::fs2024, "merrow", "2.1.0"},  {Simulator::fs2024, "dunmore", "2.5.0"},
      {Simulator::fs2020, "corvane", "3.0.0"}, {Simulator::fs2020, "dunmore", "2.4.1"},
      {Simulator::fs2020, "merrow", "2.1.0"}};
  ASSERT_EQ(s.installed_map.size(), table.size());
  for (const auto& [sim, slug, version] : table) {
    const auto it = s.installed_map.find({sim, slug});
    ASSERT_NE(it, s.installed_map.end()) << slug;
    EXPECT_EQ(it->second.build, "fs2020") << slug;
    EXPECT_FALSE(it->second.folder) << slug;
    EXPECT_EQ(it->second.version, catalog::Version::parse(version)) << slug;
    const product::Product* p = s.product(slug);
    ASSERT_NE(p, nullptr) << slug;
    const auto build = std::find_if(p->builds.begin(), p->builds.end(), [](auto& b) { return b.sim == "fs2020"; });
    ASSERT_NE(build, p->builds.end()) << slug;
    EXPECT_TRUE(
        std::any_of(build->changelog.begin(), build->changelog.end(), [&](auto& e) { return e.version == version; }))
        << slug << " " << version << " is not a release of its build";
    if (s.update_available(sim, *p)) {
      EXPECT_LT(it->second.version, p->version_for(sim)) << slug << " in " << sims::short_name(sim);
    }
  }
  EXPECT_EQ(s.owned, (std::set<std::string>{"corvane", "vantor", "merrow", "dunmore", "747-tallow", "brisk-field"}));
  EXPECT_TRUE(s.owned_known);
}

TEST(LibraryViews, DateAndSizeOfTheServingBuild) {
  product::Product p = libfix::product("vantor", "1.0.0");  // dated 2025-03-05, 1000 bytes
  EXPECT_EQ(library::date_size_text(p, Simulator::fs2020), "Mar 5, 2025 \u00B7 1000 B");
  p.builds[0].changelog.front().date.reset();
  EXPECT_EQ(library::date_size_text(p, Simulator::fs2020), " \u00B7 1000 B");
  p.builds[0].size.reset();
  EXPECT_EQ(library::date_size_text(p, Simulator::fs2020), "");
}

TEST(LibraryViews, ReplaceQuestionKeepsTheBuildIdAsStored) {
  EXPECT_EQ(library::replace_question(Simulator::fs2024, "fs2020"),
            "You have the fs2020 build in FS2024. Replace it with the new FS2024 build?");
  EXPECT_EQ(library::replace_question(Simulator::fs2020, "fs2024"),
            "You have the fs2024 build in FS2020. Replace it with the new FS2020 build?");
}

}  // namespace

namespace {

// A product the catalog lacks opens no panel: an open panel without its
// product draws nothing but dims the whole window.
TEST(LibraryMessages, PanelsOfAProductTheCatalogLacksDoNotOpen) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0")});
  s.update(library::msg::OpenManage{"mighty-orrisk"}, Simulator::fs2024);
  s.update(library::msg::OpenChangelog{"mighty-orrisk"}, Simulator::fs2024);
  s.update(library::msg::OpenViewer{"mighty-orrisk", 0}, Simulator::fs2024);
  EXPECT_FALSE(s.manage || s.changelog || s.viewer);
  s.update(library::msg::OpenManage{"vantor"}, Simulator::fs2024);
  EXPECT_EQ(s.manage, "vantor");
}

}  // namespace

namespace {

// A screenshot run's throw-away disk is shown as the demo disk it stands for,
// while every disk operation keeps the real folder.
TEST(LibraryQueries, ShownFoldersRenameForTheEyeOnly) {
  LibraryState s = libfix::empty_state({libfix::product("vantor", "1.0.0")});
  const fs::path real = fs::path("/tmp/profile/shots-disk/fs2020");
  s.installed_map[{Simulator::fs2020, "vantor"}] = {
      "fs2020", real / "quillmoor-aircraft-vantor", {}, catalog::Version::parse("1.0.0")};
  s.shown_folders = {{real, fs::path("E:\\Flight Simulator Data\\Addons Repo")}};
  EXPECT_EQ(s.folder_text("vantor", Simulator::fs2020),
            "E:\\Flight Simulator Data\\Addons Repo\\quillmoor-aircraft-vantor");
  EXPECT_EQ(s.folder_path("vantor", Simulator::fs2020), real / "quillmoor-aircraft-vantor");
  EXPECT_EQ(s.shown_text(real), "E:\\Flight Simulator Data\\Addons Repo");
  EXPECT_EQ(s.shown_text("/elsewhere/x"), "/elsewhere/x");
  // A folder written the Windows way keeps its separator after a join here.
  EXPECT_EQ(s.shown_text(fs::path("E:\\FS24 Data\\Repo") / "quillmoor-aircraft-vantor"),
            "E:\\FS24 Data\\Repo\\quillmoor-aircraft-vantor");
}

TEST(LibraryViews, LongPathsBreakAfterTheirSeparatorsOnly) {
  EXPECT_EQ(widgets::breakable_path("E:\\FS24 Data\\Community"), "E:\\\u200BFS24 Data\\\u200BCommunity");
  EXPECT_EQ(widgets::breakable_path("/a/b"), "/\u200Ba/\u200Bb");
  EXPECT_EQ(widgets::breakable_path("plain"), "plain");
}

}  // namespace

namespace {

TEST(LibraryCards, HoverStrengthRisesForTheSelectedKeyAndFallsForThePreviousOne) {
  LibraryState s = libfix::empty_state({});
  const auto at = library::Clock::now();
  s.selected = "a";
  s.selected_at = at;
  s.previous_selected = "b";
  s.unselected_at = at;
  using std::chrono::milliseconds;
  EXPECT_EQ(library::highlight(s, "c", library::kHoverNanos, at), 0.0f);
  EXPECT_EQ(library::highlight(s, "a", library::kHoverNanos, at), 0.0f);
  EXPECT_EQ(library::highlight(s, "b", library::kHoverNanos, at), 1.0f);
  EXPECT_NEAR(library::highlight(s, "a", library::kHoverNanos, at + milliseconds(90)), 0.875f, 1e-5f);
  EXPECT_NEAR(library::highlight(s, "b", library::kHoverNanos, at + milliseconds(90)), 0.125f, 1e-5f);
  EXPECT_EQ(library::highlight(s, "a", library::kHoverNanos, at + milliseconds(500)), 1.0f);
  EXPECT_EQ(library::highlight(s, "b", library::kHoverNanos, at + milliseconds(500)), 0.0f);
  s.previous_selected = "a";  // both fields: the rising branch
  EXPECT_EQ(library::highlight(s, "a", library::kHoverNanos, at + milliseconds(500)), 1.0f);
}

TEST(LibraryCards, BorderAndShadowGrowWithTheHoverStrength) {
  for (const Palette* palette : {&Palette::dark_table(), &Palette::light()}) {
    const ui::Color accent = ui::Color::rgba(0.2f, 0.4f, 0.6f, 1);
    const ui::ContainerStyle rest = library::card_style(accent, 0, *palette);
    EXPECT_EQ(rest.border.color, (*palette)[6]);
    EXPECT_EQ(rest.border.width, 1);
    EXPECT_EQ(rest.shadow.color.a, 0);
    EXPECT_EQ(rest.background, ui::Background((*palette)[1]));
    const ui::ContainerStyle full = library::card_style(accent, 1, *palette);
    EXPECT_NEAR(full.border.color.a, 0.8f, 1e-6f);
    EXPECT_NEAR(full.border.color.b, 0.6f, 1e-6f);
    EXPECT_NEAR(full.shadow.color.a, palette->dark ? 0.5f : 0.16f, 1e-6f);
    EXPECT_EQ(full.shadow.offset.y, 10);
    EXPECT_EQ(full.shadow.blur_radius, 26);
    const ui::ContainerStyle border = library::card_border(accent, 1, *palette);
    EXPECT_EQ(border.border.color, full.border.color);
    EXPECT_TRUE(ui::draws_nothing(border.background));
    EXPECT_EQ(border.shadow.color.a, 0);
  }
}

}  // namespace
