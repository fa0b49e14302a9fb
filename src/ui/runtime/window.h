#pragma once
// Window actions as tasks. Actions with a result yield it once (map it to a
// message or chain with `then`); the others yield nothing and fit any message
// type.
#include <algorithm>

#include "ui/runtime/host.h"
#include "ui/runtime/task.h"

namespace ui::window {

namespace detail {
template <class M>
Task<M> act(std::function<void(runtime::WindowControl&)> f) {
  return Task<M>(task_detail::make(task_detail::Window{[f = std::move(f)](runtime::WindowControl& w) -> std::any {
    f(w);
    return {};
  }}));
}
template <class T>
Task<T> query(std::function<T(runtime::WindowControl&)> f) {
  return Task<T>(task_detail::make(
      task_detail::Window{[f = std::move(f)](runtime::WindowControl& w) -> std::any { return std::any(f(w)); }}));
}
}  // namespace detail

template <class M>
Task<M> show() {
  return detail::act<M>([](runtime::WindowControl& w) { w.show(); });
}
template <class M>
Task<M> drag_move() {
  return detail::act<M>([](runtime::WindowControl& w) { w.drag_move(); });
}
template <class M>
Task<M> drag_resize(runtime::ResizeDirection d) {
  return detail::act<M>([d](runtime::WindowControl& w) { w.drag_resize(d); });
}
template <class M>
Task<M> minimize() {
  return detail::act<M>([](runtime::WindowControl& w) { w.minimize(); });
}
template <class M>
Task<M> maximize(bool on) {
  return detail::act<M>([on](runtime::WindowControl& w) { w.set_maximized(on); });
}
template <class M>
Task<M> toggle_maximize() {
  return detail::act<M>([](runtime::WindowControl& w) { w.set_maximized(!w.is_maximized()); });
}
template <class M>
Task<M> resize(Size logical) {
  return detail::act<M>([logical](runtime::WindowControl& w) { w.resize(logical); });
}
template <class M>
Task<M> set_min_size(Size layout_units) {
  return detail::act<M>([layout_units](runtime::WindowControl& w) { w.set_min_size(layout_units); });
}
template <class M>
Task<M> set_level(runtime::WindowLevel level) {
  return detail::act<M>([level](runtime::WindowControl& w) { w.set_level(level); });
}
// The app zoom over the OS scale factor, clamped to 0.75..2.
template <class M>
Task<M> set_zoom(float zoom) {
  return detail::act<M>([zoom](runtime::WindowControl& w) { w.set_zoom(std::clamp(zoom, 0.75f, 2.0f)); });
}
template <class M>
Task<M> close() {
  return detail::act<M>([](runtime::WindowControl& w) { w.close(); });
}

inline Task<bool> is_maximized() {
  return detail::query<bool>([](runtime::WindowControl& w) { return w.is_maximized(); });
}
inline Task<float> scale_factor() {
  return detail::query<float>([](runtime::WindowControl& w) { return w.os_scale_factor() * w.zoom(); });
}
inline Task<Size> size() {
  return detail::query<Size>([](runtime::WindowControl& w) { return w.size(); });
}
// The frame just drawn, in physical pixels.
inline Task<runtime::Screenshot> screenshot() {
  return detail::query<runtime::Screenshot>([](runtime::WindowControl& w) { return w.screenshot(); });
}
// Runs `f` once with the native handle and yields its answer.
template <class F>
auto run_with_handle(F f) {
  using R = std::decay_t<std::invoke_result_t<F, runtime::NativeHandle>>;
  return detail::query<R>([f = std::move(f)](runtime::WindowControl& w) { return f(w.native_handle()); });
}

}  // namespace ui::window
