// Linux has no registry: the theme comes from the desktop's settings files.
#include <algorithm>
#include <fstream>

#include "platform/detail.h"
#include "platform/paths.h"

namespace platform::detail {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The value of `key` in an ini file's lines (any section); absent when missing.
std::optional<std::string> ini_value(const std::filesystem::path& file, const std::string& key) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::string line;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (trim(line.substr(0, eq)) == key) return trim(line.substr(eq + 1));
  }
  return std::nullopt;
}

// True for dark, false for light, absent when the desktop says nothing.
std::optional<bool> desktop_prefers_dark() {
  if (auto theme = env("GTK_THEME"); theme && !theme->empty()) {
    auto t = lower(*theme);
    return t.ends_with(":dark") || t.ends_with("-dark");
  }
  auto config = env("XDG_CONFIG_HOME");
  std::filesystem::path base;
  if (config && !config->empty()) {
    base = *config;
  } else if (auto home = env("HOME"); home && !home->empty()) {
    base = std::filesystem::path(*home) / ".config";
  } else {
    return std::nullopt;
  }
  for (const char* gtk : {"gtk-4.0", "gtk-3.0"}) {
    auto file = base / gtk / "settings.ini";
    if (auto v = ini_value(file, "gtk-application-prefer-dark-theme")) {
      auto t = lower(*v);
      if (t == "1" || t == "true") return true;
    }
    if (auto v = ini_value(file, "gtk-theme-name")) return lower(*v).ends_with("-dark");
  }
  if (auto scheme = ini_value(base / "kdeglobals", "ColorScheme"))
    return lower(*scheme).find("dark") != std::string::npos;
  return std::nullopt;
}

}  // namespace

std::optional<RegistryValue> system_apps_use_light_theme() {
  auto dark = desktop_prefers_dark();
  return RegistryValue(std::uint32_t{dark.value_or(false) ? 0u : 1u});
}

// Linux stands in for the machine-wide Uninstall key with one file per entry,
// "<data>/tarnwick/uninstall/<key>.ini" of "Name=text" lines, which the
// stand-in installers write; other views are empty.
std::optional<RegistryValues> system_uninstall_entry(std::string_view key, RegistryView view) {
  if (view != RegistryView::Machine64 || key.empty() || key.find_first_of("/\\") != std::string_view::npos ||
      key.starts_with("."))
    return std::nullopt;
  std::filesystem::path base;
  if (auto data = env("XDG_DATA_HOME"); data && !data->empty())
    base = *data;
  else if (auto home = env("HOME"); home && !home->empty())
    base = std::filesystem::path(*home) / ".local" / "share";
  else
    return std::nullopt;
  std::ifstream in(base / "tarnwick" / "uninstall" / (std::string(key) + ".ini"));
  if (!in) return std::nullopt;
  RegistryValues values;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    values[line.substr(0, eq)] = RegistryValue(line.substr(eq + 1));
  }
  return values;
}

}  // namespace platform::detail
