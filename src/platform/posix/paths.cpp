#include "platform/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace platform {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

namespace {
std::optional<std::filesystem::path> xdg(const char* var, const char* fallback_under_home) {
  if (auto v = env(var); v && !v->empty()) return std::filesystem::path(*v);
  if (auto home = env("HOME"); home && !home->empty()) return std::filesystem::path(*home) / fallback_under_home;
  return std::nullopt;
}
}  // namespace

std::optional<std::filesystem::path> roaming_app_data() {
  if (auto v = env("APPDATA"); v && !v->empty()) return std::filesystem::path(*v);
  return xdg("XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> local_app_data() {
  if (auto v = env("LOCALAPPDATA"); v && !v->empty()) return std::filesystem::path(*v);
  return xdg("XDG_CACHE_HOME", ".cache");
}

std::filesystem::path temp_dir() {
  std::error_code ec;
  auto p = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : p;
}

std::filesystem::path system_temp_dir() { return temp_dir(); }

std::string device_name() {
  if (auto v = env("COMPUTERNAME"); v && !v->empty()) return *v;
  char buf[256] = {};
  if (gethostname(buf, sizeof buf - 1) == 0 && buf[0]) return buf;
  return "computer";
}

std::vector<std::string> command_line(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

std::optional<std::filesystem::path> current_executable() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return p;
}

}  // namespace platform
