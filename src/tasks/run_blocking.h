#pragma once
// Blocking work as a task: the worker runs once on a new detached thread of
// its own and hands its value back through a one-shot channel; the task turns
// what came back (the value, or nothing when the worker failed) into exactly
// one message.
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/threads.h"
#include "ui/runtime/task.h"

namespace tasks {

// What one poll of a waiting stage reports.
struct Pending {};
// The thread could not be created: the task never answers.
struct Abandoned {};
template <class T>
using Poll = std::variant<Pending, Abandoned, T>;

namespace detail {

// A worker behind a type-erased, move-only holder (workers may own move-only values).
template <class T>
struct Work {
  virtual ~Work() = default;
  virtual T run() = 0;
};
template <class T, class F>
struct WorkOf final : Work<T> {
  explicit WorkOf(F f) : f(std::move(f)) {}
  T run() override {
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
      f();
      return T{};
    } else {
      return f();
    }
  }
  F f;
};

template <class F>
using ResultOf = std::conditional_t<std::is_void_v<std::invoke_result_t<F&>>, std::monostate, std::invoke_result_t<F&>>;

// The record the worker's thread and the task share.
template <class T>
struct OneShot {
  std::mutex lock;  // held only to move the value or the wake-up handle, never while waiting
  std::optional<T> value;
  std::function<void()> wake;
  bool complete = false;
  bool receiver_gone = false;
};

// Sends the worker's value, or completes empty when the worker throws.
template <class T>
void worker_body(const std::shared_ptr<OneShot<T>>& channel, Work<T>& worker) {
  std::optional<T> result;
  try {
    result.emplace(worker.run());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "worker failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "worker failed with an unknown error\n");
  }
  std::function<void()> wake;
  {
    std::lock_guard guard(channel->lock);
    if (!channel->receiver_gone && result) channel->value.emplace(std::move(*result));
    channel->complete = true;
    wake = std::move(channel->wake);
  }
  // A value nobody waits for any more is freed here, on the worker's thread.
  result.reset();
  if (wake) wake();
}

}  // namespace detail

// The waiting stage: nothing runs until the first poll, which starts the
// worker's thread. Its output is the worker's value, or nothing when the
// worker failed.
template <class T>
class Blocking {
 public:
  using Output = std::optional<T>;

  explicit Blocking(std::unique_ptr<detail::Work<T>> worker) : worker_(std::move(worker)) {}
  Blocking(Blocking&&) = default;
  Blocking& operator=(Blocking&&) = default;
  ~Blocking() {
    if (channel_) {
      std::lock_guard guard(channel_->lock);
      channel_->receiver_gone = true;
      channel_->wake = nullptr;
    }
  }

  // Runs the worker on the calling thread instead (a thread the toolkit made
  // for this task), with the same failure handling; only before any poll.
  Output run_here() {
    Output out;
    if (!worker_) return out;
    try {
      out.emplace(worker_->run());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "worker failed: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "worker failed with an unknown error\n");
    }
    worker_.reset();
    return out;
  }

  // `wake` is called (from any thread) once the output is ready; a wake-up
  // may also come while the stage is still pending.
  Poll<Output> poll(std::function<void()> wake) {
    if (abandoned_) return Abandoned{};
    if (!channel_) {
      channel_ = std::make_shared<detail::OneShot<T>>();
      auto refused = platform::start_detached_thread(
          [channel = channel_, work = std::move(worker_)] { detail::worker_body<T>(channel, *work); });
      if (refused) {
        std::fprintf(stderr, "failed to spawn thread: %s\n", refused->c_str());
        channel_.reset();
        abandoned_ = true;
        return Abandoned{};
      }
    }
    std::lock_guard guard(channel_->lock);
    if (channel_->complete) {
      Output out = std::move(channel_->value);
      channel_->value.reset();
      channel_->receiver_gone = true;
      return out;
    }
    channel_->wake = std::move(wake);
    return Pending{};
  }

 private:
  std::unique_ptr<detail::Work<T>> worker_;
  std::shared_ptr<detail::OneShot<T>> channel_;
  bool abandoned_ = false;
};

// Runs `worker` (a callable that owns its inputs) on a thread of its own once
// the returned stage is first polled.
// A worker that returns nothing yields std::monostate.
template <class F>
auto run_blocking(F worker) -> Blocking<detail::ResultOf<F>> {
  using T = detail::ResultOf<F>;
  return Blocking<T>(std::make_unique<detail::WorkOf<T, F>>(std::move(worker)));
}

}  // namespace tasks

namespace tasks {

// A type-erased, move-only future that yields one value of type M.
template <class M>
class Future {
 public:
  struct Base {
    virtual ~Base() = default;
    virtual Poll<M> poll(std::function<void()> wake) = 0;
    virtual M run_here() = 0;
  };
  explicit Future(std::unique_ptr<Base> impl) : impl_(std::move(impl)) {}
  Poll<M> poll(std::function<void()> wake) { return impl_->poll(std::move(wake)); }
  // Runs the whole task on the calling thread and returns its message.
  M run_here() { return impl_->run_here(); }
  // A timer's answer comes on the window's own clock (ui::timer).
  bool timer = false;

 private:
  std::unique_ptr<Base> impl_;
};

namespace detail {
template <class M, class T, class C>
struct Mapped final : Future<M>::Base {
  Mapped(Blocking<T> stage, C make) : stage(std::move(stage)), make(std::move(make)) {}
  Poll<M> poll(std::function<void()> wake) override {
    auto p = stage.poll(std::move(wake));
    if (std::holds_alternative<Pending>(p)) return Pending{};
    if (std::holds_alternative<Abandoned>(p)) return Abandoned{};
    return make(std::move(std::get<2>(p)));
  }
  M run_here() override { return make(stage.run_here()); }
  Blocking<T> stage;
  C make;
};
}  // namespace detail

// `run_blocking` of `worker` followed by the message constructor `make`,
// which receives the worker's value or nothing (the worker failed) and must
// produce a message in both cases.
template <class F, class C>
auto blocking_task(F worker, C make) {
  using T = detail::ResultOf<F>;
  using M = std::invoke_result_t<C&, std::optional<T>>;
  return Future<M>(std::make_unique<detail::Mapped<M, T, C>>(run_blocking(std::move(worker)), std::move(make)));
}

}  // namespace tasks

namespace tasks {

// Hands a task to the toolkit's runtime: the worker runs on the thread the
// runtime starts for it, so a value nobody waits for any more is freed there.
template <class M>
ui::Task<M> to_task(Future<M> future) {
  const bool timer = future.timer;
  auto held = std::make_shared<Future<M>>(std::move(future));
  auto task = ui::perform([held] { return held->run_here(); }, [](M message) { return message; });
  return timer ? ui::timer(task) : task;
}

}  // namespace tasks
