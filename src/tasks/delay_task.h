#pragma once
// Timers: a task that answers with a message fixed at creation once a time has
// passed, counted from the task's first poll (when its thread starts).
#include <chrono>
#include <thread>

#include "tasks/run_blocking.h"

namespace tasks {

inline void delay_worker(std::chrono::nanoseconds duration) { std::this_thread::sleep_for(duration); }

// The answer is the captured message whether the sleep ended or its thread
// died; a stale one is told apart by the generation number it carries.
// A timer: what its answer sets going is the window's own, not a follow-up of
// whatever armed it.
template <class M>
Future<M> delay_task(std::chrono::nanoseconds duration, M message) {
  auto future = blocking_task([duration] { delay_worker(duration); },
                              [message = std::move(message)](std::optional<std::monostate>) { return message; });
  future.timer = true;
  return future;
}

}  // namespace tasks
