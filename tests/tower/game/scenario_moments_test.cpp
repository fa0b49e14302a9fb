// The tower scenarios' scripted runs played through a scripted Tower: at the
// named shots, the run holds what the shot is meant to show.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>

#include "capture/script.h"
#include "tower/game/tower.h"

namespace tower {
namespace {

// Plays the tower messages of `scenario` and calls `at_shot` with the record
// at each shot.
void play(std::string_view scenario, const std::function<void(const std::string&, const Tower&)>& at_shot) {
  Tower t = Tower::create(true);
  for (const auto& step : capture::script(scenario)) {
    if (const auto* shot = std::get_if<capture::Shot>(&step.action)) at_shot(shot->name, t);
    if (const auto* m = std::get_if<::Message>(&step.action))
      if (const auto* tm = std::get_if<::msg::Tower>(m)) t.update(tm->message);
  }
}

// Calls `check` with the record at the shot `shot` of `scenario`.
void at_shot(std::string_view scenario, const std::string& shot, const std::function<void(const Tower&)>& check) {
  bool seen = false;
  play(scenario, [&](const std::string& name, const Tower& t) {
    if (name != shot) return;
    seen = true;
    check(t);
  });
  EXPECT_TRUE(seen) << shot;
}

const sim::Aircraft* selected(const Tower& t) { return t.game && t.selected ? t.game->find(*t.selected) : nullptr; }

bool inside_frame(const Tower& t, const sim::Aircraft& a) {
  const auto& f = t.game->data().frame;
  return std::abs(a.pos.x) < f.half_w && std::abs(a.pos.y) < f.half_h;
}

// The tower messages of a scenario, by their index in the message type, with
// the texts they carry.
struct Sent {
  std::set<std::size_t> kinds;
  std::set<std::string> texts;
};

Sent sent_by(std::string_view scenario) {
  Sent out;
  for (const auto& step : capture::script(scenario)) {
    const auto* m = std::get_if<::Message>(&step.action);
    const auto* tm = m ? std::get_if<::msg::Tower>(m) : nullptr;
    if (!tm) continue;
    out.kinds.insert(tm->message.index());
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, msg::StartRun>) out.texts.insert(std::string(v.icao));
          if constexpr (std::is_same_v<T, msg::HoverAirport>) out.texts.insert(std::string(v.icao.value_or("-")));
          if constexpr (std::is_same_v<T, msg::HoverHalf> || std::is_same_v<T, msg::ClearSelectedFor>)
            out.texts.insert(std::string(v.half));
          if constexpr (std::is_same_v<T, msg::SetWind>)
            out.texts.insert(std::to_string(int(v.dir)) + "/" + std::to_string(int(v.speed)) + "/" +
                             std::to_string(int(v.gust)));
          if constexpr (std::is_same_v<T, msg::SpawnArrival>) out.texts.insert(std::string(v.kind));
        },
        static_cast<const MessageVariant&>(tm->message));
  }
  return out;
}

template <class... M>
std::set<std::size_t> kinds_of() {
  return {Message(M{}).index()...};
}

// The games' discovery and the first runs send the tower messages their row
// names, with its airports, halves and wind, and make no aircraft of their own.
TEST(TowerScenarioMoments, TheTowerAndGamesScenariosSendTheirRowsMessages) {
  const Sent tower = sent_by("tower"), games = sent_by("games");
  std::set<std::size_t> both = tower.kinds;
  both.insert(games.kinds.begin(), games.kinds.end());
  EXPECT_EQ(both, (kinds_of<msg::Open, msg::HoverAirport, msg::StartPromptHover, msg::StartRun, msg::Advance,
                            msg::AutoPlay, msg::AutoPlayLanding, msg::SelectArrival, msg::HoverHalf,
                            msg::ClearSelectedFor, msg::Escape, msg::ToMenu, msg::SetWind, msg::FinishRun>()));
  EXPECT_EQ(tower.texts, (std::set<std::string>{"KJFK", "LXGB", "NZQN", "LFPM", "-", "31R", "09", "90/20/6"}));
}

// The arrivals selected at KJFK and LXGB are the first waves' own traffic,
// waiting in their stacks with the half the shot names under the pointer.
TEST(TowerScenarioMoments, TheTowerSelectionsHoldTheWavesOwnArrivals) {
  struct Moment {
    const char* shot;
    const char* icao;
    const char* half;
  };
  const Moment moments[] = {{"38f-kjfk-selection", "KJFK", "31R"},
                            {"38g-kjfk-selection-clair", "KJFK", "31R"},
                            {"38j-lxgb-selection-clair", "LXGB", "09"}};
  std::size_t seen = 0;
  play("tower", [&](const std::string& name, const Tower& t) {
    if (name == "38e-kjfk-attente") {
      ASSERT_TRUE(t.game);
      EXPECT_FALSE(t.selected);
    }
    if (name == "38h-kjfk-assigne-clair") {
      ASSERT_TRUE(t.game);
      EXPECT_FALSE(t.selected);
      const auto half = t.game->half_named("31R");
      ASSERT_TRUE(half);
      EXPECT_TRUE(std::any_of(t.game->aircraft.begin(), t.game->aircraft.end(), [&](const sim::Aircraft& a) {
        const auto* f = std::get_if<sim::Flying>(&a.state);
        return f && f->half == *half;
      })) << "an arrival on its way to 31R";
      EXPECT_FALSE(t.game->flashes.empty()) << "inside the approach funnel's time";
    }
    if (name == "38k-nzqn-clair") {
      ASSERT_TRUE(t.game);
      EXPECT_EQ(t.game->data().icao, "NZQN");
      EXPECT_EQ(t.game->landings, 1u) << "the autopilot stops at the first landing";
    }
    if (name == "38n-menu-clair") {
      EXPECT_TRUE(t.paused);
    }
    if (name == "38m-bilan") {
      EXPECT_TRUE(t.last_run);
    }
    for (const auto& m : moments) {
      if (name != m.shot) continue;
      ++seen;
      ASSERT_TRUE(t.game) << name;
      EXPECT_EQ(t.game->data().icao, m.icao) << name;
      const sim::Aircraft* a = selected(t);
      ASSERT_TRUE(a) << name;
      EXPECT_TRUE(std::holds_alternative<sim::ToHold>(a->state) || std::holds_alternative<sim::Holding>(a->state))
          << name;
      EXPECT_TRUE(inside_frame(t, *a)) << name << ": " << a->pos.x << ", " << a->pos.y;
      EXPECT_TRUE(a->queue_ref) << name << ": an arrival the wave released";
      const auto half = t.game->half_named(m.half);
      ASSERT_TRUE(half) << name;
      EXPECT_EQ(t.hover, Hit::half(*half)) << name;
      EXPECT_EQ(t.game->strikes, 0u) << name;
    }
  });
  EXPECT_EQ(seen, std::size(moments));
}

TEST(TowerScenarioMoments, TheLfpmSelectionHoldsAnArrival) {
  at_shot("tower", "38l-lfpm-selection", [](const Tower& t) {
    const sim::Aircraft* a = selected(t);
    ASSERT_TRUE(a);
    EXPECT_TRUE(std::holds_alternative<sim::ToHold>(a->state) || std::holds_alternative<sim::Holding>(a->state));
  });
}

TEST(TowerScenarioMoments, TheVipIsSelectedOnThePlayfield) {
  at_shot("tower-ng", "80h-ng-vip", [](const Tower& t) {
    const sim::Aircraft* a = selected(t);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->vip);
    EXPECT_TRUE(inside_frame(t, *a)) << a->pos.x << ", " << a->pos.y;
  });
}

TEST(TowerScenarioMoments, TheFleetHoldsEveryKindItSpawned) {
  std::map<std::string, std::vector<sim::AircraftKind>> wanted = {
      {"40a-flotte-sombre",
       {sim::AircraftKind::VANTOR, sim::AircraftKind::TALLOW, sim::AircraftKind::BUSH_DUNMORE,
        sim::AircraftKind::SEA_DUNMORE, sim::AircraftKind::MERROW, sim::AircraftKind::CORVANE,
        sim::AircraftKind::AIRLINER, sim::AircraftKind::REGIONAL_JET}},
      {"40c-generiques-clair",
       {sim::AircraftKind::AIRLINER, sim::AircraftKind::REGIONAL_JET, sim::AircraftKind::BIZJET,
        sim::AircraftKind::MILITARY_JET}}};
  std::size_t seen = 0;
  play("tower-flotte", [&](const std::string& name, const Tower& t) {
    const auto it = wanted.find(name);
    if (it == wanted.end()) return;
    ++seen;
    ASSERT_TRUE(t.game);
    for (auto kind : it->second)
      EXPECT_TRUE(std::any_of(t.game->aircraft.begin(), t.game->aircraft.end(),
                              [&](const sim::Aircraft& a) { return a.kind == kind; }))
          << name << " kind " << static_cast<int>(kind);
    EXPECT_EQ(t.game->strikes, 0u) << name;
  });
  EXPECT_EQ(seen, wanted.size());
}

// The banner of the lapsed offer is over before the runway is picked, so it
// neither shows through the pick card nor sits over the taken card's banner.
TEST(TowerScenarioMoments, TheRunwayPickComesAfterTheLapsedOffersBanner) {
  std::size_t seen = 0;
  play("tower-cartes", [&](const std::string& name, const Tower& t) {
    if (name != "47d-choisir-la-piste" && name != "47e-carte-posee") return;
    ++seen;
    ASSERT_TRUE(t.game && t.game->banner);
    EXPECT_GE(t.game->clock - t.game->banner->at, 3.f) << name << ": " << t.game->banner->text;
  });
  EXPECT_EQ(seen, 2u);
}

// An ended run stands still under its card: the card comes once the wave's
// banner and the strikes' flash are over.
TEST(TowerScenarioMoments, EndCardsComeAfterTheBannersAndFlashes) {
  const std::pair<const char*, const char*> shots[] = {{"tower-reussis", "41q2-bilan-bronze"},
                                                       {"tower-sans-fin", "42a-service-fini"}};
  for (const auto& [scenario, shot] : shots) {
    at_shot(scenario, shot, [shot = std::string(shot)](const Tower& t) {
      ASSERT_TRUE(t.game && t.last_run) << shot;
      const sim::Sim& s = *t.game;
      if (s.banner) {
        EXPECT_GE(s.clock - s.banner->at, 3.f) << shot << ": " << s.banner->text;
      }
      if (s.strike_notice) {
        EXPECT_GE(s.clock - s.strike_notice->at, 2.4f) << shot;
      }
    });
  }
}

}  // namespace
}  // namespace tower
