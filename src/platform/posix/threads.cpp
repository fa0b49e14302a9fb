// pthreads with an explicit stack size.
#include "platform/threads.h"

#include <pthread.h>

#include <cstring>

namespace platform::detail {
namespace {

void* run_body(void* raw) {
  std::unique_ptr<ThreadBody> body(static_cast<ThreadBody*>(raw));
  body->run();
  return nullptr;
}

}  // namespace

std::optional<std::string> system_start_thread(std::unique_ptr<ThreadBody> body, std::size_t stack_size) {
  pthread_attr_t attributes;
  if (int err = pthread_attr_init(&attributes); err != 0) return std::strerror(err);
  int err = pthread_attr_setstacksize(&attributes, stack_size);
  if (err == 0) err = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  if (err == 0) {
    err = pthread_create(&thread, &attributes, run_body, body.get());
    if (err == 0) body.release();  // the thread owns it now
  }
  pthread_attr_destroy(&attributes);
  if (err != 0) return std::strerror(err);
  return std::nullopt;
}

}  // namespace platform::detail
