#pragma once
// The runtime: holds the application (state, update, view, subscription),
// runs its tasks, rebuilds the view after each update, lays it out once per
// rebuild, routes events (overlays first, capture stops them) and draws.
#include <any>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "ui/runtime/awaited.h"
#include "ui/runtime/host.h"
#include "ui/runtime/subscription.h"
#include "ui/runtime/task.h"
#include "ui/widget/element.h"

namespace ui::runtime {

// The application, message type erased.
struct ErasedApp {
  std::function<task_detail::NodePtr(std::any)> update;
  std::function<AnyElement()> view;
  std::function<std::vector<sub_detail::Recipe>()> subscription;
  std::function<const Theme&()> theme;
  task_detail::NodePtr boot;
};

template <class S, class M>
struct Application {
  std::shared_ptr<S> state;
  std::function<Task<M>(S&, M)> update;
  std::function<Element<M>(const S&)> view;
  std::function<Subscription<M>(const S&)> subscription;  // optional
  std::function<const Theme&(const S&)> theme;            // optional: light
  Task<M> boot;                                           // the first task
};

template <class S, class M>
ErasedApp erase(Application<S, M> app) {
  ErasedApp e;
  auto st = app.state;
  e.update = [st, f = app.update](std::any m) -> task_detail::NodePtr {
    if (auto* p = std::any_cast<M>(&m)) return f(*st, std::move(*p)).node();
    report_message_mismatch(typeid(M), m.type());
    return Task<M>::none().node();
  };
  e.view = [st, f = app.view]() -> AnyElement { return f(*st).any(); };
  if (app.subscription)
    e.subscription = [st, f = app.subscription]() { return f(*st).recipes(); };
  else
    e.subscription = [] { return std::vector<sub_detail::Recipe>{}; };
  if (app.theme)
    e.theme = [st, f = app.theme]() -> const Theme& { return f(*st); };
  else
    e.theme = []() -> const Theme& { return Theme::light(); };
  e.boot = app.boot.node();
  return e;
}

class Runtime : public WindowClient {
 public:
  explicit Runtime(ErasedApp app, Services services = {});
  ~Runtime() override;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // WindowClient
  void attach(WindowControl& window) override;
  void on_event(const Event& event) override;
  void draw(Painter& painter, Size viewport) override;
  void draw_area(Painter& painter, Size viewport, Rect area) override;
  bool wants_frames() const override;
  std::uint64_t frame_interval_ns() const override;
  std::optional<Repaint> next_repaint() const override;

  // Feeds a message to update as if a widget had sent it.
  void send(std::any message) {
    enqueue(std::move(message));
    process();
  }
  // Results of background tasks that reached the UI thread.
  void drain_inbox();

  // Observers for tests and tools.
  std::function<void(const std::any&)> on_message;  // every message fed to update
  const Node& layout_root();
  Tree& tree() { return tree_; }
  std::size_t subscriptions_started() const { return subs_started_; }
  std::size_t active_subscriptions() const { return subs_.size(); }
  bool exited() const { return exited_; }
  std::size_t rebuilds() const { return rebuilds_; }
  std::size_t layouts() const { return layouts_; }

 private:
  struct Inbox;

  // Where a task's messages go, with where each comes from.
  using Sink = std::function<void(std::any, Origin)>;
  void run_task(const task_detail::NodePtr& task, const Sink& sink, Origin origin);
  Sink to_queue();
  void enqueue(std::any message, Origin origin = {0, true});
  void process();
  void rebuild();
  void ensure_layout();
  void after_layout();
  void draw_frame(Painter& painter, Size viewport, std::optional<Rect> area);
  EventStatus dispatch(const Event& event, bool sync = false);
  void refresh_subscriptions();
  void deliver_to_subscriptions(const Event& event, EventStatus status);
  void run_pending_operations();
  void update_cursor();
  Shell make_shell();
  void absorb(const Shell& shell);

  ErasedApp app_;
  Services services_;
  std::size_t unknown_images_ = 0;
  WindowControl* window_ = nullptr;
  AnyElement root_;
  Tree tree_;
  Node node_;
  bool layout_dirty_ = true;
  bool needs_sync_ = false;
  Size size_{0, 0};
  Cursor cursor_{std::nullopt, true};
  std::deque<std::pair<std::any, Origin>> queue_;
  // The work the view shows last came from: a step's, or the window's own
  // clock (0). Paces (frames, events, a screenshot run's tick) keep it.
  Cause view_cause_ = 0;
  std::vector<std::unique_ptr<Operation>> pending_ops_;
  std::map<std::size_t, sub_detail::Recipe> subs_;
  std::size_t subs_started_ = 0;
  bool redraw_requested_ = false;
  std::vector<Repaint> repaints_;  // asked for by the widgets of the last frames
  bool frame_stale_ = false;       // something changed since the last frame was drawn
  bool exited_ = false;
  bool processing_ = false;
  std::size_t rebuilds_ = 0, layouts_ = 0;
  std::shared_ptr<Inbox> inbox_;
  std::shared_ptr<int> alive_;
};

}  // namespace ui::runtime
