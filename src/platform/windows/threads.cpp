// _beginthreadex with the stack size reserved.
#include "platform/threads.h"

#include <process.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

namespace platform::detail {
namespace {

// Takes ownership of the raw pointer, so the body is destroyed on the new thread once run returns.
unsigned __stdcall run_body(void* raw) {
  std::unique_ptr<ThreadBody> body(static_cast<ThreadBody*>(raw));
  body->run();
  return 0;
}

}  // namespace

std::optional<std::string> system_start_thread(std::unique_ptr<ThreadBody> body, std::size_t stack_size) {
  // Until the start succeeds, the body still belongs to this function, and a failed start frees it
  // here.
  const auto handle = _beginthreadex(nullptr, static_cast<unsigned>(stack_size), run_body, body.get(),
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (handle == 0) return std::strerror(errno);
  body.release();  // the thread owns it now
  // Closing the handle does not stop the thread.
  CloseHandle(reinterpret_cast<HANDLE>(handle));
  return std::nullopt;
}

}  // namespace platform::detail
