#include "capture/shot_writer.h"

#include <utility>

namespace capture {

ShotWriter::ShotWriter(Write write) : write_(std::move(write)), thread_([this] { work(); }) {}

ShotWriter::~ShotWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ShotWriter::submit(std::filesystem::path folder, std::string name, WindowShot shot) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Job{std::move(folder), std::move(name), std::move(shot)});
  }
  changed_.notify_all();
}

std::vector<std::string> ShotWriter::finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && !writing_; });
  return std::exchange(failed_, {});
}

void ShotWriter::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // The queue is emptied before the thread ends: a run that closes early
    // still leaves every shot it took on the disk.
    if (queue_.empty()) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    writing_ = true;
    lock.unlock();
    bool written = false;
    try {
      written = write_(job.folder, job.name, job.shot);
    } catch (...) {
      // A picture too large to encode is one shot lost, not the run.
    }
    lock.lock();
    writing_ = false;
    if (!written) failed_.push_back(std::move(job.name));
    changed_.notify_all();
  }
}

}  // namespace capture
