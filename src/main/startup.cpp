#include "main/startup.h"

#include "main/dispatch.h"
#include "main/view.h"
#include "ui/qt/run.h"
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

int run_windowed(BootOptions boot, const ui::runtime::WindowSettings& window) {
  ui::qt::AppSettings settings;
  settings.default_font = ui::Font{};
  settings.default_size = 16;
  settings.antialiasing = true;
  settings.zoom = boot.prefs.effective_zoom();

  ui::runtime::Runtime runtime(ui::runtime::erase(application(std::move(boot))),
                               {&ui::render::default_text_engine(), &ui::render::default_image_info()});
  return ui::qt::run(runtime, window, settings);
}
