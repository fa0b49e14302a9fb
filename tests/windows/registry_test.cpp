// The registry reads against real keys: the current user's, and the
// machine's in both views where the test may write there.
#include "platform/registry.h"

#include <gtest/gtest.h>

#include "platform/windows/text.h"
#include "test_env.h"

namespace {

using platform::RegistryValue;
using platform::RegistryView;

// Ends with a backslash because the tests append the entry's key name directly.
const std::wstring kUninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::wstring kPersonalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// The process id keeps runs at the same time out of each other's keys. It is constant within a
// run, so the key written and the key asked for agree.
std::string test_key() { return "TarnwickTest-" + std::to_string(local_service::process_id()); }

void set(HKEY key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
  // ASSERT leaves only this helper, not the test that called it, so a failed write is reported and
  // the test goes on.
  ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
}
// Sizes are in bytes and include the terminating NUL: "32-bit" has 6 characters, so (6 + 1) * 2 =
// 14 bytes.
void set_text(HKEY key, const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
  set(key, name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}
void set_number(HKEY key, const wchar_t* name, DWORD value) { set(key, name, REG_DWORD, &value, sizeof value); }

// A key made for one test and deleted with all its values afterwards.
class Key {
 public:
  // The view flag is joined to the access rights and decides whether the 32-bit or the 64-bit
  // branch is opened; 0 leaves the default for the process.
  Key(HKEY root, std::wstring path, REGSAM view = 0) : root_(root), path_(std::move(path)), view_(view) {
    ok_ = RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view_, nullptr, &key_, nullptr) ==
          ERROR_SUCCESS;
  }
  ~Key() {
    // If the key could not be created there is no handle to close and nothing to delete.
    if (!ok_) return;
    RegCloseKey(key_);
    // Needs the same view as the creation, or it would look in the other branch. The call refuses
    // a key that has subkeys, so tests should put only values in it.
    RegDeleteKeyExW(root_, path_.c_str(), view_, 0);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  bool ok() const { return ok_; }
  HKEY get() const { return key_; }

 private:
  HKEY root_;
  std::wstring path_;
  REGSAM view_;
  HKEY key_ = nullptr;
  bool ok_ = false;
};

// Writes one value of each kind under the user's uninstall key and compares the whole entry, so a
// value too many fails just like a missing one.
TEST(Registry, UninstallEntryOfTheCurrentUserWithEveryValueType) {
  // With nullopt no fake stands in, and the reads below reach the real registry that Key writes
  // to.
  platform::install_fake_registry(std::nullopt);
  Key key(HKEY_CURRENT_USER, kUninstall + platform::win::wide(test_key()));
  ASSERT_TRUE(key.ok());
  set_text(key.get(), L"DisplayName", L"Quillmoor Z\u00fcrich \u2708");
  set_text(key.get(), L"UninstallString", L"\"C:\\Program Files\\Q\\unins000.exe\"");
  // An expandable string comes back as stored, with %ProgramFiles% still in it; a caller that
  // needs the real folder must expand it.
  set_text(key.get(), L"InstallLocation", L"%ProgramFiles%\\Q", REG_EXPAND_SZ);
  set_text(key.get(), L"Empty", L"");
  set_number(key.get(), L"VersionMajor", 2);
  // Binary data has no counterpart in the result, so the name is kept with a monostate as its
  // value.
  const unsigned char blob[] = {1, 2, 3};
  set(key.get(), L"Blob", REG_BINARY, blob, sizeof blob);
  // Stored without its terminating NUL, as some installers do.
  const std::wstring bare = L"2.1.0";
  set(key.get(), L"DisplayVersion", REG_SZ, bare.data(), static_cast<DWORD>(bare.size() * sizeof(wchar_t)));

  // DisplayVersion was stored as 5 characters in 10 bytes with no NUL, and must still read as all
  // of "2.1.0", with nothing cut off or added.
  const platform::RegistryValues want = {
      {"DisplayName", std::string("Quillmoor Z\xC3\xBCrich \xE2\x9C\x88")},
      {"UninstallString", std::string("\"C:\\Program Files\\Q\\unins000.exe\"")},
      {"InstallLocation", std::string("%ProgramFiles%\\Q")},
      {"Empty", std::string()},
      {"VersionMajor", std::uint32_t{2}},
      {"Blob", std::monostate{}},
      {"DisplayVersion", std::string("2.1.0")},
  };
  EXPECT_EQ(platform::uninstall_entry(test_key(), RegistryView::CurrentUser), want);
  EXPECT_EQ(platform::uninstall_entry(test_key() + "-missing", RegistryView::CurrentUser), std::nullopt);
  // A user's entry must not show up in the machine's view.
  EXPECT_EQ(platform::uninstall_entry(test_key(), RegistryView::Machine64), std::nullopt);
}

// Puts a key of the same name first in the 32-bit and then in the 64-bit branch, and checks that
// the other view sees nothing each time.
TEST(Registry, MachineEntriesAreReadInTheirOwnView) {
  platform::install_fake_registry(std::nullopt);
  const std::wstring path = kUninstall + platform::win::wide(test_key());
  {
    Key only32(HKEY_LOCAL_MACHINE, path, KEY_WOW64_32KEY);
    // Writing to the machine's keys usually needs elevation, so the test is skipped rather than
    // failed without it.
    if (!only32.ok()) GTEST_SKIP() << "the machine's keys are not writable here";
    set_text(only32.get(), L"DisplayName", L"32-bit");
    EXPECT_EQ(platform::uninstall_entry(test_key(), RegistryView::Machine32),
              (platform::RegistryValues{{"DisplayName", std::string("32-bit")}}));
    EXPECT_EQ(platform::uninstall_entry(test_key(), RegistryView::Machine64), std::nullopt);
    EXPECT_EQ(platform::uninstall_entry(test_key(), RegistryView::CurrentUser), std::nullopt);
  }
  // The scope above has already deleted the 32-bit key, which is why the Machine32 read at the end
  // must find nothing.
  Key only64(HKEY_LOCAL_MACHINE, path, KEY_WOW64_64KEY);
  ASSERT_TRUE(only64.ok());
  set_number(only64.get(), L"EstimatedSize", 1234);
  EXPECT_EQ(platform::uninstall_entry(test_key(), RegistryView::Machine64),
            (platform::RegistryValues{{"EstimatedSize", std::uint32_t{1234}}}));
  EXPECT_EQ(platform::uninstall_entry(test_key(), RegistryView::Machine32), std::nullopt);
}

TEST(Registry, AppsThemeValue) {
  platform::install_fake_registry(std::nullopt);
  // A plain handle instead of Key, whose destructor would delete the whole key along with the
  // user's other theme settings.
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalize.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  // The user's own value comes back afterwards.
  DWORD type = 0, old = 0, size = sizeof old;
  bool had = RegQueryValueExW(key, L"AppsUseLightTheme", nullptr, &type, reinterpret_cast<BYTE*>(&old), &size) ==
             ERROR_SUCCESS;

  set_number(key, L"AppsUseLightTheme", 0);
  EXPECT_EQ(platform::apps_use_light_theme(), RegistryValue(std::uint32_t{0}));
  set_number(key, L"AppsUseLightTheme", 1);
  EXPECT_EQ(platform::apps_use_light_theme(), RegistryValue(std::uint32_t{1}));
  // The type is passed on as stored: the text "0" stays a string and is not turned into the number
  // 0.
  set_text(key, L"AppsUseLightTheme", L"0");
  EXPECT_EQ(platform::apps_use_light_theme(), RegistryValue(std::string("0")));
  const unsigned char odd[] = {0, 0, 0, 0, 0, 0, 0, 0};
  set(key, L"AppsUseLightTheme", REG_QWORD, odd, sizeof odd);
  // A monostate means that the value exists in a type the reader does not convert; nullopt, after
  // the deletion below, means that there is no value.
  EXPECT_EQ(platform::apps_use_light_theme(), RegistryValue(std::monostate{}));
  RegDeleteValueW(key, L"AppsUseLightTheme");
  EXPECT_EQ(platform::apps_use_light_theme(), std::nullopt);

  // Written back with the type and size found at the start. The checks above use EXPECT, so a
  // failed one still reaches this line.
  if (had) set(key, L"AppsUseLightTheme", type, &old, size);
  RegCloseKey(key);
}

}  // namespace
