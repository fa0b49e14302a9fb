#pragma once
// The rail's summary of the download queue: one row per queued add-on whose
// product is in the catalog, with its progress and a short status.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/simulator.h"
#include "library/queue.h"
#include "library/state.h"
#include "ui/core/color.h"

namespace rail {

struct DownloadRow {
  std::string name;
  std::string status;  // a status word, the time left, or nothing
  ui::Color color;
  float progress = 0;  // 0..1 while a transfer runs
  Simulator sim = Simulator::fs2020;
};

// The progress as a whole percentage, never rounded up: "99 %".
std::string percent_text(float progress);

// None when no product has the entry's slug.
std::optional<DownloadRow> download_row(const library::LibraryState& library, const library::QueueEntry& entry);
// The rows of the entries whose product is known, in queue order.
std::vector<DownloadRow> download_rows(const std::vector<library::QueueEntry>& queue,
                                       const library::LibraryState& library);

}  // namespace rail
