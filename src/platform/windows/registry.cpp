/*
 * Reads the theme value and uninstall entries straight from the Windows registry. Both lookups
 * open a key, pass its values through one reader that sorts them into number, text or other, and
 * close the key again. A key that doesn't open gives an absent result, while an open key without
 * values gives an empty map.
 */
#include <vector>

#include "platform/detail.h"
#include "platform/windows/text.h"

namespace platform::detail {
namespace {

std::optional<RegistryValue> read_value(HKEY key, const wchar_t* name) {
  DWORD type = 0, size = 0;
  // The first query only asks for the size; the second fetches the data and fails if the value has
  // grown meanwhile.
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  std::vector<BYTE> data(size + sizeof(wchar_t));
  if (RegQueryValueExW(key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) return std::nullopt;
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD v = 0;
    memcpy(&v, data.data(), sizeof v);
    return RegistryValue(static_cast<std::uint32_t>(v));
  }
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    // The size is in bytes and may or may not include a terminator, so trailing nulls are stripped
    // below.
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return RegistryValue(win::narrow(text));
  }
  // Other types are reported as present but without their content.
  return RegistryValue(std::monostate{});
}

}  // namespace

std::optional<RegistryValue> system_apps_use_light_theme() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                    KEY_READ, &key) != ERROR_SUCCESS)
    return std::nullopt;
  auto v = read_value(key, L"AppsUseLightTheme");
  RegCloseKey(key);
  return v;
}

std::optional<RegistryValues> system_uninstall_entry(std::string_view name, RegistryView view) {
  std::wstring path = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + win::wide(name);
  HKEY root = view == RegistryView::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
  REGSAM access = KEY_READ;
  // The flag selects the view whatever the program's own bitness; the user's key is opened without
  // one.
  if (view == RegistryView::Machine64) access |= KEY_WOW64_64KEY;
  if (view == RegistryView::Machine32) access |= KEY_WOW64_32KEY;
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, access, &key) != ERROR_SUCCESS) return std::nullopt;
  RegistryValues values;
  for (DWORD i = 0;; ++i) {
    wchar_t value_name[16384];
    // Reset on each round, because the call replaces the capacity with the length of the name it
    // found.
    DWORD len = 16384;
    if (RegEnumValueW(key, i, value_name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (auto v = read_value(key, value_name)) values[win::narrow(std::wstring_view(value_name, len))] = *v;
  }
  RegCloseKey(key);
  return values;
}

}  // namespace platform::detail
