#include "capture/script.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "main/delay_task.h"

namespace capture {

namespace {

Step message(std::uint64_t delay_ms, Message m) { return Step{delay_ms, std::move(m)}; }
Step shot(std::uint64_t delay_ms, const char* name) { return Step{delay_ms, Shot{name}}; }
Step end() { return Step{end_delay_ms, End{}}; }
// A step whose screen has not joined the application yet: it keeps its place
// and its delay so that the shots around it are taken at their moments.
Step awaiting_screen(std::uint64_t delay_ms) { return Step{delay_ms, Message{msg::Nothing{}}}; }

Step theme(std::uint64_t delay_ms, ThemeChoice choice) { return message(delay_ms, msg::SetTheme{choice}); }
Step simulator(std::uint64_t delay_ms, Simulator sim) { return message(delay_ms, msg::SetSimulator{sim}); }

using Builder = Script (*)();
struct Scenario {
  std::string_view name;
  Builder build;
};

// The named scenarios; each joins with the screens it drives.
const std::vector<Scenario> scenarios = {};

}  // namespace

Script full_scenario() {
  return {
      theme(100, ThemeChoice::Dark),
      shot(1500, "01-bibliotheque"),
      awaiting_screen(100),  // Library: open the product page of "corvane"
      shot(1500, "09e-fiche-avant-maj"),
      awaiting_screen(100),   // Product: close
      awaiting_screen(1200),  // Library: close the overlay
      awaiting_screen(100),   // Library: hover "merrow"
      awaiting_screen(100),   // Library: entry menu of "merrow"
      shot(500, "02-menu"),
      awaiting_screen(100),  // Library: close the overlay
      awaiting_screen(100),  // Library: changelog of "corvane"
      message(600, msg::ScrollChangelogTo{420}),
      shot(500, "03a-changelog-repere"),
      awaiting_screen(100),  // Library: close the overlay
      awaiting_screen(100),  // Library: changelog of "vantor"
      shot(700, "03-changelog"),
      awaiting_screen(100),  // Library: update "vantor"
      shot(2000, "03b-changelog-en-cours"),
      shot(11500, "03c-changelog-installe"),
      awaiting_screen(100),  // Library: close the overlay
      awaiting_screen(100),  // Library: update "corvane"
      awaiting_screen(100),  // Library: update "vantor"
      awaiting_screen(100),  // Library: update "merrow"
      simulator(100, Simulator::fs2020),
      awaiting_screen(100),  // Library: update "corvane"
      simulator(100, Simulator::fs2024),
      shot(2500, "04-telechargement"),
      awaiting_screen(100),  // Library: ask to uninstall "merrow"
      shot(600, "05-desinstaller"),
      awaiting_screen(100),  // Library: close the overlay
      awaiting_screen(100),  // Library: open the product page of "corvane"
      shot(540, "08-transition-aller"),
      shot(1000, "09-fiche"),
      message(100, msg::ScrollProductTo{520}),
      shot(400, "09b-fiche-bas"),
      message(100, msg::ScrollProductTo{0}),
      awaiting_screen(100),  // Product: manage-installs panel of "corvane"
      shot(700, "09c-manage-installs"),
      awaiting_screen(100),  // Product: ask to uninstall "corvane" from FS2020
      shot(500, "09d-desinstaller-fs2020"),
      awaiting_screen(100),  // Library: close the overlay
      awaiting_screen(100),  // Library: close the overlay
      awaiting_screen(100),  // Product: close
      shot(540, "10-transition-retour"),
      shot(1000, "11-retour"),
      theme(100, ThemeChoice::Light),
      shot(700, "06-clair"),
      message(100, msg::ShowDemoNotices{}),
      shot(900, "06b-clair-notifications"),
      simulator(100, Simulator::fs2020),
      message(100, msg::ToggleDemoLibrary{}),
      message(100, msg::ResizeWindow{ui::Size{960, 720}}),
      shot(1300, "07-fs2020-deconnecte-etroit"),
      end(),
  };
}

std::vector<std::string_view> scenario_names() {
  std::vector<std::string_view> names;
  for (const Scenario& s : scenarios) names.push_back(s.name);
  return names;
}

Script script(std::optional<std::string_view> name) {
  if (!name) return full_scenario();
  for (const Scenario& s : scenarios)
    if (s.name == *name) return s.build();
  const std::string line = "scene inconnue : " + std::string(*name) + ", scenario complet\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  return full_scenario();
}

ui::Task<Message> tick() {
  return tasks::to_task(tasks::delay_task(std::chrono::milliseconds(tick_ms), Message{msg::CaptureTick{}}));
}

}  // namespace capture
