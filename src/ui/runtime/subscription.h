#pragma once
// Subscriptions are values too: after every update the runtime asks for the
// current list, starts the ones whose identity is new and stops the ones that
// are gone. Identity is the kind, the handler's type and an optional key.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <typeinfo>
#include <vector>

#include "ui/core/event.h"
#include "ui/runtime/task.h"

namespace ui {

namespace sub_detail {
enum class Kind : std::uint8_t { WindowResized, WindowEvents, Keys, Events, Frames };

struct Recipe {
  Kind kind;
  std::size_t identity;
  std::function<std::any(const Event&, EventStatus)> handler;  // empty result: nothing to send
  // Frames only: the least time between two frames it needs (0: every frame).
  std::uint64_t frame_interval_ns = 0;
};

inline std::size_t mix(std::size_t a, std::size_t b) { return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2)); }

template <class R, class F>
std::any call_optional(F& f, auto&&... args) {
  using Out = std::decay_t<std::invoke_result_t<F&, decltype(args)...>>;
  if constexpr (std::is_same_v<Out, std::optional<R>>) {
    auto o = f(std::forward<decltype(args)>(args)...);
    return o ? std::any(std::move(*o)) : std::any();
  } else {
    return std::any(R(f(std::forward<decltype(args)>(args)...)));
  }
}
}  // namespace sub_detail

template <class T>
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::vector<sub_detail::Recipe> r) : recipes_(std::move(r)) {}

  static Subscription none() { return {}; }
  static Subscription batch(std::vector<Subscription> subs) {
    Subscription out;
    for (auto& s : subs)
      for (auto& r : s.recipes_) out.recipes_.push_back(std::move(r));
    return out;
  }

  // A key makes subscriptions of one handler with different parameters
  // distinct (started and stopped on their own).
  Subscription& with_key(std::size_t key) {
    for (auto& r : recipes_) r.identity = sub_detail::mix(r.identity, key);
    return *this;
  }

  template <class F>
  auto map(F f) const {
    using R = std::decay_t<std::invoke_result_t<F, T>>;
    std::vector<sub_detail::Recipe> out;
    auto shared = std::make_shared<F>(std::move(f));
    for (const auto& r : recipes_) {
      auto inner = r.handler;
      out.push_back({r.kind, sub_detail::mix(r.identity, typeid(F).hash_code()),
                     [inner, shared](const Event& e, EventStatus s) -> std::any {
                       std::any v = inner(e, s);
                       if (!v.has_value()) return {};
                       if (auto* p = std::any_cast<T>(&v)) return std::any(R((*shared)(std::move(*p))));
                       report_message_mismatch(typeid(T), v.type());
                       return {};
                     },
                     r.frame_interval_ns});
    }
    return Subscription<R>(std::move(out));
  }

  const std::vector<sub_detail::Recipe>& recipes() const { return recipes_; }

 private:
  std::vector<sub_detail::Recipe> recipes_;
};

namespace subscription {

template <class F>
using result_t = typename task_detail::unwrap_optional<std::decay_t<F>>::type;

template <class F>
sub_detail::Recipe recipe(sub_detail::Kind kind, std::function<std::any(const Event&, EventStatus)> h) {
  return {kind, sub_detail::mix(static_cast<std::size_t>(kind), typeid(F).hash_code()), std::move(h)};
}

// f(Size) -> M: the window's new size in layout units.
template <class F>
auto window_resized(F f) {
  using R = result_t<std::invoke_result_t<F, Size>>;
  return Subscription<R>({recipe<F>(sub_detail::Kind::WindowResized, [f](const Event& e, EventStatus) -> std::any {
    if (auto w = std::get_if<window::Event>(&e))
      if (auto r = std::get_if<window::Resized>(w)) return sub_detail::call_optional<R>(f, r->size);
    return {};
  })});
}

// f(const window::Event&) -> optional<M>: moved, rescaled, focused, ...
// (frames come from `frames`).
template <class F>
auto window_events(F f) {
  using R = result_t<std::invoke_result_t<F, const window::Event&>>;
  return Subscription<R>({recipe<F>(sub_detail::Kind::WindowEvents, [f](const Event& e, EventStatus) -> std::any {
    if (auto w = std::get_if<window::Event>(&e))
      if (!std::holds_alternative<window::RedrawRequested>(*w)) return sub_detail::call_optional<R>(f, *w);
    return {};
  })});
}

// f(keyboard::Named, Modifiers) -> optional<M>, for presses no widget took.
template <class F>
auto key_presses(F f) {
  using R = result_t<std::invoke_result_t<F, keyboard::Named, Modifiers>>;
  return Subscription<R>({recipe<F>(sub_detail::Kind::Keys, [f](const Event& e, EventStatus s) -> std::any {
    if (s == EventStatus::Captured) return {};
    if (auto k = std::get_if<keyboard::Event>(&e))
      if (auto p = std::get_if<keyboard::KeyPressed>(k); p && p->key != keyboard::Named::None)
        return sub_detail::call_optional<R>(f, p->key, p->modifiers);
    return {};
  })});
}

// f(const Event&, EventStatus) -> optional<M>: every input and window event
// with whether a widget captured it.
template <class F>
auto events(F f) {
  using R = result_t<std::invoke_result_t<F, const Event&, EventStatus>>;
  return Subscription<R>({recipe<F>(sub_detail::Kind::Events, [f](const Event& e, EventStatus s) -> std::any {
    if (auto w = std::get_if<window::Event>(&e); w && std::holds_alternative<window::RedrawRequested>(*w)) return {};
    return sub_detail::call_optional<R>(f, e, s);
  })});
}

// f(now_ns) -> M on every frame, with the frame's monotonic instant. While
// one exists the window keeps drawing frames.
template <class F>
auto frames(F f) {
  using R = result_t<std::invoke_result_t<F, std::uint64_t>>;
  return Subscription<R>({recipe<F>(sub_detail::Kind::Frames, [f](const Event& e, EventStatus) -> std::any {
    if (auto w = std::get_if<window::Event>(&e))
      if (auto r = std::get_if<window::RedrawRequested>(w)) return sub_detail::call_optional<R>(f, r->now_ns);
    return {};
  })});
}

// As `frames`, for motion that looks the same at a lower rate: the window
// draws at most one frame every `interval_ns` while no other subscription
// or widget wants frames sooner.
template <class F>
auto frames_every(std::uint64_t interval_ns, F f) {
  auto sub = frames(std::move(f));
  auto recipes = sub.recipes();
  for (auto& r : recipes) r.frame_interval_ns = interval_ns;
  return decltype(sub)(std::move(recipes));
}

}  // namespace subscription

}  // namespace ui
