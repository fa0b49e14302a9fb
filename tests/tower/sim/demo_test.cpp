// The demo pilot plays whole runs with every rule of the records holding at
// every frame.
#include <gtest/gtest.h>

#include "check.h"
#include "fixture.h"

namespace {

using namespace tower::sim;

TEST(SimDemo, PlaysTheTestFieldToTheEnd) {
  for (std::uint64_t seed : {1u, 7u, 12345u}) {
    for (bool events : {false, true}) {
      fixture::Options o;
      o.icao = events ? "KLAX" : "TEST";  // an airport code gives the run an event to roll
      const auto played = check::play_demo(fixture::airport(o), seed, 3600, events);
      EXPECT_EQ(played.broken, "") << "seed " << seed;
      EXPECT_TRUE(std::holds_alternative<Over>(played.end.sim.run_state)) << "seed " << seed;
      EXPECT_GE(played.end.sim.wave, 1u);
      EXPECT_GT(played.end.sim.landings, 0u);
    }
  }
}

}  // namespace
