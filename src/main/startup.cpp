#include "main/startup.h"

#include <cstdlib>

#include "api/curl_library.h"
#include "main/dispatch.h"
#include "main/view.h"
#include "ui/qt/run.h"
#include "ui/render/fonts.h"
#include "ui/render/services.h"

ui::runtime::Application<App, Message> application(BootOptions boot) {
  auto [app, first] = App::create(std::move(boot));
  ui::runtime::Application<App, Message> a;
  a.state = std::make_shared<App>(std::move(app));
  a.update = [](App& app, Message m) { return app.dispatch(std::move(m)); };
  a.view = [](const App& app) { return window_view(app); };
  a.subscription = [](const App& app) { return subscription(app); };
  a.boot = std::move(first);
  return a;
}

namespace {

// Lets the network library open once the first frame is out (see
// curl_library.h): the start-up batch's requests wait for it.
class FirstFrameGate final : public ui::runtime::WindowClient {
 public:
  explicit FirstFrameGate(ui::runtime::WindowClient& inner) : inner_(inner) {}
  void attach(ui::runtime::WindowControl& window) override {
    window_ = &window;
    inner_.attach(window);
  }
  void on_event(const ui::Event& event) override { inner_.on_event(event); }
  void draw(ui::Painter& painter, ui::Size viewport) override {
    inner_.draw(painter, viewport);
    if (drawn_ || !window_) return;
    drawn_ = true;
    // Posted, so the frame is flushed to the screen first.
    window_->post([] { curl::release_opening(); });
  }
  void draw_area(ui::Painter& painter, ui::Size viewport, ui::Rect area) override {
    inner_.draw_area(painter, viewport, area);
  }
  bool wants_frames() const override { return inner_.wants_frames(); }
  std::uint64_t frame_interval_ns() const override { return inner_.frame_interval_ns(); }
  std::optional<ui::Repaint> next_repaint() const override { return inner_.next_repaint(); }

 private:
  ui::runtime::WindowClient& inner_;
  ui::runtime::WindowControl* window_ = nullptr;
  bool drawn_ = false;
};

}  // namespace

int run_windowed(BootOptions boot, const ui::runtime::WindowSettings& window) {
  // A window that never draws (kept hidden) still gets its feeds.
  curl::hold_opening(std::chrono::milliseconds(1500));
  // The window system first, so that the fonts can be read in the background
  // while the state is built; without a display, the window reports it.
  if (ui::qt::ensure_application()) ui::fonts::start_registering_embedded_fonts();
  ui::qt::AppSettings settings;
  settings.default_font = ui::Font{};
  settings.default_size = 16;
  settings.antialiasing = true;
  settings.zoom = boot.prefs.effective_zoom();

  ui::runtime::Runtime runtime(ui::runtime::erase(application(std::move(boot))),
                               {&ui::render::default_text_engine(), &ui::render::default_image_info()});
  FirstFrameGate gate(runtime);
  const int code = ui::qt::run(gate, window, settings);
  curl::release_opening();
  // Start-up measurements end at the first frame: the teardown of the whole
  // state is no part of a start.
  if (std::getenv("TARNWICK_EXIT_AT_FIRST_FRAME")) std::_Exit(code);
  return code;
}
