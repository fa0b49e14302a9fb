/*
 * Runs the same background tasks through a real runtime without a screen, where the update starts
 * them and their answers come back as messages. Runner turns the message "start" into the task
 * under test, and the harness records what the update was given, "start" included. That is why
 * tests using run_until compare only the answers, while those reading the recorded messages
 * directly count one more. The last test also follows awaited_jobs, the count of work that the
 * window waits on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "../support/thread_stack.h"
#include "main/dialog_tasks.h"
#include "platform/threads.h"
#include "tasks/delay_task.h"
#include "tasks/run_blocking.h"
#include "ui/runtime/awaited.h"
#include "ui/runtime/headless.h"
#include "ui/runtime/runtime.h"
#include "ui/widget/space.h"

using namespace std::chrono_literals;

namespace {

using Msg = std::string;
// Empty because the tests look at messages and never at state.
struct State {};

// A runtime without a screen whose update starts the task given for "start".
struct Runner {
  // Declared before harness and so destroyed after it: the update calls start for as long as the
  // harness lives.
  std::function<ui::Task<Msg>()> start;
  std::unique_ptr<ui::runtime::Harness<State, Msg>> harness;

  explicit Runner(std::function<ui::Task<Msg>()> s) : start(std::move(s)) {
    ui::runtime::Application<State, Msg> app;
    app.state = std::make_shared<State>();
    // Captures this, so a Runner has to stay where it was built; moving it would leave the update
    // pointing at the old object. Messages other than "start" begin nothing, which ends the chain
    // after the answer.
    app.update = [this](State&, Msg m) { return m == "start" ? start() : ui::Task<Msg>::none(); };
    app.view = [](const State&) -> ui::Element<Msg> { return ui::space(); };
    harness = std::make_unique<ui::runtime::Harness<State, Msg>>(std::move(app), ui::Size{100, 100});
  }
  // Returns the answers without the leading "start". When the limit passes first, the list is
  // shorter than count, and the caller's comparison shows it.
  std::vector<Msg> run_until(std::size_t count, std::chrono::milliseconds limit = 5s) {
    harness->send("start");
    // One more than count, since "start" is recorded too: for one answer it waits for two
    // messages.
    harness->wait_until([&] { return harness->messages().size() >= count + 1; }, limit);
    auto out = harness->messages();
    out.erase(out.begin());
    return out;
  }
};

}  // namespace

TEST(RuntimeTasks, WorkerValueBecomesOneMessage) {
  Runner r([] {
    return tasks::to_task(tasks::blocking_task(
        [] { return 41 + 1; }, [](std::optional<int> v) { return v ? std::to_string(*v) : Msg("none"); }));
  });
  EXPECT_EQ(r.run_until(1), std::vector<Msg>{"42"});
  // run_until stops at the first answer, so a second one is given time to arrive and is then
  // pumped in before the count.
  std::this_thread::sleep_for(50ms);
  r.harness->pump();
  EXPECT_EQ(r.harness->messages().size(), 2u);  // exactly one answer
}

TEST(RuntimeTasks, FailedWorkerGivesTheFallbackAndIsReported) {
  testing::internal::CaptureStderr();
  Runner r([] {
    return tasks::to_task(tasks::blocking_task([]() -> int { throw std::runtime_error("disk on fire"); },
                                               [](std::optional<int> v) { return v ? Msg("value") : Msg("thread"); }));
  });
  auto got = r.run_until(1);
  // Read once the answer is in, so the report has to reach stderr before the message does.
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(got, std::vector<Msg>{"thread"});
  EXPECT_NE(err.find("disk on fire"), std::string::npos);
}

// A perform task with a fallback answers once whether its job returns or
// throws; the worker's own message constructor throwing counts as a failure.
TEST(RuntimeTasks, PerformWithAFallbackAlwaysAnswersOnce) {
  struct Case {
    const char* what;
    std::function<int()> job;
    Msg answer;
  };
  const Case cases[] = {
      {"returns", [] { return 7; }, "7"},
      {"throws", []() -> int { throw std::runtime_error("no memory left"); }, "fallback"},
      {"throws something else", []() -> int { throw 3; }, "fallback"},
  };
  for (const Case& c : cases) {
    // GoogleTest allows one stderr capture at a time, so each round has to close its own at the
    // end. The text is dropped; the capture only keeps the expected reports out of the log.
    testing::internal::CaptureStderr();
    Runner r([&c] {
      return ui::perform([job = c.job] { return job(); }, [](int v) { return std::to_string(v); },
                         [] { return Msg("fallback"); });
    });
    EXPECT_EQ(r.run_until(1), std::vector<Msg>{c.answer}) << c.what;
    std::this_thread::sleep_for(30ms);
    r.harness->pump();
    EXPECT_EQ(r.harness->messages().size(), 2u) << c.what << ": exactly one answer";
    testing::internal::GetCapturedStderr();
  }
}

TEST(RuntimeTasks, MoveOnlyWorkersAndValues) {
  Runner r([] {
    // Made inside the start function, which keeps that function copyable, as std::function
    // requires. The worker owns the unique_ptr and can't be copied, so the way through
    // blocking_task and to_task has to move it.
    auto owned = std::make_unique<int>(7);
    return tasks::to_task(
        tasks::blocking_task([owned = std::move(owned)] { return std::make_shared<int>(*owned * 6); },
                             [](std::optional<std::shared_ptr<int>> v) { return std::to_string(**v); }));
  });
  EXPECT_EQ(r.run_until(1), std::vector<Msg>{"42"});
}

namespace {
// Records the thread that frees it.
struct Tracked {
  std::shared_ptr<std::atomic<std::thread::id>> freed_on;
  ~Tracked() {
    if (freed_on) freed_on->store(std::this_thread::get_id());
  }
};
}  // namespace

TEST(RuntimeTasks, ValueOfAGoneRuntimeIsFreedOnTheWorkerThread) {
  auto freed_on = std::make_shared<std::atomic<std::thread::id>>();
  auto made_on = std::make_shared<std::atomic<std::thread::id>>();
  // Shared by value with the worker, which outlives the runtime and must not reach into it.
  auto release = std::make_shared<std::atomic<bool>>(false);
  {
    Runner r([&] {
      return tasks::to_task(tasks::blocking_task(
          [freed_on, made_on, release] {
            while (!*release) std::this_thread::sleep_for(1ms);
            made_on->store(std::this_thread::get_id());
            return std::make_shared<Tracked>(Tracked{freed_on});
          },
          [](std::optional<std::shared_ptr<Tracked>>) { return Msg("delivered"); }));
    });
    // Only sends and doesn't wait for an answer: the worker is held by release, so the block ends
    // with the job still running.
    r.harness->send("start");
  }  // the runtime and its window are gone while the worker waits
  *release = true;
  for (int i = 0; i < 2000 && freed_on->load() == std::thread::id(); ++i) std::this_thread::sleep_for(1ms);
  // Without this check two empty ids would compare equal below, and a worker that never ran would
  // pass.
  EXPECT_NE(made_on->load(), std::thread::id());
  EXPECT_EQ(freed_on->load(), made_on->load());
}

TEST(RuntimeTasks, TwoTasksRunOnTheirOwnThreadsAndAnswerInFinishingOrder) {
  Runner r([] {
    auto slow = tasks::blocking_task(
        [] {
          std::this_thread::sleep_for(150ms);
          return std::this_thread::get_id();
        },
        [](auto) { return Msg("slow"); });
    auto fast = tasks::blocking_task([] { return std::this_thread::get_id(); }, [](auto) { return Msg("fast"); });
    // slow is listed first, so running the two one after the other would answer in that order.
    // fast can only come first when they overlap or finish independently of their place in the
    // batch.
    return ui::batch<Msg>({tasks::to_task(std::move(slow)), tasks::to_task(std::move(fast))});
  });
  EXPECT_EQ(r.run_until(2), (std::vector<Msg>{"fast", "slow"}));
}

// The runtime's way of starting a worker must give the same 2 * 1024 * 1024 bytes as polling the
// task by hand.
TEST(RuntimeTasks, WorkersRunOnATwoMebibyteStack) {
  Runner r([] {
    return tasks::to_task(
        tasks::blocking_task([] { return test::own_stack_size(); },
                             [](std::optional<std::size_t> v) { return v ? std::to_string(*v) : Msg("none"); }));
  });
  EXPECT_EQ(r.run_until(1), std::vector<Msg>{"2097152"});
}

TEST(RuntimeTasks, ARefusedThreadDeliversNothingAndIsReported) {
  testing::internal::CaptureStderr();
  Runner r([] {
    return tasks::to_task(tasks::blocking_task([] { return 1; }, [](std::optional<int>) { return Msg("answer"); }));
  });
  // Set for the length of send alone, so the update and the attempt to start the thread have to
  // happen before send returns.
  platform::install_thread_refusal("Resource temporarily unavailable");
  r.harness->send("start");
  platform::install_thread_refusal(std::nullopt);
  std::this_thread::sleep_for(50ms);
  r.harness->pump();
  std::string err = testing::internal::GetCapturedStderr();
  // Even the fallback message stays out: a refused thread is not a failed worker, and the function
  // that makes the message isn't asked.
  EXPECT_EQ(r.harness->messages(), std::vector<Msg>{"start"});
  EXPECT_NE(err.find("failed to spawn thread: Resource temporarily unavailable"), std::string::npos) << err;
}

TEST(RuntimeDelay, AnswersWithTheCapturedMessageCountedFromTheStart) {
  auto task = tasks::to_task(tasks::delay_task(std::chrono::milliseconds(120), Msg("tick 7")));
  std::this_thread::sleep_for(150ms);  // longer than the delay, before the runtime has it
  // The task was built 150 ms ago and is copied in. Had its 120 ms run from then, the answer would
  // come at once and the elapsed time would be too short.
  Runner r([task] { return task; });
  // Taken before "start" is sent, so the measured time can't come out shorter than the delay.
  auto start = std::chrono::steady_clock::now();
  auto got = r.run_until(1);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 120ms);
  EXPECT_EQ(got, std::vector<Msg>{"tick 7"});
}

TEST(DialogTasks, Titles) {
  EXPECT_EQ(tasks::community_folder_title(false), "Your FS2020 add-ons folder");
  EXPECT_EQ(tasks::product_folder_title("Kodiak", true, false), "Folder for Kodiak on FS2024");
  // With the last argument true the title names no simulator.
  EXPECT_EQ(tasks::product_folder_title("Kodiak", false, true), "Move Kodiak to");
}

TEST(DialogTasks, WithoutADialogProgramTheAnswerIsNoFolder) {
  // An empty PATH finds no dialog program: the dialog counts as closed.
  std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);
  Runner r([] {
    return tasks::to_task(tasks::folder_dialog_task("Pick", std::nullopt, [](std::optional<std::filesystem::path> p) {
      return p ? Msg("folder " + p->string()) : Msg("no folder");
    }));
  });
  auto got = r.run_until(1);
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(got, std::vector<Msg>{"no folder"});
}

// A job marked awaited that a step set going counts as work the window waits
// on from its start until the update has seen its answer; unmarked jobs and
// jobs no step set going never count, a job that gives no answer stops
// counting when it ends, and one older than asked for is left out.
TEST(RuntimeTasks, AnAwaitedJobCountsUntilTheUpdateHasSeenItsAnswer) {
  using Clock = std::chrono::steady_clock;
  std::atomic<bool> release{false};
  // Holds its job open until release is set, so the counts below are read while the job is surely
  // unfinished.
  const auto blocked = [&release] {
    while (!release) std::this_thread::sleep_for(1ms);
    return 5;
  };
  Runner awaited(
      [&] { return ui::step_work(ui::awaited(ui::perform(blocked, [](int v) { return std::to_string(v); }))); });
  // One millisecond back, so that a job starting right after this still falls after the instant
  // asked for.
  const Clock::time_point before = Clock::now() - 1ms;
  awaited.harness->send("start");
  EXPECT_EQ(ui::runtime::awaited_jobs(before), 1u) << "the job is out";
  // The argument is a lower bound on the start time; an instant ahead of now leaves out every job
  // already running.
  EXPECT_EQ(ui::runtime::awaited_jobs(Clock::now() + 1ms), 0u) << "it began before the instant asked for";
  release = true;
  awaited.harness->wait_until([&] { return awaited.harness->messages().size() >= 2; }, 5s);
  EXPECT_EQ(awaited.harness->messages().back(), "5");
  EXPECT_EQ(ui::runtime::awaited_jobs(before), 0u) << "the answer went through the update";

  // Checks the count while the job is held, then lets it go and waits for its answer, so no worker
  // is still using release when the next round resets it.
  const auto unwaited = [&](const char* what, std::function<ui::Task<Msg>()> start) {
    release = false;
    Runner r(std::move(start));
    r.harness->send("start");
    EXPECT_EQ(ui::runtime::awaited_jobs(before), 0u) << what;
    release = true;
    r.harness->wait_until([&] { return r.harness->messages().size() >= 2; }, 5s);
  };
  unwaited("an unmarked job is not waited for",
           [&] { return ui::step_work(ui::perform(blocked, [](int v) { return std::to_string(v); })); });
  unwaited("a job no step set going is not waited for",
           [&] { return ui::awaited(ui::perform(blocked, [](int v) { return std::to_string(v); })); });

  testing::internal::CaptureStderr();
  // perform without a fallback sends nothing when its job throws. There is no message to wait for,
  // so the loop below watches the count itself, for 5 s at most.
  Runner silent([] {
    return ui::step_work(
        ui::awaited(ui::perform([]() -> int { throw std::runtime_error("gone"); }, [](int) { return Msg("x"); })));
  });
  silent.harness->send("start");
  const Clock::time_point limit = Clock::now() + 5s;
  while (ui::runtime::awaited_jobs(before) > 0 && Clock::now() < limit) std::this_thread::sleep_for(1ms);
  (void)testing::internal::GetCapturedStderr();
  EXPECT_EQ(ui::runtime::awaited_jobs(before), 0u) << "a job without an answer stops counting when it ends";
}
