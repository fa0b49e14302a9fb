/*
 * Checks that a thread started by the platform layer has a 2 MiB stack and owns its body, and that
 * a refused start either comes back as text or stops the program, depending on the function used.
 * Refusals come from a setting of the whole process, which a test must clear again.
 */
#include "platform/threads.h"

#include <gtest/gtest.h>

#include <future>

#include "../support/thread_stack.h"

TEST(Threads, AStartedThreadHasTheWorkersStackAndOwnsItsBody) {
  std::promise<std::size_t> seen;
  auto answer = seen.get_future();
  auto owned = std::make_unique<int>(7);
  // The body captures move-only values, so it has to be moved into the thread and never copied.
  EXPECT_EQ(platform::start_detached_thread([owned = std::move(owned), seen = std::move(seen)]() mutable {
              seen.set_value(*owned == 7 ? test::own_stack_size() : 0);
            }),
            std::nullopt);
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(answer.get(), 2u * 1024 * 1024);
}

TEST(Threads, ARefusalIsReportedAndFreesTheBodyAtOnce) {
  auto held = std::make_shared<int>(1);
  platform::install_thread_refusal("Resource temporarily unavailable");
  auto refused = platform::start_detached_thread([held] {});
  platform::install_thread_refusal(std::nullopt);
  EXPECT_EQ(refused, "Resource temporarily unavailable");
  // Only the test's own pointer is left: the refused body, with its copy, was destroyed before the
  // call returned.
  EXPECT_EQ(held.use_count(), 1);
}

// The death test's statement runs in a child process, so the refusal set there does not reach
// later tests.
TEST(ThreadsDeathTest, AThreadTheProgramNeedsStopsItWhenRefused) {
  EXPECT_DEATH(
      {
        platform::install_thread_refusal("Resource temporarily unavailable");
        platform::start_detached_thread_or_stop([] {});
      },
      "failed to spawn thread: Resource temporarily unavailable");
}
