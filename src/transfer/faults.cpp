/*
 * Holds the process-wide injector behind a mutex, with an atomic flag that lets hit return without
 * locking when none is set.
 */
#include "transfer/faults.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace transfer::faults {

namespace {
std::mutex g_mutex;
std::shared_ptr<Injector> g_injector;
std::atomic<bool> g_set{false};
}  // namespace

void set(Injector injector) {
  std::lock_guard lock(g_mutex);
  g_injector = injector ? std::make_shared<Injector>(std::move(injector)) : nullptr;
  g_set = static_cast<bool>(g_injector);
}

std::error_code hit(std::string_view point) {
  if (!g_set.load(std::memory_order_relaxed)) return {};
  std::shared_ptr<Injector> i;
  {
    // Only the pointer is copied under the lock; the copy keeps the injector alive during the call
    // if set replaces it.
    std::lock_guard lock(g_mutex);
    i = g_injector;
  }
  return i ? (*i)(point) : std::error_code{};
}

}  // namespace transfer::faults
