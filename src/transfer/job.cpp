/*
 * Runs a transfer on its own thread and carries the result back to whoever started it. Starter and
 * thread share one Job through a shared_ptr, so the record lives until both have let go of it.
 * Numbers travel through its atomics, the outcome through an optional guarded by the mutex.
 */
#include "transfer/job.h"

#include "platform/threads.h"
#include "transfer/install.h"
#include "transfer/text.h"

namespace transfer {

std::string_view phase_text(std::uint8_t phase) {
  switch (phase) {
    case 1:
      return "Downloading";
    case 2:
      return "Checking";
    case 3:
      return "Installing";
    default:
      return "Asking";
  }
}

std::string outcome_text(const Outcome& o) {
  struct V {
    std::string operator()(const Installed&) const { return "Installed"; }
    std::string operator()(const Paused&) const { return "Paused"; }
    std::string operator()(const Canceled&) const { return "Canceled"; }
    std::string operator()(const NotOwned&) const { return "NotOwned"; }
    std::string operator()(const Failed& f) const { return "Failed(" + text::quoted(f.text) + ")"; }
  };
  return std::visit(V{}, o);
}

void Job::store_outcome(Outcome o) {
  std::lock_guard lock(mutex_);
  outcome_ = std::move(o);
}

std::optional<Outcome> Job::take_outcome(bool& finished) {
  std::optional<Outcome> out;
  {
    std::lock_guard lock(mutex_);
    // The swap empties the member, so a second call returns nothing; `finished` is only ever
    // raised here, so it stays true afterwards.
    out.swap(outcome_);
  }
  if (out) finished = true;
  return out;
}

Started start(Request request, Resume resume) {
  auto job = std::make_shared<Job>();
  if (resume) {
    // Set before the thread exists, so a resumed job shows its earlier progress from the first
    // read: {300, 1000} reads as 300 of 1000.
    job->done = resume->first;
    job->total = resume->second;
  }
  platform::start_detached_thread_or_stop([request = std::move(request), job]() mutable {
    Outcome o = install(request, *job);
    job->store_outcome(std::move(o));
  });
  return {job, false};
}

}  // namespace transfer
