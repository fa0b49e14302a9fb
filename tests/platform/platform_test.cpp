// The platform layer's behaviour that is the same on Linux and on Windows
// (the Windows build runs this file under Wine).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/local_time.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/text_case.h"
#include "test_env.h"

namespace fs = std::filesystem;
using local_service::ScopedEnv;

namespace {

// Gives an empty folder, clearing what an earlier call with the same name left. Two folders in use
// at once need different names, and the caller removes its folder at the end of the test.
fs::path scratch(const std::string& name) {
  auto dir = fs::temp_directory_path() / ("tw-platform-" + std::to_string(local_service::process_id()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Binary mode keeps line ends as they are on Windows. A missing file reads as an empty string, so
// a comparison with non-empty text also proves that the file exists.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A program that writes its arguments, each followed by "|", to `out` and
// exits with 7: a shell script, or on Windows the helper program beside this
// test with the file named in its environment.
fs::path argument_writer(const fs::path& dir, const fs::path& out) {
#ifdef _WIN32
  (void)dir;
  // The helper takes no file name as an argument, since it must log exactly the arguments under
  // test. The variable stays set in this process after the call.
  local_service::set_env("TW_ARGUMENTS_FILE", out.string());
  // The helper program has to be built into the same folder as this test.
  return platform::current_executable()->parent_path() / "platform_arguments_helper.exe";
#else
  auto p = dir / "installer.exe";
  // The shell's printf repeats its format for each argument, so "%s|" marks the end of every one,
  // empty ones included. The exit code 7 cannot be mistaken for plain success.
  std::ofstream(p) << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << out.string() << "'\nexit 7\n";
  fs::permissions(p, fs::perms::owner_all);
  return p;
#endif
}

}  // namespace

TEST(Processes, SeesItselfByImageNameInAnyLetterCaseButNotByPrefix) {
  auto exe = platform::current_executable();
  ASSERT_TRUE(exe);
  std::string name = exe->filename().string();
  EXPECT_TRUE(platform::process_running(name));
  std::string upper = name;
  // toupper is undefined for negative values other than EOF, hence the step through unsigned char.
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(platform::process_running(upper));
  // One character less and one character more must both miss: the whole image name is compared,
  // apart from letter case.
  EXPECT_FALSE(platform::process_running(name.substr(0, name.size() - 1)));
  EXPECT_FALSE(platform::process_running(name + "x"));
}

TEST(Processes, FakeListAnswersInsteadOfTheSystem) {
  // The fake list replaces the real one until it is reset, but goes through the same rules: any
  // letter case matches, while a longer name or one without ".exe" does not.
  platform::install_fake_processes(std::vector<std::string>{"FlightSimulator.exe"});
  EXPECT_TRUE(platform::process_running("flightsimulator.exe"));
  EXPECT_FALSE(platform::process_running("FlightSimulator2024.exe"));
  EXPECT_FALSE(platform::process_running("FlightSimulator"));
  platform::install_fake_processes(std::nullopt);
  // The real process list answers again, so this check needs a machine on which no such program is
  // running.
  EXPECT_FALSE(platform::process_running("FlightSimulator.exe"));
}

TEST(Processes, RunAndWaitGivesArgumentsWholeAndReturnsTheExitCode) {
  auto dir = scratch("run");
  auto out = dir / "args.txt";
  auto program = argument_writer(dir, out);
  // These are the arguments that are easily damaged when a Windows command line is built from
  // them. A backslash at the end would escape the closing quote, and the two backslashes before
  // the quote in the last one have to be written as five, two for each and one for the quote
  // itself. The empty argument vanishes unless it is quoted.
  auto r = platform::run_and_wait(program, {"/VERYSILENT", "two words", "", "say \"hi\"", "C:\\dir\\", "a\\\\\"b"});
  ASSERT_TRUE(std::holds_alternative<std::int32_t>(r)) << std::get<std::string>(r);
  EXPECT_EQ(std::get<std::int32_t>(r), 7);
  // The "||" after "two words" is the empty argument, which has to arrive as an argument of its
  // own.
  EXPECT_EQ(read(out), "/VERYSILENT|two words||say \"hi\"|C:\\dir\\|a\\\\\"b|");
  fs::remove_all(dir);
}

TEST(Processes, RunAndWaitReportsAProgramThatCannotStart) {
  auto dir = scratch("missing");
  auto r = platform::run_and_wait(dir / "nothing.exe", {});
  // The result holds either the exit code or a text with the reason, so a program that did not
  // start cannot be confused with one that returned an error code.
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
  // Each wait lasts at most 250 ms and gives no value while the child still runs, so the loop
  // gives up after 200 rounds, about 50 seconds, and ends as soon as a code arrives.
  for (int i = 0; i < 200 && !code; ++i) code = platform::wait_for_exit(process, std::chrono::milliseconds(250));
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);
  // The waits leave the process with the caller, who releases it once, after the last wait.
  platform::release(process);
}

TEST(Registry, AFakeRegistryAnswersAlone) {
  platform::FakeRegistry fake;
  // Text where a number would be usual: the value has to come back with its type unchanged, not
  // converted.
  fake.apps_use_light_theme = platform::RegistryValue(std::string("1"));
  // Entries are keyed by registry view and name together. This one sits in the 32-bit view, so the
  // lookup in the 64-bit view below finds nothing although the name is the same.
  fake.uninstall[{platform::RegistryView::Machine32, "App_is1"}] = {{"UninstallString", std::string("\"C:\\u.exe\"")}};
  platform::install_fake_registry(fake);
  EXPECT_EQ(platform::apps_use_light_theme(), platform::RegistryValue(std::string("1")));
  EXPECT_FALSE(platform::uninstall_entry("App_is1", platform::RegistryView::Machine64));
  auto entry = platform::uninstall_entry("App_is1", platform::RegistryView::Machine32);
  ASSERT_TRUE(entry);
  EXPECT_EQ(std::get<std::string>(entry->at("UninstallString")), "\"C:\\u.exe\"");
  platform::install_fake_registry(std::nullopt);
}

#ifndef _WIN32
TEST(Registry, LinuxHasNoUninstallEntriesAndAlwaysATheme) {
  // Removes any fake an earlier test left behind, since a fake would answer in place of the
  // platform's own code.
  platform::install_fake_registry(std::nullopt);
  EXPECT_FALSE(platform::uninstall_entry("anything", platform::RegistryView::Machine64));
  auto theme = platform::apps_use_light_theme();
  ASSERT_TRUE(theme);
  EXPECT_TRUE(std::holds_alternative<std::uint32_t>(*theme));
}

TEST(Registry, DesktopDarkPreferenceIsRead) {
  auto dir = scratch("xdg");
  fs::create_directories(dir / "gtk-3.0");
  std::ofstream(dir / "gtk-3.0" / "settings.ini") << "[Settings]\ngtk-theme-name = Adwaita-dark\n";
  // Points the lookup at the scratch folder, so the settings of the user who runs the tests play
  // no part.
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  // GTK_THEME outranks settings.ini, as the next step shows, so it has to be gone before the file
  // can be tested.
  unsetenv("GTK_THEME");
  // The answer is to "do apps use the light theme", so 0 stands for the dark Adwaita-dark and 1
  // for light.
  EXPECT_EQ(platform::apps_use_light_theme(), platform::RegistryValue(std::uint32_t{0}));
  // The file still names the dark theme here; the light answer can only come from the variable.
  setenv("GTK_THEME", "Adwaita", 1);
  EXPECT_EQ(platform::apps_use_light_theme(), platform::RegistryValue(std::uint32_t{1}));
  unsetenv("GTK_THEME");
  fs::remove_all(dir / "gtk-3.0");
  // With neither the variable nor the file, light is the default.
  EXPECT_EQ(platform::apps_use_light_theme(), platform::RegistryValue(std::uint32_t{1}));
  unsetenv("XDG_CONFIG_HOME");
  fs::remove_all(dir);
}
#endif

// The zone with daylight saving that the Windows build's test run gives
// Wine; Linux sets it here.
constexpr const char* kEasternZone = "EST5EDT,M3.2.0,M11.1.0";

// The zone is five hours behind UTC, and four from the second Sunday of March to the first Sunday
// of November. So 12:30:15 in July becomes 8:30:15, while 3:00 on 29 February falls on the evening
// before. On 12 March 2023 the clock jumps at 7:00 UTC: one second earlier it is 1:59:59, then at
// once 3:00:00.
TEST(LocalTime, FollowsTheZoneWithDaylightSaving) {
#ifdef _WIN32
  ASSERT_EQ(platform::env("TZ"), kEasternZone) << "the test run sets the zone";
#else
  ScopedEnv tz("TZ", kEasternZone);
#endif
  struct Case {
    platform::CivilTime utc, want;
  } cases[] = {
      {{1970, 1, 1, 0, 0, 0}, {1969, 12, 31, 19, 0, 0}},
      {{2021, 7, 1, 12, 30, 15}, {2021, 7, 1, 8, 30, 15}},
      {{2024, 2, 29, 3, 0, 0}, {2024, 2, 28, 22, 0, 0}},
      {{2023, 3, 12, 7, 0, 0}, {2023, 3, 12, 3, 0, 0}},  // the first hour of daylight saving
      {{2023, 3, 12, 6, 59, 59}, {2023, 3, 12, 1, 59, 59}},
  };
  for (const auto& c : cases) {
    auto got = platform::utc_to_local(c.utc);
    ASSERT_TRUE(got) << c.utc.year << "-" << c.utc.month << "-" << c.utc.day;
    EXPECT_EQ(std::tie(got->year, got->month, got->day, got->hour, got->minute, got->second),
              std::tie(c.want.year, c.want.month, c.want.day, c.want.hour, c.want.minute, c.want.second))
        << c.utc.year << "-" << c.utc.month << "-" << c.utc.day << " " << c.utc.hour;
  }
}

#ifndef _WIN32
// In this notation the number is what must be added to local time to get UTC, so "XXX-1" lies one
// hour ahead and gives 1:00, while "EST5" lies five behind and gives 19:00 on the last day of
// 1969.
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
    // The zone changes between passes of one process, so the conversion must follow the current
    // value of TZ and not one remembered from the first call.
    auto got = platform::utc_to_local({1970, 1, 1, 0, 0, 0});
    ASSERT_TRUE(got) << c.tz;
    EXPECT_EQ(got->year, c.want.year) << c.tz;
    EXPECT_EQ(got->month, c.want.month) << c.tz;
    EXPECT_EQ(got->day, c.want.day) << c.tz;
    EXPECT_EQ(got->hour, c.want.hour) << c.tz;
  }
  unsetenv("TZ");
}
#endif

TEST(TextCase, FullUnicodeLowerCaseAndInvalidBytesKept) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"", ""},
      {"Community\\Quillmoor-AIRCRAFT", "community\\quillmoor-aircraft"},
      {"\xC3\x80\xC3\x89\xC3\x8E\xC3\x96\xC3\x9C", "\xC3\xA0\xC3\xA9\xC3\xAE\xC3\xB6\xC3\xBC"},  // ÀÉÎÖÜ
      {"\xCE\xA3\xCE\x91\xCE\x9C", "\xCF\x83\xCE\xB1\xCE\xBC"},                                  // ΣΑΜ
      {"\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80"},                                  // МИР
      {"\xC4\xB0stanbul", "i\xCC\x87stanbul"},                                                   // İ: two code points
      {"\xC4\xB1\xC3\x9F", "\xC4\xB1\xC3\x9F"},                                                  // ı ß: already lower
      {"A\x80"
       "B\xFF\xC3",
       "a\x80"
       "b\xFF\xC3"},                                         // invalid bytes stay
      {"\xF0\x9F\x9B\xA9 Plane", "\xF0\x9F\x9B\xA9 plane"},  // outside the BMP
  };
  for (const auto& c : cases) EXPECT_EQ(platform::to_lower(c.in), c.want) << c.in;
}

TEST(Files, SyncedWriteAndReplace) {
  auto dir = scratch("files");
  // write_file_synced and replace_file answer with an error, so false means success here.
  EXPECT_FALSE(platform::write_file_synced(dir / "a.tmp", "new content"));
  std::ofstream(dir / "a") << "old";
  // Replacing overwrites the old target and uses up the source, so a.tmp is gone afterwards.
  EXPECT_FALSE(platform::replace_file(dir / "a.tmp", dir / "a"));
  EXPECT_EQ(read(dir / "a"), "new content");
  EXPECT_FALSE(fs::exists(dir / "a.tmp"));
  // write_file_synced does not create a missing parent folder; write_file_durably below does.
  EXPECT_TRUE(platform::write_file_synced(dir / "missing" / "b", "x"));
  EXPECT_TRUE(platform::replace_file(dir / "nothing", dir / "a"));
  // A failed replace leaves the target's old content in place.
  EXPECT_EQ(read(dir / "a"), "new content");

  // The sense is reversed for this function: true means success.
  EXPECT_TRUE(platform::write_file_durably(dir / "deep" / "er" / "c.json", "{}\n"));
  EXPECT_EQ(read(dir / "deep" / "er" / "c.json"), "{}\n");
  EXPECT_TRUE(platform::write_file_durably(dir / "deep" / "er" / "c.json", std::string(100000, 'x')));
  EXPECT_EQ(read(dir / "deep" / "er" / "c.json").size(), 100000u);
  // The durable write goes through a file named after the target plus ".tmp", which must not
  // remain after a success.
  EXPECT_FALSE(fs::exists(dir / "deep" / "er" / "c.json.tmp"));
  // A folder where the file should be: the rename is refused, and the
  // temporary file keeps the newest bytes.
  fs::create_directories(dir / "taken");
  EXPECT_FALSE(platform::write_file_durably(dir / "taken", "x"));
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  EXPECT_EQ(read(dir / "taken.tmp"), "x");
  fs::remove_all(dir);
}

TEST(Files, PlainFilesAndFoldersAreNoLinks) {
  auto dir = scratch("links");
  std::ofstream(dir / "file") << "x";
  EXPECT_FALSE(platform::is_link(dir / "file"));
  EXPECT_FALSE(platform::is_link(dir));
  // A path that does not exist counts as no link; it is not an error.
  EXPECT_FALSE(platform::is_link(dir / "missing"));
  EXPECT_EQ(platform::link_target(dir / "file"), std::nullopt);
  EXPECT_EQ(platform::link_target(dir / "missing"), std::nullopt);
  fs::remove_all(dir);
}

TEST(Paths, EnvironmentAndFolders) {
  {
    ScopedEnv roaming("APPDATA", (fs::temp_directory_path() / "roaming").string());
    ScopedEnv local("LOCALAPPDATA", (fs::temp_directory_path() / "local").string());
    EXPECT_EQ(platform::roaming_app_data(), fs::temp_directory_path() / "roaming");
    EXPECT_EQ(platform::local_app_data(), fs::temp_directory_path() / "local");
  }
  ScopedEnv name("COMPUTERNAME", "FLIGHT-DECK");
  EXPECT_EQ(platform::device_name(), "FLIGHT-DECK");
  // A variable without a value is removed, which must read as nothing at all and not as an empty
  // string.
  ScopedEnv unset("TW_SURELY_UNSET", std::nullopt);
  EXPECT_EQ(platform::env("TW_SURELY_UNSET"), std::nullopt);
  EXPECT_TRUE(fs::is_directory(platform::temp_dir()));
  auto exe = platform::current_executable();
  ASSERT_TRUE(exe);
  // stem() drops ".exe", so the same check holds on both systems.
  EXPECT_EQ(exe->stem(), "platform_test");
}

// A library the program opens while it runs: found by its system name, its
// functions by name, and a failure is a reason, never a crash.
TEST(Library, OpensBySystemNameAndNamesTheFirstFunctionItLacks) {
#ifdef _WIN32
  const std::string present = "kernel32.dll", function = "GetTickCount";
#else
  const std::string present = "libm.so.6", function = "cos";
#endif
  auto opened = platform::open_library(present);
  ASSERT_TRUE(std::holds_alternative<platform::Library>(opened)) << std::get<std::string>(opened);
  const auto library = std::get<platform::Library>(opened);
  EXPECT_NE(platform::library_symbol(library, function.c_str()), nullptr);
  // An unknown name gives a null pointer, which the caller has to test before calling it.
  EXPECT_EQ(platform::library_symbol(library, "tarnwick_no_such_function"), nullptr);

  // Stands for the table of function pointers that a caller fills from a library. The slots start
  // as null, so one that could not be filled is recognizable.
  struct Table {
    void (*found)() = nullptr;
    void (*absent)() = nullptr;
    void (*also_absent)() = nullptr;
  } table;
  platform::LibraryBinder bind(library);
  bind.bind(table.found, function.c_str());
  // An empty name means that everything bound so far was found.
  EXPECT_EQ(bind.missing(), "");
  bind.bind(table.absent, "tarnwick_first_absent");
  bind.bind(table.also_absent, "tarnwick_second_absent");
  EXPECT_NE(table.found, nullptr);
  EXPECT_EQ(table.absent, nullptr);
  // Binding goes on after a failure, but only the first absent name is kept, so a caller can bind
  // a whole table and ask once at the end.
  EXPECT_EQ(bind.missing(), "tarnwick_first_absent");

  auto refused = platform::open_library("libtarnwick-absent.so.9");
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_FALSE(std::get<std::string>(refused).empty());
}

TEST(Audio, NoDeviceMeansNoOutputAndAFakeReceivesFrames) {
  platform::install_fake_audio(platform::FakeAudio{false, {}});
  EXPECT_EQ(platform::open_audio_output(48000, 2), nullptr);
  // The fake's callback holds a reference to this counter, so the fake must be removed before the
  // test returns.
  std::size_t got = 0;
  platform::install_fake_audio(platform::FakeAudio{true, [&](std::span<const std::int16_t> f) { got += f.size(); }});
  auto out = platform::open_audio_output(48000, 2);
  ASSERT_NE(out, nullptr);
  // The size counts single samples: 960 for two channels are 480 for each, which is 10 ms at 48000
  // a second.
  std::vector<std::int16_t> frames(960, 5);
  EXPECT_TRUE(platform::write_audio(*out, frames));
  EXPECT_EQ(got, 960u);
  // The output is closed while the fake it was opened from is still installed.
  out.reset();
  platform::install_fake_audio(std::nullopt);
  // The real device may or may not exist here; opening must not hang or crash.
  auto real = platform::open_audio_output(48000, 2);
  if (real) {
    EXPECT_TRUE(platform::write_audio(*real, frames));
  }
}
