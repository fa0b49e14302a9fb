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
