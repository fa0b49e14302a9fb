/*
 * Runs one transfer from command-line arguments and polls it to its end, logging progress.
 * test_cli finds the flag, opens the log, looks up the build, starts the transfer, then samples
 * the job's counters between sleeps of 100 ms. Given a pause limit, it asks for one pause once
 * that many bytes are done; a paused outcome starts the same request again from the sampled
 * progress.
 */
#include "transfer/test_cli.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "api/base.h"
#include "transfer/fsutil.h"
#include "transfer/job.h"
#include "transfer/service.h"
#include "transfer/text.h"

namespace transfer {

using Clock = std::chrono::steady_clock;

namespace {

class Log {
 public:
  explicit Log(const std::string& path) {
    if (!path.empty()) ok_ = !file_.open(text::to_path(path), false);
  }
  bool ok() const { return ok_; }
  // Write errors are ignored: the log is for a developer watching it.
  void line(const std::string& s) {
    std::string l = s + "\n";
    (void)file_.write(l.data(), l.size());
    (void)file_.flush();
  }
  void timed(Clock::time_point start, const std::string& rest) {
    char t[32];
    std::snprintf(t, sizeof t, "%6.1f", std::chrono::duration<double>(Clock::now() - start).count());
    line(t + rest);
  }

 private:
  fsutil::OutFile file_;
  bool ok_ = false;
};

std::string package_list(const std::vector<std::string>& packages) {
  std::string out = "[";
  for (size_t i = 0; i < packages.size(); ++i) {
    if (i) out += ", ";
    out += text::quoted(packages[i]);
  }
  return out + "]";
}

}  // namespace

// Gives the limit in bytes: "+5" becomes 5 * 1048576 = 5242880. An empty text, a lone "+" or a
// non-digit gives nothing, which test_cli takes as no pause.
std::optional<std::uint64_t> pause_limit(std::string_view arg) {
  if (arg.starts_with('+')) arg.remove_prefix(1);
  if (arg.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : arg) {
    if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    // Tested before the multiplication, so n * 10 + d can't wrap.
    if (n > (UINT64_MAX - d) / 10) return std::nullopt;
    n = n * 10 + d;
  }
  // A MiB count that fits but whose byte count doesn't is capped, not refused.
  return n > UINT64_MAX / 1048576 ? UINT64_MAX : n * 1048576;
}

// Rounds up: 10 bytes left at 4 a second is 2 + 1, "Some(3)". The early return for a zero rate
// also guards the division.
std::string remaining_text(std::uint8_t phase, std::uint64_t done, std::uint64_t total, std::uint64_t rate) {
  if (phase != static_cast<std::uint8_t>(Phase::Downloading) || rate == 0) return "None";
  std::uint64_t left = done > total ? 0 : total - done;
  return "Some(" + std::to_string(left / rate + (left % rate ? 1 : 0)) + ")";
}

bool test_cli(const std::vector<std::string>& args, const BuildLookup& lookup) {
  size_t at = 0;
  while (at < args.size() && args[at] != "--transfer-test") ++at;
  if (at == args.size()) return false;
  auto arg = [&](size_t k) { return at + k < args.size() ? args[at + k] : std::string(); };
  Log log(arg(4));
  // A missing log path reads as empty and ends here too, as if the harness had not been asked for.
  if (!log.ok()) return false;

  const std::string product = arg(1);
  Simulator sim = sims::from_code(arg(2));
  auto build = lookup(product, sim);
  if (!build) {
    log.line("produit ou build inconnus : " + product);
    return true;
  }
  Request request{product, build->sim, build->packages, text::to_path(arg(3)), std::nullopt, sim};
  log.line("api " + api::base_url() + " \xC2\xB7 " + product + " build " + build->sim + " \xC2\xB7 paquets " +
           package_list(build->packages) + " \xC2\xB7 dans " + arg(3));

  auto limit = pause_limit(arg(5));
  bool pause_done = false;
  auto start = Clock::now();
  // Backdated so that the first pass already logs a status line.
  auto last_status = start - std::chrono::seconds(10);
  Started s = transfer::start(request);
  Outcome end;
  while (true) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::uint64_t done = s.job->done.load(), total = s.job->total.load();
    if (limit && !pause_done && done >= *limit) {
      log.timed(start, " s  PAUSE demandee a " + std::to_string(done) + " o");
      s.job->control = kPause;
      // Stays set across the resume, where done may still be past the limit and would ask for
      // another pause.
      pause_done = true;
    }
    if (Clock::now() - last_status >= std::chrono::seconds(1)) {
      std::uint8_t phase = s.job->phase.load();
      log.timed(start, " s  " + std::string(phase_text(phase)) + "  " + std::to_string(done) + " / " +
                           std::to_string(total) + "  reste " + remaining_text(phase, done, total, s.job->rate.load()) +
                           " s");
      last_status = Clock::now();
    }
    auto o = s.take_outcome();
    if (!o) continue;
    if (std::holds_alternative<Paused>(*o)) {
      log.timed(start, " s  en pause a " + std::to_string(done) + " o ; reprise");
      // Replaces s, so later passes poll the new job; start and pause_done carry over.
      s = transfer::start(request, std::pair{done, total});
      continue;
    }
    end = *o;
    break;
  }
  log.timed(start, " s  FIN : " + outcome_text(end));
  return true;
}

}  // namespace transfer
