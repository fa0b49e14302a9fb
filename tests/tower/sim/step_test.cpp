// The fixed step: clock, banners, waves, fuel, the landing gate, touchdown,
// roll-out and takeoff, and the frame advance with the demo pilot.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "tower/sim/runway_time.h"
#include "tower/sim/step_parts.h"

namespace {

using namespace tower::sim;
constexpr float kDt = 1.0f / 60;

// The starting point of nearly all tests here: the fixture's airport with the options given, then
// made calm, so that the grades and times below are the same on each run.
Sim calm_sim(fixture::Options o = {}) {
  Sim s = fixture::sim(o);
  fixture::calm(s);
  return s;
}

// Steps until the summed time reaches the limit, so rounding can cost one step more or less.
// Callers that need a moment to have passed ask for slightly more, such as 5.01 for 5 s.
void run_for(Sim& s, float seconds) {
  for (float t = 0; t < seconds; t += kDt) s.step(kDt);
}

// A cleared arrival `left` metres before touchdown on `half`.
std::uint32_t on_approach(Sim& s, std::uint64_t half, float left, AircraftKind kind = AircraftKind::AIRLINER) {
  // Goes through the real spawn and clearance, so the path is a proper one, and then moves the
  // aircraft along it. The position follows in the next step; until then only the distance flown
  // has changed.
  const auto [ok, id] = s.spawn_arrival(kind, 1);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(s.clear_to_land(id, half));
  auto& f = std::get<Flying>(s.find(id)->state);
  f.flown = f.cum.back() - left;
  return id;
}

TEST(SimStep, FirstWaveStartsAfterOneAndAHalfSeconds) {
  Sim s = calm_sim();
  // A single long step stands in for many short ones; the clock is then at exactly 1.0, still
  // before the first wave.
  s.step(1.0f);
  EXPECT_EQ(s.wave, 0u);
  EXPECT_TRUE(s.aircraft.empty());
  s.step(0.5f);
  EXPECT_EQ(s.wave, 1u);
  ASSERT_TRUE(std::holds_alternative<Running>(s.run_state));
  EXPECT_EQ(s.arrival_queue.size(), 5u);  // round((0.4 + 0.6) x 5) at capacity 1
  EXPECT_EQ(std::get<Running>(s.run_state).arrivals_left, 5u);
  EXPECT_EQ(s.queue_status, std::vector<std::uint8_t>(5, kPending));
  EXPECT_EQ(s.banner->text, "WAVE 1");
  // The first arrival is due 0.5 s after the wave starts at 1.5 s, which the last step below
  // reaches exactly.
  EXPECT_FLOAT_EQ(s.next_arrival_at, 2.0f);
  EXPECT_FALSE(s.heli_pending);
  EXPECT_TRUE(s.departure_times.empty());
  s.step(0.5f);
  ASSERT_EQ(s.aircraft.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<ToHold>(s.aircraft[0].state));
  EXPECT_EQ(s.queue_status[0], kSpawned);
  // The aircraft remembers its place in the queue, so its fate can be written back to the matching
  // status entry.
  EXPECT_EQ(s.aircraft[0].queue_ref, 0u);
}

TEST(SimStep, WaveSizesAndSpacing) {
  using namespace step_parts;
  EXPECT_EQ(wave_slots(1, 1), 5u);
  EXPECT_EQ(wave_slots(6, 1), 15u);
  EXPECT_NEAR(wave_gap(1, 1), 9.5, 1e-5);
  EXPECT_NEAR(wave_gap(6, 1), 9.5 / 4, 1e-5);
  EXPECT_NEAR(wave_gap(6, 8) * 4, 6.5, 1e-5);
  EXPECT_NEAR(wave_gap(3, 8) * 3, 6.0, 1e-5);
  // With the first argument at 1 the gap shrinks from 9.5 to 6 x 0.92 = 5.52 at 9, and it does not
  // fall below 2.5, as the value at 40 shows.
  EXPECT_NEAR(wave_gap(1, 9), 6 * 0.92, 1e-4);
  EXPECT_NEAR(wave_gap(1, 40), 2.5, 1e-5);
  fixture::Options o;
  o.capacity = 0.2f;
  // A very small airport is treated as having a capacity of 0.6, which keeps the sizes and gaps
  // derived from it within bounds.
  EXPECT_FLOAT_EQ(effective_capacity(fixture::sim(o)), 0.6f);
  const auto a = fixture::airport();
  EXPECT_EQ(kinds_for_wave(*a, 1).size(), 4u);
  EXPECT_EQ(kinds_for_wave(*a, 3).size(), 7u);
  EXPECT_EQ(kinds_for_wave(*a, 4).size(), 8u);  // 9843 ft: the military jet
  const auto five = kinds_for_wave(*a, 5);
  ASSERT_EQ(five.size(), 10u);
  // The list grows at its end: the kind that wave 5 brings in comes last.
  EXPECT_EQ(five.back(), AircraftKind::TALLOW);
}

TEST(SimStep, EventBannersAndClosure) {
  Sim s = calm_sim();
  s.run_state = Over{true};  // nothing else happens
  // The event is on runway 0 and lasts from 10 s to 20 s. The run below stops just after 5, 10 and
  // 20 s: the warning, the start and the end.
  s.event = ActiveEvent{0, 10, 20, 0, 14};
  // Later than the event's own end at 20 s, so the event must not shorten it.
  s.runways[0].closed_until = 30;
  run_for(s, 5.01f);
  EXPECT_EQ(s.banner->text, "LEVEL CROSSING IN 5 S");
  run_for(s, 5);
  EXPECT_EQ(s.banner->text, "LEVEL CROSSING");
  EXPECT_FLOAT_EQ(s.runways[0].closed_until, 30);  // a later closure stays
  run_for(s, 10);
  EXPECT_EQ(s.banner->text, "LEVEL CROSSING OVER");

  Sim t = calm_sim();
  t.run_state = Over{true};
  t.event = ActiveEvent{1, 10, 20, 0, 15};
  run_for(t, 10.01f);
  // With no closure set before, the runway is closed until the event's end.
  EXPECT_FLOAT_EQ(t.runways[1].closed_until, 20);
  Sim traffic = calm_sim();
  traffic.run_state = Over{true};
  // It starts and ends at the same moment and names no runway. Running past 3 s shows that such an
  // event posts no banner at all.
  traffic.event = ActiveEvent{std::nullopt, 3, 3, 0, 18};
  run_for(traffic, 5);
  EXPECT_FALSE(traffic.banner);
}

TEST(SimStep, FuelDiversion) {
  Sim s = calm_sim();
  // The break ends far in the future, so no wave starts and the aircraft spawned here are the only
  // ones. The tests below use it in the same way.
  s.run_state = Break{1e9f};
  const auto id = s.spawn_arrival(AircraftKind::MERROW, 0.001f).second;
  const auto vantor = s.spawn_arrival(AircraftKind::VANTOR, 0.5f).second;
  // At the approach speed of 0.85 x 200 = 170 the last 200 m take about 1.2 s, so the aircraft is
  // down before the 1.5 s below are over.
  const auto lander = on_approach(s, 0, 200);
  s.find(lander)->fuel = 0;
  run_for(s, 1.5f);
  ASSERT_TRUE(std::holds_alternative<Divert>(s.find(id)->state));
  EXPECT_EQ(*s.find(id)->label->line1, "DIVERTED \u00b7 FUEL");
  // One strike for the one diversion: the aircraft landing on an empty tank adds none.
  EXPECT_EQ(s.strikes, 1u);
  // Unchanged after 1.5 s in the hold: this kind burns no fuel there.
  EXPECT_FLOAT_EQ(s.find(vantor)->fuel, 0.5f);
  EXPECT_TRUE(std::holds_alternative<Rollout>(s.find(lander)->state));  // on short final: lands anyway
  run_for(s, 3);
  EXPECT_FALSE(s.find(id));  // faded out and removed
}

TEST(SimStep, OverFreezesTheScene) {
  Sim s = calm_sim();
  const auto id = s.spawn_arrival(AircraftKind::MERROW, 1).second;
  // At alpha 0 the aircraft would be removed by the next normal step, so its survival shows that
  // the step does nothing once the run is over.
  s.find(id)->alpha = 0;
  s.run_state = Over{false};
  const Point before = s.find(id)->pos;
  s.step(kDt);
  ASSERT_TRUE(s.find(id));
  EXPECT_EQ(s.find(id)->pos, before);
  s.run_state = Break{1e9f};
  s.step(kDt);
  EXPECT_FALSE(s.find(id));  // alpha exactly 0 goes in the same step
}

TEST(SimStep, StrikesNeverPassTheLimit) {
  Sim s = calm_sim();
  s.run_state = Break{1e9f};
  s.strikes = 2;
  // Four tanks run dry in the same step, which would take the count from 2 to 6. It stops at 3,
  // and the run is lost.
  for (int i = 0; i < 4; ++i) s.spawn_arrival(AircraftKind::MERROW, 0.0001f);
  s.step(kDt);
  EXPECT_EQ(s.strikes, 3u);
  EXPECT_TRUE(std::get<Over>(s.run_state).lost);
}

TEST(SimStep, OfferTimeout) {
  Sim s = calm_sim();
  // The offer runs out at 1 s, the time the step below reaches.
  s.cards = CardOffer{1, kNoCard, {1, 2, 5}};
  s.step(1.0f);
  EXPECT_FALSE(s.cards_on_offer());
  EXPECT_EQ(s.banner->text, "NO UPGRADE TAKEN");
  // The time-out at 1 s plus a break of 1.5 s; the wave does not start in the step that ends the
  // offer.
  EXPECT_FLOAT_EQ(std::get<Break>(s.run_state).resume_at, 2.5f);
  EXPECT_EQ(s.wave, 0u);
}

TEST(SimStep, FullStacks) {
  fixture::Options o;
  // No place in the holds, so each arrival that comes due finds them full.
  o.cap = 0;
  Sim s = calm_sim(o);
  s.step(1.5f);
  // Gives the second entry a fixed kind, while the first keeps its drawn one. The two are treated
  // differently when there is no room.
  s.arrival_queue[1] = QueueEntry{std::nullopt, false, false, AircraftKind::TALLOW};
  s.step(0.5f);  // a drawn kind is lost with a strike
  EXPECT_EQ(s.strikes, 1u);
  EXPECT_EQ(s.queue_status[0], kDiverted);
  EXPECT_EQ(s.strike_notice->reason, "HOLDS FULL \u00b7 DIVERTED");
  const float next = s.next_arrival_at;
  // Steps by exactly the time left, so the second entry comes due now.
  s.step(next - s.clock);  // a fixed entry waits without a strike
  EXPECT_EQ(s.strikes, 1u);
  EXPECT_FLOAT_EQ(s.next_arrival_at, s.clock + 1);
  // Down from 5 by the entry that was lost; the waiting one is still counted and is tried again 1
  // s later.
  EXPECT_EQ(std::get<Running>(s.run_state).arrivals_left, 4u);
}

TEST(SimStep, HoldersSeparate) {
  auto d = fixture::data();
  // With a single stack both arrivals have to share it, which the separation needs.
  d.game.stacks.resize(1);
  auto a = std::make_shared<tower::airport::Airport>();
  a->data = d;
  Sim s = Sim::create(a, 1);
  s.run_state = Break{1e9f};
  s.spawn_arrival(AircraftKind::MERROW, 1);
  s.spawn_arrival(AircraftKind::MERROW, 1);
  // Both start at the same point of the hold, where neither is ahead and the id has to decide.
  std::get<Holding>(s.aircraft[1].state).phase = std::get<Holding>(s.aircraft[0].state).phase;
  s.step(kDt);
  const float p0 = std::get<Holding>(s.aircraft[0].state).phase, p1 = std::get<Holding>(s.aircraft[1].state).phase;
  EXPECT_GT(p0, p1);  // the smaller id speeds up
}

TEST(SimStep, GateRefusals) {
  Sim s = calm_sim();
  s.run_state = Break{1e9f};
  s.combo = 4;
  // Both pass the gate in this step with as far still to fly.
  const auto first = on_approach(s, 0, 261);
  const auto second = on_approach(s, 0, 261);
  s.step(kDt);
  EXPECT_TRUE(std::holds_alternative<Flying>(s.find(first)->state));
  ASSERT_TRUE(std::holds_alternative<GoAround>(s.find(second)->state));
  EXPECT_EQ(*s.find(second)->label->line1, "RUNWAY BUSY");
  EXPECT_EQ(*s.find(second)->label->line2, "go around \u00b7 combo lost");
  EXPECT_EQ(s.combo, 0u);
  // The multiplier that was lost is kept for display, although the combo itself is already 0.
  EXPECT_EQ(s.combo_lost->multiplier, 2u);
  // Going around costs 8 % of the tank and no strike.
  EXPECT_NEAR(s.find(second)->fuel, 1 - 0.08f, 1e-3);
  EXPECT_EQ(s.strikes, 0u);

  Sim w = calm_sim();
  w.run_state = Break{1e9f};
  // Half 0, expiring at 100 s, of wake class 2: still active in the step below.
  w.wakes.push_back(Wake{0, 0, 100, 2});
  const auto merrow = on_approach(w, 0, 261, AircraftKind::MERROW);
  const auto tallow = on_approach(w, 2, 261, AircraftKind::TALLOW);
  w.wakes.push_back(Wake{2, 0, 100, 2});
  w.step(kDt);
  EXPECT_EQ(*w.find(merrow)->label->line1, "WAKE !");
  // The combo was 0, so the text does not mention losing it as it does above.
  EXPECT_EQ(*w.find(merrow)->label->line2, "go around");
  EXPECT_TRUE(std::holds_alternative<Flying>(w.find(tallow)->state));  // class 2 is not disturbed by class 2

  Sim f = calm_sim();
  f.run_state = Break{1e9f};
  f.event = ActiveEvent{std::nullopt, 0, 100, 0, 10};
  const auto blind = on_approach(f, 0, 261);
  // The equipment belongs to a runway and not to a half: index 1 serves half 2, where the second
  // aircraft is landing.
  f.ils[1] = true;
  const auto guided = on_approach(f, 2, 261);
  f.step(kDt);
  EXPECT_EQ(*f.find(blind)->label->line1, "NO VISUAL");
  EXPECT_TRUE(std::holds_alternative<Flying>(f.find(guided)->state));
}

TEST(SimStep, TouchdownGrades) {
  Sim s = calm_sim();
  s.run_state = Break{1e9f};
  s.ils[0] = true;
  const auto ils = on_approach(s, 0, 1);
  const auto bush = on_approach(s, 4, 1, AircraftKind::BUSH_DUNMORE);
  // With 1 m to go both touch down in this one step, so the roll-out is read before braking has
  // changed it.
  s.step(kDt);
  const auto& r1 = std::get<Rollout>(s.find(ils)->state);
  EXPECT_EQ(r1.grade, LandingGrade::Butter);
  EXPECT_FLOAT_EQ(r1.dist, 150);
  // The roll starts 150 m along the runway at the approach speed, 0.85 x 200 = 170.
  EXPECT_FLOAT_EQ(r1.speed, 0.85f * 200);
  const auto& r2 = std::get<Rollout>(s.find(bush)->state);
  EXPECT_EQ(r2.grade, LandingGrade::Hard);
  EXPECT_TRUE(s.wakes.empty());

  auto d = fixture::data();
  // Only the stated length is changed. The runway's end stays at 3000 m along its line, so the
  // overrun below stops 170 m past it.
  d.runways[0].len_ft = 5000;  // shorter than an airliner needs
  auto a = std::make_shared<tower::airport::Airport>();
  a->data = d;
  Sim t = Sim::create(a, 4);
  fixture::calm(t);
  t.run_state = Break{1e9f};
  const auto over = on_approach(t, 0, 1);
  const auto tallow = on_approach(t, 2, 1, AircraftKind::TALLOW);
  t.step(kDt);
  const auto& r3 = std::get<Rollout>(t.find(over)->state);
  EXPECT_EQ(r3.grade, LandingGrade::Overrun);
  EXPECT_FLOAT_EQ(r3.stop, 3000 + 170);
  ASSERT_EQ(t.wakes.size(), 1u);  // the TALLOW's class-2 wake on 18 for 6 s
  EXPECT_EQ(t.wakes[0].half, 2u);
  EXPECT_EQ(t.wakes[0].wake_class, 2);
  EXPECT_FLOAT_EQ(t.wakes[0].expiry, t.clock + 6);
  (void)tallow;
}

TEST(SimStep, RolloutToTaxiOffAndExcursionClosesTheRunway) {
  Sim s = calm_sim();
  s.run_state = Break{1e9f};
  const auto id = s.spawn_arrival(AircraftKind::AIRLINER, 1).second;
  s.find(id)->altitude = 0;
  // Set by hand, so the grade does not depend on a drawn landing: rolling on half 0, 150 m along
  // at 170, to stop at 1000 m.
  s.find(id)->state = Rollout{0, 150, 170, 1000, 0, LandingGrade::Excursion, false, false};
  // The limit of 3000 steps is 50 s, so a roll that did not end would fail the next check instead
  // of hanging. The loops below are bounded in the same way.
  for (int i = 0; i < 3000 && std::holds_alternative<Rollout>(s.find(id)->state); ++i) s.step(kDt);
  ASSERT_TRUE(std::holds_alternative<Vanish>(s.find(id)->state));
  // The runway is closed for 5 s, counted from the step in which the roll ends.
  EXPECT_NEAR(s.runways[0].closed_until, s.clock + 5, 1e-3);
  EXPECT_GT(s.find(id)->pos.y, 50);  // veered off to the left

  const auto fast = s.spawn_arrival(AircraftKind::AIRLINER, 1).second;
  // The last flag marks a roll that takes the fast exit. Half 1 is the other end of the same
  // runway, with its own exit side.
  s.find(fast)->state = Rollout{1, 150, 170, 1050, 0, LandingGrade::Smooth, false, true};
  for (int i = 0; i < 1000 && std::holds_alternative<Rollout>(s.find(fast)->state); ++i) s.step(kDt);
  ASSERT_TRUE(std::holds_alternative<TaxiOff>(s.find(fast)->state));
  EXPECT_EQ(*s.find(fast)->label->line1, "FAST EXIT");
  EXPECT_EQ(std::get<TaxiOff>(s.find(fast)->state).side, s.exit_sides[1]);
  for (int i = 0; i < 200 && s.find(fast); ++i) s.step(kDt);
  EXPECT_FALSE(s.find(fast));  // gone after 1.9 s
}

TEST(SimStep, TakeoffScoresAndClimbsOut) {
  Sim s = calm_sim();
  s.run_state = Break{1e9f};
  s.combo = 3;
  const auto id = s.spawn_departure(AircraftKind::TALLOW, 0);
  // The clearance needs a departure that has finished fading in.
  s.find(id)->alpha = 1;
  ASSERT_TRUE(s.clear_takeoff(id, 0));
  for (int i = 0; i < 3000 && std::holds_alternative<TakeoffRoll>(s.find(id)->state); ++i) s.step(kDt);
  ASSERT_TRUE(std::holds_alternative<ClimbOut>(s.find(id)->state));
  EXPECT_EQ(*s.find(id)->label->line1, "TAKEOFF");
  // 400 points x 50 % x 2 = 400, which is also the whole score of this fresh run.
  EXPECT_EQ(*s.find(id)->label->line2, "+400 \u00b7 400 \u00d7 50 % \u00d7 2");
  EXPECT_FLOAT_EQ(s.score, 400);
  EXPECT_EQ(s.departed, 1u);
  EXPECT_EQ(s.combo, 4u);
  ASSERT_EQ(s.wakes.size(), 1u);  // on the opposite half
  // It took off from half 0, and its wake is recorded for half 1.
  EXPECT_EQ(s.wakes[0].half, 1u);
}

TEST(SimStep, WaitingDepartureGoesBackToTheGate) {
  Sim s = calm_sim();
  s.run_state = Break{1e9f};
  const auto id = s.spawn_departure(AircraftKind::MERROW, 0);
  // Just past the fade-in of 0.6 s, after which the departure is ready.
  run_for(s, 0.61f);
  EXPECT_FLOAT_EQ(s.find(id)->alpha, 1);
  // About 40.1 s after it appeared and still without a clearance, the aircraft gives up. That
  // costs no strike.
  run_for(s, 39.5f);
  ASSERT_TRUE(std::holds_alternative<Vanish>(s.find(id)->state));
  EXPECT_EQ(*s.find(id)->label->line2, "missed departure \u00b7 no strike");
  EXPECT_EQ(s.strikes, 0u);
}

TEST(SimStep, HelicopterLandsOnItsPad) {
  Sim s = calm_sim();
  s.run_state = Break{1e9f};
  const auto id = s.spawn_arrival(AircraftKind::BRAKKA, 1).second;
  ASSERT_TRUE(s.send_to_helipad(id, 0));
  // Up to 6000 steps, or 100 s, for the flight to the pad.
  for (int i = 0; i < 6000 && std::holds_alternative<ToPad>(s.find(id)->state); ++i) s.step(kDt);
  ASSERT_TRUE(std::holds_alternative<OnPad>(s.find(id)->state));
  // Compared exactly: the helicopter is set on the pad's own position when it lands.
  EXPECT_EQ(s.find(id)->pos, s.helipads[0]);
  EXPECT_EQ(s.landings, 1u);
  EXPECT_EQ(*s.find(id)->label->line1, "100 % \u2013 BUTTER");  // calm air
}

TEST(SimStep, TimeToClearAndRunwayTime) {
  // Already 500 m along with the exit at 400, so there is nothing left to wait for.
  EXPECT_EQ(time_to_clear(200, 500, 400, 16), 0);
  const float t = time_to_clear(200, 150, 1500, 16);
  // 1350 m remain. The aircraft slows from 170 to 16 on the way, so the time lies between 1350 /
  // 170 = 7.9 s and 1350 / 16 = 84 s.
  EXPECT_GT(t, 1350 / 170.f);
  EXPECT_LT(t, 1350 / 16.f);
  Sim s = calm_sim();
  const auto id = on_approach(s, 0, 850);
  const auto eta = runway_time(0.85f * s.base_speed, s, *s.find(id));
  ASSERT_TRUE(eta);
  // 850 m at 0.85 x 200 = 170 take 5 s.
  EXPECT_NEAR(eta->seconds, 5, 1e-4);
  EXPECT_EQ(eta->half, 0u);
  // A holding aircraft has not been given a runway, so there is no time to state.
  s.find(id)->state = Holding{0, 0};
  EXPECT_FALSE(runway_time(170, s, *s.find(id)));
}

TEST(SimAdvance, FrameTimeAndPilotTimer) {
  DemoRun demo{calm_sim(), "TEST", 0.5f, 0};
  // A frame of no length takes no step and leaves the pilot's timer as it was.
  Sim::advance(demo, 0);
  EXPECT_EQ(demo.sim.clock, 0);
  EXPECT_FLOAT_EQ(demo.pilot_timer, 0.5f);
  Sim::advance(demo, 1);
  // A long frame advances the sim by 0.25 s at most, while the elapsed time takes the full second.
  // The sim therefore falls behind after a stall instead of working through many steps at once.
  EXPECT_NEAR(demo.sim.clock, 0.25, 1e-5);
  EXPECT_FLOAT_EQ(demo.elapsed, 1);
  EXPECT_FLOAT_EQ(demo.pilot_timer, 0.3f);  // nothing to order yet
}

TEST(SimAdvance, PilotTakesCards) {
  struct Case {
    std::array<std::uint8_t, 3> kinds;
    std::uint8_t taken;
  } cases[] = {{{5, 4, 3}, 5}, {{4, 0, 2}, 2}, {{4, 0, 3}, 4}};
  for (const auto& c : cases) {
    DemoRun demo{calm_sim(), "TEST", 10, 0};
    demo.sim.cards = CardOffer{100, kNoCard, c.kinds};
    // The card is taken in a frame of no length and with 10 s left on the pilot's timer, so the
    // choice does not wait for either.
    Sim::advance(demo, 0);
    ASSERT_TRUE(demo.sim.taken_upgrade);
    EXPECT_EQ(demo.sim.taken_upgrade->kind, c.taken);
    EXPECT_FALSE(demo.sim.cards_on_offer());
  }
  DemoRun ils{calm_sim(), "TEST", 10, 0};
  ils.sim.cards = CardOffer{100, kNoCard, {4, 0, 3}};
  Sim::advance(ils, 0);
  EXPECT_TRUE(ils.sim.ils[0]);  // on the first paved runway without ILS
}

TEST(SimAdvance, PilotClearsTheLowestTankFirst) {
  // A timer of 0 lets the pilot give an order in the first frame.
  DemoRun demo{calm_sim(), "TEST", 0, 0};
  demo.sim.run_state = Break{1e9f};
  demo.sim.spawn_arrival(AircraftKind::AIRLINER, 0.9f);
  // Spawned second, so taking the aircraft in list order would pick the wrong one.
  const auto low = demo.sim.spawn_arrival(AircraftKind::AIRLINER, 0.5f).second;
  Sim::advance(demo, kDt);
  EXPECT_TRUE(std::holds_alternative<Flying>(demo.sim.find(low)->state));
  // After an order the pilot waits 1.2 s, against 0.3 s when there was nothing to do.
  EXPECT_FLOAT_EQ(demo.pilot_timer, 1.2f);
}

TEST(SimAdvance, NoClearanceIntoFogWithoutIls) {
  fixture::Options o;
  o.strip = false;
  o.lane = false;
  DemoRun demo{calm_sim(o), "TEST", 0, 0};
  demo.sim.run_state = Break{1e9f};
  demo.sim.event = ActiveEvent{std::nullopt, 0, 1000, 0, 10};
  // The tank is low, which makes this aircraft urgent, yet it stays in the hold: a clearance
  // without ILS would end in a go-around at the gate.
  const auto id = demo.sim.spawn_arrival(AircraftKind::AIRLINER, 0.1f).second;
  Sim::advance(demo, kDt);
  EXPECT_TRUE(std::holds_alternative<Holding>(demo.sim.find(id)->state));
}

}  // namespace
