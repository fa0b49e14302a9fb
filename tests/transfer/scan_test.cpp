#include "transfer/scan.h"

#include <gtest/gtest.h>

#include <map>

#include "transfer/fixtures.h"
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
  auto recovered = sims::recover_interrupted_swaps(dir.root, is_package);
  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_EQ(recovered[0], dir / "pkg-a");
  EXPECT_EQ(sims::folder_manifest_version(dir / "pkg-a"), (catalog::Version{1, 0, 0}));
  EXPECT_EQ(sims::folder_manifest_version(dir / "pkg-b"), (catalog::Version{2, 0, 0}));
  EXPECT_TRUE(fs::exists(dir / "other.tarnwick-old"));
}

}  // namespace
