/*
 * Runs install_from_archive and uninstall on real folders in a scratch directory and checks both
 * the outcome text and what is left on disk. The fixture puts a hand-made zip where a finished
 * download would lie, so no service is needed. Two process-wide hooks steer the runs: a fake
 * process list stands in for a running simulator, and a fault callback makes a named step fail.
 * Tests set a hook just before the call it should affect and clear it before checking the folders;
 * TearDown resets both in case a test ends early.
 */
#include "transfer/install.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/processes.h"
#include "transfer/archive.h"
#include "transfer/faults.h"
#include "transfer/fixtures.h"
#include "transfer/fsutil.h"
#include "transfer/scan.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Scratch;
using transfer::Outcome;

constexpr const char* kTop = "quillmoor-aircraft-vantor";

// The members depend on their order: community and cache are built from dir, archive from cache
// and request from community. Each test gets a fresh fixture, but several runs inside one test
// share the same request and job, so a changed field stays changed for the next run.
class Install : public ::testing::Test {
 protected:
  Scratch dir{"install"};
  fs::path community = dir / "Community";
  fs::path cache = dir / "cache" / "downloads" / "vantor-fs2020";
  fs::path archive = cache / "vantor.zip";
  transfer::Request request{"vantor", "fs2020", {kTop}, community, std::nullopt, Simulator::fs2020};
  transfer::Job job;

  void SetUp() override {
    fs::create_directories(community);
    fs::create_directories(cache);
    // An empty list means that no simulator runs, whatever is really running on the machine.
    platform::install_fake_processes(std::vector<std::string>{});
  }
  void TearDown() override {
    transfer::faults::set({});
    platform::install_fake_processes(std::nullopt);
  }

  Outcome run(const std::string& version) {
    // Starts after the download: the archive must already lie in the cache folder. The call is
    // synchronous, so a test can look at the disk as soon as it returns.
    return transfer::install_from_archive(request, job, {archive, {version, "vantor.zip", 0, ""}});
  }
  void archive_of(const std::string& version) { fixtures::write_zip(archive, fixtures::addon_entries(kTop, version)); }
  bool holds(const std::string& version) { return fixtures::holds_addon(community, kTop, version); }
  // Only the add-on itself: no staging, backup or removal folder beside it.
  std::vector<std::string> top_level() {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(community)) out.push_back(e.path().filename().string());
    // directory_iterator gives entries in no particular order, so they are sorted to compare with
    // a fixed list.
    std::sort(out.begin(), out.end());
    return out;
  }
};

std::string text_of(const Outcome& o) { return transfer::outcome_text(o); }

TEST_F(Install, FreshInstallThenUpdateThenReinstall) {
  // Neither an older archive nor a partial download may outlive the install: the cache must hold
  // just vantor.zip afterwards.
  fixtures::write(cache / "old-build.zip", "older archive");
  fixtures::write(cache / "vantor.zip.part", "leftover");
  archive_of("1.0.0");
  EXPECT_EQ(text_of(run("1.0.0")), "Installed");
  EXPECT_TRUE(holds("1.0.0"));
  EXPECT_EQ(top_level(), std::vector<std::string>{kTop});
  EXPECT_EQ(fixtures::tree(cache), std::vector<std::string>{"vantor.zip"});
  EXPECT_EQ(job.phase.load(), static_cast<uint8_t>(transfer::Phase::Installing));
  EXPECT_EQ(job.done.load(), job.total.load());

  // Shows that an update replaces the whole folder. Unpacking over the old one would leave this
  // file behind.
  fixtures::write(community / kTop / "stray-from-old.txt", "x");
  archive_of("1.1.0");
  EXPECT_EQ(text_of(run("1.1.0")), "Installed");
  EXPECT_TRUE(holds("1.1.0"));  // the old folder's stray file is gone too
  EXPECT_EQ(top_level(), std::vector<std::string>{kTop});

  // The same version again is installed, not refused; only a newer installed version blocks an
  // install.
  EXPECT_EQ(text_of(run("1.1.0")), "Installed");
  EXPECT_TRUE(holds("1.1.0"));
}

TEST_F(Install, NewerInstalledVersionIsLeftAlone) {
  fixtures::install_folder(community, kTop, "2.0.0");
  archive_of("1.9.9");
  EXPECT_EQ(text_of(run("1.9.9")), "Failed(\"A newer version (2.0.0) is installed in " + (community / kTop).string() +
                                       ": Tarnwick leaves it untouched.\")");
  EXPECT_TRUE(holds("2.0.0"));
  EXPECT_TRUE(fs::exists(archive));  // kept: the archive itself is fine
}

TEST_F(Install, UnreadableInstalledManifestIsReplaced) {
  fixtures::install_folder(community, kTop, "2.0.0");
  // With no readable version there is nothing to compare, so 1.0.0 goes in although the folder was
  // made as 2.0.0.
  fixtures::write(community / kTop / "manifest.json", "not json");
  archive_of("1.0.0");
  EXPECT_EQ(text_of(run("1.0.0")), "Installed");
  EXPECT_TRUE(holds("1.0.0"));
}

TEST_F(Install, BadArchivesChangeNothingAndLeaveTheCache) {
  fixtures::install_folder(community, kTop, "1.0.0");
  auto entries = fixtures::addon_entries(kTop, "1.1.0");
  // Resolved from Community, this entry lands at dir / "escaped.txt"; from inside a staging folder
  // there, it would land in Community itself, where the top_level check would show it.
  entries.push_back({std::string(kTop) + "/../../escaped.txt", "owned"});
  fixtures::write_zip(archive, entries);
  EXPECT_EQ(text_of(run("1.1.0")), "Failed(\"This archive is unsafe: Tarnwick won't install it.\")");
  EXPECT_TRUE(holds("1.0.0"));
  EXPECT_FALSE(fs::exists(dir / "escaped.txt"));
  EXPECT_FALSE(fs::exists(dir / "cache" / "escaped.txt"));
  // A rejected archive is removed, so that the next attempt can't pick up the same bad file.
  EXPECT_FALSE(fs::exists(archive));
  EXPECT_EQ(top_level(), std::vector<std::string>{kTop});

  fixtures::write(archive, "truncated download");
  EXPECT_EQ(text_of(run("1.1.0")), "Failed(\"" + std::string(transfer::archive::kDamaged) + "\")");
  EXPECT_TRUE(holds("1.0.0"));
  EXPECT_FALSE(fs::exists(archive));
}

TEST_F(Install, DamagedContentIsFoundWhileExtractingAndRolledBack) {
  fixtures::install_folder(community, kTop, "1.0.0");
  auto entries = fixtures::addon_entries(kTop, "1.1.0", 3, 200000);
  // Stored without compression, so the file's content stands in the zip byte for byte and can be
  // searched for.
  fixtures::write_zip(archive, entries, /*store=*/true);
  std::string bytes = fixtures::read(archive);
  size_t at = bytes.rfind(entries.back().content.substr(0, 5000));
  ASSERT_NE(at, std::string::npos);
  // Changes one byte halfway into a 200,000-byte file. The zip's headers and directory stay
  // intact, so the archive opens normally and only the checksum of the extracted data gives the
  // damage away.
  bytes[at + 100000] ^= 0x55;
  fixtures::write(archive, bytes);
  EXPECT_EQ(text_of(run("1.1.0")), "Failed(\"" + std::string(transfer::archive::kDamaged) + "\")");
  EXPECT_TRUE(holds("1.0.0"));
  EXPECT_EQ(top_level(), std::vector<std::string>{kTop});
  EXPECT_FALSE(fs::exists(archive));
}

// A failure injected at each step of an update: the installed add-on is
// whole afterwards, old or new, and no swap folder is left.
TEST_F(Install, FailureAtEveryStepOfTheSwapRollsBack) {
  struct Case {
    const char* point;
    const char* outcome_start;
    const char* left;  // version found afterwards
    bool backup_left;
  };
  // In the order an update reaches them: writing the staging folder, renaming the installed add-on
  // to its backup name, renaming staging into place, deleting the backup. After a failed swap-in
  // the backup has to be renamed back. delete-backup must stay last, because the final install of
  // the test clears the backup it leaves.
  const Case cases[] = {
      {"extract-write", "Failed(\"Can't write ", "1.0.0", false},
      {"swap-aside", "Failed(\"Can't replace ", "1.0.0", false},
      {"swap-in", "Failed(\"Can't install into ", "1.0.0", false},
      // Deleting the old copy is best effort: the install stands.
      {"delete-backup", "Installed", "1.1.0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    fs::remove_all(community);
    fixtures::install_folder(community, kTop, "1.0.0");
    archive_of("1.1.0");
    std::string point = c.point;
    // The callback is asked at each named step: an empty error_code lets the step go on, any other
    // makes it fail with that error.
    transfer::faults::set([point](std::string_view p) {
      return p == point ? std::make_error_code(std::errc::device_or_resource_busy) : std::error_code{};
    });
    std::string o = text_of(run("1.1.0"));
    transfer::faults::set({});
    EXPECT_EQ(o.rfind(c.outcome_start, 0), 0u) << o;
    EXPECT_TRUE(holds(c.left));
    std::vector<std::string> expected{kTop};
    // Pushed second because kTop is a prefix of the backup's name and so sorts before it, as in
    // top_level.
    if (c.backup_left) expected.push_back(std::string(kTop) + ".tarnwick-old");
    EXPECT_EQ(top_level(), expected);
    EXPECT_TRUE(fs::exists(archive));  // only a damaged archive leaves the cache
  }
  // The next install clears what the best-effort deletion left.
  EXPECT_EQ(text_of(run("1.1.0")), "Installed");
  EXPECT_EQ(top_level(), std::vector<std::string>{kTop});
}

TEST_F(Install, RefusalsBeforeTouchingTheDestination) {
  archive_of("1.1.0");
  // The odd capitals check that the process name is matched without regard to case.
  platform::install_fake_processes(std::vector<std::string>{"flightsimulator.EXE"});
  fixtures::install_folder(community, kTop, "1.0.0");
  EXPECT_EQ(text_of(run("1.1.0")), "Failed(\"Close FS2020 first: add-ons can't be installed while it runs.\")");
  EXPECT_TRUE(holds("1.0.0"));
  EXPECT_TRUE(fs::exists(archive));
  platform::install_fake_processes(std::vector<std::string>{});

  fs::remove_all(community / kTop);
  // Each obstacle is removed before the next is set up, so that every message can come from one
  // cause only.
  fixtures::write(community / kTop, "a file");
  EXPECT_EQ(text_of(run("1.1.0")),
            "Failed(\"" + (community / kTop).string() + " is a file, not a folder. Remove it, then try again.\")");
  fs::remove(community / kTop);

  fixtures::install_folder(dir / "elsewhere", kTop, "1.0.0");
  // Swapping here would act on a link whose real folder lies elsewhere. The install refuses, and
  // the linked add-on must remain whole.
  fs::create_directory_symlink(dir / "elsewhere" / kTop, community / kTop);
  EXPECT_EQ(text_of(run("1.1.0")).rfind("Failed(\"" + (community / kTop).string() + " is a link to another folder.", 0),
            0u);
  EXPECT_TRUE(fixtures::holds_addon(dir / "elsewhere", kTop, "1.0.0"));
  fs::remove(community / kTop);

  request.folder = dir / "missing";
  EXPECT_EQ(text_of(run("1.1.0")),
            "Failed(\"The folder " + (dir / "missing").string() + " can't be reached. Check it in Settings.\")");
}

TEST_F(Install, CancelBeforeInstallingKeepsTheArchive) {
  fixtures::install_folder(community, kTop, "1.0.0");
  archive_of("1.1.0");
  // Set before the run, since no other thread is there to cancel it midway.
  job.control = transfer::kCancel;
  EXPECT_EQ(text_of(run("1.1.0")), "Canceled");
  EXPECT_TRUE(holds("1.0.0"));
  EXPECT_TRUE(fs::exists(archive));
  EXPECT_EQ(top_level(), std::vector<std::string>{kTop});
  // A pause after the checks is not honoured.
  job.control = transfer::kPause;
  // Nothing would ever lift this pause, so an install that honoured it would hang the test.
  EXPECT_EQ(text_of(run("1.1.0")), "Installed");
}

TEST_F(Install, LeftoversOfAnInterruptedSwapAreRecovered) {
  // A crash between the two renames: the old add-on only under its backup
  // name, a half-built staging folder beside it.
  fixtures::install_folder(community, std::string(kTop) + ".tarnwick-old", "2.0.0");
  fixtures::write(community / (std::string(kTop) + ".tarnwick-new") / "half.bin", "x");
  archive_of("1.5.0");
  // The backup is the destination again before the version check.
  EXPECT_EQ(text_of(run("1.5.0")).rfind("Failed(\"A newer version (2.0.0)", 0), 0u);
  EXPECT_EQ(top_level(), std::vector<std::string>{kTop});
}

// A leftover staging folder whose listing breaks off partway is still
// emptied before the archive goes in: what stayed in it would be swapped in
// with the add-on.
TEST_F(Install, ALeftoverStagingIsEmptiedWhenItsListingBreaksOff) {
  archive_of("1.0.0");
  for (int nth : {2, 3, 4}) {  // the open, then a step after each of four files
    SCOPED_TRACE(nth);
    fs::remove_all(community);
    for (const char* stray : {"a.bin", "b.bin", "c.bin", "d.bin"})
      fixtures::write(community / (std::string(kTop) + ".tarnwick-new") / stray, "from an install cut off");
    int passes = 0;
    // Fails exactly one pass, the nth, and lets later ones through. With nth = 3 the open and the
    // step after the first file succeed, and the step after the second fails, leaving files
    // unlisted.
    transfer::faults::set([&](std::string_view p) {
      return p == "folder-read" && ++passes == nth ? std::make_error_code(std::errc::io_error) : std::error_code{};
    });
    EXPECT_EQ(text_of(run("1.0.0")), "Installed");
    transfer::faults::set({});
    EXPECT_TRUE(holds("1.0.0"));
    EXPECT_EQ(top_level(), std::vector<std::string>{kTop});
  }
}

TEST_F(Install, ReplacesIsRemovedUnlessItIsTheDestination) {
  fixtures::install_folder(dir / "Addons", kTop, "1.0.0");
  archive_of("1.1.0");
  request.replaces = dir / "Addons" / kTop;
  EXPECT_EQ(text_of(run("1.1.0")), "Installed");
  EXPECT_FALSE(fs::exists(dir / "Addons" / kTop));

  std::string upper = (community / kTop).string();
  // Where the file system ignores case, this path is the destination itself, and removing it as
  // the replaced copy would delete the add-on just installed. The cast to unsigned char is needed
  // because toupper is undefined for negative values.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  request.replaces = fs::path(upper);
  EXPECT_EQ(text_of(run("1.1.0")), "Installed");
  EXPECT_TRUE(holds("1.1.0"));
}

TEST_F(Install, UninstallMovesAsideThenDeletes) {
  fixtures::install_folder(community, kTop, "1.0.0");
  fs::path d = community / kTop;
  platform::install_fake_processes(std::vector<std::string>{"FlightSimulator.exe"});
  EXPECT_EQ(transfer::uninstall(d, Simulator::fs2020),
            "Close FS2020 first: add-ons can't be uninstalled while it runs.");
  EXPECT_TRUE(holds("1.0.0"));
  platform::install_fake_processes(std::vector<std::string>{});

  // Fails the rename that takes the add-on out of sight. Nothing has been deleted by then, so it
  // must still be whole.
  transfer::faults::set([](std::string_view p) {
    return p == "uninstall-aside" ? std::make_error_code(std::errc::permission_denied) : std::error_code{};
  });
  auto refused = transfer::uninstall(d, Simulator::fs2020);
  transfer::faults::set({});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->rfind("Can't remove " + d.string() + ": a file is in use (", 0), 0u);
  EXPECT_TRUE(holds("1.0.0"));

  // A removal folder left from earlier occupies the name the uninstall wants to rename to, and
  // must not block it.
  fixtures::write(community / (std::string(kTop) + ".tarnwick-gone") / "old.bin", "left by a crash");
  EXPECT_EQ(transfer::uninstall(d, Simulator::fs2020), std::nullopt);
  EXPECT_FALSE(fs::exists(d));
  // The add-on's own name is free as soon as uninstall returns, but the deletion runs on another
  // thread, so this waits up to 100 × 20 ms = 2 s for it.
  for (int i = 0; i < 100 && fs::exists(community / (std::string(kTop) + ".tarnwick-gone")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(fs::is_empty(community));
}

TEST(JobRecord, OutcomeIsTakenOnceAndTextForms) {
  transfer::Job job;
  bool finished = false;
  EXPECT_EQ(job.take_outcome(finished), std::nullopt);
  EXPECT_FALSE(finished);
  job.store_outcome(transfer::Failed{"Say \"hi\"\\\n"});
  auto o = job.take_outcome(finished);
  ASSERT_TRUE(o);
  EXPECT_TRUE(finished);
  // Quotes, the backslash and the newline are each escaped, so the text stays on one line.
  EXPECT_EQ(transfer::outcome_text(*o), "Failed(\"Say \\\"hi\\\"\\\\\\n\")");
  // Taking the outcome empties the record, so a second caller can't handle the same result twice.
  EXPECT_EQ(job.take_outcome(finished), std::nullopt);
  EXPECT_EQ(transfer::outcome_text(transfer::NotOwned{}), "NotOwned");
  EXPECT_EQ(transfer::phase_text(2), "Checking");
  EXPECT_EQ(transfer::phase_text(7), "Asking");
}

}  // namespace

namespace {

TEST_F(Install, DanglingLinkUnderTheStagingNameIsCleared) {
  // fs::exists follows links and reports false for this one, although the name is taken. The
  // clean-up has to look at the link itself, and must not create its target.
  fs::create_directory_symlink(dir / "nowhere", community / (std::string(kTop) + ".tarnwick-new"));
  archive_of("1.0.0");
  EXPECT_EQ(text_of(run("1.0.0")), "Installed");
  EXPECT_EQ(top_level(), std::vector<std::string>{kTop});
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

}  // namespace

namespace {

TEST_F(Install, UninstallOfAPathWithATrailingSeparator) {
  fixtures::install_folder(community, kTop, "1.0.0");
  // Appending "" adds a trailing separator, which leaves the path with an empty filename. A suffix
  // simply added to that would name something inside the add-on instead of a folder beside it.
  EXPECT_EQ(transfer::uninstall(community / kTop / "", Simulator::fs2020), std::nullopt);
  EXPECT_FALSE(fs::exists(community / kTop));
  EXPECT_EQ(transfer::fsutil::with_suffix(community / kTop / "", ".x"), community / (std::string(kTop) + ".x"));
}

}  // namespace
