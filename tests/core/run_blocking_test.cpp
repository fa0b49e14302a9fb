/*
 * Drives blocking_task and delay_task by hand, without a runtime, to pin down the contract of
 * their poll. The first poll starts the work; a poll answers Pending, the finished message or
 * Abandoned, and a waker passed to it tells when to poll again. The worker's result reaches the
 * second function as an optional that is empty when the worker threw. Several tests hold a worker
 * back with an atomic flag so that the order of events doesn't hang on timing.
 */
#include "tasks/run_blocking.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <string>

#include "../support/thread_stack.h"
#include "platform/threads.h"
#include "tasks/delay_task.h"

using namespace std::chrono_literals;

namespace {

// Polls one future the way an executor does: again after every wake-up.
template <class M>
std::optional<M> drive(tasks::Future<M>& future, std::chrono::milliseconds limit = 5000ms) {
  std::mutex m;
  std::condition_variable cv;
  bool woken = false;
  auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    auto p = future.poll([&] {
      std::lock_guard g(m);
      // Set under the mutex and kept as a flag, so a wake-up that comes between the poll and the
      // wait below is not lost.
      woken = true;
      cv.notify_all();
    });
    if (auto* value = std::get_if<M>(&p)) return std::move(*value);
    if (std::holds_alternative<tasks::Abandoned>(p)) return std::nullopt;
    std::unique_lock lock(m);
    if (!cv.wait_until(lock, until, [&] { return woken; })) return std::nullopt;
    // Cleared while the lock is held and before the next poll, so that a wake-up from that poll
    // counts again.
    woken = false;
  }
}

struct Msg {
  std::string text;
};

}  // namespace

TEST(RunBlocking, WorkerValueBecomesOneMessage) {
  auto task = tasks::blocking_task([] { return 41 + 1; },
                                   [](std::optional<int> r) { return Msg{r ? std::to_string(*r) : "none"}; });
  auto msg = drive(task);
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->text, "42");
}

TEST(RunBlocking, FailedWorkerGivesTheFallbackAndIsReported) {
  // The capture has to start before drive, as the worker starts at the first poll. It ends right
  // after the answer, so the report must be written before the message is handed over.
  testing::internal::CaptureStderr();
  auto task = tasks::blocking_task([]() -> int { throw std::runtime_error("disk on fire"); },
                                   [](std::optional<int> r) { return Msg{r ? "value" : "thread"}; });
  auto msg = drive(task);
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->text, "thread");
  EXPECT_NE(err.find("disk on fire"), std::string::npos);
}

TEST(RunBlocking, NothingRunsBeforeTheFirstPoll) {
  std::atomic<bool> ran{false};
  {
    auto task = tasks::blocking_task([&] { ran = true; }, [](auto) { return 0; });
    // Gives a thread started too early the time to show itself; the task is then dropped without a
    // poll.
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_FALSE(ran);
}

namespace {
// Records which thread frees it.
struct Tracked {
  std::shared_ptr<std::atomic<std::thread::id>> freed_on;
  std::shared_ptr<std::thread::id> made_on;
  Tracked(std::shared_ptr<std::atomic<std::thread::id>> f, std::shared_ptr<std::thread::id> m)
      : freed_on(std::move(f)), made_on(std::move(m)) {}
  // A moved-from shared_ptr is empty, so the shells left behind by moves report nothing in the
  // destructor and only the last holder of the value stores its thread.
  Tracked(Tracked&& o) noexcept = default;
  ~Tracked() {
    if (freed_on && made_on) freed_on->store(std::this_thread::get_id());
  }
};
}  // namespace

TEST(RunBlocking, DroppedTaskStillRunsAndFreesTheValueOnTheWorkerThread) {
  // A default thread id stands for no thread; here it means that the value has not been freed yet.
  auto freed_on = std::make_shared<std::atomic<std::thread::id>>();
  auto made_on = std::make_shared<std::thread::id>();
  std::atomic<bool> release{false}, finished{false};
  {
    auto task = tasks::blocking_task(
        [&, freed_on, made_on] {
          while (!release) std::this_thread::sleep_for(1ms);
          *made_on = std::this_thread::get_id();
          // Built after made_on is written. The destructor's atomic store then publishes that
          // plain id, so the test may read it once freed_on is set.
          Tracked t(freed_on, made_on);
          finished = true;
          return t;
        },
        [](std::optional<Tracked>) { return Msg{"delivered"}; });
    // Needed to start the worker; a task dropped without a poll would never run it.
    auto p = task.poll([] {});
    EXPECT_TRUE(std::holds_alternative<tasks::Pending>(p));
  }  // the task is dropped while its worker waits
  release = true;
  // Waits for the destructor and not for finished, which is set while the value still exists.
  for (int i = 0; i < 2000 && freed_on->load() == std::thread::id(); ++i) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(finished);
  EXPECT_EQ(freed_on->load(), *made_on);
  EXPECT_NE(freed_on->load(), std::this_thread::get_id());
}

TEST(RunBlocking, WakeUpWithoutValueLeavesTheTaskPendingAndValueArrivesAtNextPoll) {
  std::atomic<bool> go{false};
  auto task = tasks::blocking_task(
      [&] {
        while (!go) std::this_thread::sleep_for(1ms);
        return std::string("late");
      },
      [](std::optional<std::string> r) { return Msg{r.value_or("none")}; });
  std::atomic<int> wakes{0};
  EXPECT_TRUE(std::holds_alternative<tasks::Pending>(task.poll([&] { ++wakes; })));
  EXPECT_TRUE(std::holds_alternative<tasks::Pending>(task.poll([&] { ++wakes; })));
  go = true;
  for (int i = 0; i < 2000 && wakes == 0; ++i) std::this_thread::sleep_for(1ms);
  // Two polls registered two wakers, yet one result makes one wake-up. The value itself stays with
  // the task until the next poll fetches it.
  EXPECT_EQ(wakes, 1);
  auto p = task.poll([] {});
  ASSERT_TRUE(std::holds_alternative<Msg>(p));
  EXPECT_EQ(std::get<Msg>(p).text, "late");
}

TEST(RunBlocking, TwoTasksRunOnTheirOwnThreadsAndAnswerInFinishingOrder) {
  std::vector<std::string> order;
  std::mutex m;
  // The fast worker waits until the slow one runs: two threads alive at one
  // time have different ids, while a thread that already ended may pass its
  // id on to the next one.
  std::atomic<bool> slow_runs{false};
  auto slow = tasks::blocking_task(
      [&] {
        slow_runs = true;
        std::this_thread::sleep_for(150ms);
        return std::this_thread::get_id();
      },
      [](auto id) { return id.value(); });
  auto fast = tasks::blocking_task(
      [&] {
        while (!slow_runs) std::this_thread::sleep_for(1ms);
        return std::this_thread::get_id();
      },
      [](auto id) { return id.value(); });
  std::thread::id a, b;
  // drive blocks its caller, so each task needs a thread of its own. a and b are read after both
  // joins, and the mutex guards only the shared list.
  std::thread t1([&] {
    a = *drive(slow);
    std::lock_guard g(m);
    order.push_back("slow");
  });
  std::thread t2([&] {
    b = *drive(fast);
    std::lock_guard g(m);
    order.push_back("fast");
  });
  t1.join();
  t2.join();
  EXPECT_NE(a, b);
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

// Measured inside the worker: 2 * 1024 * 1024 = 2097152 bytes.
TEST(RunBlocking, TheWorkerRunsOnATwoMebibyteStack) {
  auto task = tasks::blocking_task([] { return test::own_stack_size(); },
                                   [](std::optional<std::size_t> r) { return Msg{r ? std::to_string(*r) : "none"}; });
  auto msg = drive(task);
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->text, "2097152");
}

TEST(RunBlocking, ARefusedThreadAbandonsTheTaskWithTheDiagnostic) {
  auto ran = std::make_shared<std::atomic<bool>>(false);
  // The worker returns nothing, so its result arrives as a monostate. Its copy of ran lets the use
  // count below show whether the worker still exists.
  auto task = tasks::blocking_task([ran] { *ran = true; }, [](std::optional<std::monostate>) { return Msg{"answer"}; });
  testing::internal::CaptureStderr();
  platform::install_thread_refusal("Resource temporarily unavailable");
  auto first = task.poll([] {});
  // Lifted before the second poll: a thread could start now, but the task must not try again.
  platform::install_thread_refusal(std::nullopt);
  auto second = task.poll([] {});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::holds_alternative<tasks::Abandoned>(first));
  EXPECT_TRUE(std::holds_alternative<tasks::Abandoned>(second)) << "an abandoned task stays abandoned";
  EXPECT_NE(err.find("failed to spawn thread: Resource temporarily unavailable"), std::string::npos) << err;
  EXPECT_FALSE(*ran);
  EXPECT_EQ(ran.use_count(), 1) << "the worker is freed with the refusal";
}

TEST(DelayTask, AnswersWithTheCapturedMessageCountedFromTheFirstPoll) {
  auto task = tasks::delay_task(std::chrono::milliseconds(120), Msg{"tick 7"});
  // A delay counted from creation would be over by now, and drive would return at once instead of
  // after 120 ms.
  std::this_thread::sleep_for(150ms);  // longer than the delay, before any poll
  auto start = std::chrono::steady_clock::now();
  auto msg = drive(task);
  auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->text, "tick 7");
  EXPECT_GE(elapsed, 120ms);
}
