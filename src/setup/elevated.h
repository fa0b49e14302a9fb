#pragma once
// The non-elevated side of the setup run: one elevated copy of this program
// performs a batch of installs and removals (one permission prompt for all of
// them) and reports each through its result file, which a worker thread
// follows and publishes in a shared job that the page polls.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace setup {

struct InstallRequest {
  std::filesystem::path archive;
  std::string sha256;
};
struct UninstallRequest {
  std::string registry_key;
};
using Request = std::variant<InstallRequest, UninstallRequest>;

struct ElevatedJob {
  std::atomic<bool> started{false};  // the elevated copy wrote "go"
  std::atomic<bool> done{false};     // set last; results and error are final then

  // One entry per finished request, in request order: none is success.
  std::vector<std::optional<std::string>> results_copy() const {
    std::lock_guard lock(results_mutex);
    return results;
  }
  std::size_t finished_count() const {
    std::lock_guard lock(results_mutex);
    return results.size();
  }
  std::optional<std::string> error_copy() const {
    std::lock_guard lock(error_mutex);
    return error;
  }

  // Written by the worker only, replaced whole.
  mutable std::mutex results_mutex;
  std::vector<std::optional<std::string>> results;
  mutable std::mutex error_mutex;
  std::optional<std::string> error;
};

inline constexpr const char* permission_refused =
    "The apps live in Program Files: installing or removing them needs Windows' permission. Nothing was changed.";

// The arguments after the program: the switch, the result file, then per
// request "install" ARCHIVE DIGEST or "uninstall" KEY; each one argument.
std::vector<std::string> setup_arguments(const std::filesystem::path& result_file,
                                         const std::vector<Request>& requests);

// Reads a result file's text into the job: "go" first, then one line per
// finished request.
void apply_result_text(std::string_view text, ElevatedJob& job);

// Starts the run on a detached thread and returns its job at once.
std::shared_ptr<ElevatedJob> spawn_elevated(std::vector<Request> requests);

// The run itself; blocks until the elevated copy has ended. The error of the
// whole run, or nothing.
std::optional<std::string> run_elevated(const std::vector<Request>& requests, ElevatedJob& job);

}  // namespace setup
