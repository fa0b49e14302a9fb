#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "tower/sim/random.h"

namespace {

using namespace tower::sim;

TEST(SimRandom, DrawsFollowTheGenerator) {
  std::uint64_t s = 0;
  const std::uint64_t first = rng::draw(s);
  EXPECT_EQ(s, 0x2d358dccaa6c78a5ull);
  const unsigned __int128 p = static_cast<unsigned __int128>(s) * (s ^ 0x8bb84b93962eacc9ull);
  EXPECT_EQ(first, static_cast<std::uint64_t>(p >> 64) ^ static_cast<std::uint64_t>(p));
  std::uint64_t a = 42, b = 42;
  for (int i = 0; i < 1000; ++i) {
    const float u = rng::unit(a);
    EXPECT_GE(u, 0.f);
    EXPECT_LT(u, 1.f);
    EXPECT_LT(rng::below(b, 7), 7u);
  }
  std::uint64_t one = 5;
  EXPECT_EQ(rng::below(one, 1), 0u);
}

TEST(SimBuild, RunwaysHalvesStripAndLane) {
  const Sim s = fixture::sim();
  ASSERT_EQ(s.runways.size(), 4u);
  ASSERT_EQ(s.halves.size(), 8u);
  const char* names[] = {"09", "27", "18", "36", "TAXIWAY", "TAXIWAY", "WATER", "WATER"};
  for (std::size_t h = 0; h < 8; ++h) {
    EXPECT_EQ(s.halves[h].name, names[h]) << h;
    EXPECT_EQ(s.halves[h].runway, h / 2) << h;
  }
  EXPECT_EQ(s.runways[2].surface, kStrip);
  EXPECT_EQ(s.runways[3].surface, kWater);
  // The document's length in feet, not |b - a|, for paved runways; strips and lanes convert.
  EXPECT_FLOAT_EQ(s.halves[0].length_ft, 9843);
  EXPECT_FLOAT_EQ(s.halves[0].length_m, 3000);
  EXPECT_FLOAT_EQ(s.halves[4].length_ft, 500 / 0.3048f);
  EXPECT_FLOAT_EQ(s.halves[1].threshold.x, 1500);
  EXPECT_FLOAT_EQ(s.halves[1].dir.x, -1);
  // The lane runs along its compass heading, the first half pointing along it.
  EXPECT_NEAR(s.runways[3].a.x, 1050, 1e-3);
  EXPECT_NEAR(s.runways[3].b.x, 1950, 1e-3);
  EXPECT_NEAR(s.halves[6].dir.x, 1, 1e-6);
  for (const auto& flags : {s.fast_exit, s.crosswind_kit, s.ils}) EXPECT_EQ(flags, std::vector<bool>(4, false));
  EXPECT_EQ(s.exit_sides.size(), 8u);
}

TEST(SimBuild, CrossingsAreListedOnBothRunways) {
  const Sim s = fixture::sim();
  ASSERT_EQ(s.runways[0].crossings.size(), 1u);
  ASSERT_EQ(s.runways[1].crossings.size(), 1u);
  EXPECT_EQ(s.runways[0].crossings[0].runway, 1u);
  EXPECT_EQ(s.runways[1].crossings[0].runway, 0u);
  EXPECT_NEAR(s.runways[0].crossings[0].point.x, 0, 1e-3);
  EXPECT_NEAR(s.runways[1].crossings[0].point.y, 0, 1e-3);
  // The strip and the lane never take part in crossings.
  EXPECT_TRUE(s.runways[2].crossings.empty());

  fixture::Options apart;
  apart.crossing = false;
  auto d = fixture::data(apart);
  d.runways.push_back({"08", "26", 6000, 30, {-1500, 400}, {1500, 700}});  // beside, not across
  d.runways.push_back({"01", "19", 4000, 30, {2000, -500}, {2000, 500}});  // beyond the first runway's end
  auto a = std::make_shared<tower::airport::Airport>();
  a->data = d;
  const Sim t = Sim::create(a, 1);
  for (std::size_t r = 0; r < 3; ++r) EXPECT_TRUE(t.runways[r].crossings.empty()) << r;
}

TEST(SimBuild, HelipadsNearTheCentreFirstThenSpreadOut) {
  const Sim s = fixture::sim();
  // Candidates: (-1800, 900), (-1700, 1000), (1800, 1000), (-600, 1000); (0, 1500) is on the
  // extended centre line and (2900, 0) too near the frame's edge.
  ASSERT_EQ(s.helipads.size(), 3u);
  EXPECT_EQ(s.helipads[0], (Point{-600, 1000}));
  EXPECT_EQ(s.helipads[1], (Point{1800, 1000}));
  EXPECT_EQ(s.helipads[2], (Point{-1800, 900}));

  auto d = fixture::data();
  d.helipads = {{-1800, 900}, {-1700, 1000}, {-1600, 800}};
  auto a = std::make_shared<tower::airport::Airport>();
  a->data = d;
  const Sim close = Sim::create(a, 1);
  ASSERT_EQ(close.helipads.size(), 1u);  // all within 500 m: only the one nearest the centre
  EXPECT_EQ(close.helipads[0], (Point{-1600, 800}));

  fixture::Options none;
  none.helipads = false;
  EXPECT_TRUE(fixture::sim(none).helipads.empty());
}

TEST(SimBuild, ExitSidesPreferTheTaxiwayAndPairOpposite) {
  const Sim s = fixture::sim();
  // Both directions of 09/27 would leave toward the taxiway south of it; the
  // pairing keeps 09's side and flips 27's, both options being dry and equal.
  EXPECT_EQ(s.exit_sides[0], (Point{0, -1}));
  EXPECT_EQ(s.exit_sides[1], (Point{0, 1}));
  EXPECT_LT(dot(s.exit_sides[2], s.exit_sides[3]), 0);
}

TEST(SimBuild, ExitWetnessCountsWaterAlongTheExitPath) {
  auto d = fixture::data();
  d.water = {{fixture::box(-1000, -600, 0, -10)}};  // water right beside 09/27, south of it
  auto a = std::make_shared<tower::airport::Airport>();
  a->data = d;
  const Sim s = Sim::create(a, 1);
  EXPECT_GT(s.exit_wetness(0, Point{0, -1}), 0);
  EXPECT_EQ(s.exit_wetness(0, Point{0, 1}), 0);
  EXPECT_EQ(s.exit_sides[0], (Point{0, 1}));  // away from the water
  EXPECT_GE(s.side_score(0, {-450, 0}, {0, -1}), 10);
}

TEST(SimBuild, StartingValuesAndStreams) {
  const Sim s = fixture::sim({}, 99);
  EXPECT_TRUE(std::holds_alternative<Break>(s.run_state));
  EXPECT_FLOAT_EQ(std::get<Break>(s.run_state).resume_at, 1.5f);
  EXPECT_EQ(s.next_id, 1u);
  EXPECT_EQ(s.wave, 0u);
  EXPECT_FLOAT_EQ(s.base_speed, 200);
  EXPECT_EQ(s.cards.kinds[0], kNoCard);
  EXPECT_EQ(s.next_event, kNoEvent);
  EXPECT_EQ(s.wave_special, kNoSpecial);
  EXPECT_EQ(s.rng_dept, 99u ^ 0x44455054u);
  EXPECT_EQ(s.rng_event, 99u ^ 0x45564e54u);
  EXPECT_EQ(s.rng_plus, 99u ^ 0x4e472b2bu);
  EXPECT_NE(s.rng_heli, s.rng_dept);
  std::uint64_t r = 99;
  const float r1 = rng::unit(r), r2 = rng::unit(r);
  EXPECT_EQ(s.rng, r);
  EXPECT_FLOAT_EQ(s.wind_dir, 360 * r1);
  EXPECT_FLOAT_EQ(s.wind_speed, 4 * r2);
  EXPECT_EQ(s.wind_gust, 0);
}

TEST(SimBuild, AirportWithoutLaneOrStripHasOnlyPavedRunways) {
  fixture::Options o;
  o.lane = false;
  o.strip = false;
  const Sim s = fixture::sim(o);
  ASSERT_EQ(s.runways.size(), 2u);
  for (const auto& r : s.runways) EXPECT_EQ(r.surface, kPaved);
}

TEST(SimBuild, FarFromRunways) {
  const Sim s = fixture::sim();
  EXPECT_FALSE(far_from_runways({-1600, 200}, s.runways));  // 200 m from the extended end of 09
  EXPECT_FALSE(far_from_runways({-1700, 240}, s.runways));
  EXPECT_TRUE(far_from_runways({-1000, 300}, s.runways));
  EXPECT_TRUE(far_from_runways({-550, -600}, s.runways));                  // on the strip, which does not count
  EXPECT_TRUE(far_from_runways({0, 0}, std::span(s.runways).subspan(2)));  // no paved runway: every point
}

}  // namespace
