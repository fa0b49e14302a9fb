#pragma once
// The shots of a capture run, written beside the interface thread: a PNG of
// the whole window takes long to encode and flush to the disk, and every
// step after a shot counts its delay from the step before, so a write on the
// interface thread would push the rest of the script past its moments.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "main/message.h"

namespace capture {

class ShotWriter {
 public:
  using Write = std::function<bool(const std::filesystem::path& folder, std::string_view name, const WindowShot&)>;

  // `write` saves one shot and says whether the file now holds it.
  explicit ShotWriter(Write write);
  // Writes every shot still queued before it returns.
  ~ShotWriter();
  ShotWriter(const ShotWriter&) = delete;
  ShotWriter& operator=(const ShotWriter&) = delete;

  // Queues the shot and returns at once; shots are written one at a time,
  // in the order they were queued.
  void submit(std::filesystem::path folder, std::string name, WindowShot shot);
  // Waits until every shot queued so far is written; the names of those that
  // could not be written since the last call, in their order.
  std::vector<std::string> finish();

 private:
  struct Job {
    std::filesystem::path folder;
    std::string name;
    WindowShot shot;
  };
  void work();

  Write write_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  bool writing_ = false;
  bool stopping_ = false;
  std::vector<std::string> failed_;
  std::thread thread_;
};

}  // namespace capture
