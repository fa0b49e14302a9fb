/*
 * Checks how queue entries are found and dropped by slug and simulator. Each test builds a small
 * queue by hand and compares what is found or left over with the expected entries, in queue order.
 * A lookup answers with a pointer into the vector it was given, so its results are compared by
 * address. The dropping functions change the vector they are given, so they run on copies and the
 * source queue stays whole for the comparison.
 */
#include "library/queue.h"

#include <gtest/gtest.h>

namespace {

library::QueueEntry entry(std::string slug, Simulator sim, std::uint8_t state = 2) {
  library::QueueEntry e;
  e.slug = std::move(slug);
  e.sim = sim;
  e.state = state;
  return e;
}

}  // namespace

TEST(FindDownload, TheFirstEntryOfTheSimulatorWithExactlyThatSlug) {
  const std::vector<library::QueueEntry> queue = {
      entry("kestrel", Simulator::fs2024, 0), entry("Heron", Simulator::fs2020), entry("heron", Simulator::fs2024, 1),
      entry("heron", Simulator::fs2020, 2), entry("heron", Simulator::fs2020, 1)};
  struct Case {
    Simulator sim;
    std::string slug;
    const library::QueueEntry* want;
  } cases[] = {
      {Simulator::fs2020, "heron", &queue[3]},  // the earlier fs2020 entry, not the later one
      {Simulator::fs2024, "heron", &queue[2]},  // the other simulator's entry is skipped
      {Simulator::fs2020, "Heron", &queue[1]},  // letter case counts
      {Simulator::fs2020, "kestrel", nullptr},  // queued only for the other simulator
      {Simulator::fs2024, "heron ", nullptr},   // no trimming
      {Simulator::fs2024, "", nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(library::find_download(queue, c.sim, c.slug), c.want) << c.slug << " " << int(c.sim);
  EXPECT_EQ(library::find_download({}, Simulator::fs2020, "heron"), nullptr);
}

namespace {

// With a phase the entry gets its own job and state 0; without one it keeps a null job and state
// 2, like an entry still waiting.
library::QueueEntry with_job(std::string slug, Simulator sim, std::optional<transfer::Phase> phase) {
  library::QueueEntry e = entry(std::move(slug), sim, phase ? 0 : 2);
  if (phase) {
    e.job = std::make_shared<transfer::Job>();
    e.job->set_phase(*phase);
  }
  return e;
}

std::vector<std::string> described(const std::vector<library::QueueEntry>& queue) {
  std::vector<std::string> out;
  for (const auto& e : queue) out.push_back(e.slug + (e.sim == Simulator::fs2024 ? "/24" : "/20"));
  return out;
}

}  // namespace

TEST(QueueDrops, OnlyThatSlugAndSimulatorGoAndABusyInstallStaysUnlessAllAreDropped) {
  using P = transfer::Phase;
  const std::vector<library::QueueEntry> queue = {
      with_job("heron", Simulator::fs2020, P::Installing), with_job("kestrel", Simulator::fs2020, P::Downloading),
      with_job("heron", Simulator::fs2024, P::Asking),     with_job("heron", Simulator::fs2020, P::Downloading),
      with_job("heron", Simulator::fs2020, std::nullopt),  with_job("heron", Simulator::fs2020, P::Checking),
      with_job("heron", Simulator::fs2020, P::Asking),     with_job("kestrel", Simulator::fs2024, std::nullopt)};

  // Copying the vector copies the shared job pointers, so an entry in the copy can be recognised
  // by its job. Of the five heron entries for FS2020, the ones at 0 (installing) and 5 (checking)
  // stay, and those at 3, 4 and 6 go, which moves entry 5 to place 3.
  auto finished = queue;
  library::drop_finished_jobs(finished, "heron", Simulator::fs2020);
  const std::vector<std::string> kept = {"heron/20", "kestrel/20", "heron/24", "heron/20", "kestrel/24"};
  EXPECT_EQ(described(finished), kept);
  EXPECT_EQ(finished[0].job, queue[0].job) << "the installing entry stays where it was";
  EXPECT_EQ(finished[3].job, queue[5].job) << "and so does the checking one";

  auto all = queue;
  // Here the phase doesn't matter: all five heron entries for FS2020 go, and the FS2024 one stays.
  library::drop_jobs(all, "heron", Simulator::fs2020);
  const std::vector<std::string> left = {"kestrel/20", "heron/24", "kestrel/24"};
  EXPECT_EQ(described(all), left);

  auto none = queue;
  library::drop_jobs(none, "Heron", Simulator::fs2020);
  library::drop_finished_jobs(none, "heron ", Simulator::fs2020);
  EXPECT_EQ(none.size(), queue.size()) << "slugs match byte for byte";
}
