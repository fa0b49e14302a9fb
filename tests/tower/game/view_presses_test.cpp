// What each tower screen sends when the player presses, enters or leaves
// its buttons and cards, read from the built views.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>

#include "shown.h"
#include "tower/airport_list.h"

namespace tower {
namespace {

using test::shown;

// A message as a short text: its name and the payload the views fill in.
std::string describe(const Message& m) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        const auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
        if constexpr (std::is_same_v<T, msg::Open>) return "Open";
        if constexpr (std::is_same_v<T, msg::StartRun>) return "StartRun(" + std::string(v.icao) + ")";
        if constexpr (std::is_same_v<T, msg::RandomAirport>) return "RandomAirport";
        if constexpr (std::is_same_v<T, msg::HoverAirport>)
          return "HoverAirport(" + std::string(v.icao.value_or("none")) + ")";
        if constexpr (std::is_same_v<T, msg::UnhoverAirport>) return "UnhoverAirport(" + std::string(v.icao) + ")";
        if constexpr (std::is_same_v<T, msg::StartPromptHover>) return "StartPromptHover(" + flag(v.inside) + ")";
        if constexpr (std::is_same_v<T, msg::Escape>) return "Escape";
        if constexpr (std::is_same_v<T, msg::Resume>) return "Resume";
        if constexpr (std::is_same_v<T, msg::Restart>) return "Restart";
        if constexpr (std::is_same_v<T, msg::KeepGoing>) return "KeepGoing";
        if constexpr (std::is_same_v<T, msg::ToMenu>) return "ToMenu";
        if constexpr (std::is_same_v<T, msg::Quit>) return "Quit";
        if constexpr (std::is_same_v<T, msg::AskLeave>) return "AskLeave(" + flag(v.to_menu) + ")";
        if constexpr (std::is_same_v<T, msg::Leave>) return "Leave(" + flag(v.to_menu) + ")";
        if constexpr (std::is_same_v<T, msg::SetNewGamePlus>)
          return "SetNewGamePlus(" + std::string(v.icao) + ", " + flag(v.on) + ")";
        return "message " + std::to_string(Message(v).index());
      },
      static_cast<const MessageVariant&>(m));
}

// Every button of a view, by its label, with what a press sends.
std::multimap<std::string, std::string> buttons(const ui::AnyElement& e) {
  std::multimap<std::string, std::string> out;
  for (const auto& b : shown(e).buttons) out.emplace(b.label, describe(b.message));
  return out;
}

Tower running(std::string_view icao) {
  Tower t = Tower::create(true);
  t.update(msg::Open{});
  t.update(msg::StartRun{icao});
  return t;
}

RunSummary ended(bool lost, bool endless) {
  RunSummary r;
  r.icao = "LFPM";
  r.lost = lost;
  r.endless = endless;
  return r;
}

// The in-game view's cards: each button, and nothing else to press but the
// heads-up display's own two.
TEST(TowerViewPresses, TheRunsCardsSendTheirMessages) {
  using Buttons = std::multimap<std::string, std::string>;
  const Buttons hud = {{"\u2039  Games", "AskLeave(false)"}, {"\u275A\u275A", "Escape"}};
  struct Case {
    const char* what;
    std::function<void(Tower&)> set;
    Buttons buttons;
  };
  const Case cases[] = {
      {"playing", [](Tower&) {}, {}},
      {"pause menu",
       [](Tower& t) { t.paused = true; },
       {{"Resume", "Resume"}, {"Restart", "Restart"}, {"Other airport", "ToMenu"}, {"Quit to Games", "Quit"}}},
      {"leave box to the menu",
       [](Tower& t) {
         t.paused = true;
         t.confirm_leave = true;
       },
       {{"Keep playing", "Resume"}, {"Other airport", "Leave(true)"}}},
      {"leave box to the games",
       [](Tower& t) {
         t.paused = true;
         t.confirm_leave = false;
       },
       {{"Keep playing", "Resume"}, {"Leave", "Leave(false)"}}},
      {"completed run",
       [](Tower& t) { t.last_run = ended(false, false); },
       {{"Keep going \u00B7 Endless", "KeepGoing"},
        {"Play again", "Restart"},
        {"Other airport", "ToMenu"},
        {"Quit to Games", "Quit"}}},
      {"lost run",
       [](Tower& t) { t.last_run = ended(true, false); },
       {{"Play again", "Restart"}, {"Other airport", "ToMenu"}, {"Quit to Games", "Quit"}}},
      {"endless run over",
       [](Tower& t) { t.last_run = ended(false, true); },
       {{"Play again", "Restart"}, {"Other airport", "ToMenu"}, {"Quit to Games", "Quit"}}},
  };
  for (const auto& c : cases) {
    for (const Palette& palette : {Palette::light(), Palette::dark_table()}) {
      Tower t = running("LFPM");
      ASSERT_TRUE(t.game);
      c.set(t);
      Buttons expected = hud;
      expected.insert(c.buttons.begin(), c.buttons.end());
      EXPECT_EQ(buttons(view(t, palette, 1280)), expected) << c.what << (palette.dark ? " (dark)" : " (light)");
    }
  }
}

// The title card is one pointer area: a press opens the game, the pointer
// entering and leaving it lights and dims the start prompt.
TEST(TowerViewPresses, TheTitleCardOpensTheGameAndFollowsThePointer) {
  for (const bool with_demo : {false, true}) {
    Tower t = Tower::create(true);
    if (with_demo) t.restart_demo();
    ASSERT_EQ(t.demo.has_value(), with_demo);
    const auto s = shown(title_view(t, Palette::dark_table(), Instant{}));
    EXPECT_TRUE(s.buttons.empty()) << with_demo;
    ASSERT_EQ(s.areas.size(), 1u) << with_demo;
    const test::Area& card = s.areas[0];
    EXPECT_NE(card.label.find("INSERT QUILLS"), std::string::npos) << card.label;
    ASSERT_TRUE(card.press && card.enter && card.exit) << with_demo;
    EXPECT_EQ(describe(*card.press), "Open");
    EXPECT_EQ(describe(*card.enter), "StartPromptHover(true)");
    EXPECT_EQ(describe(*card.exit), "StartPromptHover(false)");
  }
}

// The menu: the breadcrumb and "Random airport"; each airport's card starts
// its run and tells the menu when the pointer enters and leaves it; the NEW
// GAME + switch of a gold airport turns its own airport on or off.
TEST(TowerViewPresses, TheMenuCardsStartTheirAirportsRun) {
  Tower t = Tower::create(true);
  t.update(msg::Open{});
  t.scores.cleared["LXGB"] = 0;
  t.scores.cleared["KBOS"] = 0;
  t.scores.plus.insert("KBOS");
  t.scores.cleared["EGLL"] = 1;  // silver: no switch
  const auto s = shown(menu_view(t, Palette::light(), 1280, Instant{}));
  std::multimap<std::string, std::string> pressed;
  for (const auto& b : s.buttons) pressed.emplace(b.label, describe(b.message));
  const std::multimap<std::string, std::string> expected = {{"\u2039  Games", "Quit"},
                                                            {"Random airport", "RandomAirport"}};
  EXPECT_EQ(pressed, expected);
  ASSERT_EQ(s.areas.size(), AIRPORT_LIST.size());
  std::set<std::string> seen;
  for (const auto& area : s.areas) {
    const std::string code = area.label.substr(0, 4);
    seen.insert(code);
    ASSERT_TRUE(area.press && area.enter && area.exit) << code;
    EXPECT_EQ(describe(*area.press), "StartRun(" + code + ")");
    EXPECT_EQ(describe(*area.enter), "HoverAirport(" + code + ")");
    EXPECT_EQ(describe(*area.exit), "UnhoverAirport(" + code + ")");
    std::vector<std::string> toggles;
    for (const auto& m : area.toggles) toggles.push_back(describe(m));
    const std::vector<std::string> expected = code == "LXGB"   ? std::vector<std::string>{"SetNewGamePlus(LXGB, true)"}
                                              : code == "KBOS" ? std::vector<std::string>{"SetNewGamePlus(KBOS, false)"}
                                                               : std::vector<std::string>{};
    EXPECT_EQ(toggles, expected) << code;
  }
  EXPECT_EQ(seen.size(), AIRPORT_LIST.size());
}

}  // namespace
}  // namespace tower
