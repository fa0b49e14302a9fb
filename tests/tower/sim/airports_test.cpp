// The twenty real airports: their runways numbered as they lie, the demo pilot
// over each of them, and the replay of a seeded run in two separate processes.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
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

// A runway end's number is its heading in tens of degrees ("6L" is 060,
// "36R" is 360), with the letter telling parallel runways apart.
float numbered_heading(const std::string& end) {
  int tens = 0;
  for (char c : end) {
    if (std::isdigit(static_cast<unsigned char>(c))) tens = tens * 10 + (c - '0');
  }
  return static_cast<float>(tens * 10);
}

// The bearing from `from` towards `to`, in degrees clockwise from north.
float bearing(tower::airport::Point from, tower::airport::Point to) {
  const float deg = std::atan2(to.x - from.x, to.y - from.y) * 180.0f / 3.14159265f;
  return deg < 0 ? deg + 360 : deg;
}

float apart(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

// Each end is painted and called by its number, and the game lands on it along
// the runway from its threshold: the two must agree, the magnetic variation
// and rounding of the twenty airports aside.
TEST(SimAirports, EachRunwayEndIsNumberedForTheWayItPoints) {
  for (std::string_view code : tower::AIRPORT_LIST) {
    const auto airport = load(code);
    ASSERT_TRUE(airport) << code;
    for (const auto& r : airport->data.runways) {
      const float le_way = bearing(r.a, r.b), he_way = bearing(r.b, r.a);
      EXPECT_LE(apart(le_way, numbered_heading(r.le)), 30.0f) << code << " " << r.le << " points " << le_way;
      EXPECT_LE(apart(he_way, numbered_heading(r.he)), 30.0f) << code << " " << r.he << " points " << he_way;
    }
  }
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
