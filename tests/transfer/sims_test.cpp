/*
 * Pins down how UserCfg.opt is located and parsed, and how simulator codes and path comparisons
 * behave. Table cases feed raw bytes to the line parser; the fixture tests work a level higher,
 * pointing LOCALAPPDATA and APPDATA into a scratch folder and checking which candidate file wins
 * and which Community folders follow from it. Those variables belong to the whole process, so the
 * fixture sets them before each of its tests and clears them afterwards.
 */
#include "transfer/sims.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "transfer/fixtures.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Scratch;

struct LineCase {
  const char* text;
  std::optional<std::string> value;
};

// The first line that starts with the keyword, after leading blanks, settles the result: if its
// value is unquoted or empty, a good second line is not tried. The keyword is case-sensitive but
// matched as a prefix, so a trailing X still counts. A missing closing quote is tolerated, and
// Unicode spaces are trimmed like ASCII ones.
TEST(PackagesLine, ReadsOnlyTheFirstKeywordLine) {
  const LineCase cases[] = {
      {"InstalledPackagesPath \"D:\\MSFS\\Packages\"\n", "D:\\MSFS\\Packages"},
      {"  \tInstalledPackagesPath \"D:\\P\"   \n", "D:\\P"},
      {"InstalledPackagesPath \" D:\\Packages \"", "D:\\Packages"},
      {"InstalledPackagesPath D:\\Packages\nInstalledPackagesPath \"E:\\x\"\n", std::nullopt},
      {"InstalledPackagesPath \"D:\\Packages", "D:\\Packages"},
      {"installedpackagespath \"D:\\Packages\"", std::nullopt},
      {"InstalledPackagesPath \"\"\nInstalledPackagesPath \"E:\\x\"", std::nullopt},
      {"Other 1\r\nInstalledPackagesPath \"C:\\A\"\r\nMore\r\n", "C:\\A"},
      {"InstalledPackagesPathX \"C:\\B\"", "C:\\B"},
      {"\xC2\xA0\xE3\x80\x80InstalledPackagesPath \"C:\\C\"", "C:\\C"},
      {"InstalledPackagesPath \"\xE3\x80\x80\xC3\xA9t\xC3\xA9\xE2\x80\xAF\"", "\xC3\xA9t\xC3\xA9"},
      {"\xFF\xFEI\0n\0", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    // The length stops at the first NUL, so the UTF-16 case hands over three bytes only: FF, FE
    // and 'I'.
    std::string_view bytes(c.text, std::char_traits<char>::length(c.text));
    EXPECT_EQ(sims::packages_line(bytes), c.value) << c.text;
  }
}

TEST(PackagesLine, InvalidUtf8IsReplacedNotFatal) {
  EXPECT_EQ(sims::packages_line("InstalledPackagesPath \"D:\\\xFF\""), "D:\\\xEF\xBF\xBD");
}

class PackagesPath : public ::testing::Test {
 protected:
  // Members initialise in declaration order, and each path is built from those above it, so dir
  // must stay first and the two roots before store and steam.
  Scratch dir{"sims"};
  fs::path local = dir / "local", roaming = dir / "roaming";
  fs::path store = local / "Packages" / "Microsoft.FlightSimulator_8wekyb3d8bbwe" / "LocalCache" / "UserCfg.opt";
  fs::path steam = roaming / "Microsoft Flight Simulator" / "UserCfg.opt";
  void SetUp() override {
    setenv("LOCALAPPDATA", local.c_str(), 1);
    setenv("APPDATA", roaming.c_str(), 1);
  }
  void TearDown() override {
    // Unsetting a name that is already unset is harmless, so a test may clear either variable
    // itself.
    unsetenv("LOCALAPPDATA");
    unsetenv("APPDATA");
  }
};

TEST_F(PackagesPath, CandidatesFollowTheEnvironment) {
  auto both = sims::usercfg_candidates(Simulator::fs2024);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0], local / "Packages" / "Microsoft.Limitless_8wekyb3d8bbwe" / "LocalCache" / "UserCfg.opt");
  EXPECT_EQ(both[1], roaming / "Microsoft Flight Simulator 2024" / "UserCfg.opt");
  // A missing variable drops its candidate altogether instead of leaving a path without a root.
  unsetenv("LOCALAPPDATA");
  auto steam_only = sims::usercfg_candidates(Simulator::fs2020);
  ASSERT_EQ(steam_only.size(), 1u);
  EXPECT_EQ(steam_only[0], steam);
  unsetenv("APPDATA");
  EXPECT_TRUE(sims::usercfg_candidates(Simulator::fs2020).empty());
  EXPECT_TRUE(std::holds_alternative<sims::NoFile>(sims::packages_path(Simulator::fs2020)));
}

// Candidates are tried Store first, and a later Found beats an earlier failure. Only when none
// succeeds does the first real failure count, and NoFile is the weakest answer. Each step below
// changes the files left by the one before, so their order matters.
TEST_F(PackagesPath, StoreWinsThenFirstFailureIsKept) {
  EXPECT_TRUE(std::holds_alternative<sims::NoFile>(sims::packages_path(Simulator::fs2020)));

  fixtures::write(store, "InstalledPackagesPath \"S:\\Store\"\n");
  fixtures::write(steam, "InstalledPackagesPath \"T:\\Steam\"\n");
  auto r = sims::packages_path(Simulator::fs2020);
  ASSERT_TRUE(std::holds_alternative<sims::Found>(r));
  EXPECT_EQ(std::get<sims::Found>(r).packages, fs::path("S:\\Store"));

  fixtures::write(store, "Nothing here\n");
  r = sims::packages_path(Simulator::fs2020);
  ASSERT_TRUE(std::holds_alternative<sims::Found>(r));
  EXPECT_EQ(std::get<sims::Found>(r).packages, fs::path("T:\\Steam"));

  // Store exists without the keyword and Steam is absent: NoPath, naming the Store file, outranks
  // the plain NoFile.
  fs::remove(steam);
  r = sims::packages_path(Simulator::fs2020);
  ASSERT_TRUE(std::holds_alternative<sims::NoPath>(r));
  EXPECT_EQ(std::get<sims::NoPath>(r).file, store);

  // A folder where the file should be cannot be read; the Store failure
  // comes first and is kept over the Steam one.
  fs::remove(store);
  fs::create_directories(store);
  fixtures::write(steam, "no keyword\n");
  r = sims::packages_path(Simulator::fs2020);
  ASSERT_TRUE(std::holds_alternative<sims::Unreadable>(r));
  EXPECT_EQ(std::get<sims::Unreadable>(r).file, store);
}

TEST_F(PackagesPath, Community2024AndSecondFolder) {
  fs::path packages = dir / "pk";
  fs::create_directories(packages / "Community");
  std::string line = "InstalledPackagesPath \"" + packages.string() + "\"\n";
  fixtures::write(roaming / "Microsoft Flight Simulator 2024" / "UserCfg.opt", line);
  fixtures::write(steam, line);

  // Without Community2024, fs2024 falls back to Community, which leaves no second folder to
  // report. Once Community2024 exists it takes first place and Community becomes the second;
  // fs2020 ignores it throughout.
  EXPECT_EQ(sims::community_folder(Simulator::fs2024), packages / "Community");
  EXPECT_EQ(sims::second_folder(Simulator::fs2024), std::nullopt);

  fs::create_directories(packages / "Community2024");
  EXPECT_EQ(sims::community_folder(Simulator::fs2024), packages / "Community2024");
  EXPECT_EQ(sims::second_folder(Simulator::fs2024), packages / "Community");
  EXPECT_EQ(sims::community_folder(Simulator::fs2020), packages / "Community");
  EXPECT_EQ(sims::second_folder(Simulator::fs2020), std::nullopt);
}

TEST(SimulatorTable, NamesAndCodes) {
  EXPECT_EQ(sims::code(Simulator::fs2024), "fs2024");
  EXPECT_EQ(sims::short_name(Simulator::fs2020), "FS2020");
  EXPECT_EQ(sims::process_name(Simulator::fs2024), "FlightSimulator2024.exe");
  EXPECT_EQ(sims::from_code("fs2024"), Simulator::fs2024);
  // Codes match by exact case, and an unknown or empty one falls back to fs2020 without an error.
  EXPECT_EQ(sims::from_code("FS2024"), Simulator::fs2020);
  EXPECT_EQ(sims::from_code(""), Simulator::fs2020);
}

TEST(SamePath, ComparesComponentsNotText) {
  struct Case {
    const char *a, *b;
    bool same;
  };
  const Case cases[] = {
      {"C:\\Users\\Pilot\\Community\\", "c:/users/pilot/community", true},
      {"\\\\?\\C:\\MSFS\\Community", "c:\\msfs\\COMMUNITY", true},
      {"C:\\A\\..\\B", "C:\\B", false},
      {"C:\\A\\.\\B", "C:\\A\\B", true},
      {"C:\\A\\\\B", "C:\\A\\B", true},
      {"C:\\ÉCOLE", "c:\\école", true},
      {"\\\\server\\share\\x", "\\server\\share\\x", false},
      {"C:\\MSFS\\Community", "C:\\MSFS\\Community2", false},
  };
  for (const auto& c : cases) EXPECT_EQ(sims::same_path(c.a, c.b), c.same) << c.a << " vs " << c.b;
  EXPECT_EQ(sims::display_path("\\\\?\\UNC\\server\\share"), fs::path("UNC\\server\\share"));
  // What the interface shows: bytes that are not UTF-8 read as U+FFFD.
  EXPECT_EQ(sims::display_text("\\\\?\\D:\\Jeux/Vid\xE9o\xFF"), "D:\\Jeux/Vid\uFFFDo\uFFFD");
  // Lowercasing can lengthen the text: the single code point İ becomes "i" plus the combining dot
  // U+0307, bytes CC 87.
  EXPECT_EQ(sims::path_key("C:\\İ"), "c:\\i\xCC\x87");
}

TEST(TestFolders, SandboxLayout) {
  auto t = sims::test_folders("/t");
  EXPECT_EQ(t.addons[1], fs::path("/t/fs2024"));
  EXPECT_EQ(t.community[0], fs::path("/t/community-fs2020"));
}

}  // namespace
