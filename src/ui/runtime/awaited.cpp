#include "ui/runtime/awaited.h"

#include <map>
#include <mutex>

#include "ui/render/image_store.h"

namespace ui::runtime {

namespace {
using Clock = std::chrono::steady_clock;

struct Registry {
  std::mutex mutex;
  std::map<std::uint64_t, Clock::time_point> started;
  std::uint64_t next = 0;
};

Registry& registry() {
  static Registry* r = new Registry;  // outlives detached workers still holding tokens
  return *r;
}
}  // namespace

std::shared_ptr<void> await_job() {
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

std::size_t decodes_in_flight() { return render::ImageStore::instance().decodes_in_flight(); }

}  // namespace ui::runtime
