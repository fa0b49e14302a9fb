#include "ui/runtime/awaited.h"

#include <atomic>
#include <map>
#include <mutex>
#include <unordered_set>

#include "ui/render/image_store.h"

namespace ui::runtime {

namespace {
using Clock = std::chrono::steady_clock;

struct Registry {
  std::mutex mutex;
  std::map<std::uint64_t, Clock::time_point> started;
  std::uint64_t next = 0;
  // Pictures decoding when the view was last noted, whoever asked for them,
  // and those of them a step's work asked for.
  std::unordered_set<std::uint64_t> seen, caused;
};

Registry& registry() {
  static Registry* r = new Registry;  // outlives detached workers still holding tokens
  return *r;
}

std::atomic<Cause> last_cause{0};
}  // namespace

Cause next_cause() { return ++last_cause; }

std::shared_ptr<void> await_job(Cause cause) {
  if (cause == 0) return nullptr;
  Registry& r = registry();
  std::uint64_t id = 0;
  {
    std::lock_guard lock(r.mutex);
    id = r.next++;
    r.started.emplace(id, Clock::now());
  }
  return std::shared_ptr<void>(nullptr, [id](void*) {
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.started.erase(id);
  });
}

std::size_t awaited_jobs(Clock::time_point since) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::size_t n = 0;
  for (const auto& [id, at] : r.started)
    if (at > since) ++n;
  return n;
}

void note_decodes(Cause cause) {
  std::unordered_set<std::uint64_t> decoding = render::ImageStore::instance().decoding();
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  if (decoding.empty() && r.seen.empty() && r.caused.empty()) return;
  std::erase_if(r.caused, [&](std::uint64_t id) { return !decoding.contains(id); });
  // A picture already decoding for the window's own clock stays its own,
  // even when a step's view then draws it too.
  if (cause != 0)
    for (std::uint64_t id : decoding)
      if (!r.seen.contains(id)) r.caused.insert(id);
  r.seen = std::move(decoding);
}

std::size_t decodes_in_flight() {
  const std::unordered_set<std::uint64_t> decoding = render::ImageStore::instance().decoding();
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::erase_if(r.caused, [&](std::uint64_t id) { return !decoding.contains(id); });
  return r.caused.size();
}

}  // namespace ui::runtime
