#include "main/app.h"

#include <algorithm>

#include "main/dates.h"
#include "main/sfx.h"

namespace {
// The day screenshots pretend to be taken after.
constexpr const char* capture_previous_visit = "2026-10-15";
}  // namespace

App App::create(BootOptions boot) {
  App app;
  app.shots = std::move(boot.shots);
  Prefs prefs = std::move(boot.prefs);
  if (!app.shots) {
    const std::int64_t today = today_day_number();
    app.previous_visit = prefs.last_visit.value_or(today);
    prefs.last_visit = today;
    prefs.save();
    sfx::set_volume(prefs.sfx_volume);
  } else {
    app.previous_visit = parse_date(capture_previous_visit).value_or(0);
    sfx::set_volume(0);
  }
  app.theme_mode = theme_choice(prefs.theme);
  app.palette = Palette::resolve(app.theme_mode);
  app.zoom = prefs.effective_zoom();
  app.window_size = {prefs.width / app.zoom, prefs.height / app.zoom};
  if (!app.shots && prefs.last_version != app_version) {
    prefs.last_version = app_version;
    prefs.save();
  }
  app.prefs = std::move(prefs);
  return app;
}
