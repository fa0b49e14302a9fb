/*
 * Runs a batch of setup requests in one elevated process and mirrors its progress into a shared
 * job. spawn_elevated starts a detached thread, where run_elevated launches the process and then
 * passes the result file's text to apply_result_text about every quarter second until the process
 * exits. Flags are atomic, and results and error each have a mutex, so another thread can poll
 * meanwhile.
 */
#include "setup/elevated.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>

#include "media/paths.h"
#include "platform/processes.h"
#include "setup/result_file.h"

namespace setup {

namespace fs = std::filesystem;

namespace {

std::string read_whole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that can't be opened reads as empty, which the job shows as not started, without
  // results.
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string utf8(const fs::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace

std::vector<std::string> setup_arguments(const fs::path& result_file, const std::vector<Request>& requests) {
  std::vector<std::string> args{"--tarnwick-setup", utf8(result_file)};
  for (const Request& request : requests) {
    if (const auto* install = std::get_if<InstallRequest>(&request)) {
      args.push_back("install");
      args.push_back(utf8(install->archive));
      args.push_back(install->sha256);
    } else {
      args.push_back("uninstall");
      args.push_back(std::get<UninstallRequest>(request).registry_key);
    }
  }
  return args;
}

// Rebuilds the state from the full text at each call, so repeated reads never add a result twice.
// "go\nok\nerr Disk full\n" sets started and gives two results, none and "Disk full"; any other
// first line gives no results.
void apply_result_text(std::string_view text, ElevatedJob& job) {
  const auto first_end = text.find('\n');
  std::string_view first = text.substr(0, first_end);
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  const bool go = first == "go";
  std::vector<std::optional<std::string>> results;
  if (go && first_end != std::string_view::npos) results = err_lines(text.substr(first_end + 1));
  job.started.store(go, std::memory_order_release);
  std::lock_guard lock(job.results_mutex);
  job.results = std::move(results);
}

std::optional<std::string> run_elevated(const std::vector<Request>& requests, ElevatedJob& job) {
  const auto cache = media::cache_dir();
  if (!cache) return "No cache folder.";
  const fs::path folder = *cache / "downloads" / "apps";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return ec.message();
  std::random_device random;
  const fs::path result_file = folder / ("setup-" + std::to_string(static_cast<std::uint32_t>(random())) + ".log");
  // A leftover file of this name would be read as this run's progress.
  fs::remove(result_file, ec);

  auto started = platform::start_self_elevated(setup_arguments(result_file, requests));
  if (const auto* failure = std::get_if<platform::ElevatedStartFailure>(&started)) {
    using Kind = platform::ElevatedStartFailure::Kind;
    switch (failure->kind) {
      case Kind::Refused:
        return std::string(permission_refused);
      case Kind::NoProcess:
        return "Windows couldn't start the installation.";
      case Kind::Failed:
        if (failure->code == 0 && !failure->text.empty()) return failure->text;
        return "Windows couldn't start the installation (error " + std::to_string(failure->code) + ").";
    }
  }
  auto process = std::get<platform::ElevatedProcess>(started);
  for (;;) {
    // The exit is noted before the file is read, so the last pass still sees lines written just
    // before the end. Reading first could lose them.
    const bool ended = platform::wait_for_exit(process, std::chrono::milliseconds(250)).has_value();
    apply_result_text(read_whole(result_file), job);
    if (ended) break;
  }
  platform::release(process);
  fs::remove(result_file, ec);
  // Nothing here means only that the run took place; failures of single requests are in
  // job.results.
  return std::nullopt;
}

std::shared_ptr<ElevatedJob> spawn_elevated(std::vector<Request> requests) {
  auto job = std::make_shared<ElevatedJob>();
  // The thread holds its own share of the job, so a caller may drop the pointer early.
  std::thread([job, requests = std::move(requests)] {
    auto error = run_elevated(requests, *job);
    if (error) {
      std::lock_guard lock(job->error_mutex);
      job->error = std::move(error);
    }
    // The release store comes after the error is written, so a reader that loads true with acquire
    // order also sees the final error and results.
    job->done.store(true, std::memory_order_release);
  }).detach();
  return job;
}

}  // namespace setup
