#pragma once
// Read-only access to the system's settings store: the apps theme and the
// uninstall entries of installed programs.
// Linux: the desktop's colour-scheme preference where one can be read (GTK and
// KDE settings, GTK_THEME), else light; the uninstall entries of the machine's
// 64-bit view are files "<XDG data>/tarnwick/uninstall/<key>.ini" of
// "Name=text" lines, written by the stand-in installers.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace platform {

// A value as stored: text, a 32-bit number, or some other type (monostate).
using RegistryValue = std::variant<std::monostate, std::string, std::uint32_t>;
using RegistryValues = std::map<std::string, RegistryValue>;

// Where an uninstall entry is looked up: the machine-wide key in its 64-bit or
// 32-bit view, or the current user's key.
enum class RegistryView : std::uint8_t { Machine64, Machine32, CurrentUser };

// The "AppsUseLightTheme" value of the current user's theme settings; absent
// when the key or the value is missing.
std::optional<RegistryValue> apps_use_light_theme();

// Every value of Software\Microsoft\Windows\CurrentVersion\Uninstall\<key> in
// the given view; absent when that key does not open.
std::optional<RegistryValues> uninstall_entry(std::string_view key, RegistryView view);

// A stand-in registry for tests; while one is installed the functions above
// answer from it alone.
struct FakeRegistry {
  std::optional<RegistryValue> apps_use_light_theme;
  std::map<std::pair<RegistryView, std::string>, RegistryValues> uninstall;
};
void install_fake_registry(std::optional<FakeRegistry> fake);

}  // namespace platform
