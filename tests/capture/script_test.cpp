#include "capture/script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ui/runtime/headless.h"
#include "ui/widget/space.h"

namespace {

std::vector<std::string> shot_names(const capture::Script& script) {
  std::vector<std::string> names;
  for (const auto& step : script)
    if (auto* shot = std::get_if<capture::Shot>(&step.action)) names.push_back(shot->name);
  return names;
}

std::uint64_t total_delay(const capture::Script& script) {
  return std::accumulate(script.begin(), script.end(), std::uint64_t{0},
                         [](std::uint64_t sum, const capture::Step& s) { return sum + s.delay_ms; });
}

// The script of `name` and what the lookup wrote to standard error.
std::pair<capture::Script, std::string> looked_up(std::optional<std::string_view> name) {
  testing::internal::CaptureStderr();
  auto script = capture::script(name);
  return {std::move(script), testing::internal::GetCapturedStderr()};
}

}  // namespace

TEST(CaptureLookup, NoNameRunsTheFullScenarioSilently) {
  auto [script, err] = looked_up(std::nullopt);
  EXPECT_EQ(err, "");
  EXPECT_EQ(shot_names(script), shot_names(capture::full_scenario()));
}

TEST(CaptureLookup, UnknownNamesAreReportedAndRunTheFullScenario) {
  // Compared byte for byte: no trimming, no case folding; an option placed
  // after the folder is a name like any other.
  const std::vector<std::string> names = {"inconnu", "", " news", "NEWS", "--real-prefs", "a b"};
  for (const auto& name : names) {
    auto [script, err] = looked_up(name);
    EXPECT_EQ(err, "scene inconnue : " + name + ", scenario complet\n") << name;
    EXPECT_EQ(shot_names(script), shot_names(capture::full_scenario())) << name;
  }
}

TEST(CaptureLookup, KnownNamesAreSilent) {
  for (auto name : capture::scenario_names()) {
    auto [script, err] = looked_up(name);
    EXPECT_EQ(err, "") << name;
    EXPECT_FALSE(script.empty()) << name;
  }
}

TEST(CaptureScripts, EveryScriptEndsWithOneEndAfter300Ms) {
  std::vector<std::pair<std::string, capture::Script>> scripts = {{"(full)", capture::full_scenario()}};
  for (auto name : capture::scenario_names()) scripts.emplace_back(std::string(name), capture::script(name));
  for (const auto& [name, script] : scripts) {
    ASSERT_FALSE(script.empty()) << name;
    EXPECT_TRUE(std::holds_alternative<capture::End>(script.back().action)) << name;
    EXPECT_EQ(script.back().delay_ms, 300u) << name;
    const auto ends = std::count_if(script.begin(), script.end(),
                                    [](const auto& s) { return std::holds_alternative<capture::End>(s.action); });
    EXPECT_EQ(ends, 1) << name;
    // Shot names become file names: unique within a script.
    const auto shots = shot_names(script);
    EXPECT_EQ(std::set<std::string>(shots.begin(), shots.end()).size(), shots.size()) << name;
  }
}

TEST(CaptureScripts, FullScenarioKeepsItsShotsAndTiming) {
  const auto script = capture::full_scenario();
  EXPECT_EQ(script.size(), 54u);
  EXPECT_EQ(total_delay(script), 34180u);
  const std::vector<std::string> expected = {"01-bibliotheque",
                                             "09e-fiche-avant-maj",
                                             "02-menu",
                                             "03a-changelog-repere",
                                             "03-changelog",
                                             "03b-changelog-en-cours",
                                             "03c-changelog-installe",
                                             "04-telechargement",
                                             "05-desinstaller",
                                             "08-transition-aller",
                                             "09-fiche",
                                             "09b-fiche-bas",
                                             "09c-manage-installs",
                                             "09d-desinstaller-fs2020",
                                             "10-transition-retour",
                                             "11-retour",
                                             "06-clair",
                                             "06b-clair-notifications",
                                             "07-fs2020-deconnecte-etroit"};
  EXPECT_EQ(shot_names(script), expected);
  // It starts in the dark theme and ends narrow, on FS2020.
  ASSERT_TRUE(std::holds_alternative<Message>(script.front().action));
  const auto* theme = std::get_if<msg::SetTheme>(&std::get<Message>(script.front().action));
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->theme, ThemeChoice::Dark);
  EXPECT_EQ(script.front().delay_ms, 100u);
  const auto* resize = std::get_if<msg::ResizeWindow>(&std::get<Message>(script[51].action));
  ASSERT_NE(resize, nullptr);
  EXPECT_EQ(resize->size.width, 960);
  EXPECT_EQ(resize->size.height, 720);
}

// The steps (with the End), shots and summed delays each scenario is written to.
TEST(CaptureScripts, NamedScenariosKeepTheirLengthsAndTiming) {
  struct Want {
    const char* name;
    std::size_t steps, shots;
    std::uint64_t total_ms;
  };
  const Want table[] = {
      {"liens", 12, 3, 4700},
      {"texte", 20, 5, 8780},
      {"anim", 20, 10, 20630},
      {"builds", 24, 9, 11800},
      {"compte", 31, 11, 15300},
      {"dossier", 36, 13, 33500},
      {"verre-taille", 16, 6, 8260},
  };
  for (const Want& w : table) {
    auto [script, err] = looked_up(w.name);
    EXPECT_EQ(err, "") << w.name;
    EXPECT_EQ(script.size(), w.steps) << w.name;
    EXPECT_EQ(shot_names(script).size(), w.shots) << w.name;
    EXPECT_EQ(total_delay(script), w.total_ms) << w.name;
  }
}

// The shots that catch a change on its way are taken that long after it.
TEST(CaptureScripts, MidWayShotsFollowTheirChangeByTheirDelay) {
  const std::pair<const char*, std::vector<std::pair<std::string, std::uint64_t>>> table[] = {
      {"texte", {{"19d-onglets-videos-glisse", 80}, {"19e-onglets-videos-pose", 580}}},
      {"anim",
       {{"16b-onglet-milieu", 120},
        {"16c-onglet-fin", 620},
        {"16d-fenetre-monte", 160},
        {"16f-repere-1", 12450},
        {"16i-repere-fin", 13650}}},
  };
  for (const auto& [name, shots] : table) {
    const capture::Script script = capture::script(name);
    for (const auto& [shot, after] : shots) {
      // Walk back from the shot over the shots before it to the message that started the change.
      std::uint64_t elapsed = 0;
      bool found = false;
      for (std::size_t i = 0; i < script.size() && !found; ++i) {
        const auto* s = std::get_if<capture::Shot>(&script[i].action);
        if (!s || s->name != shot) continue;
        found = true;
        for (std::size_t j = i + 1; j-- > 0;) {
          elapsed += script[j].delay_ms;
          if (j > 0 && std::holds_alternative<Message>(script[j - 1].action)) break;
        }
      }
      EXPECT_TRUE(found) << name << " " << shot;
      EXPECT_EQ(elapsed, after) << name << " " << shot;
    }
  }
}

TEST(CaptureScripts, TwoBuildsAreTheSame) {
  const auto a = capture::full_scenario(), b = capture::full_scenario();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].delay_ms, b[i].delay_ms) << i;
    EXPECT_EQ(a[i].action.index(), b[i].action.index()) << i;
    if (auto* m = std::get_if<Message>(&a[i].action)) EXPECT_EQ(m->index(), std::get<Message>(b[i].action).index());
  }
}

namespace {
struct Empty {};
}  // namespace

TEST(CaptureTick, AnswersCaptureTickAfter40MsOffTheUpdateThread) {
  // Nothing starts the tick; what it answers is recorded.
  ui::runtime::Application<Empty, Message> app;
  app.state = std::make_shared<Empty>();
  app.update = [](Empty&, Message m) {
    return std::holds_alternative<msg::Nothing>(m) ? capture::tick() : ui::Task<Message>::none();
  };
  app.view = [](const Empty&) -> ui::Element<Message> { return ui::space(); };
  ui::runtime::Harness<Empty, Message> harness(std::move(app), ui::Size{100, 100});

  const auto started = std::chrono::steady_clock::now();
  harness.send(msg::Nothing{});
  // The sleep happens on another thread: the update returns at once.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(30));
  ASSERT_TRUE(harness.wait_until([&] { return harness.messages().size() >= 2; }));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(40));
  EXPECT_TRUE(std::holds_alternative<msg::CaptureTick>(harness.messages()[1]));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  harness.pump();
  EXPECT_EQ(harness.messages().size(), 2u);  // one answer only
}
