// A test's refusal before the system is asked.
#include "platform/threads.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace detail {
// Every thread start passes a refusal that tests can set. While one is held, start_thread returns
// its text and frees the body unrun; otherwise the body moves on to the system's function. A mutex
// guards the refusal, since starts and installs may come from different threads.
std::optional<std::string> system_start_thread(std::unique_ptr<ThreadBody> body, std::size_t stack_size);
}

namespace {
std::mutex refusal_lock;
std::optional<std::string> refusal;
}  // namespace

void install_thread_refusal(std::optional<std::string> reason) {
  std::lock_guard lock(refusal_lock);
  refusal = std::move(reason);
}

namespace detail {

std::optional<std::string> start_thread(std::unique_ptr<ThreadBody> body, std::size_t stack_size) {
  {
    std::lock_guard lock(refusal_lock);
    if (refusal) return refusal;
  }
  return system_start_thread(std::move(body), stack_size);
}

void stop_without_thread(const std::string& reason) {
  std::fprintf(stderr, "failed to spawn thread: %s\n", reason.c_str());
  std::abort();
}

}  // namespace detail
}  // namespace platform
