/*
 * Holds the capture scripts to fixed figures, so that a change to a scenario shows up as a failed
 * check. A script is a list of steps, each a delay and an action such as a message, a shot or the
 * End. The helpers reduce a script to its shot names, its summed delay and what its lookup
 * printed; the tests compare these with the rows below and with two JSON files whose paths come
 * from the build. The last test leaves the scripts and runs the capture tick in a headless
 * application.
 */
#include "capture/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ui/runtime/headless.h"
#include "ui/widget/space.h"

namespace {

// Keeps the order of the steps and skips those that are not shots, so comparing two results also
// compares the order in which the pictures are taken.
std::vector<std::string> shot_names(const capture::Script& script) {
  std::vector<std::string> names;
  for (const auto& step : script)
    if (auto* shot = std::get_if<capture::Shot>(&step.action)) names.push_back(shot->name);
  return names;
}

std::uint64_t total_delay(const capture::Script& script) {
  // The start value sets the type of the sum: a plain 0 would add up in int.
  return std::accumulate(script.begin(), script.end(), std::uint64_t{0},
                         [](std::uint64_t sum, const capture::Step& s) { return sum + s.delay_ms; });
}

// The script of `name` and what the lookup wrote to standard error.
std::pair<capture::Script, std::string> looked_up(std::optional<std::string_view> name) {
  // Capturing has to begin before the lookup and be collected after it. The collecting call also
  // ends the capture, which must happen before the next lookup can start one.
  testing::internal::CaptureStderr();
  auto script = capture::script(name);
  return {std::move(script), testing::internal::GetCapturedStderr()};
}

}  // namespace

TEST(CaptureLookup, NoNameRunsTheFullScenarioSilently) {
  auto [script, err] = looked_up(std::nullopt);
  EXPECT_EQ(err, "");
  // The scripts are compared by their shot names, in order, which is enough to tell which scenario
  // was chosen.
  EXPECT_EQ(shot_names(script), shot_names(capture::full_scenario()));
}

TEST(CaptureLookup, UnknownNamesAreReportedAndRunTheFullScenario) {
  // Compared byte for byte: no trimming, no case folding; an option placed
  // after the folder is a name like any other.
  const std::vector<std::string> names = {"inconnu", "", " news", "NEWS", "--real-prefs", "a b"};
  for (const auto& name : names) {
    auto [script, err] = looked_up(name);
    // The whole of standard error is compared, so the name must come back unchanged and a second
    // line would fail. For " news" the leading space shows as two spaces after the colon.
    EXPECT_EQ(err, "scene inconnue : " + name + ", scenario complet\n") << name;
    EXPECT_EQ(shot_names(script), shot_names(capture::full_scenario())) << name;
  }
}

TEST(CaptureLookup, KnownNamesAreSilent) {
  for (auto name : capture::scenario_names()) {
    auto [script, err] = looked_up(name);
    EXPECT_EQ(err, "") << name;
    // A known name must also lead to a script with steps in it, since silence alone would not show
    // that.
    EXPECT_FALSE(script.empty()) << name;
  }
}

TEST(CaptureScripts, EveryScriptEndsWithOneEndAfter300Ms) {
  // The full scenario is added by hand because scenario_names() does not list it; "(full)" is only
  // a label for failure messages.
  std::vector<std::pair<std::string, capture::Script>> scripts = {{"(full)", capture::full_scenario()}};
  for (auto name : capture::scenario_names()) scripts.emplace_back(std::string(name), capture::script(name));
  for (const auto& [name, script] : scripts) {
    ASSERT_FALSE(script.empty()) << name;
    EXPECT_TRUE(std::holds_alternative<capture::End>(script.back().action)) << name;
    EXPECT_EQ(script.back().delay_ms, 300u) << name;
    // The last step is already known to be an End, so a count of one rules out another that would
    // come earlier in the script.
    const auto ends = std::count_if(script.begin(), script.end(),
                                    [](const auto& s) { return std::holds_alternative<capture::End>(s.action); });
    EXPECT_EQ(ends, 1) << name;
    // Shot names become file names: unique within a script.
    const auto shots = shot_names(script);
    // The set drops repeated names, so it is smaller than the list as soon as two shots share one.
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
  // Compared in the order taken, not sorted by name: 09e comes second and the 06 shots come near
  // the end, after 11-retour.
  EXPECT_EQ(shot_names(script), expected);
  // It starts in the dark theme and ends narrow, on FS2020.
  ASSERT_TRUE(std::holds_alternative<Message>(script.front().action));
  // Safe to unwrap after the check above; std::get would throw on a step that holds no message.
  const auto* theme = std::get_if<msg::SetTheme>(&std::get<Message>(script.front().action));
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->theme, ThemeChoice::Dark);
  EXPECT_EQ(script.front().delay_ms, 100u);
  // Third step from the end: of the 54 steps, index 53 is the End. Adding or removing a step
  // before this one moves the index.
  const auto* resize = std::get_if<msg::ResizeWindow>(&std::get<Message>(script[51].action));
  ASSERT_NE(resize, nullptr);
  EXPECT_EQ(resize->size.width, 960);
  EXPECT_EQ(resize->size.height, 720);
}

// Every scenario's row: its steps (with the End), its shots and its summed
// delays. The full scenario is the row without a name.
struct Row {
  const char* name;
  std::size_t steps, shots;
  std::uint64_t total_ms;
};
// A new or renamed scenario needs its row here and its entry in the shot lists file, because the
// tests below match both. The numbers go together: news has 25 steps of which 9 are shots, so 16
// are other steps, the End among them.
constexpr Row scenario_rows[] = {
    {"", 54, 19, 34180},
    {"news", 25, 9, 19200},
    {"orrisk", 10, 4, 6100},
    {"zero", 30, 8, 12400},
    {"anim", 20, 10, 20630},
    {"tower", 55, 15, 27400},
    {"fiche", 22, 7, 9500},
    {"liens", 12, 3, 4700},
    {"promo", 11, 4, 9900},
    {"games", 14, 4, 10300},
    {"about", 18, 7, 12100},
    {"verre", 18, 6, 8500},
    {"diapo", 7, 3, 17300},
    {"achat", 14, 4, 5700},
    {"texte", 20, 5, 8780},
    {"jigsaw", 102, 27, 59380},
    {"flotte", 9, 4, 3500},
    {"depuis", 9, 3, 6000},
    {"survol", 12, 2, 5300},
    {"taille", 18, 6, 11900},
    {"compte", 31, 11, 15300},
    {"retour", 10, 4, 6000},
    {"compat", 13, 3, 10500},
    {"tuiles", 5, 2, 2900},
    {"builds", 24, 9, 11800},
    {"largeur", 9, 2, 8000},
    {"compact", 16, 5, 9200},
    {"contact", 18, 6, 5800},
    {"dossier", 36, 13, 33500},
    {"maj-tarnwick", 17, 7, 12900},
    {"vitrine", 20, 8, 9800},
    {"bascule", 9, 3, 4280},
    {"workshop", 30, 11, 17900},
    {"tower-ng", 37, 9, 21900},
    {"articles", 36, 13, 26000},
    // One step more than its row of 13: a resize closes the settings
    // overlay, so the script opens it again after each of its two resizes.
    {"reglages", 14, 4, 6800},
    {"detection", 11, 3, 5500},
    {"about-feu", 13, 6, 12800},
    {"catalogue", 29, 10, 16600},
    {"accroches", 20, 6, 19900},
    {"about-onde", 16, 8, 8700},
    {"tower-brakka", 28, 8, 17400},
    {"checklists", 54, 17, 33400},
    {"non-achete", 15, 5, 7900},
    {"jigsaw-aide", 23, 9, 19700},
    {"tower-pause", 18, 5, 12000},
    {"tower-seuil", 14, 3, 7000},
    {"tower-choix", 8, 2, 7800},
    {"about-neige", 11, 4, 9200},
    {"jigsaw-cache", 11, 3, 13000},
    {"tower-flotte", 28, 3, 10400},
    {"tower-cartes", 23, 6, 6900},
    {"tower-strike", 16, 4, 4000},
    {"tower-taille", 20, 5, 14400},
    {"verre-taille", 16, 6, 8260},
    {"jigsaw-solved", 12, 3, 12700},
    {"jigsaw-expert", 21, 7, 19400},
    {"tower-departs", 47, 15, 29100},
    {"tower-attente", 18, 3, 9400},
    {"tower-edwards", 12, 3, 10200},
    {"tower-reussis", 30, 2, 10600},
    {"diapo-possede", 12, 6, 13700},
    {"tower-reglages", 11, 3, 5200},
    {"tower-bretelle", 18, 4, 4600},
    {"tower-sans-fin", 18, 3, 9400},
    // One step more than its row of 11: the simulated speed that lets the
    // install end before the last shot.
    {"telechargement", 12, 5, 15400},
    {"tower-bretelles", 25, 4, 13100},
    {"tower-aeroports", 104, 17, 58300},
    {"tower-evenements", 18, 5, 11200},
    {"tower-equipements", 25, 4, 6500},
};

TEST(CaptureScripts, EveryScenarioFollowsItsRow) {
  for (const Row& row : scenario_rows) {
    const std::string name = row.name;
    // The nameless row goes in as nullopt: passed as a string, an empty name counts as unknown and
    // is reported on standard error.
    auto [script, err] = name.empty() ? looked_up(std::nullopt) : looked_up(name);
    EXPECT_EQ(err, "") << name;
    EXPECT_EQ(script.size(), row.steps) << "steps of \"" << name << "\"";
    EXPECT_EQ(shot_names(script).size(), row.shots) << "shots of \"" << name << "\"";
    EXPECT_EQ(total_delay(script), row.total_ms) << "delays of \"" << name << "\"";
  }
}

TEST(CaptureScripts, TheRowsAreExactlyTheKnownScenarios) {
  std::set<std::string> rows;
  // insert() says false for a name already in the set, so a doubled row is caught here; the
  // comparison of the sets below could not see it.
  for (const Row& row : scenario_rows) EXPECT_TRUE(rows.insert(row.name).second) << "two rows for " << row.name;
  // Begins with the nameless full scenario, which the rows include and scenario_names() does not.
  std::set<std::string> known = {""};
  for (auto name : capture::scenario_names()) EXPECT_TRUE(known.insert(std::string(name)).second) << name;
  EXPECT_EQ(rows, known);
}

// The shots each scenario takes, in order, are the ones its shots check expects.
TEST(CaptureScripts, ShotsFollowTheShotLists) {
  std::ifstream in(TARNWICK_SHOT_LISTS);
  ASSERT_TRUE(in) << TARNWICK_SHOT_LISTS;
  const auto lists = nlohmann::json::parse(in);
  // A scenario absent from the file would never be visited by the loop below, so the number of
  // lists is checked against the rows first.
  ASSERT_EQ(lists.size(), std::size(scenario_rows));
  for (const auto& [name, shots] : lists.items()) {
    const auto script = name.empty() ? capture::full_scenario() : capture::script(name);
    // An unknown name falls back to the full scenario, so a misspelt entry is compared with those
    // shots. The vectors must match in order as well as in content.
    EXPECT_EQ(shot_names(script), shots.get<std::vector<std::string>>()) << name;
  }
}

// Every pair of shots allowed to be alike names two shots its scenario takes,
// with the reason they are alike.
TEST(CaptureScripts, AlikeShotPairsNameShotsOfTheirScenario) {
  std::ifstream in(TARNWICK_EQUAL_SHOTS);
  ASSERT_TRUE(in) << TARNWICK_EQUAL_SHOTS;
  const auto pairs = nlohmann::json::parse(in);
  for (const auto& [name, list] : pairs.items()) {
    const auto names = capture::scenario_names();
    // Checked before the lookup, which would answer an unknown name with the full scenario and so
    // test the pair against the wrong shots.
    ASSERT_TRUE(name.empty() || std::find(names.begin(), names.end(), name) != names.end()) << name;
    const auto taken = shot_names(name.empty() ? capture::full_scenario() : capture::script(name));
    for (const auto& pair : list) {
      const auto shots = pair.at("shots").get<std::vector<std::string>>();
      ASSERT_EQ(shots.size(), 2u) << name;
      // A shot paired with itself would say nothing, as it is alike by nature.
      EXPECT_NE(shots[0], shots[1]) << name;
      for (const auto& shot : shots)
        EXPECT_NE(std::find(taken.begin(), taken.end(), shot), taken.end()) << name << " " << shot;
      EXPECT_FALSE(pair.at("why").get<std::string>().empty()) << name;
    }
  }
}

// The shots that catch a change on its way are taken that long after it.
TEST(CaptureScripts, MidWayShotsFollowTheirChangeByTheirDelay) {
  // Each number is the time from the message to the shot in milliseconds, not the shot's own
  // delay.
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
        // Adds delays backwards, beginning with the shot's own, because a step's delay passes
        // before its action. For a message, a shot with delay 80 and a shot with delay 500, the
        // second shot gives 500 + 80 = 580. Writing the loop as j-- > 0 lets the unsigned index
        // reach 0 without wrapping.
        for (std::size_t j = i + 1; j-- > 0;) {
          elapsed += script[j].delay_ms;
          // Stops once the step before is a message, whose own delay ran before the change and
          // does not count. The j > 0 test keeps j - 1 in range when the walk reaches the first
          // step.
          if (j > 0 && std::holds_alternative<Message>(script[j - 1].action)) break;
        }
      }
      // Tells a shot that is gone or renamed from one whose timing changed; in the first case
      // elapsed stays 0.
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
    // Compares which kind of action a step holds, and below which kind of message, but not the
    // values inside.
    EXPECT_EQ(a[i].action.index(), b[i].action.index()) << i;
    if (auto* m = std::get_if<Message>(&a[i].action)) {
      EXPECT_EQ(m->index(), std::get<Message>(b[i].action).index());
    }
  }
}

namespace {
// The application needs a state type, though this test keeps nothing in it.
struct Empty {};
}  // namespace

TEST(CaptureTick, AnswersCaptureTickAfter40MsOffTheUpdateThread) {
  // Nothing starts the tick; what it answers is recorded.
  ui::runtime::Application<Empty, Message> app;
  app.state = std::make_shared<Empty>();
  app.update = [](Empty&, Message m) {
    // Only Nothing starts a tick. The CaptureTick that comes back gets no task, otherwise each
    // answer would start another and the count at the end would grow.
    return std::holds_alternative<msg::Nothing>(m) ? capture::tick() : ui::Task<Message>::none();
  };
  app.view = [](const Empty&) -> ui::Element<Message> { return ui::space(); };
  ui::runtime::Harness<Empty, Message> harness(std::move(app), ui::Size{100, 100});

  // Taken before the send, so both limits below measure from the same moment: under 30 ms for the
  // send to return, at least 40 ms for the answer.
  const auto started = std::chrono::steady_clock::now();
  harness.send(msg::Nothing{});
  // The sleep happens on another thread: the update returns at once.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(30));
  // Two messages are awaited because the harness records the Nothing sent here as well; the answer
  // is therefore at index 1.
  ASSERT_TRUE(harness.wait_until([&] { return harness.messages().size() >= 2; }));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(40));
  EXPECT_TRUE(std::holds_alternative<msg::CaptureTick>(harness.messages()[1]));
  // Waits longer than one more tick would take, then pumps, so that a second answer would have
  // arrived and been counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  harness.pump();
  EXPECT_EQ(harness.messages().size(), 2u);  // one answer only
}
