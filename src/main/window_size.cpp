/*
 * Derives layout limits from the window's size and carries out changes of zoom and window mode.
 * The fields of App change at once, while the window itself follows through the returned Task
 * batch. A zoom redraws the radar picture straight away; a resize only sets when the next detail
 * snapshot falls due.
 */
#include <algorithm>

#include "main/app_tasks.h"
#include "main/helpers.h"

namespace {
constexpr ui::Size full_min_size{900, 600};
}

float rail_width(const App& app) { return app.rail_compact || app.window_size.width < 1000 ? 64.0f : 220.0f; }

bool screen_too_small(const App& app, const placement::AreaSize& m) {
  // At a scale factor of 1 this is about 1.33, so an area narrower than 1197 or lower than 798 is
  // too small.
  const float s = app.scale_factor * 1.25f / 0.94f;
  return static_cast<float>(m.width) < full_min_size.width * s ||
         static_cast<float>(m.height) < full_min_size.height * s;
}

Task apply_zoom(App& app, float zoom) {
  const float old = app.zoom;
  // Logical size shrinks as zoom grows: 1000 wide at zoom 1 becomes 800 at 1.25. Both fields must
  // be set before render_atc, which reads them.
  app.window_size = {app.window_size.width * old / zoom, app.window_size.height * old / zoom};
  app.zoom = zoom;
  render_atc(app);
  recapture_settings(app);
  return ui::batch<Message>({ui::window::set_zoom<Message>(zoom), ui::window::set_min_size<Message>(full_min_size)});
}

Task leave_compact_window(App& app) {
  const WindowMode was = app.window_mode;
  const bool was_maximized = app.compact_saved_maximized;
  app.window_mode = WindowMode::Full;
  if (was == WindowMode::Full) return Task::none();
  app.maximized = was_maximized;
  std::vector<Task> steps{ui::window::set_level<Message>(ui::runtime::WindowLevel::Normal),
                          ui::window::set_min_size<Message>(full_min_size)};
  if (const auto rect = app.prefs.placement) {
    steps.push_back(ui::window::run_with_handle([rect = *rect](ui::runtime::NativeHandle h) {
                      placement::restore_shown(h, rect);
                      return true;
                    }).discard<Message>());
  } else {
    steps.push_back(ui::window::resize<Message>({app.prefs.width / app.zoom, app.prefs.height / app.zoom}));
  }
  if (was_maximized) steps.push_back(ui::window::maximize<Message>(true));
  return ui::batch<Message>(
      {ui::batch<Message>(std::move(steps)),
       delay(std::chrono::milliseconds(200), msg::Checklists{checklists::msg::ScrollToCursor{}})});
}

void arm_detail_snapshot(App& app, Instant now, std::chrono::milliseconds wait) {
  if (!app.page_fade_mark) app.page_fade_mark = now;
  app.detail_snapshot = SnapshotState::Idle;
  // The later of the two wins. With the mark at 0 ms, a resize at 10 is due at 180, not 160, and
  // one at 100 is due at 250.
  app.detail_snapshot_due = std::max(now + wait, *app.page_fade_mark + std::chrono::milliseconds(180));
}

void note_window_resized(App& app, Instant now) { arm_detail_snapshot(app, now, std::chrono::milliseconds(150)); }
