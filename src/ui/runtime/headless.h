#pragma once
// The runtime without a screen: build the view of a state, lay it out at a
// size, feed it synthetic events, collect the messages and render through
// any Painter. Screen tests and the screenshot tools stand on this.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "ui/render/images.h"
#include "ui/runtime/runtime.h"

namespace ui::runtime {

// A window that is only memory: posted jobs wait until `run_posted`, and
// window actions are recorded.
class HeadlessWindow : public WindowControl {
 public:
  explicit HeadlessWindow(Size logical, float os_scale = 1) : logical_(logical), os_scale_(os_scale) {}

  void post(std::function<void()> job) override;
  std::size_t run_posted();
  bool wait_posted(std::chrono::milliseconds timeout);

  void request_redraw() override { ++redraw_requests; }
  float os_scale_factor() const override { return os_scale_; }
  void set_zoom(float zoom) override { zoom_ = zoom; }
  float zoom() const override { return zoom_; }
  Size size() const override { return {logical_.width / zoom_, logical_.height / zoom_}; }
  void show() override { record("show"); }
  void drag_move() override { record("drag_move"); }
  void drag_resize(ResizeDirection) override { record("drag_resize"); }
  void minimize() override { record("minimize"); }
  void set_maximized(bool m) override {
    maximized_ = m;
    record(m ? "maximize" : "restore");
  }
  bool is_maximized() const override { return maximized_; }
  void resize(Size logical) override {
    logical_ = logical;
    record("resize");
  }
  void set_min_size(Size s) override {
    min_size = s;
    record("min_size");
  }
  void set_level(WindowLevel l) override {
    level = l;
    record("level");
  }
  Screenshot screenshot() override { return {}; }
  NativeHandle native_handle() const override { return 0; }
  void set_cursor(MouseInteraction i) override { cursor = i; }
  void close() override {
    closed = true;
    record("close");
  }

  std::vector<std::string> actions;
  std::size_t redraw_requests = 0;
  std::optional<Size> min_size;
  WindowLevel level = WindowLevel::Normal;
  MouseInteraction cursor = MouseInteraction::Idle;
  bool closed = false;

 private:
  void record(std::string a) { actions.push_back(std::move(a)); }
  Size logical_;
  float os_scale_;
  float zoom_ = 1;
  bool maximized_ = false;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
};

// The frame of `client` drawn offscreen by the QPainter painter, as RGBA
// bytes (a QGuiApplication on the offscreen platform is made when there is
// none). `background` fills the frame first when given.
Screenshot render_offscreen(WindowClient& client, Size layout_size, float scale = 1,
                            std::optional<Color> background = std::nullopt);
// Straight-alpha colour of a pixel of a rendered frame.
Color pixel(const Screenshot& shot, std::uint32_t x, std::uint32_t y);

template <class S, class M>
class Harness {
 public:
  Harness(Application<S, M> app, Size size, Services services = {})
      : state_(app.state), window_(size), runtime_(erase(std::move(app)), services) {
    runtime_.on_message = [this](const std::any& m) {
      if (auto* p = std::any_cast<M>(&m)) messages_.push_back(*p);
    };
    runtime_.attach(window_);
  }
  ~Harness() { images::settle(); }
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  S& state() { return *state_; }
  const std::vector<M>& messages() const { return messages_; }
  void clear_messages() { messages_.clear(); }
  Runtime& runtime() { return runtime_; }
  HeadlessWindow& window() { return window_; }
  const Node& layout() { return runtime_.layout_root(); }
  Rect bounds_of(std::initializer_list<std::size_t> path) {
    Layout l(layout());
    for (auto i : path) l = l.child(i);
    return l.bounds();
  }

  void event(const Event& e) { runtime_.on_event(e); }
  void send(M m) { runtime_.send(std::any(std::move(m))); }
  void move_to(Point p) { event(mouse::Event{mouse::CursorMoved{p}}); }
  void leave() { event(mouse::Event{mouse::CursorLeft{}}); }
  void press(MouseButton b = MouseButton::Left) { event(mouse::Event{mouse::ButtonPressed{b}}); }
  void release(MouseButton b = MouseButton::Left) { event(mouse::Event{mouse::ButtonReleased{b}}); }
  void click(Point p, MouseButton b = MouseButton::Left) {
    move_to(p);
    press(b);
    release(b);
  }
  void wheel(float x, float y, mouse::WheelScrolled::Unit unit = mouse::WheelScrolled::Unit::Lines) {
    event(mouse::Event{mouse::WheelScrolled{unit, x, y}});
  }
  void key(keyboard::Named k, std::string text = {}, Modifiers mods = {},
           keyboard::Physical physical = keyboard::Physical::Unknown) {
    event(keyboard::Event{keyboard::KeyPressed{k, physical, std::move(text), mods}});
    event(keyboard::Event{keyboard::KeyReleased{k, physical, mods}});
  }
  // One key press per character (UTF-8 sequences kept whole).
  void type(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
      std::size_t n = 1;
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0xf0)
        n = 4;
      else if (c >= 0xe0)
        n = 3;
      else if (c >= 0xc0)
        n = 2;
      key(keyboard::Named::None, s.substr(i, n));
      i += n;
    }
  }
  void resize(Size s) {
    window_.resize(s);
    event(window::Event{window::Resized{window_.size()}});
  }
  void frame(std::uint64_t now_ns) { event(window::Event{window::RedrawRequested{now_ns}}); }

  // Runs what background tasks posted; true when `done` holds in time.
  std::size_t pump() { return window_.run_posted(); }
  bool wait_until(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= end) return false;
      window_.wait_posted(std::chrono::duration_cast<std::chrono::milliseconds>(end - now));
      pump();
    }
    return true;
  }

  void draw(Painter& painter) { runtime_.draw(painter, window_.size()); }
  // The current frame drawn by the real renderer.
  Screenshot render(float scale = 1, std::optional<Color> background = std::nullopt) {
    return render_offscreen(runtime_, window_.size(), scale, background);
  }

 private:
  std::shared_ptr<S> state_;
  std::vector<M> messages_;
  HeadlessWindow window_;
  Runtime runtime_;
};

}  // namespace ui::runtime
