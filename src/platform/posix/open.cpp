// xdg-open, spawned without a shell.
#include "platform/open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <mutex>

extern char** environ;

namespace platform {
namespace {

std::mutex opener_lock;
std::optional<std::filesystem::path> opener_override;

std::string opener() {
  std::lock_guard lock(opener_lock);
  return opener_override ? opener_override->string() : std::string("xdg-open");
}

}  // namespace

void set_opener_program(std::optional<std::filesystem::path> program) {
  std::lock_guard lock(opener_lock);
  opener_override = std::move(program);
}

namespace detail {
std::optional<std::string> system_open_address(const std::string& address) {
  std::string program = opener();
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); err != 0)
    return program + " could not be started: " + std::strerror(err);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return program + " could not be waited for: " + std::strerror(errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  if (WIFEXITED(status)) return program + " ended with code " + std::to_string(WEXITSTATUS(status));
  return program + " was stopped";
}
}  // namespace detail

}  // namespace platform
