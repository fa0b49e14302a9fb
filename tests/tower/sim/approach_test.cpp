// Landing clearance, stop distances, grades and departures.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"

namespace {

using namespace tower::sim;

Sim calm_sim(fixture::Options o = {}) {
  Sim s = fixture::sim(o);
  fixture::calm(s);
  return s;
}

std::uint32_t holding_arrival(Sim& s, AircraftKind kind = AircraftKind::AIRLINER) {
  const auto [ok, id] = s.spawn_arrival(kind, 1);
  EXPECT_TRUE(ok);
  return id;
}

TEST(SimApproach, ClearancePathEndsAtThresholdAndTouchdown) {
  Sim s = calm_sim();
  const auto id = holding_arrival(s);
  ASSERT_TRUE(s.clear_to_land(id, 0));
  const auto& f = std::get<Flying>(s.find(id)->state);
  ASSERT_GE(f.points.size(), 3u);
  EXPECT_EQ(f.points[f.points.size() - 2], s.halves[0].threshold);
  EXPECT_NEAR(f.points.back().x, -1500 + 150, 1e-3);  // touchdown min(0.08 x 3000, 150) past the threshold
  EXPECT_EQ(f.points.size(), f.cum.size());
  EXPECT_EQ(f.cum[0], 0);
  EXPECT_EQ(f.half, 0u);
  EXPECT_EQ(f.flown, 0);
  // Run-in west of 09's threshold is 1500 - 150 - ... = 1350 m to the inner frame:
  // m = min(clamp(4500, 600, 1200) + 250, max(1350 - 600, min(1350, 400))) = 750.
  EXPECT_NEAR(f.final_len, std::fmax(750 - 250, 3 * 0.85f * 200), 1e-3);
  for (Point p : f.points) {
    EXPECT_LE(std::fabs(p.x), 3000 + 200);
    EXPECT_LE(std::fabs(p.y), 2000 + 200);
  }
  EXPECT_FALSE(s.clear_to_land(id, 4));  // a strip is not for an airliner
  EXPECT_FALSE(s.clear_to_land(9999, 0));
}

TEST(SimApproach, ReclearingUntilShortFinal) {
  Sim s = calm_sim();
  const auto id = holding_arrival(s);
  ASSERT_TRUE(s.clear_to_land(id, 0));
  auto& f = std::get<Flying>(s.find(id)->state);
  f.flown = 50;
  ASSERT_TRUE(s.clear_to_land(id, 1));
  auto& g = std::get<Flying>(s.find(id)->state);
  EXPECT_EQ(g.half, 1u);
  EXPECT_EQ(g.flown, 0);
  g.flown = g.cum.back() - g.final_len;  // on short final
  EXPECT_FALSE(s.clear_to_land(id, 0));
  EXPECT_FALSE(s.can_hold(id, 1));
}

TEST(SimApproach, ThresholdOutsideTheInnerFrame) {
  auto d = fixture::data();
  d.runways[0].a = {-2900, 0};  // beyond half_w - 150
  auto a = std::make_shared<tower::airport::Airport>();
  a->data = d;
  Sim s = Sim::create(a, 2);
  const auto id = holding_arrival(s);
  ASSERT_TRUE(s.clear_to_land(id, 0));
  EXPECT_NEAR(std::get<Flying>(s.find(id)->state).final_len, 3 * 0.85f * s.base_speed, 1e-3);
}

TEST(SimApproach, TurnStraightTurnPaths) {
  const tower::airport::Half frame{3000, 2000};
  // Already on the extended centre line, heading for the runway: arcs near 0.
  auto straight = approach_path({0, 0}, {1, 0}, frame, {-2000, 0}, 0, 283, 1000);
  ASSERT_TRUE(straight);
  EXPECT_NEAR(straight->first, 1000 + 0.95f * 1000, 1);
  // A fix beyond the box around the frame gives no path.
  EXPECT_FALSE(approach_path({0, 0}, {1, 0}, frame, {0, 500}, 0, 283, 3500));
  const auto curve = bezier_points({0, 0}, {1, 0}, {2, 0}, {3, 0});
  ASSERT_EQ(curve.size(), 49u);
  EXPECT_EQ(curve.front(), (Point{0, 0}));
  EXPECT_NEAR(curve.back().x, 3, 1e-5);
}

TEST(SimApproach, StopDistances) {
  Sim s = calm_sim();
  // Paved: td + 0.95 x needed, within the runway.
  const float td = 150;
  EXPECT_NEAR(s.stop_distance(AircraftKind::AIRLINER, 0), td + 5500 * 0.3048f * 0.95f, 0.01);
  // A strip: max(td + 80, min(0.6 L, 320)) with L = 500 m and td = 40.
  EXPECT_NEAR(s.stop_distance(AircraftKind::BUSH_DUNMORE, 4), 300, 1e-3);
  // A short paved half: L - 30, below td + 60.
  auto d = fixture::data();
  d.runways[0].a = {-40, 0};
  d.runways[0].b = {40, 0};
  d.runways[0].len_ft = 260;
  auto a = std::make_shared<tower::airport::Airport>();
  a->data = d;
  Sim tiny = Sim::create(a, 2);
  EXPECT_NEAR(tiny.stop_distance(AircraftKind::BUSH_DUNMORE, 0), 50, 1e-3);
  // FAST EXIT on a 4000 m runway: e = min(2400, clamp(1400, 700, 1300)) = 1300.
  d = fixture::data();
  d.runways[0].a = {-2000, 0};
  d.runways[0].b = {2000, 0};
  a = std::make_shared<tower::airport::Airport>();
  a->data = d;
  Sim big = Sim::create(a, 2);
  fixture::calm(big);
  EXPECT_FALSE(big.fast_exit_shortens(AircraftKind::TALLOW, 0));
  big.fast_exit[0] = true;
  EXPECT_TRUE(big.fast_exit_shortens(AircraftKind::TALLOW, 0));
  EXPECT_FLOAT_EQ(big.stop_distance_with_exit(AircraftKind::TALLOW, 0), 1300);
  EXPECT_FALSE(big.fast_exit_shortens(AircraftKind::MERROW, 0));  // it stops before the exit anyway
}

TEST(SimGrades, RecordingALanding) {
  Sim s = calm_sim();
  const auto id = holding_arrival(s, AircraftKind::CORVANE);
  s.queue_status = {0};
  s.find(id)->queue_ref = 0;
  s.combo = 7;
  s.record_landing(0, LandingGrade::Smooth);
  const Aircraft& a = s.aircraft[0];
  EXPECT_FLOAT_EQ(s.score, 510);
  EXPECT_EQ(*a.label->line1, "SMOOTH \u00b7 85 %");
  EXPECT_EQ(*a.label->line2, "+510 \u00b7 200 \u00d7 85 % \u00d7 3");
  EXPECT_EQ(a.label->style, kStyleOrdinary);
  EXPECT_EQ(s.combo, 8u);
  EXPECT_EQ(s.landings, 1u);
  EXPECT_EQ(s.queue_status[0], kLandedWell);

  Sim v = calm_sim();
  holding_arrival(v, AircraftKind::VANTOR);
  v.aircraft[0].vip = true;
  v.record_landing(0, LandingGrade::Butter);
  EXPECT_EQ(*v.aircraft[0].label->line2, "+1200 \u00b7 600 \u00d7 100 % \u00d7 2 VIP");
  EXPECT_EQ(*v.aircraft[0].label->line1, "100 % \u2013 BUTTER");
  EXPECT_EQ(v.butters, 1u);
  v.combo = 30;
  v.aircraft[0].vip = false;
  v.record_landing(0, LandingGrade::Overrun);  // multiplier capped at 5; an overrun still counts
  EXPECT_EQ(*v.aircraft[0].label->line2, "+600 \u00b7 600 \u00d7 20 % \u00d7 5");
  EXPECT_EQ(v.combo, 31u);
}

TEST(SimGrades, DivertingWithAStrike) {
  Sim s = calm_sim();
  holding_arrival(s);
  s.aircraft[0].pos = {0, 0};
  s.queue_status = {1};
  s.aircraft[0].queue_ref = 0;
  s.divert_with_strike(0, "DIVERTED \u00b7 FUEL");
  const auto& d = std::get<Divert>(s.aircraft[0].state);
  EXPECT_EQ(d.dir, (Point{1, 0}));
  EXPECT_EQ(*s.aircraft[0].label->line2, "strike 1/3");
  EXPECT_EQ(s.strikes, 1u);
  EXPECT_EQ(s.queue_status[0], kDiverted);
  s.aircraft[0].pos = {0, -300};
  s.divert_with_strike(0, "X");
  EXPECT_NEAR(std::get<Divert>(s.aircraft[0].state).dir.y, -1, 1e-6);
}

TEST(SimGrades, OppositeTraffic) {
  Sim s = calm_sim();
  EXPECT_FALSE(s.nearest_opposite_traffic(0));
  holding_arrival(s);
  holding_arrival(s);
  s.aircraft[0].state = Rollout{1, 500, 30, 1200, 0, LandingGrade::Firm, false, true};
  s.aircraft[1].state = TakeoffRoll{1, {}, 3, 100, 800, 1400};
  const auto o = s.nearest_opposite_traffic(0);  // 27's roll-out ends 1200 m from 27's threshold
  ASSERT_TRUE(o);
  EXPECT_NEAR(o->second, 3000 - 1400, 1e-3);  // the takeoff zone reaches farther toward 09's threshold
  EXPECT_FALSE(o->first);
  std::get<TakeoffRoll>(s.aircraft[1].state).end = 1200;
  EXPECT_TRUE(s.nearest_opposite_traffic(0)->first);   // equal: the earlier aircraft's flag
  EXPECT_FALSE(s.nearest_opposite_traffic(1));         // same half: not opposite
  std::get<Rollout>(s.aircraft[0].state).stop = 3200;  // beyond 09's threshold
  std::get<TakeoffRoll>(s.aircraft[1].state).end = 100;
  EXPECT_LT(s.nearest_opposite_traffic(0)->second, 0);
}

TEST(SimDepartures, TakeoffProfile) {
  auto d = fixture::data();
  d.runways[0].a = {-1000, 0};
  d.runways[0].b = {1000, 0};
  auto a = std::make_shared<tower::airport::Airport>();
  a->data = d;
  Sim s = Sim::create(a, 2);
  fixture::calm(s);
  const auto [lo, end] = s.takeoff_profile(AircraftKind::CORVANE, 0);  // 3000 ft on a 2000 m half
  EXPECT_NEAR(lo, 731.52, 1e-2);
  EXPECT_NEAR(end, 1331.52, 1e-2);
  d.runways[0].a = {-150, 0};
  d.runways[0].b = {150, 0};
  a = std::make_shared<tower::airport::Airport>();
  a->data = d;
  Sim t = Sim::create(a, 2);
  fixture::calm(t);
  const auto [lo2, end2] = t.takeoff_profile(AircraftKind::CORVANE, 0);
  EXPECT_FLOAT_EQ(lo2, 250);
  EXPECT_FLOAT_EQ(end2, 300);
}

TEST(SimDepartures, BlockersAndClearance) {
  Sim s = calm_sim();
  const auto dep = s.spawn_departure(AircraftKind::MERROW, 0);
  EXPECT_FALSE(s.takeoff_blocker(dep));
  EXPECT_EQ(*s.takeoff_blocker(9999), "NOT READY");
  s.runways[0].closed_until = 10;
  EXPECT_EQ(*s.takeoff_blocker(dep), "RUNWAY CLOSED");
  s.runways[0].closed_until = 0;

  const auto arr = holding_arrival(s);
  ASSERT_TRUE(s.clear_to_land(arr, 1));  // opposite half, same runway
  auto& f = std::get<Flying>(s.find(arr)->state);
  EXPECT_FALSE(s.takeoff_blocker(dep));
  f.flown = f.cum.back() - 200;  // on short final: the same runway blocks whatever the distances
  EXPECT_EQ(*s.takeoff_blocker(dep), "TRAFFIC ON SHORT FINAL");
  const auto [conflict, margin] = s.takeoff_gap(dep);
  EXPECT_TRUE(conflict);
  EXPECT_EQ(margin, 0);
  s.find(arr)->state = Rollout{1, 200, 30, 2000, 0, LandingGrade::Firm, true, false};  // leaving: no block
  EXPECT_FALSE(s.takeoff_blocker(dep));
  s.find(arr)->state = Rollout{1, 200, 30, 2000, 0, LandingGrade::Firm, false, false};
  EXPECT_EQ(*s.takeoff_blocker(dep), "RUNWAY IN USE");
  s.find(arr)->state = Vanish{0, 1};

  const auto heli = s.spawn_arrival(AircraftKind::BRAKKA, 1).second;
  s.find(heli)->pos = {0, 100};
  EXPECT_EQ(*s.takeoff_blocker(dep), "HELICOPTER OVER RUNWAY");
  s.find(heli)->state = OnPad{0, 0};
  EXPECT_FALSE(s.takeoff_blocker(dep));

  EXPECT_FALSE(s.clear_takeoff(dep, 2));  // another runway
  ASSERT_TRUE(s.clear_takeoff(dep, 1));   // the opposite half of the same runway rolls on the Ready half
  const auto& roll = std::get<TakeoffRoll>(s.find(dep)->state);
  EXPECT_EQ(roll.half, 0u);
  EXPECT_FLOAT_EQ(roll.dist, 40);
  EXPECT_FALSE(s.clear_takeoff(dep, 0));
}

TEST(SimDepartures, CrossingRunwaysConflictNearTheCrossing) {
  Sim s = calm_sim();
  // 09's zone reaches the crossing at 1500 m only for zones ending at 1420 m or more.
  EXPECT_TRUE(s.zone_conflict(0, 1500, 2, 1100, 1300));  // 18's span covers the crossing at 1200 m
  EXPECT_FALSE(s.zone_conflict(0, 1000, 2, 1100, 1300));
  EXPECT_FALSE(s.zone_conflict(0, 1500, 2, 0, 1000));
  EXPECT_TRUE(s.zone_conflict(0, 10, 1, 0, 0));  // same runway
  EXPECT_FALSE(s.zone_conflict(0, 3000, 4, 0, 500));
}

TEST(SimDepartures, GapBeforeAnArrival) {
  Sim s = calm_sim();
  const auto dep = s.spawn_departure(AircraftKind::MERROW, 0);
  const auto arr = holding_arrival(s);
  ASSERT_TRUE(s.clear_to_land(arr, 1));
  auto& f = std::get<Flying>(s.find(arr)->state);
  f.flown = 0;
  f.cum.back() = 1e6f;  // very far out: no conflict
  EXPECT_FALSE(s.takeoff_gap(dep).first);
  f.cum.back() = 260 + 0.85f * 200 * 5;  // 5 s to the 260 m mark
  const auto [conflict, margin] = s.takeoff_gap(dep);
  EXPECT_TRUE(conflict);
  EXPECT_NEAR(margin, 5, 1e-3);
  EXPECT_FALSE(s.takeoff_gap(arr).first);  // not a departure
}

}  // namespace
