/*
 * Checks how setup_mode::run walks a flat list of request words and answers with a "go" line, then
 * "ok" or "err" lines. Shell scripts stand in for uninstallers and a fake registry points to them,
 * so a request goes from lookup to the exit code of a real process. The fake is shared state: a
 * test that runs requests installs it first and clears it at the end.
 */
#include "main/setup_mode.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sstream>

#include "platform/registry.h"
#include "setup/installer.h"
#include "test_folder.h"

namespace fs = std::filesystem;

namespace {

// The execute permission is what lets the script start; its .exe name doesn't matter, since the #!
// line picks the shell.
fs::path script(const fs::path& dir, const std::string& name, const std::string& body) {
  auto p = dir / name;
  spit(p, "#!/bin/sh\n" + body + "\n");
  fs::permissions(p, fs::perms::owner_all);
  return p;
}

std::string run(const std::vector<std::string>& requests) {
  std::ostringstream out;
  setup_mode::run(out, requests);
  return out.str();
}

}  // namespace

TEST(SetupMode, ResultLines) {
  EXPECT_EQ(setup_mode::result_line(std::nullopt), "ok\n");
  // Each CR and each LF becomes one space, so CR LF gives two and the only line break left is the
  // one that ends the result.
  EXPECT_EQ(setup_mode::result_line("Disk\r\nfull\nnow\r"), "err Disk  full now \n");
}

TEST(SetupMode, UninstallThroughTheRegisteredUninstaller) {
  TestFolder dir("uninstall");
  auto log = dir / "args.txt";
  auto ok = script(dir.path, "unins000.exe", "printf '%s ' \"$@\" > '" + log.string() + "'");
  auto fails = script(dir.path, "unins001.exe", "exit 3");
  auto negative = script(dir.path, "unins002.exe", "exit 255");
  platform::FakeRegistry fake;
  using platform::RegistryView;
  // Both views hold this name and the 64-bit one must win: /nowhere could not give "ok".
  fake.uninstall[{RegistryView::Machine64, "Both_is1"}] = {{"UninstallString", "\"" + ok.string() + "\" /SILENT"}};
  fake.uninstall[{RegistryView::Machine32, "Both_is1"}] = {{"UninstallString", std::string("/nowhere")}};
  fake.uninstall[{RegistryView::Machine32, "Old_is1"}] = {{"uninstallstring", fails.string()}};
  fake.uninstall[{RegistryView::Machine64, "Negative_is1"}] = {{"UninstallString", negative.string()}};
  fake.uninstall[{RegistryView::Machine64, "Number_is1"}] = {{"UninstallString", std::uint32_t{5}}};
  fake.uninstall[{RegistryView::Machine64, "None_is1"}] = {{"DisplayName", std::string("x")}};
  fake.uninstall[{RegistryView::Machine64, "Gone_is1"}] = {{"UninstallString", (dir / "missing.exe").string()}};
  fake.uninstall[{RegistryView::CurrentUser, "User_is1"}] = {{"UninstallString", ok.string()}};
  platform::install_fake_registry(fake);

  EXPECT_EQ(run({"uninstall", "Both_is1"}), "go\nok\n");
  // Only the three silent switches arrive; the registered /SILENT is dropped.
  EXPECT_EQ(slurp(log), "/VERYSILENT /SUPPRESSMSGBOXES /NORESTART ");
  EXPECT_EQ(run({"uninstall", "Old_is1"}), "go\nerr The uninstaller stopped with an error (code 3).\n");
  EXPECT_EQ(run({"uninstall", "Number_is1", "uninstall", "None_is1"}),
            "go\nerr This app has no uninstaller.\nerr This app has no uninstaller.\n");
  // This entry's script would succeed, so the refusal shows that CurrentUser entries don't count
  // as installed.
  EXPECT_EQ(run({"uninstall", "User_is1"}), "go\nerr This app isn't installed.\n");
  auto gone = run({"uninstall", "Gone_is1"});
  EXPECT_TRUE(gone.starts_with("go\nerr Can't start the uninstaller: ")) << gone;
  EXPECT_EQ(std::count(gone.begin(), gone.end(), '\n'), 2);
  // The highest exit code is still a failure with its number, not a success.
  EXPECT_EQ(run({"uninstall", "Negative_is1"}), "go\nerr The uninstaller stopped with an error (code 255).\n");
  platform::install_fake_registry(std::nullopt);
}

// An unknown word costs one error and one step, so "remove", "uninstall", "App" gives two results.
// A known verb with too few arguments uses up the rest: "install", "a.zip" gives one error, not
// two.
TEST(SetupMode, RequestWalk) {
  platform::install_fake_registry(platform::FakeRegistry{});
  struct Case {
    std::vector<std::string> requests;
    const char* want;
  } cases[] = {
      {{"uninstall"}, "go\nerr Bad request.\n"},
      {{"install", "a.zip"}, "go\nerr Bad request.\n"},
      {{"remove", "uninstall", "App"}, "go\nerr Bad request.\nerr This app isn't installed.\n"},
      {{"uninstall", "A", "uninstall", "B"}, "go\nerr This app isn't installed.\nerr This app isn't installed.\n"},
      {{"uninstall", "A", "install", "x.zip"}, "go\nerr This app isn't installed.\nerr Bad request.\n"},
      {{}, "go\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.requests), c.want) << c.requests.size();
  platform::install_fake_registry(std::nullopt);
}
