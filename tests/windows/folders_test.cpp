// Known folders, the environment, the computer's name and free disk space,
// compared with what the system itself answers.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/disk.h"
#include "platform/paths.h"
#include "platform/windows/text.h"
#include "test_env.h"
// shlobj.h needs the types of windows.h.
#include <shlobj.h>

namespace {

namespace fs = std::filesystem;

// Asks the shell directly, as the independent answer to compare with. A failure gives an empty
// path.
fs::path known(REFKNOWNFOLDERID id) {
  wchar_t* p = nullptr;
  fs::path out;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &p))) out = p;
  // The caller must free the buffer whether or not the call succeeded; a null pointer is harmless
  // here.
  CoTaskMemFree(p);
  return out;
}

// A wide environment variable set for one scope.
class WideEnv {
 public:
  WideEnv(const wchar_t* name, const wchar_t* value) : name_(name) {
    // Copied before the variable is set, because the pointer leads into the environment's own
    // storage, which the next line may change.
    if (const wchar_t* old = _wgetenv(name)) old_ = old;
    _wputenv_s(name, value);
  }
  ~WideEnv() { _wputenv_s(name_.c_str(), old_ ? old_->c_str() : L""); }
  WideEnv(const WideEnv&) = delete;
  WideEnv& operator=(const WideEnv&) = delete;

 private:
  std::wstring name_;
  // Holds nothing if the variable was not set before, which keeps that case apart from a stored
  // value.
  std::optional<std::wstring> old_;
};

TEST(KnownFolders, AreTheSystemsOwn) {
  auto roaming = platform::roaming_app_data(), local = platform::local_app_data();
  ASSERT_TRUE(roaming && local);
  EXPECT_EQ(*roaming, known(FOLDERID_RoamingAppData));
  EXPECT_EQ(*local, known(FOLDERID_LocalAppData));
  EXPECT_TRUE(fs::is_directory(*roaming));
  EXPECT_TRUE(fs::is_directory(*local));

  wchar_t temp[MAX_PATH + 1];
  ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
  // GetTempPathW ends its answer with a backslash, and path equality counts a trailing separator,
  // so temp_dir must keep it too.
  EXPECT_EQ(platform::temp_dir(), fs::path(temp));
  wchar_t windows[MAX_PATH + 1];
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH + 1), 0u);
  EXPECT_EQ(platform::system_temp_dir(), fs::path(windows) / L"Temp");

  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
  // Goes in as the room in the buffer, with the terminating NUL, and comes out as the length of
  // the name.
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  ASSERT_TRUE(GetComputerNameW(name, &size));
  EXPECT_EQ(platform::device_name(), platform::win::narrow(name));
}

// Sets the variables through the wide calls, so the characters do not depend on the code page. The
// last two cases show that the roaming folder and the device name follow APPDATA and COMPUTERNAME.
TEST(Environment, ValuesComeAsUtf8) {
  WideEnv place(L"TW_PLACE", L"Z\u00fcrich \u2708");
  EXPECT_EQ(platform::env("TW_PLACE"), "Z\xC3\xBCrich \xE2\x9C\x88");
  WideEnv roaming(L"APPDATA", L"C:\\Users\\J\u00f6rg\\AppData\\Roaming");
  EXPECT_EQ(platform::roaming_app_data(), fs::path(L"C:\\Users\\J\u00f6rg\\AppData\\Roaming"));
  WideEnv computer(L"COMPUTERNAME", L"B\u00dcRO");
  EXPECT_EQ(platform::device_name(), "B\xC3\x9CRO");
}

TEST(CommandLine, ArgumentsAsUtf8WithTheProgramFirst) {
  // Called with no arguments at all, yet the list must not be empty: on Windows it comes from the
  // system, not from these parameters.
  auto args = platform::command_line(0, nullptr);
  ASSERT_FALSE(args.empty());
  // The stem drops an extension, so the test passes whether the program was started with .exe or
  // without.
  EXPECT_EQ(fs::u8path(args.front()).stem(), "windows_platform_test");
  auto exe = platform::current_executable();
  ASSERT_TRUE(exe);
  EXPECT_EQ(exe->filename(), "windows_platform_test.exe");
  EXPECT_TRUE(fs::is_regular_file(*exe));
}

TEST(Disk, FreeSpaceOfTheCallerAndVolumes) {
  const fs::path temp = platform::temp_dir();
  auto free = platform::free_space(temp);
  ASSERT_TRUE(free);
  ULARGE_INTEGER available{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(temp.c_str(), &available, nullptr, nullptr));
  const std::uint64_t direct = available.QuadPart;
  EXPECT_GT(*free, 0u);
  // The smaller value is taken from the larger because both are unsigned and a negative difference
  // would wrap. The limit is 256 * 1,048,576 = 268,435,456 bytes.
  EXPECT_LT(*free > direct ? *free - direct : direct - *free, 256ull << 20) << "other writers may run meanwhile";
  // A folder that does not exist gives no answer, not the free space of its nearest parent.
  EXPECT_EQ(platform::free_space(temp / "tw-missing-folder" / "deeper"), std::nullopt);

  // The cluster of the volume, asked of a folder deep inside it.
  const auto unit = platform::allocation_unit(temp);
  ASSERT_TRUE(unit);
  wchar_t root[MAX_PATH + 1]{};
  // GetDiskFreeSpaceW wants the root of the volume, so that is worked out from the folder first.
  ASSERT_TRUE(GetVolumePathNameW(temp.c_str(), root, MAX_PATH));
  DWORD sectors = 0, bytes = 0, free_clusters = 0, clusters = 0;
  ASSERT_TRUE(GetDiskFreeSpaceW(root, &sectors, &bytes, &free_clusters, &clusters));
  // A cluster is sectors times bytes per sector: 8 sectors of 512 bytes make 4096. The product is
  // taken in 64 bits.
  EXPECT_EQ(*unit, std::uint64_t{sectors} * bytes);

  // The answer has three states: same, different, or nullopt when a volume can't be determined, as
  // for the missing drive at the end.
  EXPECT_EQ(platform::same_volume(temp, temp), true);
  fs::path windows = known(FOLDERID_Windows);
  std::wstring upper = windows.wstring();
  for (auto& c : upper) c = static_cast<wchar_t>(towupper(c));
  // Holds only where the temporary folder and the Windows folder are on one volume.
  EXPECT_EQ(platform::same_volume(temp, upper), true) << "volume names compare without letter case";
  // The tests run from the build folder, which Wine shows on its own drive.
  if (fs::current_path().root_name() != temp.root_name()) {
    EXPECT_EQ(platform::same_volume(temp, fs::current_path()), false);
  }
  EXPECT_EQ(platform::same_volume(temp, L"Q:\\no\\such\\drive"), std::nullopt);
}

}  // namespace
