#include "main/startup.h"

#include "placement/placement.h"
#include "ui/qt/run.h"
#include "ui/render/services.h"
#include "ui/runtime/runtime.h"
#include "ui/runtime/window.h"
#include "ui/widget/space.h"

ui::Task<Message> window_queries() {
  auto scale = ui::window::scale_factor().map([](float f) -> Message { return ScaleFactorChanged{f}; });
  auto area = ui::window::run_with_handle([](ui::runtime::NativeHandle h) {
                return placement::work_area(h);
              }).map([](std::optional<placement::AreaSize> s) -> Message { return MonitorMeasured{s}; });
  return ui::batch<Message>({scale, area});
}

ui::Task<Message> restore_placement(std::optional<placement::Rect> rect, bool maximized) {
  return ui::window::run_with_handle([rect](ui::runtime::NativeHandle h) {
           if (rect)
             placement::restore_hidden(h, *rect);
           else
             placement::clamp_only(h);
           return true;
         })
      .then([maximized](bool) {
        if (!maximized) return ui::window::show<Message>();
        return ui::batch<Message>({ui::window::show<Message>(), ui::window::maximize<Message>(true)});
      });
}

ui::Task<Message> startup_tasks(const App& app) {
  if (app.shots) return window_queries();
  return ui::batch<Message>({window_queries(), restore_placement(app.prefs.placement, app.prefs.maximized)});
}

ui::Task<Message> update(App& app, Message message) {
  std::visit(
      [&](auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, ScaleFactorChanged>) {
          app.scale_factor = m.factor;
        } else if constexpr (std::is_same_v<M, MonitorMeasured>) {
          // A failed measurement keeps the size known before.
          if (m.size) app.monitor = m.size;
        }
      },
      message);
  return ui::Task<Message>::none();
}

int run_windowed(BootOptions boot, const ui::runtime::WindowSettings& window) {
  ui::qt::AppSettings settings;
  settings.default_font = ui::Font{};
  settings.default_size = 16;
  settings.antialiasing = true;
  settings.zoom = boot.prefs.effective_zoom();

  ui::runtime::Application<App, Message> application;
  application.state = std::make_shared<App>(App::create(std::move(boot)));
  application.update = [](App& app, Message m) { return update(app, std::move(m)); };
  application.view = [](const App&) -> ui::Element<Message> { return ui::space(); };
  application.boot = startup_tasks(*application.state);
  ui::runtime::Runtime runtime(ui::runtime::erase(std::move(application)),
                               {&ui::render::default_text_engine(), &ui::render::default_image_info()});
  return ui::qt::run(runtime, window, settings);
}
