#pragma once
// The download queue: the add-ons waiting to be installed or updated, in
// order. Only the first entry ever runs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/simulator.h"
#include "catalog/version.h"
#include "transfer/job.h"

namespace library {

// One queued or running install or update.
struct QueueEntry {
  std::string slug;
  std::shared_ptr<transfer::Job> job;  // absent until the entry starts
  // 0: the job runs; 1: the job ended and its outcome was taken (paused); 2: no job yet.
  std::uint8_t state = 2;
  catalog::Version version;  // of the build being installed; 0.0.0 when it has none
  float sim_progress = 0;    // of a simulated download, while the folders are unknown
  float sim_speed = 0.08f;   // its progress per second
  Simulator sim = Simulator::fs2020;
  bool paused = false;
};

// The first entry for `sim` whose slug equals `slug` byte for byte.
const QueueEntry* find_download(const std::vector<QueueEntry>& queue, Simulator sim, std::string_view slug);

// Whether the entry's job checks the archive or swaps it into place: a
// cancel then would leave the add-on half installed.
bool busy_phase(const QueueEntry& entry);

// Remove, in place, the entries of `slug` for `sim`: every one but one that
// is busy, or every one whatever its job. The others keep their order.
void drop_finished_jobs(std::vector<QueueEntry>& queue, std::string_view slug, Simulator sim);
void drop_jobs(std::vector<QueueEntry>& queue, std::string_view slug, Simulator sim);

}  // namespace library
