// What the player's messages do: selection and orders by click, the pause
// and leave flow, the upgrade keys, and the scripted kind names.
#include <gtest/gtest.h>

#include "tower/game/tower.h"

namespace tower {
namespace {

// A tower with a run already started at the given airport, so `game` may be used straight away.
Tower playing(std::string_view icao) {
  Tower t = Tower::create(true);
  t.update(msg::Open{});
  t.update(msg::StartRun{icao});
  return t;
}

// Returns the id of the last aircraft in the list, so `kind` must be a name the tower knows: an
// unknown one adds nothing, and the id would belong to some other aircraft.
std::uint32_t spawn(Tower& t, const char* kind) {
  t.update(msg::SpawnArrival{kind});
  return t.game->aircraft.back().id;
}

TEST(TowerClicks, AircraftClickTogglesAndMovesTheSelection) {
  Tower t = playing("KBOS");
  const std::uint32_t a = spawn(t, "airliner"), b = spawn(t, "merrow");
  // A click on another aircraft moves the selection, a second click on the same one drops it, and
  // so does a click on nothing.
  t.update(msg::SceneClick{Hit::aircraft(a)});
  EXPECT_EQ(t.selected, a);
  t.update(msg::SceneClick{Hit::aircraft(b)});
  EXPECT_EQ(t.selected, b);
  t.update(msg::SceneClick{Hit::aircraft(b)});
  EXPECT_FALSE(t.selected);
  t.update(msg::SceneClick{Hit::aircraft(a)});
  t.update(msg::SceneClick{Hit::nothing()});
  EXPECT_FALSE(t.selected);
}

TEST(TowerClicks, HalfClickClearsTheSelectedArrivalAndDropsTheSelection) {
  Tower t = playing("KBOS");
  const std::uint32_t a = spawn(t, "airliner");
  t.update(msg::Advance{1});
  t.update(msg::SceneClick{Hit::aircraft(a)});
  const auto half = t.game->half_named("33L");
  ASSERT_TRUE(half);
  // With an arrival selected, the click on a half is its order: the aircraft goes on to Flying and
  // the selection is used up.
  t.update(msg::SceneClick{Hit::half(*half)});
  EXPECT_FALSE(t.selected);
  EXPECT_TRUE(std::holds_alternative<sim::Flying>(t.game->find(a)->state));
}

TEST(TowerClicks, ReadyDepartureIsClearedForTakeoffByItsHalf) {
  Tower t = playing("LFKJ");
  t.update(msg::SetWind{200, 10, 0});
  t.update(msg::PlaceReady{"airliner", "20"});
  t.update(msg::SelectReady{});
  ASSERT_TRUE(t.selected);
  // The id is kept because the order empties `selected`, and the aircraft must still be looked up
  // afterwards.
  const std::uint32_t id = *t.selected;
  t.update(msg::ClearSelectedFor{"20"});
  EXPECT_FALSE(t.selected);
  EXPECT_FALSE(std::holds_alternative<sim::Ready>(t.game->find(id)->state));
}

TEST(TowerClicks, PendingRunwayCardIgnoresAircraftClicks) {
  Tower t = playing("KBOS");
  const std::uint32_t a = spawn(t, "airliner");
  t.update(msg::SceneClick{Hit::aircraft(a)});
  t.update(msg::OfferUpgrades{});
  // The offer is overwritten so that the card at index 0 is known.
  t.game->cards.kinds = {4, 1, 2};  // ILS waits for its runway
  t.update(msg::ChooseUpgrade{0});
  ASSERT_NE(t.game->cards.pending_runway_upgrade, sim::kNoCard);
  // Without a pending card this click would drop the selection. Here it is ignored, and the next
  // click, on a half, places the ILS instead of giving the selected arrival an order.
  t.update(msg::SceneClick{Hit::nothing()});
  EXPECT_EQ(t.selected, a);
  // Emptied so that the check below sees only the sound of placing the upgrade.
  t.sounds.clear();
  t.update(msg::SceneClick{Hit::half(0)});
  // `ils` is indexed by runway, not by half, hence the step through halves[0].
  EXPECT_TRUE(t.game->ils[t.game->halves[0].runway]);
  EXPECT_EQ(t.sounds, (std::vector<std::uint8_t>{7}));
}

TEST(TowerKeys, UpgradeKeysWaitWhileTheRunIsHeldOrPaused) {
  // Both ways of stopping the run must behave alike: the choice is ignored and the cards stay on
  // offer until Resume, after which the same key takes the card.
  for (const bool paused : {false, true}) {
    Tower t = playing("KBOS");
    t.update(msg::OfferUpgrades{});
    t.game->cards.kinds = {1, 2, 5};
    if (paused)
      t.update(msg::Escape{});
    else
      t.update(msg::Hold{});
    t.update(msg::ChooseUpgrade{2});
    EXPECT_TRUE(t.game->cards_on_offer());
    t.update(msg::Resume{});
    t.update(msg::ChooseUpgrade{2});
    EXPECT_FALSE(t.game->cards_on_offer());
    EXPECT_EQ(t.game->extra_lives, 1u);  // the face-down card was the extra life
  }
}

TEST(TowerPause, EscapeClosesTheMenuTogglesThePauseAndWaitsOnTheEndScreen) {
  Tower menu = Tower::create(true);
  menu.update(msg::Open{});
  menu.update(msg::Escape{});
  EXPECT_FALSE(menu.shown);

  Tower t = playing("LXGB");
  t.update(msg::Escape{});
  EXPECT_TRUE(t.paused);
  t.update(msg::Escape{});
  EXPECT_FALSE(t.paused);
  // Escape during a hold turns it into a pause, so the two flags are not set together.
  t.update(msg::Hold{});
  EXPECT_TRUE(t.held);
  t.update(msg::Escape{});
  EXPECT_TRUE(t.paused);
  EXPECT_FALSE(t.held);

  // The pause is lifted first; otherwise an Escape that still toggled on the end screen would
  // switch it off and the check below would pass wrongly.
  t.update(msg::Resume{});
  t.update(msg::FinishRun{});
  t.update(msg::Escape{});
  EXPECT_FALSE(t.paused);
  EXPECT_TRUE(t.shown);
  EXPECT_TRUE(t.last_run);
}

TEST(TowerPause, EscapeDropsTheSelectionBeforePausing) {
  Tower t = playing("KBOS");
  const std::uint32_t a = spawn(t, "airliner");
  t.update(msg::SceneClick{Hit::aircraft(a)});
  // One press does one thing: the first only drops the selection, and the second, with nothing
  // selected, pauses.
  t.on_escape();
  EXPECT_FALSE(t.selected);
  EXPECT_FALSE(t.paused);
  t.on_escape();
  EXPECT_TRUE(t.paused);
}

TEST(TowerPause, LeaveBoxOpensOverThePauseOrLeavesAtOnceFromTheEndScreen) {
  Tower t = playing("LXGB");
  t.update(msg::AskLeave{false});
  // `confirm_leave` is empty while no box is open and otherwise holds the flag from AskLeave. This
  // line therefore checks for an open box holding false, while EXPECT_FALSE further down checks
  // that there is none.
  EXPECT_EQ(t.confirm_leave, false);
  EXPECT_TRUE(t.paused);
  t.update(msg::Resume{});
  EXPECT_FALSE(t.confirm_leave);
  t.update(msg::AskLeave{true});
  // With true the player leaves the run but the tower stays shown; with false, as in the second
  // half of this test, the tower closes as well.
  t.update(msg::Leave{true});
  EXPECT_TRUE(t.shown);
  EXPECT_FALSE(t.in_run);
  EXPECT_FALSE(t.game);

  Tower ended = playing("LXGB");
  ended.update(msg::FinishRun{});
  ended.update(msg::AskLeave{false});
  EXPECT_FALSE(ended.confirm_leave);
  EXPECT_FALSE(ended.shown);
}

TEST(TowerScripts, KindNamesAreExact) {
  Tower t = playing("LXGB");
  const std::size_t before = t.game->aircraft.size();
  // Names are matched by case, so "Sea" adds no aircraft.
  t.update(msg::SpawnArrival{"Sea"});
  EXPECT_EQ(t.game->aircraft.size(), before);
  t.update(msg::SpawnArrival{"sea"});
  ASSERT_EQ(t.game->aircraft.size(), before + 1);
  EXPECT_EQ(t.game->aircraft.back().kind, sim::AircraftKind::SEA_DUNMORE);
  t.update(msg::SpawnArrival{"tallow"});
  EXPECT_EQ(t.game->aircraft.back().kind, sim::AircraftKind::TALLOW);
}

TEST(TowerScripts, SelectionCommandsClearWhenNothingMatches) {
  Tower t = playing("LXGB");
  // An id that no aircraft is expected to have. SelectReady finds no ready departure and must
  // clear it rather than leave it standing.
  t.selected = 99;
  t.update(msg::SelectReady{});
  EXPECT_FALSE(t.selected);
  // Unlike SpawnArrival, which ignores an unknown kind, PlaceReady falls back to an airliner.
  t.update(msg::PlaceReady{"unknown kind", "09"});
  t.update(msg::SelectReady{});
  ASSERT_TRUE(t.selected);
  EXPECT_EQ(t.game->find(*t.selected)->kind, sim::AircraftKind::AIRLINER);
}

TEST(TowerMenu, LateLeaveOfAnOlderEntryKeepsTheCurrentHover) {
  Tower t = Tower::create(true);
  t.update(msg::HoverAirport{"KBOS"});
  t.update(msg::HoverAirport{"EGLL"});
  // The leave of the old entry can arrive after the enter of the new one. It clears the hover only
  // when it names the airport now hovered, so EGLL survives the late message for KBOS, which is
  // merely noted in `unhovered`.
  t.update(msg::UnhoverAirport{"KBOS"});
  EXPECT_EQ(t.hovered, "EGLL");
  EXPECT_EQ(t.unhovered, "KBOS");
  t.update(msg::UnhoverAirport{"EGLL"});
  EXPECT_FALSE(t.hovered);
}

TEST(TowerMenu, NewGamePlusSwitchChangesThePlusSet) {
  Tower t = Tower::create(true);
  // The switch carries the wanted state rather than toggling: true puts the airport in the set and
  // false takes it out.
  t.update(msg::SetNewGamePlus{"KDCA", true});
  EXPECT_TRUE(t.scores.plus.contains("KDCA"));
  t.update(msg::SetNewGamePlus{"KDCA", false});
  EXPECT_FALSE(t.scores.plus.contains("KDCA"));
}

}  // namespace
}  // namespace tower
