#include "ui/runtime/headless.h"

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
    jobs.swap(jobs_);
  }
  for (auto& j : jobs) j();
  return jobs.size();
}

bool HeadlessWindow::wait_posted(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, timeout, [this] { return !jobs_.empty(); });
}

}  // namespace ui::runtime
