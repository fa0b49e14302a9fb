// The demo pilot over the twenty real airports, and the replay of a seeded
// run in two separate processes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "check.h"
#include "tower/airport/airport.h"
#include "tower/airport_list.h"

namespace {

using namespace tower::sim;

tower::airport::Shared load(std::string_view code) {
  static tower::airport::Cache cache;
  return tower::airport::cached(cache, code);
}

TEST(SimAirports, TheDemoPlaysEveryAirportToTheEnd) {
  int completed = 0;
  for (std::string_view code : tower::AIRPORT_LIST) {
    const auto airport = load(code);
    ASSERT_TRUE(airport) << code;
    for (std::uint64_t seed : {1u, 7u, 2024u}) {
      const auto played = check::play_demo(airport, seed, 4 * 3600, seed != 1);
      EXPECT_EQ(played.broken, "") << code << " seed " << seed;
      EXPECT_TRUE(std::holds_alternative<Over>(played.end.sim.run_state)) << code << " seed " << seed;
      EXPECT_GE(played.end.sim.wave, 1u) << code;
      // A completed shift goes on in endless mode for two more waves.
      const auto* over = std::get_if<Over>(&played.end.sim.run_state);
      if (!over || over->lost) continue;
      ++completed;
      tower::sim::DemoRun endless = played.end;
      endless.sim.continue_endless();
      ASSERT_TRUE(endless.sim.endless);
      const auto more = check::play(endless, 3600, false, 11);
      EXPECT_EQ(more.broken, "") << code << " seed " << seed << " in endless mode";
      EXPECT_TRUE(more.end.sim.wave >= 11 || std::holds_alternative<Over>(more.end.sim.run_state)) << code;
    }
  }
  EXPECT_GT(completed, 0);
}

std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    pclose(pipe);
  }
  return out;
}

TEST(SimAirports, ASeededRunReplaysInAnotherProcess) {
  for (const char* code : {"KBOS", "LXGB"}) {
    const std::string command = std::string(TOWER_SIM_REPLAY) + " " + code + " 424242 600";
    const std::string first = run(command), second = run(command);
    ASSERT_FALSE(first.empty()) << code;
    EXPECT_EQ(first, second) << code;
    const auto here = check::play_demo(load(code), 424242, 600, true, true);
    char line[64];
    std::snprintf(line, sizeof line, "%016llx %016llx %d\n", static_cast<unsigned long long>(here.trajectory),
                  static_cast<unsigned long long>(check::digest(here.end.sim)), here.frames);
    EXPECT_EQ(first, line) << code;
    // A different seed gives a different run.
    EXPECT_NE(run(std::string(TOWER_SIM_REPLAY) + " " + code + " 424243 600"), first) << code;
  }
}

}  // namespace
