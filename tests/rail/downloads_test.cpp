// The rail's summary of the download queue.
#include "rail/downloads.h"

#include <gtest/gtest.h>

#include "library/library_fixtures.h"
#include "library/view.h"
#include "transfer/job.h"

namespace {

// A queue entry without a job, which download_row treats as a simulated download unless the test
// attaches one.
library::QueueEntry entry(std::string slug, Simulator sim = Simulator::fs2024) {
  library::QueueEntry e;
  e.slug = std::move(slug);
  e.sim = sim;
  return e;
}

// The phase numbers used below are 0 for asking for the link, 1 for downloading, 2 for checking
// and 3 for installing.
std::shared_ptr<transfer::Job> job(std::uint64_t done, std::uint64_t total, std::uint64_t rate, std::uint8_t phase) {
  auto j = std::make_shared<transfer::Job>();
  j->done = done;
  j->total = total;
  j->rate = rate;
  j->phase = phase;
  return j;
}

TEST(RailDownloads, DurationsAndPercentages) {
  // Minutes round up, so 61 s reads 2 min and 3599 s reads 60 min. From one hour on, the leftover
  // seconds are dropped: 3725 s is 1 h 2 min 5 s and reads 1 h 02.
  const std::vector<std::pair<std::uint32_t, std::string>> durations{
      {0, "0 s"},       {59, "59 s"},     {60, "1 min"},      {61, "2 min"},       {3599, "60 min"},
      {3600, "1 h 00"}, {3725, "1 h 02"}, {86399, "23 h 59"}, {360000, "100 h 00"}};
  for (const auto& [seconds, text] : durations) EXPECT_EQ(library::format_duration(seconds), text) << seconds;
  // Percentages are cut, not rounded, so 100 % appears only at the very end, and a negative
  // progress reads as 0 %.
  const std::vector<std::pair<float, std::string>> percents{
      {0.f, "0 %"}, {0.999f, "99 %"}, {1.f, "100 %"}, {-0.5f, "0 %"}, {0.5f, "50 %"}};
  for (const auto& [progress, text] : percents) EXPECT_EQ(rail::percent_text(progress), text) << progress;
}

TEST(RailDownloads, OneRowPerQueuedProductWithItsStatus) {
  const library::LibraryState library = libfix::empty_state({libfix::product("kestrel", "1.0.0")});
  struct Case {
    const char* what;
    std::shared_ptr<transfer::Job> job;
    float own_progress;
    bool paused;
    std::string status;
    float progress;
    float speed = 0.08f;  // a simulated download's own progress per second
  };
  // Simulated time left is the rest divided by the speed, rounded up: 1 / 0.08 = 12.5 gives 13 s,
  // 0.5 / 0.08 = 6.25 gives 7 s. With a job it comes from bytes and rate: (1000 - 250) / 50 = 15
  // s. A rate of 0 leaves the status empty, a total of 0 gives progress 0, and done beyond the
  // total is held at 1. Paused replaces the time left, here 10 s.
  const std::vector<Case> cases{
      {"waiting its turn, progress 0", nullptr, 0, false, "13 s left", 0},
      {"a simulated download half done", nullptr, 0.5f, false, "7 s left", 0.5f},
      {"a faster simulated download, as the library counts it", nullptr, 0, false, "8 s left", 0, 0.125f},
      {"the faster one half done", nullptr, 0.5f, false, "4 s left", 0.5f, 0.125f},
      {"asking for the link", job(0, 0, 0, 0), 0, false, "starting", 0},
      {"downloading with a known rate", job(250, 1000, 50, 1), 0, false, "15 s left", 0.25f},
      {"downloading, rate not known yet", job(250, 1000, 0, 1), 0, false, "", 0.25f},
      {"more done than the total", job(1200, 1000, 50, 1), 0, false, "0 s left", 1},
      {"checking", job(1000, 1000, 0, 2), 0, false, "checking", 1},
      {"installing", job(1000, 1000, 0, 3), 0, false, "installing", 1},
      {"an unknown phase", job(10, 1000, 0, 9), 0, false, "starting", 0.01f},
      {"paused while still downloading", job(500, 1000, 50, 1), 0, true, "paused", 0.5f},
  };
  for (const Case& c : cases) {
    library::QueueEntry e = entry("kestrel");
    e.job = c.job;
    e.sim_progress = c.own_progress;
    e.sim_speed = c.speed;
    e.paused = c.paused;
    const auto row = rail::download_row(library, e);
    // An assertion that ends the test, because the lines below dereference the row.
    ASSERT_TRUE(row) << c.what;
    EXPECT_EQ(row->status, c.status) << c.what;
    EXPECT_FLOAT_EQ(row->progress, c.progress) << c.what;
    EXPECT_EQ(row->name, "The kestrel");
    EXPECT_EQ(row->sim, Simulator::fs2024);
  }
}

TEST(RailDownloads, EntriesOfUnknownProductsAreLeftOut) {
  const library::LibraryState library =
      libfix::empty_state({libfix::product("kestrel", "1.0.0"), libfix::product("osprey", "1.0.0")});
  // Rows keep the queue's order with "gone" dropped, so a row's index may be lower than its
  // entry's place in the queue. The simulator comes from the entry.
  const std::vector<library::QueueEntry> queue{entry("osprey"), entry("gone"), entry("kestrel", Simulator::fs2020)};
  const auto rows = rail::download_rows(queue, library);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "The osprey");
  EXPECT_EQ(rows[1].name, "The kestrel");
  EXPECT_EQ(rows[1].sim, Simulator::fs2020);
  EXPECT_FALSE(rail::download_row(library, entry("Kestrel"))) << "slugs compare byte for byte";
}

}  // namespace
