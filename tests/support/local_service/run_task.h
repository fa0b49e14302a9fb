#pragma once
// Runs a task to its message on the calling thread (tests only).
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "tasks/run_blocking.h"

namespace local_service {

template <class M>
M run_task(tasks::Future<M> task, std::chrono::seconds limit = std::chrono::seconds(30)) {
  struct Sync {
    std::mutex mutex;
    std::condition_variable cv;
    bool woke = false;
  };
  // Shared with the wake-up, which the worker may call after we returned.
  auto sync = std::make_shared<Sync>();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    auto p = task.poll([sync] {
      std::lock_guard lock(sync->mutex);
      sync->woke = true;
      sync->cv.notify_all();
    });
    if (auto* m = std::get_if<M>(&p)) return std::move(*m);
    if (std::holds_alternative<tasks::Abandoned>(p)) throw std::runtime_error("the task was abandoned");
    std::unique_lock lock(sync->mutex);
    if (!sync->cv.wait_until(lock, deadline, [&] { return sync->woke; })) throw std::runtime_error("the task hangs");
    sync->woke = false;
  }
}

}  // namespace local_service
