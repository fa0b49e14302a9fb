/*
 * Checks three pieces of logic that need no running application: the order in which pictures are
 * queued for blurring, the time until an aircraft uses a runway, and the outline of the wind
 * arrow. The tests share no state, and each builds its input by hand, so the expected numbers can
 * be worked out from the literals beside them.
 */
#include "widgets/routines.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using prefetch::BlurKind;

// Covers come out before backdrops, each list in its given order. D is skipped because the
// predicate knows it, while C appears twice: the sequence does not remember what it has handed
// out.
TEST(BlurJobs, CoversFirstThenUnknownBackdrops) {
  const std::set<std::filesystem::path> known = {"/m/D.jpg"};
  prefetch::BlurJobSequence jobs({"/m/A.jpg", "/m/B.jpg"}, {"/m/C.jpg", "/m/D.jpg", "/m/E.jpg", "/m/C.jpg"},
                                 [&](const std::filesystem::path& p) { return known.count(p) > 0; });
  std::vector<std::pair<BlurKind, std::string>> got;
  while (auto job = jobs.next()) got.emplace_back(job->kind, job->path.string());
  const std::vector<std::pair<BlurKind, std::string>> want = {{BlurKind::Cover, "/m/A.jpg"},
                                                              {BlurKind::Cover, "/m/B.jpg"},
                                                              {BlurKind::Backdrop, "/m/C.jpg"},
                                                              {BlurKind::Backdrop, "/m/E.jpg"},
                                                              {BlurKind::Backdrop, "/m/C.jpg"}};
  EXPECT_EQ(got, want);
  // An exhausted sequence keeps answering with nothing, so polling it again does no harm. With
  // empty lists even a null predicate is accepted.
  EXPECT_FALSE(jobs.next());
  prefetch::BlurJobSequence none({}, {}, nullptr);
  EXPECT_FALSE(none.next());
  EXPECT_EQ((prefetch::BlurJob{BlurKind::Cover, "x"}.factor()), 3u);
  EXPECT_EQ((prefetch::BlurJob{BlurKind::Backdrop, "x"}.factor()), 8u);
}

TEST(RunwayTime, ByState) {
  using namespace tower::sim;
  Sim sim;
  sim.base_speed = 60;
  // This is 0.85 * 60 = 51, the speed by which the remaining flight distance is divided below.
  const float a = 0.85f * sim.base_speed;
  auto plane = [](AircraftState state) {
    Aircraft aircraft;
    aircraft.state = std::move(state);
    return aircraft;
  };
  auto flying = runway_time(a, sim, plane(Flying{{{0, 0}, {500, 0}, {1200, 0}}, {0, 500, 1200}, 3, 180, 300}));
  ASSERT_TRUE(flying);
  // The path is 1200 long and 180 of it is flown: (1200 - 180) / 51 = 20 seconds.
  EXPECT_NEAR(flying->seconds, 20, 1e-4f);
  EXPECT_EQ(flying->half, 3u);
  auto roll = runway_time(a, sim, plane(TakeoffRoll{1, {}, 0, 32, 800, 1100}));
  ASSERT_TRUE(roll);
  EXPECT_NEAR(roll->seconds, 33.89f, 0.01f);
  EXPECT_NEAR(runway_time(a, sim, plane(TakeoffRoll{1, {}, 0.5f, 32, 800, 1100}))->seconds, roll->seconds - 0.5f,
              1e-4f);
  // The fourth value makes no difference between 32 and 40, so the time is the same as for the
  // first roll.
  EXPECT_FLOAT_EQ(runway_time(a, sim, plane(TakeoffRoll{1, {}, 0, 40, 800, 1100}))->seconds, roll->seconds);
  // At 1200 the whole roll counts as 2 seconds: 0.5 elapsed leaves 1.5, and 3 elapsed leaves 0
  // rather than a negative time.
  EXPECT_FLOAT_EQ(runway_time(a, sim, plane(TakeoffRoll{1, {}, 0.5f, 1200, 800, 1100}))->seconds, 1.5f);
  EXPECT_FLOAT_EQ(runway_time(a, sim, plane(TakeoffRoll{1, {}, 3, 1200, 800, 1100}))->seconds, 0);
  auto landing = runway_time(a, sim, plane(Rollout{2, 300, 40, 900, 1, LandingGrade::Firm, false, false}));
  ASSERT_TRUE(landing);
  // A landed aircraft is on the runway already, so the answer is zero seconds, which differs from
  // the empty answer given for the waiting states below.
  EXPECT_EQ(landing->seconds, 0);
  EXPECT_EQ(landing->half, 2u);
  EXPECT_FALSE(runway_time(a, sim, plane(Holding{0, 0.5f})));
  EXPECT_FALSE(runway_time(a, sim, plane(Ready{1, 3})));
  // An empty path has length 0 with 10 already flown. The result may be negative, so callers must
  // treat anything up to zero as now.
  EXPECT_LE(runway_time(a, sim, plane(Flying{{}, {}, 0, 10, 0}))->seconds, 0);
}

TEST(WindArrow, PointsWhereTheWindGoes) {
  // Wind is named by where it comes from, so half a turn is added. From 0 degrees it blows down
  // the screen: the direction is (0, 1) and the tip lies 9 below the centre, at (12, 21).
  const float theta = (0 + 180) * 0.017453292f;
  const auto path =
      tower::scene::wind_arrow_path({12, 12}, std::sin(theta), -std::cos(theta), std::cos(theta), std::sin(theta));
  const auto& e = path.elements();
  ASSERT_EQ(e.size(), 5u);
  const ui::Point want[] = {{12, 21}, {7.5f, 9.5f}, {12, 12}, {16.5f, 9.5f}};
  // Only the first four elements carry a point; the fifth closes the outline and is checked by its
  // verb.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(e[i].p[0].x, want[i].x, 1e-4f) << i;
    EXPECT_NEAR(e[i].p[0].y, want[i].y, 1e-4f) << i;
  }
  EXPECT_EQ(e[4].verb, ui::canvas::Path::Verb::Close);
}

}  // namespace
