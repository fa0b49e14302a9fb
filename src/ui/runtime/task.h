#pragma once
// Tasks are values that the runtime executes after `update`. Each task
// yields its messages to `update` on the UI thread: `done` and `perform` one
// each, `batch` one per part, window actions one or none, `exit` none.
// `perform` runs its blocking job on a thread of its own; results are fed to
// `update` in the order they arrive. A task the application drops delivers
// nothing.
#include <any>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "ui/widget/element.h"
#include "ui/widget/operation.h"

namespace ui::runtime {
class WindowControl;
}

namespace ui {

namespace task_detail {
struct Node;
using NodePtr = std::shared_ptr<const Node>;
using Mapper = std::function<std::any(std::any)>;

struct None {};
struct Done {
  std::any message;
};
struct Batch {
  std::vector<NodePtr> parts;
};
struct Map {
  NodePtr inner;
  Mapper f;
};
struct Then {
  NodePtr first;
  std::function<NodePtr(std::any)> next;
};
// What a job's answer is to the work that started it (runtime/awaited.h): a
// follow-up of it, the window's own clock (a timer: what it sets going is no
// one's step), or a pace that sets nothing going by itself.
enum class Pace { FollowUp, Timer, Pacing };
// Runs on a thread of its own; an empty result delivers nothing. An awaited
// job counts as work the window waits on until its answer went through the
// update (runtime/awaited.h).
struct Perform {
  std::function<std::any()> job;
  bool awaited = false;
  Pace pace = Pace::FollowUp;
};
// Runs on the UI thread with the window; yields its result when it has one.
struct Window {
  std::function<std::any(runtime::WindowControl&)> action;
};
// Runs an operation over the widget tree after the next layout.
struct Widgets {
  std::function<std::unique_ptr<Operation>()> make;
};
struct Exit {};
// The work of one step of a screenshot run: it, and what its answers set
// going up to a timer, is what the run's next steps wait on.
struct StepWork {
  NodePtr inner;
};

struct Node {
  std::variant<None, Done, Batch, Map, Then, Perform, Window, Widgets, Exit, StepWork> kind;
};

template <class T>
NodePtr make(T kind) {
  return std::make_shared<const Node>(Node{std::move(kind)});
}

template <class T>
struct unwrap_optional {
  using type = T;
};
template <class T>
struct unwrap_optional<std::optional<T>> {
  using type = T;
};
}  // namespace task_detail

template <class T>
class Task {
 public:
  using Output = T;

  Task() : node_(task_detail::make(task_detail::None{})) {}
  explicit Task(task_detail::NodePtr node) : node_(std::move(node)) {}

  static Task none() { return Task(); }
  static Task done(T value) { return Task(task_detail::make(task_detail::Done{std::any(std::move(value))})); }
  static Task batch(std::vector<Task> tasks) {
    task_detail::Batch b;
    for (auto& t : tasks) b.parts.push_back(t.node_);
    return Task(task_detail::make(std::move(b)));
  }
  static Task exit() { return Task(task_detail::make(task_detail::Exit{})); }

  template <class F>
  auto map(F f) const {
    using R = std::decay_t<std::invoke_result_t<F, T>>;
    task_detail::Mapper m = [f = std::move(f)](std::any v) -> std::any {
      if (auto* p = std::any_cast<T>(&v)) return std::any(R(f(std::move(*p))));
      report_message_mismatch(typeid(T), v.type());
      return {};
    };
    return Task<R>(task_detail::make(task_detail::Map{node_, std::move(m)}));
  }

  // Feeds this task's result to `f` and runs the task it returns.
  template <class F>
  auto then(F f) const {
    using R = typename std::decay_t<std::invoke_result_t<F, T>>::Output;
    auto next = [f = std::move(f)](std::any v) -> task_detail::NodePtr {
      if (auto* p = std::any_cast<T>(&v)) return f(std::move(*p)).node();
      report_message_mismatch(typeid(T), v.type());
      return task_detail::make(task_detail::None{});
    };
    return Task<R>(task_detail::make(task_detail::Then{node_, std::move(next)}));
  }

  // Keeps the effect, drops the result, so it fits any message type.
  template <class M>
  Task<M> discard() const {
    task_detail::Mapper m = [](std::any) -> std::any { return {}; };
    return Task<M>(task_detail::make(task_detail::Map{node_, std::move(m)}));
  }

  const task_detail::NodePtr& node() const { return node_; }

 private:
  task_detail::NodePtr node_;
};

namespace task_detail {

// The job's message, or none when the job or its conversion threw; the
// failure is reported on standard error.
template <class M, class Job, class ToMessage>
std::optional<M> guarded(const Job& job, const ToMessage& to_message) {
  try {
    return M(to_message(job()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ui: a background task failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "ui: a background task failed\n");
  }
  return std::nullopt;
}

}  // namespace task_detail

// Runs `job()` on a thread of its own and delivers `to_message(result)`.
template <class Job, class ToMessage>
auto perform(Job job, ToMessage to_message) {
  using R = std::invoke_result_t<Job>;
  using M = std::decay_t<std::invoke_result_t<ToMessage, R>>;
  task_detail::Perform p{[job = std::move(job), to_message = std::move(to_message)]() -> std::any {
    if (auto m = task_detail::guarded<M>(job, to_message)) return std::any(std::move(*m));
    return {};
  }};
  return Task<M>(task_detail::make(std::move(p)));
}

// As perform, and when the job fails `if_failed()` is the message, so the
// task still delivers exactly one: the screens see a failed worker as a
// failed operation instead of waiting for an answer that never comes.
template <class Job, class ToMessage, class IfFailed>
auto perform(Job job, ToMessage to_message, IfFailed if_failed) {
  using R = std::invoke_result_t<Job>;
  using M = std::decay_t<std::invoke_result_t<ToMessage, R>>;
  task_detail::Perform p{
      [job = std::move(job), to_message = std::move(to_message), if_failed = std::move(if_failed)]() -> std::any {
        if (auto m = task_detail::guarded<M>(job, to_message)) return std::any(std::move(*m));
        return std::any(M(if_failed()));
      }};
  return Task<M>(task_detail::make(std::move(p)));
}

namespace task_detail {
// The same tree with `change` made to every job in it.
template <class Change>
NodePtr mark_jobs(const NodePtr& node, const Change& change) {
  if (!node) return node;
  return std::visit(
      [&](const auto& k) -> NodePtr {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, Perform>) {
          Perform p = k;
          change(p);
          return make(std::move(p));
        } else if constexpr (std::is_same_v<K, Batch>) {
          Batch b;
          for (const auto& p : k.parts) b.parts.push_back(mark_jobs(p, change));
          return make(std::move(b));
        } else if constexpr (std::is_same_v<K, Map>) {
          return make(Map{mark_jobs(k.inner, change), k.f});
        } else if constexpr (std::is_same_v<K, Then>) {
          return make(Then{mark_jobs(k.first, change), k.next});
        } else if constexpr (std::is_same_v<K, StepWork>) {
          return make(StepWork{mark_jobs(k.inner, change)});
        } else {
          return node;
        }
      },
      node->kind);
}
}  // namespace task_detail

// `task` with its background jobs counted as work the window waits on: a
// picture, a build or a capture whose answer the screen shows when it lands.
template <class M>
Task<M> awaited(const Task<M>& task) {
  return Task<M>(task_detail::mark_jobs(task.node(), [](task_detail::Perform& p) { p.awaited = true; }));
}

// `task` with its jobs' answers on the window's own clock: what they set
// going is no step's work, however the task itself was started.
template <class M>
Task<M> timer(const Task<M>& task) {
  return Task<M>(
      task_detail::mark_jobs(task.node(), [](task_detail::Perform& p) { p.pace = task_detail::Pace::Timer; }));
}

// `task` with its jobs' answers as a pace that sets nothing going by itself
// (a screenshot run's own tick): they neither hold nor free the steps.
template <class M>
Task<M> pacing(const Task<M>& task) {
  return Task<M>(
      task_detail::mark_jobs(task.node(), [](task_detail::Perform& p) { p.pace = task_detail::Pace::Pacing; }));
}

// `task` as the work of one screenshot step: it and its follow-ups are what
// the run waits on (runtime/awaited.h).
template <class M>
Task<M> step_work(const Task<M>& task) {
  return Task<M>(task_detail::make(task_detail::StepWork{task.node()}));
}

template <class M>
Task<M> done(M message) {
  return Task<M>::done(std::move(message));
}

template <class M>
Task<M> batch(std::vector<Task<M>> tasks) {
  return Task<M>::batch(std::move(tasks));
}

template <class M>
Task<M> exit() {
  return Task<M>::exit();
}

// Widget operations by id.
template <class M>
Task<M> scroll_to(std::string id, AbsoluteOffset offset) {
  return Task<M>(task_detail::make(task_detail::Widgets{[id = std::move(id), offset]() -> std::unique_ptr<Operation> {
    return std::make_unique<operation::ScrollTo>(id, offset);
  }}));
}
template <class M>
Task<M> snap_to(std::string id, RelativeOffset offset) {
  return Task<M>(task_detail::make(task_detail::Widgets{[id = std::move(id), offset]() -> std::unique_ptr<Operation> {
    return std::make_unique<operation::SnapTo>(id, offset);
  }}));
}
template <class M>
Task<M> scroll_by(std::string id, float dx, float dy) {
  return Task<M>(task_detail::make(task_detail::Widgets{[id = std::move(id), dx, dy]() -> std::unique_ptr<Operation> {
    return std::make_unique<operation::ScrollBy>(id, Vector{dx, dy});
  }}));
}
// Focuses the widget with the id; no id takes the focus from every widget.
template <class M>
Task<M> focus(std::optional<std::string> id) {
  return Task<M>(task_detail::make(task_detail::Widgets{
      [id = std::move(id)]() -> std::unique_ptr<Operation> { return std::make_unique<operation::Focus>(id); }}));
}

}  // namespace ui
