#pragma once
// Runs a piece of the install, move or uninstall in a child process that
// kills itself with SIGKILL at a named fault point, as a crash or a power cut
// would stop the program there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "transfer/faults.h"

namespace fixtures {

// The child dies the `nth` time it reaches `point`; `work` may leave the
// point to a thread of its own, which gets a few seconds to reach it.
inline ::testing::AssertionResult killed_at(const std::string& point, int nth, const std::function<void()>& work) {
  pid_t pid = fork();
  if (pid < 0) return ::testing::AssertionFailure() << "fork failed";
  if (pid == 0) {
    int seen = 0;
    transfer::faults::set([&](std::string_view p) {
      if (p == point && ++seen >= nth) raise(SIGKILL);
      return std::error_code{};
    });
    work();
    std::this_thread::sleep_for(std::chrono::seconds(20));
    _exit(3);  // the kill point was never reached
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "child ended with " << status << " before reaching " << point;
}

}  // namespace fixtures
