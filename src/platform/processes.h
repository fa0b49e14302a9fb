#pragma once
// Running programs: whether one runs, starting one and waiting for it, and
// starting this executable with administrator rights.
// Linux: running programs from /proc/*/comm, /proc/*/exe and the first
// command-line word (so a program under a compatibility layer is seen); the
// elevated start is a plain child process.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// True when a process whose image file name equals `image_name` (ASCII letter
// case ignored, the whole name) is running.
bool process_running(std::string_view image_name);

// Starts `program` with `args` and waits for it: its exit code, or the
// system's error text when it could not be started.
std::variant<std::int32_t, std::string> run_and_wait(const std::filesystem::path& program,
                                                     const std::vector<std::string>& args);

// Starts `program` without arguments in `working_folder` and does not wait;
// the system's error text when it could not be started.
std::optional<std::string> start_detached(const std::filesystem::path& program,
                                          const std::filesystem::path& working_folder);

// Starts `program` with `args` in `working_folder`, detached from this program
// (no console, a process group of its own), so it outlives this process; the
// system's error text when it could not be started.
std::optional<std::string> start_detached_with(const std::filesystem::path& program,
                                               const std::vector<std::string>& args,
                                               const std::filesystem::path& working_folder);

// A started elevated copy of this executable (a process handle, or a pid).
struct ElevatedProcess {
  std::uintptr_t handle = 0;
};
struct ElevatedStartFailure {
  enum class Kind : std::uint8_t {
    Refused,    // the user declined the permission prompt
    Failed,     // the system refused; `code` holds its error number
    NoProcess,  // reported as started but without a process
  };
  Kind kind = Kind::Failed;
  std::uint32_t code = 0;
  std::string text;
};
// Starts this executable elevated with `args`, each reaching it as one
// argument.
std::variant<ElevatedProcess, ElevatedStartFailure> start_self_elevated(const std::vector<std::string>& args);
// The exit code once the process has ended, waiting at most `timeout`;
// nothing while it still runs.
std::optional<std::int32_t> wait_for_exit(ElevatedProcess& process, std::chrono::milliseconds timeout);
// Lets go of the process (closes its handle; reaps it when it has ended).
void release(ElevatedProcess& process);

// A stand-in list of running image names for tests; nullopt restores the
// system's list.
void install_fake_processes(std::optional<std::vector<std::string>> running);

}  // namespace platform
