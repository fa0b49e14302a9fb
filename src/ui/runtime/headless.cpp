/*
 * Stands in for a screen: a queue of posted jobs that run on demand, and frames drawn to RGBA
 * memory from which single pixels can be read. Posting may happen on another thread, while the
 * jobs run on the one that calls run_posted.
 */
#include "ui/runtime/headless.h"

#include <cstdlib>

#include "ui/qt/offscreen.h"
#include "ui/qt/run.h"
#include "ui/render/fonts.h"

namespace ui::runtime {

void HeadlessWindow::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  cv_.notify_all();
}

std::size_t HeadlessWindow::run_posted() {
  std::deque<std::function<void()>> jobs;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that the jobs run without the lock; one that posts again leaves its job for
    // the next call.
    jobs.swap(jobs_);
  }
  for (auto& j : jobs) j();
  return jobs.size();
}

bool HeadlessWindow::wait_posted(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, timeout, [this] { return !jobs_.empty(); });
}

Screenshot render_offscreen(WindowClient& client, Size layout_size, float scale, std::optional<Color> background) {
  // Tests and tools run without a display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt picks its platform when the application is created, so the variable above has to be set
  // first.
  if (!qt::ensure_application()) return {};
  static const bool fonts = [] {
    register_embedded_fonts();
    return true;
  }();
  (void)fonts;
  render::RenderContext context;
  const auto image = qt::render_frame(client, layout_size, scale, &context, background);
  return qt::to_screenshot(image, scale);
}

Color pixel(const Screenshot& shot, std::uint32_t x, std::uint32_t y) {
  if (!shot.rgba || x >= shot.width || y >= shot.height) return Color::transparent();
  const auto* p = shot.rgba->data() + (static_cast<std::size_t>(y) * shot.width + x) * 4;
  return Color::rgb8(p[0], p[1], p[2], p[3] / 255.f);
}

}  // namespace ui::runtime
