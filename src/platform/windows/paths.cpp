/*
 * Finds the process's folders, machine name, arguments and executable, turning the system's UTF-16
 * into UTF-8 or paths. The folder and name lookups read environment variables through one helper
 * and treat an empty value like a missing one.
 */
#include "platform/paths.h"

#include <cstdlib>

#include "platform/windows/text.h"
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

namespace platform {

// The process environment holds UTF-16; the narrow getenv would give the
// ANSI code page's bytes, not UTF-8.
std::optional<std::string> env(const char* name) {
  const wchar_t* v = _wgetenv(win::wide(name).c_str());
  if (!v) return std::nullopt;
  return win::narrow(v);
}

std::optional<std::filesystem::path> roaming_app_data() {
  if (auto v = env("APPDATA"); v && !v->empty()) return std::filesystem::u8path(*v);
  return std::nullopt;
}

std::optional<std::filesystem::path> local_app_data() {
  if (auto v = env("LOCALAPPDATA"); v && !v->empty()) return std::filesystem::u8path(*v);
  return std::nullopt;
}

std::filesystem::path temp_dir() {
  std::error_code ec;
  auto p = std::filesystem::temp_directory_path(ec);
  // The standard call also fails when the folder it finds doesn't exist; the system's Temp folder
  // then stands in.
  return ec ? system_temp_dir() : p;
}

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

// The narrow arguments are ignored because they can't carry every Unicode character; the wide
// command line is split anew. The program's name comes first, and a failed split gives an empty
// list.
std::vector<std::string> command_line(int, char**) {
  std::vector<std::string> out;
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args) return out;
  for (int i = 0; i < count; ++i) out.push_back(win::narrow(args[i]));
  LocalFree(args);
  return out;
}

std::optional<std::filesystem::path> current_executable() {
  std::wstring buf(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
  // A path that doesn't fit is cut and the full buffer size returned, so that count means failure.
  if (n == 0 || n >= buf.size()) return std::nullopt;
  buf.resize(n);
  return std::filesystem::path(buf);
}

}  // namespace platform
