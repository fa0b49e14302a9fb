#include "transfer/scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <set>
#include <thread>

#include "transfer/faults.h"
#include "transfer/fixtures.h"
#include "transfer/install.h"
#include "transfer/swaps.h"
#include "transfer/text.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Scratch;

bool is_package(std::string_view n) {
  for (std::string_view p : {"quillmoor-aircraft-vantor", "quillmoor-scenery-harbor", "pkg-a", "pkg-b"})
    if (transfer::text::iequals_ascii(p, n)) return true;
  return false;
}

void package(const fs::path& folder, const std::string& version) {
  fixtures::write(folder / "manifest.json", fixtures::manifest(version));
}

TEST(ManifestVersion, ReadsOnlyAStringPackageVersion) {
  struct Case {
    std::string text;
    std::optional<catalog::Version> v;
  };
  const Case cases[] = {
      {"{\"package_version\":\"1.2.3\"}", catalog::Version{1, 2, 3}},
      {"{\"package_version\":\"1.2\"}", catalog::Version{1, 2, 0}},
      {"\xEF\xBB\xBF\xEF\xBB\xBF{\"package_version\":\"2.0.0\"}", catalog::Version{2, 0, 0}},
      {"{\"package_version\":1}", std::nullopt},
      {"[\"package_version\"]", std::nullopt},
      {"{\"package_version\":\"1.0.0\",", std::nullopt},
      {"not json", std::nullopt},
      {"{\"title\":\"x\"}", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(sims::manifest_version(c.text), c.v) << c.text;
}

TEST(Scan, ByteOrderMarkCountsForTheFolderVersionButNotTheScan) {
  Scratch dir("scan");
  fixtures::write(dir / "pkg-a/manifest.json", "\xEF\xBB\xBF{\"package_version\":\"3.1.0\"}");
  EXPECT_EQ(sims::folder_manifest_version(dir / "pkg-a"), (catalog::Version{3, 1, 0}));
  EXPECT_TRUE(sims::collect_packages(dir.root, is_package).empty());
}

TEST(Scan, ListsPackagesAndFollowsLinks) {
  Scratch dir("scan");
  fs::path community = dir / "Community", addons = dir / "Addons";
  package(community / "quillmoor-aircraft-vantor", "1.0.0");
  package(community / "pkg-b.tarnwick-old", "0.9.0");
  package(community / "unrelated", "1.0.0");
  fixtures::write(community / "pkg-a", "a file named like a package");
  fs::create_directories(community / "quillmoor-scenery-harbor");  // no manifest
  package(addons / "pkg-a", "2.0.0");
  package(addons / "pkg-b", "2.1.0");
  package(dir / "elsewhere" / "quillmoor-scenery-harbor", "4.0.0");
  fs::remove(community / "pkg-a");
  fs::create_directory_symlink(addons / "pkg-a", community / "pkg-a");  // named like its package
  fs::create_directory_symlink(addons, community / "MyAddons");         // a folder of packages
  fs::create_directory_symlink(dir / "elsewhere" / "quillmoor-scenery-harbor", community / "MyScenery");
  fs::create_directory_symlink(dir / "gone", community / "Broken");

  auto found = sims::scan_folder(community, is_package);
  std::map<std::string, std::pair<fs::path, catalog::Version>> by;
  size_t count_a = 0;
  for (const auto& p : found) {
    if (p.name == "pkg-a") ++count_a;
    by[p.name + "@" + p.path.string()] = {p.path, p.version};
  }
  EXPECT_TRUE(by.count("quillmoor-aircraft-vantor@" + (community / "quillmoor-aircraft-vantor").string()));
  EXPECT_TRUE(by.count("pkg-a@" + (addons / "pkg-a").string()));  // the link's target, not the link
  EXPECT_TRUE(by.count("pkg-b@" + (addons / "pkg-b").string()));
  EXPECT_TRUE(by.count("quillmoor-scenery-harbor@" + (dir / "elsewhere" / "quillmoor-scenery-harbor").string()));
  EXPECT_EQ(count_a, 2u);  // once as the link, once inside MyAddons: duplicates stay
  EXPECT_EQ(found.size(), 5u);

  auto links = sims::collect_links(community);
  EXPECT_EQ(links.size(), 4u);
  for (const auto& l : links) {
    if (l.name == "Broken") {
      EXPECT_FALSE(l.target_exists);
    }
  }
  EXPECT_TRUE(sims::is_loaded_path(community, links, addons / "pkg-b"));
  EXPECT_FALSE(sims::is_loaded_path(community, links, dir / "gone" / "x"));
  EXPECT_FALSE(sims::is_loaded_path(dir / "Comm", {}, community / "x"));
  EXPECT_TRUE(sims::is_loaded_path(community, {}, community / "x"));
}

// Names compared eight bytes at a time: the letters just outside A..Z, and
// bytes above 0x7F whose low seven bits spell a capital, must stay as they are.
TEST(AsciiCaseless, FoldsOnlyAsciiCapitalsAtEveryPosition) {
  const struct {
    std::string a, b;
    bool equal;
  } cases[] = {
      {"", "", true},
      {"A", "a", true},
      {"QUILLMOOR-AIRCRAFT-VANTOR", "quillmoor-aircraft-vantor", true},
      {"abcdefgH", "abcdefgh", true},    // last byte of a word
      {"abcdefghI", "abcdefghi", true},  // first byte after a word
      {"@[`{", "@[`{", true},
      {"@", "`", false},  // 0x40 and 0x60 differ by the case bit but are no letters
      {"[", "{", false},
      {"Z", "z", true},
      {"\xC1", "\xE1", false},  // low seven bits 'A' and 'a'
      {"\xC1", "a", false},
      {"\xC3\x89", "\xC3\xA9", false},  // É and é: not ASCII
      {"pkg-a", "pkg-b", false},
      {"pkg-a", "pkg-a ", false},
      {std::string("pkg\0a", 5), std::string("pkg\0A", 5), true},
      {std::string("pkg", 3), std::string("pkg\0", 4), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(transfer::text::iequals_ascii(c.a, c.b), c.equal);
    if (c.equal) {
      EXPECT_EQ(transfer::text::iequals_ascii_hash(c.a), transfer::text::iequals_ascii_hash(c.b));
    }
  }
  EXPECT_NE(transfer::text::iequals_ascii_hash("pkg-a"), transfer::text::iequals_ascii_hash("pkg-b"));
  EXPECT_TRUE(transfer::text::is_ascii("quillmoor-aircraft-vantor"));
  EXPECT_FALSE(transfer::text::is_ascii("quillmoor-aircraft-vantor-\xC3\xA9"));
  EXPECT_FALSE(transfer::text::is_ascii("\x80"));
}

// Tables index the hash by its low bits; names that differ only in their
// last letters (one maker's packages) must still spread over them.
TEST(AsciiCaseless, HashSpreadsNamesDifferingInTheirLastLettersOverTheLowBits) {
  std::set<std::uint64_t> low;
  for (int i = 0; i < 2000; ++i)
    low.insert(transfer::text::iequals_ascii_hash("quillmoor-aircraft-addon-" + std::to_string(i)) & 4095);
  EXPECT_GT(low.size(), 1000u);
}

#ifndef _WIN32
// A folder name that is not valid UTF-8 reaches the name test as its lossy text.
TEST(Scan, NamesThatAreNotUtf8AreTestedAsTheirLossyText) {
  Scratch dir("scan");
  package(dir / "pkg-\xFF", "1.0.0");
  package(dir / "pkg-a", "1.0.0");
  std::vector<std::string> asked;
  auto found = sims::collect_packages(dir.root, [&](std::string_view n) {
    asked.emplace_back(n);
    return n == "pkg-\xEF\xBF\xBD";
  });
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<std::string>{"pkg-a", "pkg-\xEF\xBF\xBD"}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "pkg-\xEF\xBF\xBD");
  EXPECT_EQ(found[0].path, dir / "pkg-\xFF");
}
#endif

TEST(Scan, UnlistableFolderGivesNothing) {
  EXPECT_TRUE(sims::scan_folder("/nonexistent/tarnwick", is_package).empty());
  EXPECT_TRUE(sims::collect_links_all({"/nonexistent/a", "/nonexistent/b"}).empty());
}

TEST(SuggestFolder, MostCommonParentOfMakerAircraftLinks) {
  Scratch dir("suggest");
  fs::path community = dir / "Community";
  fs::create_directories(community);
  EXPECT_EQ(sims::suggest_folder(community, std::nullopt), community);
  fs::create_directories(community / "quillmoor-aircraft-plain");  // a real folder does not count
  EXPECT_EQ(sims::suggest_folder(community, std::nullopt), community);
  fs::path second = dir / "Second";
  fs::create_directories(second);
  fs::create_directory_symlink(dir / "D" / "a", community / "quillmoor-aircraft-a");
  fs::create_directory_symlink(dir / "D" / "b", community / "quillmoor-aircraft-b");
  fs::create_directory_symlink(dir / "E" / "c", community / "quillmoor-aircraft-c");
  fs::create_directory_symlink(dir / "D" / "d", second / "quillmoor-aircraft-d");
  fs::create_directory_symlink("/", community / "quillmoor-aircraft-root");
  fs::create_directory_symlink(dir / "E" / "x", community / "other-e");
  EXPECT_EQ(sims::suggest_folder(community, second), dir / "D");
}

TEST(RecoverInterruptedSwaps, BackupWithoutItsFolderGetsItsNameBack) {
  Scratch dir("recover");
  package(dir / "pkg-a.tarnwick-old", "1.0.0");
  package(dir / "pkg-b.tarnwick-old", "1.0.0");
  package(dir / "pkg-b", "2.0.0");
  package(dir / "other.tarnwick-old", "1.0.0");
  auto recovered = sims::recover_interrupted_swaps({dir.root}, is_package);
  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_EQ(recovered[0], dir / "pkg-a");
  EXPECT_EQ(sims::folder_manifest_version(dir / "pkg-a"), (catalog::Version{1, 0, 0}));
  EXPECT_EQ(sims::folder_manifest_version(dir / "pkg-b"), (catalog::Version{2, 0, 0}));
  EXPECT_TRUE(fs::exists(dir / "other.tarnwick-old"));
  EXPECT_FALSE(fs::exists(dir / "pkg-b.tarnwick-old")) << "its swap had finished";
}

// A folder a running install or move holds is left as it stands until it is
// let go.
TEST(RecoverInterruptedSwaps, FoldersInUseAreLeftAlone) {
  Scratch dir("recover-busy");
  package(dir / "pkg-a", "1.0.0");
  package(dir / "pkg-a.tarnwick-new", "2.0.0");
  package(dir / "pkg-b.tarnwick-gone", "1.0.0");
  {
    const transfer::Busy busy({dir / "pkg-a", dir / "pkg-b"});
    sims::recover_interrupted_swaps({dir.root}, is_package);
    EXPECT_TRUE(fs::exists(dir / "pkg-a.tarnwick-new"));
    EXPECT_TRUE(fs::exists(dir / "pkg-b.tarnwick-gone"));
  }
  sims::recover_interrupted_swaps({dir.root}, is_package);
  transfer::wait_for_deletions();
  EXPECT_EQ(fixtures::tree(dir.root), (std::vector<std::string>{"pkg-a", "pkg-a/manifest.json"}));
}

// The scan only renames: what must go leaves the simulator's sight under the
// removal name at once and is deleted by a thread of its own, which holds the
// add-on so that a scan meanwhile leaves it alone.
TEST(RecoverInterruptedSwaps, LeftoversGoOutOfSightAndAreDeletedBehindTheScan) {
  Scratch dir("recover-behind");
  package(dir / "pkg-a", "2.0.0");
  package(dir / "pkg-a.tarnwick-old", "1.0.0");                    // its swap had finished
  package(dir / "pkg-a.tarnwick-new", "3.0.0");                    // an install cut off
  fixtures::write(dir / "pkg-a.tarnwick-gone" / "half.bin", "x");  // an uninstall cut off
  package(dir / "pkg-b.tarnwick-new", "1.0.0");
  fixtures::write(dir / "pkg-b.tarnwick-gone", "a file, not a folder");
  std::promise<void> go;
  std::shared_future<void> release = go.get_future().share();
  std::atomic<int> deleting{0};
  transfer::faults::set([&](std::string_view p) {
    if (p == "scan-delete") {
      ++deleting;
      release.wait();
    }
    return std::error_code{};
  });
  sims::recover_interrupted_swaps({dir.root}, is_package);
  // Nothing is deleted yet, but nothing but the add-on is in sight.
  const auto in_sight = [&] {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.root))
      if (e.path().extension() != ".tarnwick-gone") out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(in_sight(), std::vector<std::string>{"pkg-a"});
  EXPECT_EQ(sims::folder_manifest_version(dir / "pkg-a"), (catalog::Version{2, 0, 0}));
  EXPECT_TRUE(fs::exists(dir / "pkg-a.tarnwick-gone" / "half.bin"));
  EXPECT_TRUE(fs::is_directory(dir / "pkg-b.tarnwick-gone"));
  sims::recover_interrupted_swaps({dir.root}, is_package);
  EXPECT_TRUE(fs::exists(dir / "pkg-a.tarnwick-gone" / "half.bin")) << "held by its deletion";
  go.set_value();
  transfer::wait_for_deletions();
  transfer::faults::set({});
  EXPECT_EQ(deleting.load(), 2);
  EXPECT_EQ(fixtures::tree(dir.root), (std::vector<std::string>{"pkg-a", "pkg-a/manifest.json"}));
}

// A move's note is settled before any other leftover goes, in every folder of
// the scan: the checked copy a note names in another folder, the source gone,
// becomes the add-on even when that folder comes first.
TEST(RecoverInterruptedSwaps, MoveNotesAreSettledBeforeAnyLeftoverGoes) {
  Scratch dir("recover-notes");
  const fs::path from = dir / "from", to = dir / "to";
  package(to / "pkg-a.tarnwick-new", "1.0.0");
  fs::create_directories(from);
  ASSERT_FALSE(transfer::write_move_note(from / "pkg-a", to / "pkg-a"));
  sims::recover_interrupted_swaps(std::vector<fs::path>{to, from}, is_package);
  transfer::wait_for_deletions();
  EXPECT_EQ(fixtures::tree(to), (std::vector<std::string>{"pkg-a", "pkg-a/manifest.json"}));
  EXPECT_TRUE(fs::is_empty(from));

  // Should that copy be unable to take its name, it stays, and so does the
  // note that keeps it, until a later scan finishes the move.
  fs::remove_all(to / "pkg-a");
  package(to / "pkg-a.tarnwick-new", "1.0.0");
  ASSERT_FALSE(transfer::write_move_note(from / "pkg-a", to / "pkg-a"));
  transfer::faults::set([](std::string_view p) {
    return p == "scan-move-in" ? std::make_error_code(std::errc::device_or_resource_busy) : std::error_code{};
  });
  sims::recover_interrupted_swaps(std::vector<fs::path>{to, from}, is_package);
  transfer::faults::set({});
  transfer::wait_for_deletions();
  EXPECT_EQ(fixtures::tree(to), (std::vector<std::string>{"pkg-a.tarnwick-new", "pkg-a.tarnwick-new/manifest.json"}));
  EXPECT_TRUE(transfer::read_move_note(from / "pkg-a"));
  sims::recover_interrupted_swaps(std::vector<fs::path>{to, from}, is_package);
  transfer::wait_for_deletions();
  EXPECT_EQ(fixtures::tree(to), (std::vector<std::string>{"pkg-a", "pkg-a/manifest.json"}));
  EXPECT_TRUE(fs::is_empty(from));
}

// A folder whose listing breaks off may hide the note that keeps a move's
// checked copy in another folder: every copy then waits for a scan that reads
// each folder whole, whichever entry the listing stopped before.
TEST(RecoverInterruptedSwaps, AListingCutShortThrowsNoCopyAway) {
  for (int nth = 1; nth <= 4; ++nth) {  // the open, then a step after each of three entries
    SCOPED_TRACE(nth);
    Scratch dir("recover-cut");
    const fs::path from = dir / "from", to = dir / "to";
    package(to / "pkg-a.tarnwick-new", "1.0.0");
    package(from / "pkg-b", "1.0.0");
    fixtures::write(from / "readme.txt", "theirs");
    ASSERT_FALSE(transfer::write_move_note(from / "pkg-a", to / "pkg-a"));
    std::atomic<int> passes{0};
    transfer::faults::set([&](std::string_view p) {
      return p == "folder-read" && ++passes == nth ? std::make_error_code(std::errc::io_error) : std::error_code{};
    });
    sims::recover_interrupted_swaps(std::vector<fs::path>{from, to}, is_package);
    transfer::wait_for_deletions();
    transfer::faults::set({});
    EXPECT_TRUE(sims::folder_manifest_version(to / "pkg-a") ||
                sims::folder_manifest_version(to / "pkg-a.tarnwick-new"));
    sims::recover_interrupted_swaps(std::vector<fs::path>{from, to}, is_package);
    transfer::wait_for_deletions();
    EXPECT_EQ(fixtures::tree(to), (std::vector<std::string>{"pkg-a", "pkg-a/manifest.json"}));
    EXPECT_EQ(fixtures::tree(from), (std::vector<std::string>{"pkg-b", "pkg-b/manifest.json", "readme.txt"}));
  }
  // A folder that isn't there holds no note: it keeps no staging folder.
  Scratch dir("recover-missing");
  package(dir / "pkg-a.tarnwick-new", "1.0.0");
  sims::recover_interrupted_swaps(std::vector<fs::path>{dir / "missing", dir.root}, is_package);
  transfer::wait_for_deletions();
  EXPECT_TRUE(fs::is_empty(dir.root));
}

// An uninstall's deletion runs on its own thread: the rescan right after it
// leaves the removal folder to that thread.
TEST(RecoverInterruptedSwaps, AnUninstallsDeletionIsLeftToItsThread) {
  Scratch dir("recover-uninstall");
  package(dir / "pkg-a", "1.0.0");
  std::promise<void> go;
  std::shared_future<void> release = go.get_future().share();
  std::atomic<bool> deleting{false};
  transfer::faults::set([&](std::string_view p) {
    if (p == "uninstall-delete") {
      deleting = true;
      release.wait();
    }
    return std::error_code{};
  });
  ASSERT_EQ(transfer::uninstall(dir / "pkg-a", Simulator::fs2020), std::nullopt);
  while (!deleting) std::this_thread::yield();
  sims::recover_interrupted_swaps({dir.root}, is_package);
  EXPECT_TRUE(fs::exists(dir / "pkg-a.tarnwick-gone"));
  go.set_value();
  for (int i = 0; i < 500 && !fs::is_empty(dir.root); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  transfer::faults::set({});
  EXPECT_TRUE(fs::is_empty(dir.root));
}

}  // namespace
