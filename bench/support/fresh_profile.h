#pragma once
// The environment of a program a benchmark starts: this process's own, with
// the profile folders pointed at `profile` and every setting of ours dropped,
// so a figure never depends on the developer's real profile or variables.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace bench {

inline std::vector<std::string> fresh_profile_env(const std::filesystem::path& profile) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view v(*e);
    if (!v.starts_with("QT_QPA_PLATFORM=") && !v.starts_with("HOME=") && !v.starts_with("APPDATA=") &&
        !v.starts_with("LOCALAPPDATA=") && !v.starts_with("XDG_") && !v.starts_with("TARNWICK_"))
      env.emplace_back(v);
  }
  for (const char* key :
       {"HOME=", "APPDATA=", "LOCALAPPDATA=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "XDG_DATA_HOME="})
    env.push_back(key + (profile / "p").string());
  env.push_back("QT_QPA_PLATFORM=offscreen");
  env.push_back("TARNWICK_API=http://127.0.0.1:9");  // the service unreachable
  return env;
}

}  // namespace bench
