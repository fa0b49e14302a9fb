// The setup run's command line and result file, the probes of installed apps
// and the start of the program's own installer.
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "apps/update.h"
#include "media/paths.h"
#include "platform/registry.h"
#include "service_test.h"
#include "setup/elevated.h"
#include "setup/installer.h"
#include "setup/probes.h"
#include "test_env.h"

namespace {

namespace fs = std::filesystem;
using platform::RegistryValue;
using platform::RegistryView;

// An absent file reads as an empty string, so a caller can poll for a log that another process has
// yet to write.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A first line "go" marks the run as started. Each line after it is one step's result, in order:
// "ok" gives nullopt, "err Disk full" gives the text "Disk full", and "err " alone an empty text,
// which is still an error. Windows line ends and an absent last line end change nothing. Without
// "go" in front, as in "ok\nok\n", the results are not taken either.
TEST(SetupRun, ResultFileLines) {
  const struct {
    const char* text;
    bool started;
    std::vector<std::optional<std::string>> results;
  } cases[] = {
      {"go\nok\nerr Disk full\n", true, {std::nullopt, std::string("Disk full")}},
      {"go\r\nok\r\nerr Disk full", true, {std::nullopt, std::string("Disk full")}},
      {"go", true, {}},
      {"go\nerr \n", true, {std::string("")}},
      {"", false, {}},
      {"ok\nok\n", false, {}},
  };
  for (const auto& c : cases) {
    setup::ElevatedJob job;
    setup::apply_result_text(c.text, job);
    EXPECT_EQ(job.started.load(), c.started) << c.text;
    EXPECT_EQ(job.results_copy(), c.results) << c.text;
  }
}

// The arguments stay a list, so blanks in a path or key need no quotes. An install takes three
// places (the word, the archive, the digest) and an uninstall two.
TEST(SetupRun, EveryValueIsOneArgument) {
  const auto args = setup::setup_arguments(
      "/cache/setup-1.log",
      {setup::InstallRequest{"/cache/My Apps/Setup 1.zip", "ABC"}, setup::UninstallRequest{"{GUID} with blanks_is1"}});
  EXPECT_EQ(args,
            (std::vector<std::string>{"--tarnwick-setup", "/cache/setup-1.log", "install", "/cache/My Apps/Setup 1.zip",
                                      "ABC", "uninstall", "{GUID} with blanks_is1"}));
}

// Collects entries for one test. They are handed over by install(), so they are added before it,
// and the destructor takes the fake away so that a later test doesn't read it.
struct FakeRegistry {
  platform::FakeRegistry fake;
  void add(RegistryView view, const std::string& key, platform::RegistryValues values) {
    // The view is part of the key, so one name can stand in several views with different values,
    // as "both" and "shadowed" do.
    fake.uninstall[{view, key}] = std::move(values);
  }
  void install() { platform::install_fake_registry(fake); }
  ~FakeRegistry() { platform::install_fake_registry(std::nullopt); }
};

TEST(SetupProbes, UninstallEntries) {
  FakeRegistry reg;
  reg.add(RegistryView::Machine32, "only32",
          {{"DisplayVersion", RegistryValue("1.2.3")}, {"DisplayIcon", RegistryValue("C:\\Apps\\A\\a.exe,0")}});
  reg.add(RegistryView::Machine64, "both", {{"DisplayVersion", RegistryValue("2.0.0")}});
  reg.add(RegistryView::Machine32, "both", {{"DisplayVersion", RegistryValue("1.0.0")}});
  // Value names match in any case. The quotes protect the comma in the folder name: only ",1"
  // after the closing quote is cut off. The short version 3.1 reads as 3.1.0.
  reg.add(RegistryView::CurrentUser, "user",
          {{"displayversion", RegistryValue("3.1")}, {"DisplayIcon", RegistryValue("\"C:\\A, B\\b.EXE\",1")}});
  // An icon file is no program to start: the entry is still found, but without an exe.
  reg.add(RegistryView::Machine64, "icon",
          {{"DisplayVersion", RegistryValue("1.0.0")}, {"DisplayIcon", RegistryValue("C:\\Apps\\c.ico")}});
  // Without a version there is no entry at all, and a version stored as a number counts as none.
  reg.add(RegistryView::Machine64, "noversion", {{"DisplayIcon", RegistryValue("C:\\x.exe")}});
  reg.add(RegistryView::Machine64, "numberversion", {{"DisplayVersion", RegistryValue(std::uint32_t{3})}});
  // The first place that opens counts, even without a version.
  reg.add(RegistryView::Machine64, "shadowed", {});
  reg.add(RegistryView::Machine32, "shadowed", {{"DisplayVersion", RegistryValue("1.0.0")}});
  reg.install();

  auto only32 = setup::read_uninstall_entry("only32");
  ASSERT_TRUE(only32);
  EXPECT_EQ(only32->version, (catalog::Version{1, 2, 3}));
  EXPECT_EQ(only32->exe, fs::path("C:\\Apps\\A\\a.exe"));
  EXPECT_EQ(setup::read_uninstall_entry("both")->version, (catalog::Version{2, 0, 0}));
  auto user = setup::read_uninstall_entry("user");
  ASSERT_TRUE(user);
  EXPECT_EQ(user->version, (catalog::Version{3, 1, 0}));
  EXPECT_EQ(user->exe, fs::path("C:\\A, B\\b.EXE"));
  EXPECT_FALSE(setup::read_uninstall_entry("icon")->exe);
  EXPECT_FALSE(setup::read_uninstall_entry("noversion"));
  EXPECT_FALSE(setup::read_uninstall_entry("numberversion"));
  EXPECT_FALSE(setup::read_uninstall_entry("shadowed"));
  EXPECT_FALSE(setup::read_uninstall_entry("missing"));
}

// Only a folder of version 9 with its further parts counts: "9.0.11" does, a bare "9" doesn't, and
// neither does a file called "9.0.0". The neighbours 8 and 10 are not taken for it.
TEST(SetupProbes, DotnetRuntimeFolders) {
  const struct {
    std::vector<const char*> folders;
    std::vector<const char*> files;
    bool present;
  } cases[] = {{{"9.0.11"}, {}, true},
               {{"8.0.2", "10.0.0"}, {}, false},
               {{"9"}, {}, false},
               {{}, {"9.0.0"}, false},
               {{}, {}, false}};
  for (const auto& c : cases) {
    local_service::TempDir root;
    const fs::path base = root.path() / "dotnet" / "shared" / "Microsoft.WindowsDesktop.App";
    fs::create_directories(base);
    for (const char* f : c.folders) fs::create_directories(base / f);
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before the probe looks.
    for (const char* f : c.files) std::ofstream(base / f) << "x";
    local_service::ScopedEnv program_files("ProgramFiles", root.path().string());
    EXPECT_EQ(setup::dotnet_desktop_present(), c.present) << (c.folders.empty() ? "" : c.folders[0]);
  }
  // A root that doesn't exist has to give false as well, not an exception.
  local_service::ScopedEnv nowhere("ProgramFiles", "/no/such/folder");
  EXPECT_FALSE(setup::dotnet_desktop_present());
}

// The wording after the colon is left open, so the test compares the start and prints the whole
// text on failure.
TEST(SetupProbes, OpenAppFailureNamesTheProgram) {
  auto error = setup::open_app("/no/such/folder/app.exe");
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->starts_with("Can't start /no/such/folder/app.exe: ")) << *error;
}

// Writes an archive to disk. It returns void because the ASSERT macros need that, and a failure in
// here ends the helper but not its caller.
void make_zip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  // libzip reads the buffers at zip_close, not when they are added. Holding each string by pointer
  // keeps its bytes at the same address while the vector grows.
  std::vector<std::unique_ptr<std::string>> keep;
  for (const auto& [name, content] : entries) {
    keep.push_back(std::make_unique<std::string>(content));
    zip_source_t* s = zip_source_buffer(z, keep.back()->data(), keep.back()->size(), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(z), 0);
}

using SelfUpdate = local_service::ServiceTest;

// The digest is checked before the update folder is touched, so the refused attempt leaves no
// folder. The accepted one then clears the old content, unpacks and starts the installer.
TEST_F(SelfUpdate, InstallerRunsDetachedWithItsSwitches) {
  const fs::path log = local.path() / "installer.log";
  const fs::path archive = local.path() / "Tarnwick-Setup.zip";
  // The line holds the switches, a "|" and the working directory, so one comparison covers both.
  make_zip(archive, {{"Tarnwick-Setup.exe", "#!/bin/sh\necho \"$*|$(pwd)\" > '" + log.string() + "'\n"}});
  const std::string digest = setup::sha256_hex(slurp(archive));
  const auto folder = apps::update_path();
  ASSERT_TRUE(folder);

  // A wrong digest writes nothing.
  EXPECT_EQ(apps::run_installer(archive, std::string(64, '0')),
            "The installer doesn't match the one published. Nothing was installed.");
  EXPECT_FALSE(fs::exists(*folder));

  // A leftover of an earlier attempt goes first.
  fs::create_directories(*folder);
  std::ofstream(*folder / "old.exe") << "old";
  ASSERT_EQ(apps::run_installer(archive, digest), std::nullopt);
  EXPECT_FALSE(fs::exists(*folder / "old.exe"));
  EXPECT_TRUE(fs::exists(*folder / "Tarnwick-Setup.exe"));
  // run_installer doesn't wait for the program it starts, so the log may still be empty when it
  // returns. This waits up to about 2 seconds.
  for (int i = 0; i < 200 && slurp(log).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // canonical() resolves links in the folder's path, since the directory the shell reports may
  // have them resolved.
  EXPECT_EQ(slurp(log), "/VERYSILENT /SUPPRESSMSGBOXES /NORESTART /RELAUNCH|" + fs::canonical(*folder).string() + "\n");

  // Called after the log shows that the script has run, as it deletes the folder the script was
  // started in.
  apps::remove_update_leftover();
  EXPECT_FALSE(fs::exists(*folder));
}

}  // namespace
