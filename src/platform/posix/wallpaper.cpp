// The desktop wallpaper through the desktop environment's own tools, run
// without a shell so that the path reaches them as one argument.
#include "platform/wallpaper.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// The exit code of a program found on PATH; none when it is not installed.
std::optional<int> run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 127) return std::nullopt;
  return code;
}

std::string file_uri(const std::filesystem::path& p) {
  std::string out = "file://";
  for (unsigned char c : p.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> set_desktop_wallpaper(const std::filesystem::path& picture) {
  const std::string uri = file_uri(picture);
  // GNOME, Budgie, Cinnamon-like desktops read the GNOME key; the dark
  // variant exists only on newer releases, so its failure is not an error.
  if (auto code = run({"gsettings", "get", "org.gnome.desktop.background", "picture-uri"}); code && *code == 0) {
    if (run({"gsettings", "set", "org.gnome.desktop.background", "picture-uri", uri}) == 0) {
      run({"gsettings", "set", "org.gnome.desktop.background", "picture-uri-dark", uri});
      return std::nullopt;
    }
    return "The desktop refused the wallpaper.";
  }
  if (auto code = run({"plasma-apply-wallpaperimage", picture.string()})) {
    if (*code == 0) return std::nullopt;
    return "The desktop refused the wallpaper.";
  }
  if (auto code = run({"xfconf-query", "-c", "xfce4-desktop", "-l"}); code && *code == 0) {
    if (run({"xfconf-query", "-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor0/workspace0/last-image", "-s",
             picture.string()}) == 0)
      return std::nullopt;
    return "The desktop refused the wallpaper.";
  }
  return "This desktop has no wallpaper setting Tarnwick can change.";
}

}  // namespace platform
