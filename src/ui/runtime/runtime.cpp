/*
 * Turns messages into view updates, layouts, routed events and drawn frames. Messages from
 * widgets, subscriptions and tasks all wait in one queue, which process() drains through the
 * application's update before it rebuilds the view, lays it out and lets the widgets react, round
 * after round until the queue is empty or the round limit is reached. Worker threads leave their
 * answers in a mutex-guarded inbox and post a job that takes them over on the user-interface
 * thread. Drawing and event routing share the same widget tree and layout node, renewed on demand
 * through dirty flags. attach() has to come before tasks can deliver background answers, because
 * an answer that finds no window is dropped.
 */
#include "ui/runtime/runtime.h"

#include <chrono>
#include <cstdio>

#include "platform/threads.h"
#include "ui/render/image_store.h"
#include "ui/render/text_engine.h"
#include "ui/runtime/awaited.h"

namespace ui::runtime {

namespace {
// The redraw event in after_layout() and the draw context both take their time here, so the two
// share one clock that does not jump when the system time is set.
std::uint64_t monotonic_ns() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}
// Messages that cause messages (sensors reporting sizes that change the
// view) settle within a few rounds; past this the rest waits for the next
// turn of the event loop.
constexpr int kMaxRounds = 16;

// Picture sizes from the renderer's image store (decoded once, cached).
class StoreImages : public ImageInfo {
 public:
  std::optional<Size> image_size(const ImageHandle& handle) override {
    auto decoded = render::ImageStore::instance().get(handle);
    if (!decoded) return std::nullopt;
    return Size{float(decoded->width()), float(decoded->height())};
  }
};

// A job's answer on its way to the UI thread.
struct Answer {
  // The sink can hold a raw pointer to the runtime, so a worker just carries it and drain_inbox()
  // makes the call.
  std::function<void(std::any, Origin)> sink;
  std::any message;
  Origin origin;
  std::shared_ptr<void> awaited;  // held until the update has seen the answer
};
}  // namespace

// Shared by the runtime and its workers, so a job that finishes late still has a mutex to lock
// after the runtime is gone. The mutex guards the other three fields; a null window or owner tells
// latecomers to give up.
struct Runtime::Inbox {
  std::mutex mutex;
  std::deque<Answer> ready;
  WindowControl* window = nullptr;
  Runtime* owner = nullptr;
};

Runtime::Runtime(ErasedApp app, Services services)
    : app_(std::move(app)), services_(services), inbox_(std::make_shared<Inbox>()), alive_(std::make_shared<int>(0)) {
  inbox_->owner = this;
  // Static because services_ keeps a bare pointer to it, which must stay valid for every runtime
  // that falls back on it.
  static StoreImages store_images;
  if (!services_.text) services_.text = &render::shared_text_engine();
  if (!services_.images) services_.images = &store_images;
  // Points into this object, one reason a runtime must stay at its address. The count tells
  // draw_frame() whether a new layout is worthwhile.
  services_.unknown_images = &unknown_images_;
  root_ = app_.view();
  tree_ = Tree::make(*root_);
  refresh_subscriptions();
}

// Taking the lock settles the race with workers: an answer pushed earlier is cleared here, a later
// one sees no window and is dropped. Drain jobs already posted find no owner and do nothing.
Runtime::~Runtime() {
  std::lock_guard lock(inbox_->mutex);
  inbox_->owner = nullptr;
  inbox_->window = nullptr;
  inbox_->ready.clear();
}

void Runtime::attach(WindowControl& window) {
  window_ = &window;
  {
    // Must precede the boot task, whose workers could otherwise finish first, find no window and
    // lose their answers.
    std::lock_guard lock(inbox_->mutex);
    inbox_->window = &window;
  }
  size_ = window.size();
  layout_dirty_ = true;
  // The window's opening is the first work a screenshot run waits on.
  const Origin opening{next_cause(), false};
  view_cause_ = opening.cause;
  run_task(app_.boot, to_queue(), opening);
  process();
}

Runtime::Sink Runtime::to_queue() {
  return [this](std::any m, Origin origin) { enqueue(std::move(m), origin); };
}

// An empty message means there is nothing to send, so update does not see it. Adding to the queue
// starts no work; the caller has to reach process().
void Runtime::enqueue(std::any message, Origin origin) {
  if (message.has_value()) queue_.emplace_back(std::move(message), origin);
}

// Walks the task recursively on the calling thread. Immediate parts reach the sink before this
// returns, while background jobs answer later through the inbox. Each nested call checks exited_
// again, so in a batch of message A, exit, message B, A is queued and B is skipped; A then stays
// in the queue because process() stops too.
void Runtime::run_task(const task_detail::NodePtr& task, const Sink& sink, Origin origin) {
  if (!task || exited_) return;
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, task_detail::Done>) {
          sink(k.message, origin);
        } else if constexpr (std::is_same_v<K, task_detail::Batch>) {
          for (const auto& p : k.parts) run_task(p, sink, origin);
        } else if constexpr (std::is_same_v<K, task_detail::Map>) {
          run_task(
              k.inner,
              [f = k.f, sink](std::any m, Origin o) {
                // An empty result ends the chain here, so outer maps and follow-up tasks do not
                // run.
                std::any r = f(std::move(m));
                if (r.has_value()) sink(std::move(r), o);
              },
              origin);
        } else if constexpr (std::is_same_v<K, task_detail::Then>) {
          // The next task follows from the first's answer, clock and all.
          run_task(
              k.first, [this, next = k.next, sink](std::any m, Origin o) { run_task(next(std::move(m)), sink, o); },
              origin);
        } else if constexpr (std::is_same_v<K, task_detail::StepWork>) {
          // Everything inside the step shares this new cause. The view takes it at once, so
          // picture decodes noted by the next layout or draw count towards the step even before a
          // message arrives.
          const Origin step{next_cause(), false};
          view_cause_ = step.cause;
          run_task(k.inner, sink, step);
        } else if constexpr (std::is_same_v<K, task_detail::Perform>) {
          // An awaited job of a step counts until its answer went through
          // the update (the token rides with the answer) or it gave none.
          std::shared_ptr<void> token = k.awaited && !origin.pace ? await_job(origin.cause) : nullptr;
          // The origin decides what the answer does to view_cause_ in process(): a timer's {0,
          // false} resets it to 0, a pacing answer's {0, true} leaves it alone, and other jobs
          // bring back the cause they started with.
          Origin answer = origin;
          if (k.pace == task_detail::Pace::Timer) answer = {0, false};
          if (k.pace == task_detail::Pace::Pacing) answer = {0, true};
          auto refused = platform::start_detached_thread([inbox = inbox_, job = k.job, sink, answer, token]() mutable {
            std::any r = job();
            if (!r.has_value()) return;
            std::lock_guard lock(inbox->mutex);
            if (!inbox->window) return;
            inbox->ready.push_back({sink, std::move(r), answer, std::move(token)});
            // Posted while the lock is held, so the destructor cannot clear the window between the
            // check and the call. Each answer posts its own drain; the first may take several
            // answers and the later ones then find the list empty.
            inbox->window->post([inbox] {
              Runtime* owner = nullptr;
              {
                std::lock_guard l(inbox->mutex);
                owner = inbox->owner;
              }
              // Called after the inner lock has ended, because drain_inbox() locks the same
              // non-recursive mutex.
              if (owner) owner->drain_inbox();
            });
          });
          // The task is abandoned: it never answers.
          if (refused) std::fprintf(stderr, "failed to spawn thread: %s\n", refused->c_str());
        } else if constexpr (std::is_same_v<K, task_detail::Window>) {
          if (!window_) return;
          std::any r = k.action(*window_);
          if (r.has_value()) sink(std::move(r), origin);
          // The action may have resized the window or changed its zoom, which alters the size in
          // layout units.
          if (window_->size() != size_) {
            size_ = window_->size();
            layout_dirty_ = true;
          }
        } else if constexpr (std::is_same_v<K, task_detail::Widgets>) {
          // Operations need the tree and layout that follow the current update, so they wait for
          // run_pending_operations().
          pending_ops_.push_back(k.make());
        } else if constexpr (std::is_same_v<K, task_detail::Exit>) {
          // Set before closing, so events that arrive while the window closes are ignored by
          // on_event().
          exited_ = true;
          if (window_) window_->close();
        }
      },
      task->kind);
}

void Runtime::drain_inbox() {
  std::deque<Answer> ready;
  {
    std::lock_guard lock(inbox_->mutex);
    // Swapping keeps the lock short and lets the sinks, which run application code, work without
    // it.
    ready.swap(inbox_->ready);
  }
  for (auto& a : ready) a.sink(std::move(a.message), a.origin);
  process();
  // Only now are awaited answers through the update and into the view.
}

void Runtime::process() {
  // A nested call, such as send() from on_message, returns here; its message is already queued and
  // the running loop picks it up.
  if (processing_ || exited_) return;
  processing_ = true;
  int rounds = 0;
  for (;;) {
    if (!queue_.empty()) {
      frame_stale_ = true;
      // Messages that tasks send immediately join this same pass. Three waiting messages therefore
      // cost three updates but one rebuild.
      while (!queue_.empty() && !exited_) {
        auto [m, origin] = std::move(queue_.front());
        queue_.pop_front();
        if (!origin.pace) view_cause_ = origin.cause;
        if (on_message) on_message(m);
        run_task(app_.update(std::move(m)), to_queue(), origin);
      }
      if (exited_) break;
      rebuild();
    }
    ensure_layout();
    run_pending_operations();
    if (needs_sync_) {
      // Cleared before the dispatch, which may itself cause a new layout that needs another sync.
      needs_sync_ = false;
      after_layout();
    }
    if (queue_.empty()) break;
    if (++rounds >= kMaxRounds) {
      if (window_) {
        // The posted job holds a raw this pointer. alive_ dies with the runtime, so the failed
        // lock keeps a late job from touching it.
        std::weak_ptr<int> alive = alive_;
        window_->post([this, alive] {
          if (alive.lock()) process();
        });
      }
      break;
    }
  }
  processing_ = false;
  update_cursor();
  // A frame that changed nothing asks for no other: the window idles.
  if (window_ && frame_stale_) {
    frame_stale_ = false;
    window_->request_redraw();
  }
}

void Runtime::rebuild() {
  root_ = app_.view();
  tree_.diff(*root_);
  ++rebuilds_;
  layout_dirty_ = true;
  refresh_subscriptions();
}

void Runtime::ensure_layout() {
  // Cheap when nothing changed, so callers ask freely before using node_, which is written nowhere
  // else.
  if (!layout_dirty_) return;
  unknown_images_ = 0;
  node_ = root_->layout(tree_, Limits::up_to(size_), services_);
  note_decodes(view_cause_);
  ++layouts_;
  frame_stale_ = true;
  layout_dirty_ = false;
  // The widgets' reaction is left to process(), because a layout can also happen in the middle of
  // drawing, where events must not be dispatched.
  needs_sync_ = true;
}

const Node& Runtime::layout_root() {
  ensure_layout();
  return node_;
}

// After a new layout, widgets see the pointer where it is (so enter and exit
// follow the new tree) and a redraw (so sensors and scrollables report).
void Runtime::after_layout() {
  // These replayed events go to widgets but not to subscriptions, so a frame subscription does not
  // count a layout as a frame.
  if (cursor_.position) dispatch(mouse::Event{mouse::CursorMoved{*cursor_.position}}, true);
  dispatch(window::Event{window::RedrawRequested{monotonic_ns()}}, true);
}

Shell Runtime::make_shell() {
  // Uses the default origin {0, true}, so a widget's message leaves view_cause_ as it was.
  return Shell([this](std::any m) { enqueue(std::move(m)); });
}

void Runtime::absorb(const Shell& shell) {
  if (shell.redraw_requested()) redraw_requested_ = true;
  if (shell.layout_invalid()) layout_dirty_ = true;
  if (shell.widgets_invalid()) {
    rebuild();
  }
}

// Offers the event to the overlay first and to the widget tree if it was not captured. When the
// overlay claims the pointer, the tree gets a cursor marked unavailable: a key press the overlay
// ignores still reaches the widgets below, but they do not appear hovered.
EventStatus Runtime::dispatch(const Event& event, bool sync) {
  Shell shell = sync ? make_shell().as_sync() : make_shell();
  const Layout root(node_);
  const Rect viewport{0, 0, size_.width, size_.height};
  Cursor base = cursor_;
  EventStatus status = EventStatus::Ignored;
  std::unique_ptr<Overlay> overlay = root_->overlay(tree_, root, services_);
  if (overlay) {
    Node on = overlay->layout(services_, size_);
    const Layout ol(on);
    status = overlay->on_event(event, ol, cursor_, shell);
    if (cursor_.available && cursor_.position && overlay->mouse_interaction(ol, cursor_) != MouseInteraction::None)
      base.available = false;
  }
  if (status != EventStatus::Captured) {
    // The overlay was made from tree_, whose state the widgets may now change, so it is dropped
    // first.
    overlay.reset();
    status = root_->on_event(tree_, event, root, base, shell, viewport);
  }
  absorb(shell);
  return status;
}

void Runtime::on_event(const Event& event) {
  if (exited_) return;
  if (auto w = std::get_if<window::Event>(&event)) {
    if (auto r = std::get_if<window::Resized>(w)) {
      size_ = r->size;
      layout_dirty_ = true;
    }
    // A redraw event must not mark the frame stale, or each frame would ask for another. Its
    // request flag is cleared before dispatch, so a widget that wants more frames has to ask
    // again.
    if (!std::holds_alternative<window::RedrawRequested>(*w)) frame_stale_ = true;
    if (std::holds_alternative<window::RedrawRequested>(*w)) redraw_requested_ = false;
  }
  // Input may change hover, press or focus, which the next frame shows.
  if (!std::holds_alternative<window::Event>(event)) frame_stale_ = true;
  if (auto m = std::get_if<mouse::Event>(&event)) {
    if (auto moved = std::get_if<mouse::CursorMoved>(m)) cursor_.position = moved->position;
    if (std::holds_alternative<mouse::CursorLeft>(*m)) cursor_.position.reset();
  }
  // Size and pointer are recorded above, so the event meets a layout that matches them.
  ensure_layout();
  const EventStatus status = dispatch(event);
  deliver_to_subscriptions(event, status);
  process();
}

void Runtime::refresh_subscriptions() {
  std::map<std::size_t, sub_detail::Recipe> next;
  for (auto& r : app_.subscription()) {
    if (next.contains(r.identity)) continue;
    // Counts identities that were not active before. With A and B active and B, C, C returned, the
    // count rises by one, A is dropped, the second C is ignored and B continues with its new
    // handler.
    if (!subs_.contains(r.identity)) ++subs_started_;
    next.emplace(r.identity, std::move(r));
  }
  subs_ = std::move(next);
}

void Runtime::deliver_to_subscriptions(const Event& event, EventStatus status) {
  std::vector<std::function<std::any(const Event&, EventStatus)>> handlers;
  // Copied before the first call, since a handler that re-enters the runtime could replace subs_
  // during the loop.
  for (const auto& [id, r] : subs_) handlers.push_back(r.handler);
  for (auto& h : handlers) enqueue(h(event, status));
}

void Runtime::run_pending_operations() {
  if (pending_ops_.empty()) return;
  ensure_layout();
  auto ops = std::move(pending_ops_);
  pending_ops_.clear();
  for (auto& op : ops) root_->operate(tree_, Layout(node_), *op);
  // An operation can change widget state without a new layout, so the sync and the redraw are
  // requested here directly.
  needs_sync_ = true;
  frame_stale_ = true;
}

void Runtime::update_cursor() {
  if (!window_) return;
  const Layout root(node_);
  const Rect viewport{0, 0, size_.width, size_.height};
  MouseInteraction m = MouseInteraction::None;
  if (auto overlay = root_->overlay(tree_, root, services_)) {
    Node on = overlay->layout(services_, size_);
    m = overlay->mouse_interaction(Layout(on), cursor_);
  }
  // The tree is asked when there is no overlay or the overlay has no opinion; if neither has one,
  // the pointer becomes Idle.
  if (m == MouseInteraction::None) m = root_->mouse_interaction(tree_, root, cursor_, viewport);
  window_->set_cursor(m == MouseInteraction::None ? MouseInteraction::Idle : m);
}

void Runtime::draw(Painter& painter, Size viewport) { draw_frame(painter, viewport, std::nullopt); }

void Runtime::draw_area(Painter& painter, Size viewport, Rect area) { draw_frame(painter, viewport, area); }

void Runtime::draw_frame(Painter& painter, Size viewport, std::optional<Rect> area) {
  // Pictures that were still decoding at the last layout may have a size now.
  if (unknown_images_ > 0) layout_dirty_ = true;
  if (viewport != size_) {
    size_ = viewport;
    layout_dirty_ = true;
  }
  ensure_layout();
  // needs_sync_ stays set, so the posted process() runs after_layout() once this frame is
  // finished.
  if (needs_sync_ && window_) {
    std::weak_ptr<int> alive = alive_;
    window_->post([this, alive] {
      if (alive.lock()) process();
    });
  }
  const Theme& theme = app_.theme();
  const Rect window{0, 0, size_.width, size_.height};
  DrawContext ctx(painter, theme, theme.palette.text, area ? window.intersection(*area) : window);
  ctx.now_ns = monotonic_ns();
  // A partial frame keeps the requests of the parts it did not draw.
  std::vector<Repaint> asked;
  // Requests touching the drawn area are left out because the widgets there ask again while
  // drawing.
  if (area)
    for (const Repaint& r : repaints_)
      if (!r.area.intersects(ctx.viewport)) asked.push_back(r);
  ctx.repaints = &asked;
  if (area) painter.push_clip(ctx.viewport);
  const Layout root(node_);
  Cursor base = cursor_;
  std::unique_ptr<Overlay> overlay = root_->overlay(tree_, root, services_);
  Node on;
  if (overlay) {
    on = overlay->layout(services_, size_);
    if (overlay->mouse_interaction(Layout(on), cursor_) != MouseInteraction::None) base.available = false;
  }
  root_->draw(tree_, ctx, root, base);
  if (overlay) overlay->draw(ctx, Layout(on), cursor_);
  if (area) painter.pop_clip();
  // Replaced after drawing, since the old list was the source of the kept requests.
  repaints_ = std::move(asked);
  note_decodes(view_cause_);
  // A partial frame leaves the flag alone, as changes outside its area are still not shown.
  if (!area) frame_stale_ = false;
}

std::optional<Repaint> Runtime::next_repaint() const {
  if (repaints_.empty()) return std::nullopt;
  // One repaint at the earliest instant covers every part that asked.
  Repaint next = repaints_.front();
  for (const Repaint& r : repaints_) {
    // Requests for (0, 0, 10, 10) at 500 and (50, 0, 10, 10) at 300 become (0, 0, 60, 10) at 300.
    // Drawing that area makes both widgets ask afresh, so the later one keeps its turn.
    next.area = next.area.union_with(r.area);
    next.at_ns = std::min(next.at_ns, r.at_ns);
  }
  return next;
}

// A widget's request lasts until the next redraw event, a frame subscription's for as long as it
// is active.
bool Runtime::wants_frames() const {
  if (redraw_requested_) return true;
  for (const auto& [id, r] : subs_)
    if (r.kind == sub_detail::Kind::Frames) return true;
  return false;
}

std::uint64_t Runtime::frame_interval_ns() const {
  // A redraw asked for by a widget, or one subscription wanting every frame, wins.
  if (redraw_requested_) return 0;
  std::optional<std::uint64_t> least;
  // The smallest interval wins: 33 ms and 16 ms give 16 ms, and a subscription with 0 brings the
  // result to 0, meaning every frame.
  for (const auto& [id, r] : subs_)
    if (r.kind == sub_detail::Kind::Frames) least = std::min(least.value_or(r.frame_interval_ns), r.frame_interval_ns);
  return least.value_or(0);
}

}  // namespace ui::runtime
