// A companion app's whole road against the local service: the installer is
// downloaded and checked, run by this program's own setup mode (this test
// binary stands in for it) with a script of ours as the installer, and its
// outcome reported; the installed app is opened and uninstalled.
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "apps/update.h"
#include "apps/workshop_app.h"
#include "main/setup_mode.h"
#include "service_test.h"
#include "setup/installer.h"
#include "workshop/update.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads the whole file as raw bytes. A file that can't be opened gives an empty string, which lets
// the self-update test poll a mark that isn't there yet.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Builds the archive in memory: libzip writes into a growable buffer source, which is then read
// back like a file.
std::string zip_of(const std::string& name, const std::string& content) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
  // zip_close gives up the archive's reference to the source. This extra one keeps the finished
  // bytes readable until zip_source_free below.
  zip_source_keep(src);
  zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &error);
  // The last argument 0 leaves the buffer with the caller. libzip reads it at zip_close, so
  // `content` has to live until then.
  zip_source_t* entry = zip_source_buffer(z, content.data(), content.size(), 0);
  zip_file_add(z, name.c_str(), entry, ZIP_FL_ENC_UTF_8);
  zip_close(z);
  zip_source_open(src);
  // The size isn't known up front: going to the end and asking for the position gives it, then the
  // read starts again from the front.
  zip_source_seek(src, 0, SEEK_END);
  const auto size = zip_source_tell(src);
  zip_source_seek(src, 0, SEEK_SET);
  std::string out(static_cast<std::size_t>(size), '\0');
  zip_source_read(src, out.data(), static_cast<zip_uint64_t>(size));
  zip_source_close(src);
  zip_source_free(src);
  return out;
}

class Workshop_EndToEnd : public local_service::ServiceTest {
 protected:
  // The order of these members matters: the two paths come first, the variables are set from them,
  // and `w` is created last, with both variables already in place.
  fs::path data = local.path() / "data";
  fs::path programs = local.path() / "programs";
  local_service::ScopedEnv xdg{"XDG_DATA_HOME", data.string()};
  local_service::ScopedEnv temp{"TMPDIR", local.path().string()};
  Workshop w = Workshop::create(false, true);

  // The stand-in installer: it registers the app (a program that leaves a
  // mark when started, and an uninstaller), then exits with `code`.
  std::string installer_script(int code) const {
    // The file name is the feed's registry_key, "{DEMO}_is1", with ".ini" added. It has to agree
    // with the key in publish(), or a finished install would not be found.
    const fs::path entry = data / "tarnwick" / "uninstall" / "{DEMO}_is1.ini";
    const fs::path app = programs / "demo.exe";
    const fs::path uninstaller = programs / "uninstall.exe";
    std::string s = "#!/bin/sh\n";
    // A failing script ends before it creates anything, so a failure case can check that the
    // programs folder doesn't exist.
    if (code != 0) return s + "exit " + std::to_string(code) + "\n";
    s += "mkdir -p '" + entry.parent_path().string() + "' '" + programs.string() + "'\n";
    // Quoted twice: "\\n" here is \n in the script, which printf turns into a line end. demo.exe
    // becomes two lines, the shell line and a touch of "opened".
    s += "printf '#!/bin/sh\\ntouch \"" + (programs / "opened").string() + "\"\\n' > '" + app.string() + "'\n";
    // The uninstaller removes the entry and nothing else. The app counts as gone because its entry
    // is gone, though demo.exe stays on disk.
    s += "printf '#!/bin/sh\\nrm -f \"" + entry.string() + "\"\\n' > '" + uninstaller.string() + "'\n";
    s += "chmod +x '" + app.string() + "' '" + uninstaller.string() + "'\n";
    // The icon value ends in ",0", an icon index. The install test expects the program's path
    // without it.
    s += "printf 'DisplayVersion=1.0.0\\nDisplayIcon=" + app.string() + ",0\\nUninstallString=\"" +
         uninstaller.string() + "\"\\n' > '" + entry.string() + "'\n";
    return s;
  }

  // Puts the archive on the local service and a one-app feed into `w`. A failed ASSERT leaves this
  // helper but not the test that called it.
  void publish(int code, bool wrong_digest = false) {
    const std::string archive = zip_of("Demo-Setup.exe", installer_script(code));
    const std::string url = service.add_installer("downloads/apps/demo/Demo-Setup-1.0.0.zip", archive);
    // 64 letters have the length of a SHA-256 in hex, so the wrong digest is well formed and fails
    // by not matching.
    const std::string digest = wrong_digest ? std::string(64, 'a') : setup::sha256_hex(archive);
    const std::string feed = R"({"apps":[{"key":"demo","name":"Demo","version":"1.0.0","installer":{"url":")" + url +
                             R"(","sha256":")" + digest + R"(","registry_key":"{DEMO}_is1"}}]})";
    auto parsed = apps::parse_feed(feed);
    ASSERT_TRUE(parsed);
    w.set_feed(parsed->groups, parsed->apps);
  }

  // Drives the jobs by hand until the queue is empty and gathers the notices of all polls. After
  // 30 seconds the loop gives up, and the check below turns that into a failure instead of a hang.
  workshop::Notices run_jobs() {
    workshop::Notices all;
    const auto deadline = workshop::Clock::now() + 30s;
    while (!w.jobs.empty() && workshop::Clock::now() < deadline) {
      auto n = w.poll_jobs(workshop::Clock::now());
      all.insert(all.end(), n.begin(), n.end());
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(w.jobs.empty());
    return all;
  }
};

TEST_F(Workshop_EndToEnd, InstallOpenAndUninstall) {
  publish(0);
  EXPECT_EQ(w.install_state("demo"), workshop::InstallState::NotInstalled);
  workshop::update(w, workshop::msg::Install{"demo"}, true);
  // Read before the first poll, so the job still shows the status it was queued with.
  auto status = workshop::job_status(w, "demo");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->text, "Downloading");
  auto notices = run_jobs();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "Demo 1.0.0 installed");
  EXPECT_EQ(w.install_state("demo"), workshop::InstallState::UpToDate);
  ASSERT_TRUE(w.installed.at("demo").exe);
  EXPECT_EQ(*w.installed.at("demo").exe, programs / "demo.exe");

  auto launched = workshop::update(w, workshop::msg::Launch{"demo"}, true);
  EXPECT_TRUE(launched.effects.empty());
  // The launched program runs on its own. This waits up to 200 times 10 ms, about 2 seconds, for
  // its mark.
  for (int i = 0; i < 200 && !fs::exists(programs / "opened"); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(fs::exists(programs / "opened"));

  // Two messages are needed: the confirmation carries no key, so the app it removes comes from the
  // question asked before it.
  workshop::update(w, workshop::msg::AskUninstall{"demo"}, true);
  workshop::update(w, workshop::msg::ConfirmUninstall{}, true);
  notices = run_jobs();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "Demo uninstalled");
  EXPECT_EQ(w.install_state("demo"), workshop::InstallState::NotInstalled);
}

// The first case's script would succeed (code 0), so the digest alone makes it fail. Code 2 reads
// as canceled, while 9 is shown as a number.
TEST_F(Workshop_EndToEnd, FailuresSayWhatHappened) {
  const struct {
    int code;
    bool wrong_digest;
    const char* body;
  } cases[] = {
      {0, true,
       "The downloaded installer doesn't match the one published. Try again; if it happens again, contact us."},
      {2, false, "The installation was canceled."},
      {9, false, "The installer stopped with an error (code 9)."},
  };
  for (const auto& c : cases) {
    publish(c.code, c.wrong_digest);
    fs::remove_all(local.path() / "cache");  // no archive kept from the case before
    workshop::update(w, workshop::msg::Install{"demo"}, true);
    auto notices = run_jobs();
    ASSERT_EQ(notices.size(), 1u) << c.body;
    EXPECT_EQ(notices[0].title, "Demo couldn't be installed");
    EXPECT_EQ(notices[0].body, c.body);
    EXPECT_TRUE(notices[0].sticky);
    EXPECT_EQ(w.install_state("demo"), workshop::InstallState::NotInstalled);
    // The script with code 0 would create this folder, so in the digest case its absence shows
    // that the installer was not run.
    EXPECT_FALSE(fs::exists(programs));
  }
}

TEST_F(Workshop_EndToEnd, OwnUpdateDownloadsThenStartsTheInstaller) {
  const fs::path mark = local.path() / "relaunched";
  // The script writes its arguments, joined by blanks, as one line into the mark.
  const std::string archive = zip_of("Tarnwick-Setup.exe", "#!/bin/sh\necho \"$*\" > '" + mark.string() + "'\n");
  apps::UpdateManifest offer;
  offer.installer.url = service.add_installer("downloads/Tarnwick-Setup-1.3.0.zip", archive);
  offer.installer.sha256 = setup::sha256_hex(archive);
  offer.min_version = catalog::Version{1, 3, 0};
  offer.version = catalog::Version{1, 3, 0};
  // The rest of the test rests on this: 1.3.0 has to count as an update for the version this
  // binary reports.
  ASSERT_TRUE(apps::offers_update(offer, apps::running_version()));

  w.start_self_update(offer, workshop::Clock::now());
  std::optional<std::pair<fs::path, std::string>> ready;
  const auto deadline = workshop::Clock::now() + 20s;
  // The own update gives no notice while it runs. It ends in a pair, the archive's path and its
  // digest, which run_installer takes below.
  while (!ready && workshop::Clock::now() < deadline) {
    EXPECT_TRUE(w.poll_jobs(workshop::Clock::now()).empty());
    ready = w.self_update_ready();
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(ready);
  EXPECT_EQ(workshop::job_status(w, "tarnwick")->text, "Restarting Tarnwick\u2026");
  ASSERT_EQ(apps::run_installer(ready->first, ready->second), std::nullopt);
  // Waits for content and not for the file: the shell creates the file for the redirection before
  // echo writes to it.
  for (int i = 0; i < 200 && slurp(mark).empty(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(slurp(mark), "/VERYSILENT /SUPPRESSMSGBOXES /NORESTART /RELAUNCH\n");
}

}  // namespace

// The test binary needs its own main because the setup job starts it again as the setup program.
int main(int argc, char** argv) {
  // The elevated setup mode, when the page starts this binary as its own.
  const std::vector<std::string> args(argv, argv + argc);
  // Has to come before the tests: a process started for setup does that work and ends here, where
  // otherwise it would run the whole suite again.
  if (setup_mode::run_if_requested(args)) return 0;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
