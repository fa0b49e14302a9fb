#include "platform/paths.h"

#include <shellapi.h>
#include <windows.h>

#include <cstdlib>

namespace platform {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::optional<std::filesystem::path> roaming_app_data() {
  if (auto v = env("APPDATA"); v && !v->empty()) return std::filesystem::u8path(*v);
  return std::nullopt;
}

std::optional<std::filesystem::path> local_app_data() {
  if (auto v = env("LOCALAPPDATA"); v && !v->empty()) return std::filesystem::u8path(*v);
  return std::nullopt;
}

std::filesystem::path temp_dir() { return std::filesystem::temp_directory_path(); }

std::filesystem::path system_temp_dir() {
  auto root = env("SystemRoot");
  std::filesystem::path windows =
      root && !root->empty() ? std::filesystem::u8path(*root) : std::filesystem::path(L"C:\\Windows");
  return windows / L"Temp";
}

std::string device_name() {
  if (auto v = env("COMPUTERNAME"); v && !v->empty()) return *v;
  return "computer";
}

std::vector<std::string> command_line(int, char**) {
  std::vector<std::string> out;
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args) return out;
  for (int i = 0; i < count; ++i) {
    std::wstring_view w(args[i]);
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    out.push_back(std::move(s));
  }
  LocalFree(args);
  return out;
}

std::optional<std::filesystem::path> current_executable() {
  wchar_t buf[32768];
  DWORD n = GetModuleFileNameW(nullptr, buf, 32768);
  if (n == 0 || n >= 32768) return std::nullopt;
  return std::filesystem::path(std::wstring(buf, n));
}

}  // namespace platform
