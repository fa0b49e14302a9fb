#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/local_time.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/registry.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch(const std::string& name) {
  auto dir = fs::temp_directory_path() / ("tw-platform-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

fs::path write_script(const fs::path& dir, const std::string& name, const std::string& body) {
  auto p = dir / name;
  std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(p, fs::perms::owner_all);
  return p;
}

}  // namespace

TEST(Processes, SeesItselfByImageNameInAnyLetterCaseButNotByPrefix) {
  auto exe = platform::current_executable();
  ASSERT_TRUE(exe);
  std::string name = exe->filename().string();
  EXPECT_TRUE(platform::process_running(name));
  std::string upper = name;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(platform::process_running(upper));
  EXPECT_FALSE(platform::process_running(name.substr(0, name.size() - 1)));
  EXPECT_FALSE(platform::process_running(name + "x"));
}

TEST(Processes, FakeListAnswersInsteadOfTheSystem) {
  platform::install_fake_processes(std::vector<std::string>{"FlightSimulator.exe"});
  EXPECT_TRUE(platform::process_running("flightsimulator.exe"));
  EXPECT_FALSE(platform::process_running("FlightSimulator2024.exe"));
  EXPECT_FALSE(platform::process_running("FlightSimulator"));
  platform::install_fake_processes(std::nullopt);
  EXPECT_FALSE(platform::process_running("FlightSimulator.exe"));
}

TEST(Processes, RunAndWaitGivesArgumentsWholeAndReturnsTheExitCode) {
  auto dir = scratch("run");
  auto out = dir / "args.txt";
  auto script = write_script(dir, "installer.exe", "printf '%s|' \"$@\" > '" + out.string() + "'\nexit 7");
  auto r = platform::run_and_wait(script, {"/VERYSILENT", "two words", ""});
  ASSERT_TRUE(std::holds_alternative<std::int32_t>(r));
  EXPECT_EQ(std::get<std::int32_t>(r), 7);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "/VERYSILENT|two words||");
  fs::remove_all(dir);
}

TEST(Processes, RunAndWaitReportsAProgramThatCannotStart) {
  auto dir = scratch("missing");
  auto r = platform::run_and_wait(dir / "nothing.exe", {});
  ASSERT_TRUE(std::holds_alternative<std::string>(r));
  EXPECT_FALSE(std::get<std::string>(r).empty());
  // Present but not executable.
  std::ofstream(dir / "plain.exe") << "data";
  r = platform::run_and_wait(dir / "plain.exe", {});
  EXPECT_TRUE(std::holds_alternative<std::string>(r));
  fs::remove_all(dir);
}

TEST(Processes, WaitForExitPollsUntilTheChildEnds) {
  // The elevated start runs this test binary; "--gtest_list_tests" ends it quickly.
  auto started = platform::start_self_elevated({"--gtest_list_tests", "--gtest_filter=None"});
  ASSERT_TRUE(std::holds_alternative<platform::ElevatedProcess>(started));
  auto process = std::get<platform::ElevatedProcess>(started);
  std::optional<std::int32_t> code;
  for (int i = 0; i < 200 && !code; ++i) code = platform::wait_for_exit(process, std::chrono::milliseconds(250));
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);
  platform::release(process);
}

TEST(Registry, LinuxHasNoUninstallEntriesAndAFakeOneAnswers) {
  platform::install_fake_registry(std::nullopt);
  EXPECT_FALSE(platform::uninstall_entry("anything", platform::RegistryView::Machine64));
  auto theme = platform::apps_use_light_theme();
  ASSERT_TRUE(theme);
  EXPECT_TRUE(std::holds_alternative<std::uint32_t>(*theme));

  platform::FakeRegistry fake;
  fake.apps_use_light_theme = platform::RegistryValue(std::string("1"));
  fake.uninstall[{platform::RegistryView::Machine32, "App_is1"}] = {{"UninstallString", std::string("\"C:\\u.exe\"")}};
  platform::install_fake_registry(fake);
  EXPECT_EQ(platform::apps_use_light_theme(), platform::RegistryValue(std::string("1")));
  EXPECT_FALSE(platform::uninstall_entry("App_is1", platform::RegistryView::Machine64));
  auto entry = platform::uninstall_entry("App_is1", platform::RegistryView::Machine32);
  ASSERT_TRUE(entry);
  EXPECT_EQ(std::get<std::string>(entry->at("UninstallString")), "\"C:\\u.exe\"");
  platform::install_fake_registry(std::nullopt);
}

TEST(Registry, DesktopDarkPreferenceIsRead) {
  auto dir = scratch("xdg");
  fs::create_directories(dir / "gtk-3.0");
  std::ofstream(dir / "gtk-3.0" / "settings.ini") << "[Settings]\ngtk-theme-name = Adwaita-dark\n";
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  unsetenv("GTK_THEME");
  EXPECT_EQ(platform::apps_use_light_theme(), platform::RegistryValue(std::uint32_t{0}));
  setenv("GTK_THEME", "Adwaita", 1);
  EXPECT_EQ(platform::apps_use_light_theme(), platform::RegistryValue(std::uint32_t{1}));
  unsetenv("GTK_THEME");
  fs::remove_all(dir / "gtk-3.0");
  EXPECT_EQ(platform::apps_use_light_theme(), platform::RegistryValue(std::uint32_t{1}));
  unsetenv("XDG_CONFIG_HOME");
  fs::remove_all(dir);
}

TEST(LocalTime, FollowsTheZone) {
  struct Case {
    const char* tz;
    platform::CivilTime want;
  } cases[] = {
      {"XXX-1", {1970, 1, 1, 1, 0, 0}},
      {"EST5", {1969, 12, 31, 19, 0, 0}},
      {"UTC0", {1970, 1, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    setenv("TZ", c.tz, 1);
    auto got = platform::utc_to_local({1970, 1, 1, 0, 0, 0});
    ASSERT_TRUE(got) << c.tz;
    EXPECT_EQ(got->year, c.want.year) << c.tz;
    EXPECT_EQ(got->month, c.want.month) << c.tz;
    EXPECT_EQ(got->day, c.want.day) << c.tz;
    EXPECT_EQ(got->hour, c.want.hour) << c.tz;
  }
  unsetenv("TZ");
}

TEST(Files, SyncedWriteAndReplace) {
  auto dir = scratch("files");
  EXPECT_FALSE(platform::write_file_synced(dir / "a.tmp", "new content"));
  std::ofstream(dir / "a") << "old";
  EXPECT_FALSE(platform::replace_file(dir / "a.tmp", dir / "a"));
  std::ifstream in(dir / "a");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "new content");
  EXPECT_FALSE(fs::exists(dir / "a.tmp"));
  EXPECT_TRUE(platform::write_file_synced(dir / "missing" / "b", "x"));
  EXPECT_TRUE(platform::replace_file(dir / "nothing", dir / "a"));
  fs::remove_all(dir);
}

TEST(Audio, NoDeviceMeansNoOutputAndAFakeReceivesFrames) {
  platform::install_fake_audio(platform::FakeAudio{false, {}});
  EXPECT_EQ(platform::open_audio_output(48000, 2), nullptr);
  std::size_t got = 0;
  platform::install_fake_audio(platform::FakeAudio{true, [&](std::span<const std::int16_t> f) { got += f.size(); }});
  auto out = platform::open_audio_output(48000, 2);
  ASSERT_NE(out, nullptr);
  std::vector<std::int16_t> frames(960, 5);
  EXPECT_TRUE(platform::write_audio(*out, frames));
  EXPECT_EQ(got, 960u);
  out.reset();
  platform::install_fake_audio(std::nullopt);
  // The real device may or may not exist here; opening must not hang or crash.
  auto real = platform::open_audio_output(48000, 2);
  if (real) EXPECT_TRUE(platform::write_audio(*real, frames));
}
