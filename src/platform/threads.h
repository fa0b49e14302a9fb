#pragma once
// Detached threads with the stack size every worker of the program gets.
// Linux: pthread attributes; Windows: _beginthreadex with the stack reserved.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace platform {

inline constexpr std::size_t worker_stack_size = 2 * 1024 * 1024;

namespace detail {
struct ThreadBody {
  virtual ~ThreadBody() = default;
  virtual void run() = 0;
};
template <class F>
struct ThreadBodyOf final : ThreadBody {
  explicit ThreadBodyOf(F f) : f(std::move(f)) {}
  void run() override { f(); }
  F f;
};
// Runs and frees the body on a new detached thread; on a refusal the body is
// freed here and the reason returned.
std::optional<std::string> start_thread(std::unique_ptr<ThreadBody> body, std::size_t stack_size);
[[noreturn]] void stop_without_thread(const std::string& reason);
}  // namespace detail

// Starts `body` (a callable that owns what it needs; it may be move-only) on
// a new detached thread; the system's reason when it refused to create one.
template <class F>
std::optional<std::string> start_detached_thread(F body) {
  return detail::start_thread(std::make_unique<detail::ThreadBodyOf<F>>(std::move(body)), worker_stack_size);
}

// The same for a thread the program cannot go on without: a refusal stops
// the program after "failed to spawn thread: {reason}" on standard error.
template <class F>
void start_detached_thread_or_stop(F body) {
  if (auto refused = start_detached_thread(std::move(body))) detail::stop_without_thread(*refused);
}

// Makes every thread start fail with `reason`, so tests can see what a
// refusal does; none lets threads start again.
void install_thread_refusal(std::optional<std::string> reason);

}  // namespace platform
