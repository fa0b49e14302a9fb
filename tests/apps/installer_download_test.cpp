// The installer download against the local service: where the archive goes,
// the digest check, reuse, progress counters, the clean-up of the folder and
// every failure sentence.
#include "apps/installer_download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "api/files.h"
#include "media/paths.h"
#include "platform/threads.h"
#include "service_test.h"
#include "setup/installer.h"

namespace {

namespace fs = std::filesystem;
using local_service::ServiceTest;

TEST(InstallerNames, FolderAndArchiveNames) {
  // A character outside the kept set becomes one underscore, so the two bytes of é give a single
  // "_", while the invalid bytes \xff\xfe give one each. Keys made of dots alone are replaced
  // because "." and ".." would name the folder itself and its parent; "..a" is an ordinary name
  // and stays.
  const struct {
    const char* key;
    const char* folder;
  } keys[] = {{"caddry", "caddry"},
              {"My App 2", "My_App_2"},
              {"é-x", "_-x"},
              {"a/b\\c:d", "a_b_c_d"},
              {"", "_"},
              {".", "_"},
              {"..", "__"},
              {"v1.2_beta", "v1.2_beta"},
              {"\xff\xfe", "__"},
              {"..a", "..a"}};
  for (const auto& k : keys) EXPECT_EQ(setup::download_folder_name(k.key), k.folder) << k.key;

  // The name is what follows the last slash of the whole URL, cut at a question mark:
  // "Setup?v=1/2.zip" gives "2.zip" because that slash lies in the query. Percent escapes are not
  // decoded, so %20 becomes "_20". Dots are trimmed from both ends, and if nothing is left, as
  // with "...", the name is setup.zip.
  const struct {
    const char* url;
    const char* name;
  } urls[] = {
      {"https://h.example/files/App Setup.zip?v=3", "App_Setup.zip"},
      {"https://h.example/files/Setup.zip?x=1", "Setup.zip"},
      {"https://h.example/files/", "setup.zip"},
      {"https://h.example/files/...", "setup.zip"},
      {"https://h.example/files/App%20Setup.zip", "App_20Setup.zip"},
      {"https://h.example/files/..Setup.zip..", "Setup.zip"},
      {"Setup.zip", "Setup.zip"},
      {"https://h.example/files/Setup?v=1/2.zip", "2.zip"},
      {"https://h.example/f/Caddry-Setup-1.1.1.zip", "Caddry-Setup-1.1.1.zip"},
      {"https://h.example/f/naïve.zip", "na_ve.zip"},
  };
  for (const auto& u : urls) EXPECT_EQ(setup::archive_file_name(u.url), u.name) << u.url;
}

TEST(InstallerNames, ContentLength) {
  EXPECT_EQ(setup::parse_content_length("1234"), 1234u);
  // Blanks around the number and one leading plus are tolerated.
  EXPECT_EQ(setup::parse_content_length(" +1234 "), 1234u);
  EXPECT_EQ(setup::parse_content_length("18446744073709551615"), UINT64_MAX);
  // One past the 64-bit limit is refused rather than wrapped to 0, and digits of other scripts do
  // not count as digits.
  for (const char* bad : {"", "+", "-1", "18446744073709551616", "12 34", "0x10", "1e3", "١٢"})
    EXPECT_FALSE(setup::parse_content_length(bad)) << bad;
}

class InstallerDownloadTest : public ServiceTest {
 protected:
  // 4 + 200000 + 3 = 200007 bytes. The length matters below: the connection cut at 70000 and the
  // body limit of 100000 both have to fall inside it.
  const std::string bytes = std::string("PK\x03\x04", 4) + std::string(200000, 'z') + "end";

  // `size` is what the record claims and may differ from the body's length; std::nullopt leaves it
  // out. The digest is taken from `body`, so a test that wants a mismatch has to overwrite it
  // afterwards.
  apps::Installer publish(const std::string& path, const std::string& body, std::optional<std::uint64_t> size) {
    return {service.add_installer(path, body), size, setup::sha256_hex(body), "{K}_is1"};
  }
  // Uses the key as it stands, so it finds the right folder only for keys that
  // download_folder_name leaves unchanged.
  fs::path folder(const std::string& key) const { return media::cache_dir().value() / "downloads" / "apps" / key; }
  // directory_iterator throws if the folder does not exist, so a test that expects an empty set
  // also proves that the folder was made.
  static std::set<std::string> names(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
  }
  // Sets the total beforehand, as a spawned job has it set from its record. 0 stands for an
  // unknown size, which the answer's length then replaces.
  static setup::DownloadOutcome run(std::string_view key, const apps::Installer& installer, setup::DownloadJob& job) {
    job.total = installer.size.value_or(0);
    return setup::download_installer(key, installer, job);
  }
  // Turns an unexpected success into a readable mismatch instead of an exception from std::get.
  static std::string error_of(const setup::DownloadOutcome& o) {
    auto* text = std::get_if<std::string>(&o);
    return text ? *text : std::string("(no error)");
  }
};

TEST_F(InstallerDownloadTest, DownloadsProvesAndKeepsOnlyTheNewArchive) {
  apps::Installer installer = publish("files/App%20Setup.zip", bytes, bytes.size());
  // Added after publishing, so the service's path stays the same while the file name has to lose
  // the query.
  installer.url += "?v=3";
  // An upper-case digest has to match as well, so the comparison must ignore case.
  for (auto& c : installer.sha256) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  fs::create_directories(folder("caddry"));
  // An older archive and a half-written .part of the same name; both have to be gone after a
  // successful download.
  std::ofstream(folder("caddry") / "Old-Setup-1.0.zip") << "old";
  std::ofstream(folder("caddry") / "App_20Setup.zip.part") << "half";

  setup::DownloadJob job;
  const setup::DownloadOutcome outcome = run("caddry", installer, job);
  ASSERT_TRUE(std::holds_alternative<fs::path>(outcome)) << error_of(outcome);
  const fs::path archive = std::get<fs::path>(outcome);
  EXPECT_EQ(archive, folder("caddry") / "App_20Setup.zip");
  EXPECT_EQ(api::read_file(archive), bytes);
  EXPECT_EQ(names(folder("caddry")), std::set<std::string>{"App_20Setup.zip"});
  EXPECT_EQ(job.received.load(), bytes.size());
  EXPECT_EQ(job.total.load(), bytes.size());

  const auto log = server.requests_to("/files/App%20Setup.zip");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].header("User-Agent"), "Tarnwick/1.2.0");
  // No Range header: the leftover .part is not resumed, the archive is fetched from its start.
  for (const char* absent : {"Range", "If-None-Match", "If-Range", "X-QM-Token"}) EXPECT_FALSE(log[0].header(absent));

  // Present and proven: reused without a request; other files stay.
  std::ofstream(folder("caddry") / "notes.txt") << "mine";
  setup::DownloadJob again;
  // 777 fits no real length here, so finding it in `received` below shows that reuse copies the
  // total instead of counting bytes.
  again.total = 777;
  EXPECT_EQ(setup::download_installer("caddry", installer, again), setup::DownloadOutcome(archive));
  EXPECT_EQ(again.received.load(), 777u);
  EXPECT_EQ(server.requests_to("/files/App%20Setup.zip").size(), 1u);
  EXPECT_TRUE(fs::exists(folder("caddry") / "notes.txt"));
}

TEST_F(InstallerDownloadTest, WrongChecksumWritesNothingAndKeepsTheOlderArchive) {
  apps::Installer installer = publish("files/Setup.zip", bytes, std::nullopt);
  installer.sha256 = setup::sha256_hex("another archive");
  fs::create_directories(folder("glimmick"));
  // Has the name the download would take but not the right digest, so it is neither reused nor,
  // after the failed check, overwritten.
  std::ofstream(folder("glimmick") / "Setup.zip") << "older";
  setup::DownloadJob job;
  EXPECT_EQ(error_of(run("glimmick", installer, job)),
            "The downloaded installer doesn't match the one published. Try again; if it happens again, contact us.");
  // The exact set also rules out a .part file left behind.
  EXPECT_EQ(names(folder("glimmick")), std::set<std::string>{"Setup.zip"});
  EXPECT_EQ(api::read_file(folder("glimmick") / "Setup.zip"), "older");
  EXPECT_EQ(job.received.load(), bytes.size()) << "the body came whole";
  EXPECT_EQ(job.total.load(), bytes.size()) << "no size in the record: the answer's length";
}

TEST_F(InstallerDownloadTest, CutConnectionIsAnInterruptedDownload) {
  const apps::Installer installer = publish("files/Setup.zip", bytes, bytes.size());
  server.fault("/files/Setup.zip", {.cut_after_bytes = 70000});
  setup::DownloadJob job;
  EXPECT_EQ(error_of(run("parlowen", installer, job)), "The download was interrupted. Try again.");
  EXPECT_TRUE(names(folder("parlowen")).empty());
  // The counter may stop a little short of the cut, so a range is checked: at least 64 KiB, at
  // most the 70000 bytes sent.
  EXPECT_GE(job.received.load(), 65536u);
  EXPECT_LE(job.received.load(), 70000u);

  server.clear_faults();
  // The same key and folder again, to show that a cut download leaves nothing that blocks the next
  // try.
  setup::DownloadJob retry;
  EXPECT_TRUE(std::holds_alternative<fs::path>(run("parlowen", installer, retry)));
}

TEST_F(InstallerDownloadTest, StatusesAndUnreachableSites) {
  const apps::Installer installer = publish("files/Setup.zip", bytes, std::nullopt);
  setup::DownloadJob job;
  apps::Installer missing = installer;
  // An address for a file that was not added to the service, hence the 404.
  missing.url = service.media_url("files/Gone.zip");
  EXPECT_EQ(error_of(run("a", missing, job)),
            "The installer isn't available on www.quillmoor.example (HTTP 404). Try again later.");
  server.fault("/files/Setup.zip", {.status = 503, .times = 1});
  EXPECT_EQ(error_of(run("a", installer, job)),
            "The installer isn't available on www.quillmoor.example (HTTP 503). Try again later.");

  apps::Installer closed = installer;
  // Port 1 on the local machine, where no listener is expected, so the connection fails at once.
  // The sentence still names the site and not this address.
  closed.url = "http://127.0.0.1:1/files/Setup.zip";
  EXPECT_EQ(error_of(run("a", closed, job)), "Can't reach www.quillmoor.example. Check your connection and try again.");
  EXPECT_TRUE(names(folder("a")).empty());
}

TEST_F(InstallerDownloadTest, TimeLimitsAndTheBodyLimit) {
  const apps::Installer installer = publish("files/Setup.zip", bytes, std::nullopt);
  // These limits are globals that outlive the test, so they are set back below. The checks in
  // between are EXPECTs, which let a failure still reach those lines.
  setup::head_limit_ms = 300;
  setup::body_limit_ms = 600;
  // 3000 ms of silence before the answer against a limit of 300 ms: no answer came at all, so the
  // site counts as unreachable.
  server.fault("/files/Setup.zip", {.stall_before = std::chrono::milliseconds(3000), .times = 1});
  setup::DownloadJob job;
  EXPECT_EQ(error_of(run("a", installer, job)),
            "Can't reach www.quillmoor.example. Check your connection and try again.");

  // Here the answer has begun and stalls after 1000 bytes, beyond the 600 ms for the body, so it
  // counts as an interruption.
  server.fault("/files/Setup.zip", {.stall_after_bytes = 1000, .stall = std::chrono::milliseconds(3000), .times = 1});
  EXPECT_EQ(error_of(run("a", installer, job)), "The download was interrupted. Try again.");
  setup::head_limit_ms = 30000;
  setup::body_limit_ms = 1200000;

  // Below the 200007 bytes of the body, so the download is given up partway.
  setup::body_limit_bytes = 100000;
  EXPECT_EQ(error_of(run("a", installer, job)), "The download was interrupted. Try again.");
  setup::body_limit_bytes = 512ull << 20;
  // The same download succeeds once the limits are back, so they alone caused the failures above.
  EXPECT_TRUE(std::holds_alternative<fs::path>(run("a", installer, job)));
}

TEST_F(InstallerDownloadTest, TotalFromTheRecordOrTheAnswer) {
  // The record's size wins over an answer that announces another length.
  const apps::Installer sized = publish("files/Setup.zip", bytes, 5'000'000);
  // The record claims 5000000 bytes and 200007 arrive. That is no failure: the digest decides, and
  // the size serves the progress display.
  setup::DownloadJob job;
  ASSERT_TRUE(std::holds_alternative<fs::path>(run("a", sized, job)));
  EXPECT_EQ(job.total.load(), 5'000'000u);
  EXPECT_EQ(job.received.load(), bytes.size());
}

TEST_F(InstallerDownloadTest, NoCacheFolder) {
  // With this address there is no cache folder. "u" could not be fetched either, so the sentence
  // expected below shows that the folder is settled before the request.
  local_service::ScopedEnv no_host("TARNWICK_API", "no-host-here");
  setup::DownloadJob job;
  EXPECT_EQ(error_of(setup::download_installer("a", {"u", std::nullopt, "s", "k"}, job)),
            "No cache folder to download into.");
}

TEST_F(InstallerDownloadTest, CannotCreateTheFolder) {
  fs::create_directories(folder("x").parent_path());
  // A plain file at the folder's path makes creating the directory fail.
  std::ofstream(folder("x")) << "a file where the folder goes";
  setup::DownloadJob job;
  const std::string error = error_of(setup::download_installer("x", {"u", std::nullopt, "s", "k"}, job));
  // Compares the start alone, because the rest is the system's own wording and differs between
  // platforms.
  EXPECT_TRUE(error.starts_with("Can't create the download folder " + folder("x").string() + ": ")) << error;
}

TEST_F(InstallerDownloadTest, SpawnedJobReportsOnceThroughItsResult) {
  const apps::Installer installer = publish("files/Kettlow-Setup-2.0.1.zip", bytes, bytes.size());
  auto job = setup::spawn_download("kettlow", installer);
  EXPECT_EQ(job->total.load(), bytes.size());
  std::optional<setup::DownloadOutcome> outcome;
  // Polls for up to 500 × 20 ms, about ten seconds, so a lost result fails the test instead of
  // hanging it.
  for (int i = 0; i < 500 && !outcome; ++i) {
    outcome = job->take_result();
    if (!outcome) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(outcome) << "the worker never reported";
  EXPECT_EQ(*outcome, setup::DownloadOutcome(folder("kettlow") / "Kettlow-Setup-2.0.1.zip"));
  EXPECT_FALSE(job->take_result()) << "the outcome is taken once";
  EXPECT_EQ(job->received.load(), bytes.size());
}

TEST_F(InstallerDownloadTest, ARefusedThreadBecomesTheDownloadsFailure) {
  const apps::Installer installer = publish("files/Kettlow-Setup-2.0.1.zip", bytes, bytes.size());
  // Makes the thread start fail; the refusal is lifted right after the spawn so that later threads
  // can start again.
  platform::install_thread_refusal("Resource temporarily unavailable");
  auto job = setup::spawn_download("kettlow", installer);
  platform::install_thread_refusal(std::nullopt);
  // No polling here: the failure is already in the job when spawn_download returns, and the
  // system's reason is not part of the sentence.
  EXPECT_EQ(job->take_result(), setup::DownloadOutcome(std::string("failed to spawn thread")));
  EXPECT_FALSE(job->take_result());
  // The refusal comes before any work on disk, so not even the folder exists.
  EXPECT_FALSE(fs::exists(folder("kettlow")));
}

}  // namespace
