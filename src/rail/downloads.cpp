#include "rail/downloads.h"

#include <cmath>
#include <limits>

#include "library/view.h"
#include "transfer/job.h"

namespace rail {
namespace {

constexpr std::uint32_t u32_max = std::numeric_limits<std::uint32_t>::max();

// Saturating: negative (or not a number) gives 0, too large the maximum.
std::uint32_t to_u32(double v) {
  if (!(v > 0)) return 0;
  if (v >= static_cast<double>(u32_max)) return u32_max;
  return static_cast<std::uint32_t>(v);
}

std::string status_text(bool paused, std::uint8_t phase, std::optional<std::uint32_t> left) {
  if (paused) return "paused";
  switch (phase) {
    case 1:
      return left ? library::format_duration(*left) + " left" : std::string();
    case 2:
      return "checking";
    case 3:
      return "installing";
    default:
      return "starting";
  }
}

}  // namespace

std::string percent_text(float progress) { return std::to_string(to_u32(static_cast<double>(progress) * 100)) + " %"; }

std::optional<DownloadRow> download_row(const library::LibraryState& library, const library::QueueEntry& entry) {
  const product::Product* product = library.product(entry.slug);
  if (!product) return std::nullopt;
  float progress = entry.sim_progress;
  std::uint8_t phase = static_cast<std::uint8_t>(transfer::Phase::Downloading);
  std::optional<std::uint32_t> left;
  if (const transfer::Job* job = entry.job.get()) {
    // The transfer thread writes these while the view reads them; each value
    // is whole, and the clamps absorb values read a moment apart.
    const std::uint64_t done = job->done.load(std::memory_order_relaxed);
    const std::uint64_t total = job->total.load(std::memory_order_relaxed);
    const std::uint64_t rate = job->rate.load(std::memory_order_relaxed);
    phase = job->phase.load(std::memory_order_relaxed);
    if (phase > 3) phase = 0;
    progress = total == 0 ? 0.f : static_cast<float>(std::min(static_cast<double>(done) / total, 1.0));
    if (phase == 1 && rate > 0) {
      const std::uint64_t rest = done > total ? 0 : total - done;
      left = to_u32(std::ceil(static_cast<double>(rest) / rate));
    }
  } else {
    // A simulated download runs at its own speed, the one the library's line
    // counts down with too.
    if (entry.sim_speed > 0) left = to_u32(std::ceil((1.0f - progress) / entry.sim_speed));
  }
  return DownloadRow{product->name, status_text(entry.paused, phase, left), product->color, progress, entry.sim};
}

std::vector<DownloadRow> download_rows(const std::vector<library::QueueEntry>& queue,
                                       const library::LibraryState& library) {
  std::vector<DownloadRow> rows;
  rows.reserve(4);
  for (const library::QueueEntry& entry : queue)
    if (auto row = download_row(library, entry)) rows.push_back(std::move(*row));
  return rows;
}

}  // namespace rail
