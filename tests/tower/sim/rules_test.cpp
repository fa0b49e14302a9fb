// Wind, runway fit, upgrade cards, strikes, holding stacks, helipads and spawning.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"

namespace {

using namespace tower::sim;
// Many of the numbers below rest on this kind needing 1500 ft in calm air and taking 20 kt of
// crosswind without a kit.
constexpr auto MERROW = AircraftKind::MERROW;

// A run on one paved runway 09/27 of the given length in feet.
Sim one_runway(float len_ft) {
  fixture::Options o;
  // Without the crossing runway, the lane and the strip, the only halves are 0 (09) and 1 (27),
  // both on runway 0.
  o.crossing = false;
  o.lane = false;
  o.strip = false;
  auto d = fixture::data(o);
  // Only the stated length changes. The end points stay 3000 m apart, so the fit has to follow
  // len_ft and not the drawn geometry.
  d.runways[0].len_ft = len_ft;
  auto a = std::make_shared<tower::airport::Airport>();
  a->data = d;
  Sim s = Sim::create(a, 3);
  fixture::calm(s);
  return s;
}

// Puts an event in force without rolling for it. It runs from 0 to 100 and the clock moves to 10,
// inside that span, so a test that wants another moment must set the clock after this call.
void set_event(Sim& s, std::uint8_t kind, float angle = 0, std::optional<std::uint64_t> runway = {}) {
  s.event = ActiveEvent{runway, 0, 100, angle, kind};
  s.clock = 10;
}

TEST(SimFit, WindComponentsAndNeededLength) {
  Sim s = one_runway(9843);
  s.wind_dir = 270;
  s.wind_speed = 10;
  RunwayFit f = s.runway_fit(MERROW, 1);  // 27 points west
  EXPECT_NEAR(f.headwind, 10, 1e-4);
  EXPECT_NEAR(f.crosswind, 0, 1e-4);
  // 10 kt of headwind takes 10 percent off: 1500 becomes 1350 ft.
  EXPECT_NEAR(f.needed_ft, 1500 * 0.9f, 0.01);
  EXPECT_EQ(f.light, kGreen);
  s.wind_dir = 90;
  s.wind_speed = 5;
  f = s.runway_fit(MERROW, 1);
  EXPECT_NEAR(f.headwind, -5, 1e-4);
  // Tailwind costs more than headwind saves: 5 kt adds 20 percent, so 1500 becomes 1800 ft. The
  // light is amber although the runway has 9843 ft, so here the tailwind decides and not the
  // length.
  EXPECT_NEAR(f.needed_ft, 1500 * 1.2f, 0.01);
  EXPECT_EQ(f.light, kAmber);
  s.wind_speed = 12;  // more than 10 kt of tailwind is red whatever the length
  EXPECT_EQ(s.runway_fit(MERROW, 1).light, kRed);
  s.wind_dir = 270;
  s.wind_speed = 40;  // a strong headwind caps the saving at a quarter
  EXPECT_NEAR(s.runway_fit(MERROW, 1).needed_ft, 1500 * 0.75f, 0.5);
  s.wind_dir = 0;
  s.wind_speed = 22;  // pure crosswind above 20 kt for the MERROW
  EXPECT_EQ(s.runway_fit(MERROW, 1).light, kRed);
  // Kits and ILS are stored per runway, not per half, so entry 0 also serves half 1. With the kit
  // 22 kt is inside the limit but above 0.6 x 28 = 16.8, hence amber and not green.
  s.crosswind_kit[0] = true;  // 28 kt limit: 22 > 0.6 x 28
  EXPECT_EQ(s.runway_fit(MERROW, 1).light, kAmber);
  s.ils[0] = true;  // amber turns green, red stays red
  EXPECT_EQ(s.runway_fit(MERROW, 1).light, kGreen);
  s.wind_speed = 40;
  EXPECT_EQ(s.runway_fit(MERROW, 1).light, kRed);
}

// The air is calm, so the need is 1500 ft throughout. 1100 ft falls short and is red, 1700 covers
// it with too little to spare for green, and 1800 is enough. At 1000 ft the runway is ruled out
// altogether, which is a different answer from red.
TEST(SimFit, LengthLights) {
  struct Case {
    float len_ft;
    std::uint8_t light;
  } cases[] = {{1000, kNotForThisAircraft}, {1100, kRed}, {1700, kAmber}, {1800, kGreen}};
  for (const auto& c : cases) EXPECT_EQ(one_runway(c.len_ft).runway_fit(MERROW, 0).light, c.light) << c.len_ft;
  // 9000 ft would be ample, so this refusal comes from the kind of aircraft and not from the
  // length.
  EXPECT_EQ(one_runway(9000).runway_fit(AircraftKind::BRAKKA, 0).light, kNotForThisAircraft);
}

// Each runway has two halves, numbered in order: 0 to 3 are the two paved runways, 4 and 5 the
// strip (runway 2), 6 and 7 the water lane (runway 3). Later tests use the same numbers.
TEST(SimFit, StripsAndLanesTakeOnlyTheirKind) {
  Sim s = fixture::sim();
  fixture::calm(s);
  EXPECT_EQ(s.runway_fit(AircraftKind::BUSH_DUNMORE, 4).light, kAmber);  // a strip is never green
  EXPECT_EQ(s.runway_fit(AircraftKind::SEA_DUNMORE, 4).light, kNotForThisAircraft);
  EXPECT_EQ(s.runway_fit(AircraftKind::SEA_DUNMORE, 6).light, kAmber);
  EXPECT_EQ(s.runway_fit(AircraftKind::BUSH_DUNMORE, 6).light, kNotForThisAircraft);
  EXPECT_EQ(s.runway_fit(MERROW, 4).light, kNotForThisAircraft);
  EXPECT_EQ(s.runway_fit(AircraftKind::BUSH_DUNMORE, 0).light, kGreen);  // small kinds use paved runways too
}

TEST(SimFit, EventsChangeWindAndLights) {
  Sim s = one_runway(9843);
  s.wind_dir = 90;
  s.wind_speed = 5;
  // The base wind is 090 at 5 kt. Kind 1 turns it by its angle, 90 - 70 = 20, while kinds 2 and 4
  // take the angle as the direction itself and kind 5 reverses the wind to 270.
  struct Case {
    std::uint8_t kind;
    float angle, dir, speed, gust;
  } cases[] = {{0, 0, 90, 15, 10}, {1, -70, 20, 9, 6}, {2, 200, 200, 18, 6},
               {3, 0, 90, 12, 8},  {4, 40, 40, 22, 8}, {5, 0, 270, 12, 0}};
  for (const auto& c : cases) {
    set_event(s, c.kind, c.angle);
    s.clock = 50;  // halfway: the typhoon has risen by 7 kt
    const Wind w = s.steady_wind();
    EXPECT_NEAR(w.dir, c.dir, 1e-3) << int(c.kind);
    EXPECT_NEAR(w.speed, c.speed, 1e-3) << int(c.kind);
    EXPECT_NEAR(w.gust, c.gust, 1e-3) << int(c.kind);
    // wind() adds a share of the gust that swings between none and all of it. At clock 50 the
    // share is about 0.925, so kind 0 gives 15 + 10 x 0.925, about 24.25 kt.
    EXPECT_NEAR(s.wind().speed, w.speed + w.gust * (0.5f + 0.5f * std::sin(0.9f * 50)), 1e-3);
  }
  s.event.reset();
  // Kind 5 raised a 5 kt wind to 12 in the table above. Starting from 12 leaves the speed as it
  // is, so only the direction differs between the two readings.
  s.wind_speed = 12;
  const float before = s.runway_fit(MERROW, 0).headwind;
  set_event(s, 5);  // Santa Ana turns a headwind into a tailwind of the same size
  EXPECT_NEAR(before, 12, 1e-3);
  EXPECT_NEAR(s.runway_fit(MERROW, 0).headwind, -before, 1e-3);

  Sim fog = fixture::sim();
  fixture::calm(fog);
  set_event(fog, 10);
  EXPECT_EQ(fog.runway_fit(MERROW, 0).light, kRed);
  // Unlike a red for too much wind, which ILS leaves red, the red of this event is lifted by it.
  fog.ils[0] = true;
  EXPECT_EQ(fog.runway_fit(MERROW, 0).light, kGreen);
  EXPECT_EQ(fog.runway_fit(AircraftKind::BUSH_DUNMORE, 4).light, kAmber);  // a strip keeps its light
  // The event is still stored, but the clock stands at 10, past its end, so it must no longer
  // count.
  fog.event->end = 5;                                                      // over
  fog.ils[0] = false;
  EXPECT_EQ(fog.runway_fit(MERROW, 0).light, kGreen);
}

TEST(SimFit, SlipperyRunways) {
  Sim s = fixture::sim();
  fixture::calm(s);
  const float dry = s.runway_fit(AircraftKind::AIRLINER, 0).needed_ft;
  set_event(s, 6);
  EXPECT_TRUE(s.is_slippery(0));
  EXPECT_FALSE(s.is_slippery(2));  // strips never
  EXPECT_NEAR(s.runway_fit(AircraftKind::AIRLINER, 0).needed_ft, dry * 1.4f, 0.01);
  set_event(s, 9);  // wet lakebed: only runways with a lakebed end name
  EXPECT_FALSE(s.is_slippery(0));
  // Halves 2 and 3 both belong to runway 1. Renaming just one of them is enough to make the whole
  // runway slippery.
  s.halves[3].name = "15";
  EXPECT_TRUE(s.is_slippery(1));
}

// 255 stands for no match, and both case and length count. The index is also the event number that
// roll_wave_special gives an airport, so the order of the codes matters beyond this lookup.
TEST(SimFit, AirportIndex) {
  EXPECT_EQ(airport_index("LOWI"), 0);
  EXPECT_EQ(airport_index("KDCA"), 18);
  EXPECT_EQ(airport_index("KJFK"), 19);
  EXPECT_EQ(airport_index("lowi"), 255);
  EXPECT_EQ(airport_index("LOWIX"), 255);
  EXPECT_EQ(airport_index(""), 255);
}

TEST(SimFit, LandingPermissionByState) {
  Sim s = fixture::sim();
  fixture::calm(s);
  const auto [ok, id] = s.spawn_arrival(MERROW, 1);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(s.can_land_on(id, 0));
  EXPECT_FALSE(s.can_land_on(id, 4));   // a strip is not for a MERROW
  EXPECT_FALSE(s.can_land_on(999, 0));  // no such aircraft
  // Closing a runway shuts both of its halves, 0 and 1, while half 2 on the crossing runway stays
  // open.
  s.runways[0].closed_until = 5;
  EXPECT_FALSE(s.can_land_on(id, 0));
  EXPECT_FALSE(s.can_land_on(id, 1));
  EXPECT_TRUE(s.can_land_on(id, 2));
  Aircraft& a = *s.find(id);
  // An aircraft going around cannot be cleared again at once: 1.5 is refused and 2.5 accepted,
  // with the same half and wind in both checks.
  a.state = GoAround{{1, 0}, 1.5f};
  EXPECT_FALSE(s.can_land_on(id, 2));
  a.state = GoAround{{1, 0}, 2.5f};
  EXPECT_TRUE(s.can_land_on(id, 2));
  a.state = Ready{2, 0};
  EXPECT_FALSE(s.can_land_on(id, 2));
}

TEST(SimFit, BestLandingHalf) {
  Sim s = fixture::sim();
  fixture::calm(s);
  s.wind_dir = 90;  // from the east: 09 faces it, 18 and 36 take it across, within limits
  s.wind_speed = 8;
  const auto [ok, id] = s.spawn_arrival(AircraftKind::AIRLINER, 1);
  ASSERT_TRUE(ok);
  EXPECT_EQ(tower::best_landing_half(s, id), 0u);  // 09 into the wind
  s.runways[0].closed_until = 100;
  const auto other = tower::best_landing_half(s, id);
  ASSERT_TRUE(other);
  // The wind blows square across both 18 and 36, so either is a fair answer and the test asks only
  // for a half off the closed runway.
  EXPECT_GE(*other, 2u);
  EXPECT_FALSE(tower::best_landing_half(s, 12345));
}

// Of the six kinds, ILS drops out because both paved runways have it and the extra life because
// one is held. Four kinds remain for three places, so every draw can still offer three different
// cards.
TEST(SimUpgrades, DrawOffersApplicableCardsOnly) {
  Sim s = fixture::sim({}, 11);
  for (std::uint64_t r = 0; r < 2; ++r) s.ils[r] = true;
  s.extra_lives = 1;
  for (int i = 0; i < 200; ++i) {
    const CardOffer c = s.draw_upgrade_cards();
    EXPECT_FLOAT_EQ(c.offer_until, s.clock + 8);
    EXPECT_EQ(c.pending_runway_upgrade, kNoCard);
    for (auto k : c.kinds) {
      EXPECT_NE(k, static_cast<std::uint8_t>(Upgrade::ILS));
      EXPECT_NE(k, static_cast<std::uint8_t>(Upgrade::EXTRA_LIFE));
      EXPECT_LT(k, 6);
    }
    EXPECT_NE(c.kinds[0], c.kinds[1]);
    EXPECT_NE(c.kinds[1], c.kinds[2]);
    EXPECT_NE(c.kinds[0], c.kinds[2]);
  }
  // The last argument lists cards already drawn for the same offer. Kind 1 is refused because it
  // is in that list, while kind 2 is not.
  const std::uint8_t drawn[] = {1};
  EXPECT_FALSE(upgrade_applicable(s, 1, drawn));
  EXPECT_TRUE(upgrade_applicable(s, 2, drawn));
  EXPECT_TRUE(upgrade_applicable(s, 0, {}));
}

TEST(SimUpgrades, TakingCards) {
  Sim s = fixture::sim();
  // The kinds used in this test are 1 extra holding, 2 fuel reserve, 4 ILS and 5 extra life.
  // choose_upgrade takes the position in the offer, 0 to 2, and not the kind.
  s.cards = CardOffer{8, kNoCard, {5, 4, 2}};
  EXPECT_FALSE(s.choose_upgrade(3));
  EXPECT_TRUE(s.choose_upgrade(1));  // ILS waits for its runway
  EXPECT_EQ(s.cards.pending_runway_upgrade, 4);
  // With no end time the offer cannot run out while the player still has to pick a runway.
  EXPECT_TRUE(std::isinf(s.cards.offer_until));
  EXPECT_FALSE(s.choose_upgrade(0));       // a runway upgrade is pending
  EXPECT_FALSE(s.pick_upgrade_runway(2));  // not paved
  EXPECT_FALSE(s.pick_upgrade_runway(9));
  s.clock = 3;
  EXPECT_TRUE(s.pick_upgrade_runway(1));
  EXPECT_TRUE(s.ils[1]);
  EXPECT_FALSE(s.cards_on_offer());
  EXPECT_EQ(s.cards.pending_runway_upgrade, kNoCard);
  ASSERT_TRUE(s.taken_upgrade);
  EXPECT_EQ(s.taken_upgrade->runway, 1u);
  EXPECT_FALSE(s.taken_upgrade->face_down);
  // Taking the card starts the break's countdown from the current clock: 3 + 1.5 = 4.5.
  EXPECT_FLOAT_EQ(std::get<Break>(s.run_state).resume_at, 4.5f);

  s.cards = CardOffer{8, kNoCard, {4, 0, 5}};
  EXPECT_TRUE(s.choose_upgrade(2));  // extra life, face down, at once
  EXPECT_EQ(s.extra_lives, 1u);
  EXPECT_TRUE(s.taken_upgrade->face_down);
  EXPECT_FALSE(s.cards_on_offer());

  s.cards = CardOffer{8, kNoCard, {4, 1, 2}};
  // Runway 0 could still take ILS, so the card is accepted here and only the choice of runway 1
  // fails. Once runway 0 has it too, the card itself is refused and the offer stays open.
  s.choose_upgrade(0);
  EXPECT_FALSE(s.pick_upgrade_runway(1));  // already has ILS
  s.ils[0] = true;
  s.cards = CardOffer{8, kNoCard, {4, 1, 2}};
  EXPECT_FALSE(s.choose_upgrade(0));  // no runway could take it: the offer lapses instead
  EXPECT_TRUE(s.cards_on_offer());

  s.wave = 3;
  s.apply_upgrade(2, false, 0, false);
  // The reserve is stored as a wave number, the one after the current wave: 3 + 1 = 4. A
  // helicopter spawned in the wave it names starts with full fuel, as the spawn test checks.
  EXPECT_EQ(s.fuel_reserve, 4u);
  s.apply_upgrade(1, false, 0, false);
  EXPECT_EQ(s.extra_holding, 1u);
}

TEST(SimUpgrades, NamedUpgradeKeepsTheWaveTiming) {
  Sim s = fixture::sim();
  s.run_state = Running{4};
  s.next_arrival_at = 12;
  // Half 27 belongs to runway 0, so that runway gets the flag. Unlike a card taken from an offer,
  // this does not start a break, so the arrivals left and the next arrival time stay put.
  s.apply_upgrade_named(0, "27");
  EXPECT_TRUE(s.fast_exit[0]);
  EXPECT_EQ(std::get<Running>(s.run_state).arrivals_left, 4u);
  EXPECT_FLOAT_EQ(s.next_arrival_at, 12);
  s.apply_upgrade_named(3, "99");  // no such half: no flag
  EXPECT_EQ(s.crosswind_kit, std::vector<bool>(4, false));
}

TEST(SimUpgrades, StrikesAndComboLoss) {
  Sim s = fixture::sim();
  // The result is the number of strikes allowed, not the number so far: 3 on the very first
  // strike, and 4 once an extra life is held.
  EXPECT_EQ(s.strike("A"), 3u);
  EXPECT_FALSE(s.combo_lost);
  s.combo = 7;
  s.strike("B");
  ASSERT_TRUE(s.combo_lost);
  EXPECT_EQ(s.combo_lost->multiplier, 3u);
  EXPECT_EQ(s.combo, 0u);
  s.combo = 20;
  // The extra life has to be in place before the third strike, which would otherwise end the run.
  s.extra_lives = 1;
  s.strike("C");
  EXPECT_EQ(s.combo_lost->multiplier, 5u);
  EXPECT_FALSE(std::holds_alternative<Over>(s.run_state));  // the fourth strike ends it with an extra life
  EXPECT_EQ(s.strike("D"), 4u);
  EXPECT_TRUE(std::get<Over>(s.run_state).lost);
  EXPECT_EQ(s.strike_notice->reason, "D");
}

TEST(SimUpgrades, EndlessOnlyAfterACompletedShift) {
  Sim s = fixture::sim();
  // The flag in Over tells a lost run (true) from a completed shift (false), and only the latter
  // may go on.
  s.run_state = Over{true};
  s.continue_endless();
  EXPECT_FALSE(s.endless);
  s.run_state = Running{1};
  s.continue_endless();
  EXPECT_FALSE(s.endless);
  s.run_state = Over{false};
  s.wave = 8;
  s.clock = 100;
  s.continue_endless();
  EXPECT_TRUE(s.endless);
  // The first endless wave comes after a break of 6 from the current clock, 100 + 6, with new
  // cards to choose from meanwhile.
  EXPECT_FLOAT_EQ(std::get<Break>(s.run_state).resume_at, 106);
  EXPECT_EQ(s.banner->text, "ENDLESS");
  EXPECT_TRUE(s.cards_on_offer());
}

TEST(SimUpgrades, WaveSpecialRoll) {
  int specials = 0, events = 0;
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    Sim s = fixture::sim({}, seed);
    s.events_on = true;
    // The argument is the wave just played and the roll is for the next one.
    s.roll_wave_special(2);  // for wave 3: no special; the airport's event (an unknown code: 255)
    EXPECT_EQ(s.next_special, kNoSpecial);
    s.roll_wave_special(3);  // for wave 4: the rush or nothing
    EXPECT_NE(s.next_special, kConvoy);
    specials += s.next_special == kRush;
    fixture::Options foggy;
    foggy.icao = "KSFO";
    Sim k = fixture::sim(foggy, seed);
    k.events_on = true;
    k.roll_wave_special(4);
    events += k.next_event == airport_index("KSFO");
    // The roll before this one set an event, so this also shows that a wave without an event
    // clears the old value.
    k.roll_wave_special(5);
    EXPECT_EQ(k.next_event, kNoEvent);
  }
  // The limits sit evenly around 100, half of the 200 seeds, and are wide enough not to depend on
  // the exact rolls.
  EXPECT_GT(specials, 60);
  EXPECT_LT(specials, 140);
  EXPECT_EQ(events, 200);
}

TEST(SimHolding, StackCapacity) {
  fixture::Options o;
  Sim s = fixture::sim(o);
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(s.spawn_arrival(MERROW, 1).first) << i;  // 4 in each stack
  const std::uint32_t next = s.next_id;
  EXPECT_FALSE(s.spawn_arrival(MERROW, 1).first);
  // A refused spawn must not use up an id.
  EXPECT_EQ(s.next_id, next);
  s.extra_holding = 1;
  EXPECT_TRUE(s.spawn_arrival(MERROW, 1).first);
  EXPECT_EQ(s.stack_occupancy(0), 5u);
}

TEST(SimHolding, WhoMayHoldWhere) {
  Sim s = fixture::sim();
  const auto [ok, id] = s.spawn_arrival(MERROW, 1);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(s.can_hold(id, 0));  // already there
  EXPECT_TRUE(s.send_to_hold(id, 1));
  EXPECT_TRUE(std::holds_alternative<ToHold>(s.find(id)->state));
  EXPECT_FALSE(s.send_to_hold(id, 1));
  EXPECT_FALSE(s.can_hold(id, 7));
  s.find(id)->vip = true;
  EXPECT_FALSE(s.can_hold(id, 0));
  const auto heli = s.spawn_arrival(AircraftKind::BRAKKA, 1).second;
  EXPECT_FALSE(s.can_hold(heli, 0));
}

TEST(SimHolding, RacetrackGeometry) {
  const tower::airport::Stack st{{100, 200}, 0, 500, 300, 4};
  auto [p0, h0] = hold_position(st, 0);
  // The lap starts at the west end of the north side: 100 - 500 = -400 and 200 + 300 = 500,
  // heading east. It then turns clockwise, so 1000 m of straight and a quarter circle lead to the
  // easternmost point (900, 200), heading south.
  EXPECT_NEAR(p0.x, -400, 1e-3);
  EXPECT_NEAR(p0.y, 500, 1e-3);
  EXPECT_NEAR(h0, 0, 1e-6);
  const float lap = 4 * 500 + 2 * kPi * 300;
  auto [p1, h1] = hold_position(st, (2 * 500 + kPi * 300 / 2) / lap);  // halfway round the first turn
  EXPECT_NEAR(p1.x, 900, 1e-2);
  EXPECT_NEAR(p1.y, 200, 1e-2);
  EXPECT_NEAR(h1, -kPi / 2, 1e-4);
  // Only the fraction of a phase counts, so 1.25, 0.25 and -0.75 are the same place on the track.
  auto [p2, h2] = hold_position(st, 1.25f);  // wrapped
  auto [p3, h3] = hold_position(st, 0.25f);
  EXPECT_NEAR(p2.x, p3.x, 1e-2);
  EXPECT_NEAR(h2, h3, 1e-5);
  auto [p4, h4] = hold_position(st, -0.75f);
  EXPECT_NEAR(p4.x, p3.x, 1e-2);
}

TEST(SimHolding, EntryPhaseAvoidsOthers) {
  Sim s = fixture::sim();
  // Empty stack: only bearing, heading and distance count.
  const float lone = s.hold_entry_phase(0, {-2200, -500}, kPi / 2);
  const std::vector<float> none;
  EXPECT_LE(s.hold_entry_cost(0, none, {-2200, -500}, kPi / 2, lone),
            s.hold_entry_cost(0, none, {-2200, -500}, kPi / 2, 0.5f));
  // Another aircraft that will be at that very point when this one gets there.
  const tower::airport::Stack& st = s.stack(0);
  const float dist = distance(hold_position(st, lone).first, {-2200, -500});
  // While this aircraft flies dist to the entry point, the other covers dist / lap of its round,
  // where a lap is 4 x half + 2 pi x rad. Starting it that far back makes the two meet there.
  const std::vector<float> others = {wrap_unit(lone - dist / (4 * st.half + 2 * kPi * st.rad))};
  EXPECT_GT(s.hold_entry_cost(0, others, {-2200, -500}, kPi / 2, lone),
            s.hold_entry_cost(0, none, {-2200, -500}, kPi / 2, lone) + 1);
}

TEST(SimHolding, SpawnPhasesSpreadOut) {
  auto d = fixture::data();
  // With a single stack both arrivals must share it. Their phases, 23/24 and 11/24, then lie
  // exactly half a lap apart.
  d.game.stacks.resize(1);
  auto a = std::make_shared<tower::airport::Airport>();
  a->data = d;
  Sim t = Sim::create(a, 1);
  t.spawn_arrival(MERROW, 1);
  t.spawn_arrival(MERROW, 1);
  EXPECT_FLOAT_EQ(std::get<Holding>(t.aircraft[0].state).phase, 23.f / 24);
  EXPECT_FLOAT_EQ(std::get<Holding>(t.aircraft[1].state).phase, 11.f / 24);
}

TEST(SimHolding, ChooseStack) {
  Sim s = fixture::sim();
  EXPECT_EQ(s.choose_stack(false, {}), 0u);
  EXPECT_EQ(s.choose_stack(true, {2000, 1000}), 1u);  // equally empty: the nearer
  s.spawn_arrival(MERROW, 1);
  EXPECT_EQ(s.choose_stack(false, {}), 1u);  // the emptier
  // The point is close to stack 0, which now holds the arrival, so the emptier stack wins over the
  // nearer one.
  EXPECT_EQ(s.choose_stack(true, {-2000, 1000}), 1u);
}

TEST(SimHelipads, SendAndAssign) {
  Sim s = fixture::sim();
  const auto h1 = s.spawn_arrival(AircraftKind::BRAKKA, 1).second;
  const auto h2 = s.spawn_arrival(AircraftKind::BRAKKA, 1).second;
  const auto plane = s.spawn_arrival(MERROW, 1).second;
  EXPECT_FALSE(s.send_to_helipad(plane, 0));
  // The fixture lists six helipad sites, yet pad 3 is refused. Pad numbers are not positions in
  // that list either: pad 0 is the sixth site.
  EXPECT_FALSE(s.send_to_helipad(h1, 3));
  auto next = s.next_pad_assignment();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->first, h1);  // the first hovering helicopter in the list
  ASSERT_TRUE(s.send_to_helipad(h1, next->second));
  next = s.next_pad_assignment();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->first, h2);
  // The automatic choice avoids the pad the first helicopter is flying to, whereas a direct order
  // to that same pad is accepted.
  EXPECT_NE(next->second, std::get<ToPad>(s.find(h1)->state).pad.value());
  EXPECT_TRUE(s.send_to_helipad(h2, *std::get<ToPad>(s.find(h1)->state).pad));  // a used pad is accepted

  Sim t = fixture::sim();
  const auto h = t.spawn_arrival(AircraftKind::BRAKKA, 1).second;
  t.find(h)->pos = {600, 1000};  // as far from pad 0 (-600, 1000) as from pad 1 (1800, 1000)
  t.aircraft.push_back(t.aircraft[0]);
  t.aircraft.back().id = 99;
  // A copy of the helicopter occupies pad 2, which leaves pads 0 and 1, each 1200 m away. The tie
  // goes to the lower number.
  t.aircraft.back().state = OnPad{2, 0};
  EXPECT_EQ(t.next_pad_assignment()->second, 0u);
  fixture::Options bare;
  bare.helipads = false;
  Sim u = fixture::sim(bare);
  const auto lonely = u.spawn_arrival(AircraftKind::BRAKKA, 1).second;
  EXPECT_FALSE(u.next_pad_assignment());
  EXPECT_FALSE(u.send_to_helipad(lonely, 0));
}

TEST(SimSpawn, HelicoptersStayOffTheRunways) {
  Sim s = fixture::sim({}, 5);
  for (int i = 0; i < 50; ++i) {
    const auto [entry, target] = s.heli_entry();
    const float e = length(entry);
    // The hover point lies at 62 percent of the entry point's distance from the centre, and must
    // also keep more than 180 m from both paved runways.
    EXPECT_NEAR(length(target), 0.62f * e, 1e-2);
    for (std::size_t r = 0; r < 2; ++r)
      EXPECT_GT(extended_segment_distance(target, s.runways[r].a, s.runways[r].b, 250), 180) << i;
  }
  s.wave = 3;
  s.queue_status = {0, 0, 0};
  s.spawn_queued_helicopter(2);
  EXPECT_EQ(s.queue_status[2], kSpawned);
  const Aircraft& h = s.aircraft.back();
  EXPECT_EQ(h.queue_ref, 2u);
  EXPECT_GE(h.fuel, 0.7f);
  // The reserve names wave 3, the current one, so the next helicopter gets full fuel instead of
  // the 0.7 or more checked above.
  s.fuel_reserve = 3;
  s.spawn_queued_helicopter(7);  // outside the list: nothing marked
  EXPECT_EQ(s.aircraft.back().fuel, 1);
}

TEST(SimSpawn, DeparturesBesideTheirHalf) {
  Sim s = fixture::sim();
  fixture::calm(s);
  const auto id = s.spawn_departure(AircraftKind::TALLOW, 0);
  const Aircraft& a = *s.find(id);
  EXPECT_EQ(s.departures, 1u);
  EXPECT_FLOAT_EQ(a.alpha, 0.02f);
  // L = 84 x 3000 / 1280; beside the threshold toward the taxiway (south).
  const float l = 84 * 3000.f / 1280;
  // L is 196.875, so the aircraft stands about 177 m past the threshold and 217 m to its side,
  // near (-1322.8, -216.6).
  EXPECT_NEAR(a.pos.x, -1500 + 0.9f * l, 1e-2);
  EXPECT_NEAR(a.pos.y, -1.1f * l, 1e-2);
  EXPECT_FALSE(s.departure_half_ok(0, AircraftKind::TALLOW, kGreen));  // already one waiting there
  EXPECT_TRUE(s.departure_half_ok(1, AircraftKind::TALLOW, kGreen));
  EXPECT_FALSE(s.departure_half_ok(4, AircraftKind::BUSH_DUNMORE, kAmber));  // strips take no departures
  s.place_ready_named(MERROW, "36");
  EXPECT_EQ(s.aircraft.back().alpha, 1);
  s.place_ready_named(MERROW, "99");
  // The unknown name added nothing: the two aircraft are the first departure and the one at 36.
  EXPECT_EQ(s.aircraft.size(), 2u);
  s.place_on_runway("27");
  const auto& roll = std::get<Rollout>(s.aircraft.back().state);
  EXPECT_EQ(roll.half, 1u);
  // The runway is 3000 m long, so the roll ends 30 m before the far end.
  EXPECT_FLOAT_EQ(roll.stop, 2970);
}

}  // namespace
