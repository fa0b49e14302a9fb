// Processes through /proc, fork/exec and waitpid.
#include "platform/processes.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/detail.h"
#include "platform/paths.h"
#include "platform/threads.h"

extern char** environ;

namespace platform {
namespace {

std::string read_small_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The last part of a path written with either kind of separator.
std::string_view base_name(std::string_view path) {
  auto slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string error_text(int err) { return std::strerror(err); }

std::vector<char*> argv_of(const std::string& program, const std::vector<std::string>& args,
                           std::vector<std::string>& storage) {
  storage.clear();
  storage.push_back(program);
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  return argv;
}

// Spawns without a shell; the spawn error's text on failure.
std::variant<pid_t, std::string> spawn(const std::filesystem::path& program, const std::vector<std::string>& args,
                                       const std::filesystem::path* working_folder) {
  std::vector<std::string> storage;
  auto argv = argv_of(program.string(), args, storage);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string folder;
  if (working_folder) {
    folder = working_folder->string();
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  }
  pid_t pid = 0;
  int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return error_text(err);
  return pid;
}

// Waits for the child in the background so it leaves no zombie behind.
void reap_later(pid_t pid) {
  start_detached_thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  });
}

std::int32_t exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

namespace detail {
bool system_process_running(std::string_view image_name) {
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc", ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    auto pid = it->path().filename().string();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    auto comm = read_small_file(it->path() / "comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    if (equal_ignoring_ascii_case(comm, image_name)) return true;
    std::error_code link_ec;
    auto exe = std::filesystem::read_symlink(it->path() / "exe", link_ec);
    if (!link_ec && equal_ignoring_ascii_case(base_name(exe.string()), image_name)) return true;
    // A program under a compatibility layer shows its own name as the first word.
    auto cmdline = read_small_file(it->path() / "cmdline");
    std::string_view first(cmdline.c_str());
    if (!first.empty() && equal_ignoring_ascii_case(base_name(first), image_name)) return true;
  }
  return false;
}
}  // namespace detail

std::variant<std::int32_t, std::string> run_and_wait(const std::filesystem::path& program,
                                                     const std::vector<std::string>& args) {
  auto started = spawn(program, args, nullptr);
  if (auto* err = std::get_if<std::string>(&started)) return *err;
  pid_t pid = std::get<pid_t>(started);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return error_text(errno);
  }
  return exit_code_of(status);
}

std::optional<std::string> start_detached(const std::filesystem::path& program,
                                          const std::filesystem::path& working_folder) {
  auto started = spawn(program, {}, &working_folder);
  if (auto* err = std::get_if<std::string>(&started)) return *err;
  pid_t pid = std::get<pid_t>(started);
  reap_later(pid);
  return std::nullopt;
}

std::optional<std::string> start_detached_with(const std::filesystem::path& program,
                                               const std::vector<std::string>& args,
                                               const std::filesystem::path& working_folder) {
  std::vector<std::string> storage;
  auto argv = argv_of(program.string(), args, storage);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string folder = working_folder.string();
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A session of its own: the program goes on after this one has ended.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return error_text(err);
  reap_later(pid);
  return std::nullopt;
}

std::variant<ElevatedProcess, ElevatedStartFailure> start_self_elevated(const std::vector<std::string>& args) {
  auto exe = current_executable();
  if (!exe) return ElevatedStartFailure{ElevatedStartFailure::Kind::Failed, ENOENT, error_text(ENOENT)};
  auto started = spawn(*exe, args, nullptr);
  if (auto* err = std::get_if<std::string>(&started))
    return ElevatedStartFailure{ElevatedStartFailure::Kind::Failed, 0, *err};
  return ElevatedProcess{static_cast<std::uintptr_t>(std::get<pid_t>(started))};
}

std::optional<std::int32_t> wait_for_exit(ElevatedProcess& process, std::chrono::milliseconds timeout) {
  if (process.handle == 0) return -1;
  auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    pid_t r = waitpid(static_cast<pid_t>(process.handle), &status, WNOHANG);
    if (r == static_cast<pid_t>(process.handle)) {
      process.handle = 0;
      return exit_code_of(status);
    }
    if (r < 0 && errno != EINTR) {
      process.handle = 0;
      return -1;
    }
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void release(ElevatedProcess& process) {
  if (process.handle == 0) return;
  pid_t pid = static_cast<pid_t>(process.handle);
  process.handle = 0;
  reap_later(pid);
}

}  // namespace platform
