#pragma once
// The shared record of one add-on transfer: progress published without locks,
// the outcome handed over once under a lock.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "transfer/sims.h"

namespace transfer {

struct Request {
  std::string product;
  std::string build;
  std::vector<std::string> packages;
  std::filesystem::path folder;
  std::optional<std::filesystem::path> replaces;
  Simulator sim = Simulator::fs2020;
};

enum class Phase : std::uint8_t { Asking = 0, Downloading = 1, Checking = 2, Installing = 3 };
// The phase's name; a value above 3 reads as Asking.
std::string_view phase_text(std::uint8_t phase);

struct Installed {};
struct Paused {};
struct Canceled {};
struct NotOwned {};
struct Failed {
  std::string text;
};
using Outcome = std::variant<Installed, Paused, Canceled, NotOwned, Failed>;
std::string outcome_text(const Outcome& o);

inline constexpr std::uint8_t kNoRequest = 0;
inline constexpr std::uint8_t kPause = 1;
inline constexpr std::uint8_t kCancel = 2;

struct Job {
  std::atomic<std::uint64_t> done{0};
  std::atomic<std::uint64_t> total{0};
  std::atomic<std::uint64_t> rate{0};
  std::atomic<std::uint8_t> phase{0};
  std::atomic<std::uint8_t> control{0};

  void set_phase(Phase p) { phase.store(static_cast<std::uint8_t>(p), std::memory_order_relaxed); }
  bool pause_asked() const { return control.load(std::memory_order_relaxed) == kPause; }
  bool cancel_asked() const { return control.load(std::memory_order_relaxed) == kCancel; }

  // Stores the job's result; called once by the job's thread as its last act.
  void store_outcome(Outcome o);
  // The result once the job has ended, handed out once; sets `finished`.
  std::optional<Outcome> take_outcome(bool& finished);

 private:
  std::mutex mutex_;
  std::optional<Outcome> outcome_;
};

struct Started {
  std::shared_ptr<Job> job;
  bool finished = false;
  std::optional<Outcome> take_outcome() { return job->take_outcome(finished); }
};

using Resume = std::optional<std::pair<std::uint64_t, std::uint64_t>>;

// Runs `transfer::install` on a new detached thread.
Started start(Request request, Resume resume = std::nullopt);

}  // namespace transfer
