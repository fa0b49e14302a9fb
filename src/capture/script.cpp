/*
 * Finds a scenario by name in one list gathered from the area functions, and builds its script
 * only when it is asked for. A missing or unknown name falls through to the full scenario, so a
 * mistyped name still gives a run.
 */
#include "capture/script.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "capture/builders.h"
#include "capture/scenarios.h"
#include "tasks/delay_task.h"

namespace capture {

namespace {

std::vector<Scenario> all_scenarios() {
  std::vector<Scenario> all;
  // The order here is the lookup order, and the first match wins: a second scenario of the same
  // name would be listed by scenario_names but not reached by script.
  for (auto area : {window_scenarios, library_scenarios, product_scenarios, reading_scenarios, checklist_scenarios,
                    workshop_scenarios, jigsaw_scenarios, tower_scenarios})
    for (Scenario s : area()) all.push_back(s);
  return all;
}

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = all_scenarios();
  return all;
}

}  // namespace

std::vector<std::string_view> scenario_names() {
  std::vector<std::string_view> names;
  for (const Scenario& s : scenarios()) names.push_back(s.name);
  return names;
}

Script script(std::optional<std::string_view> name) {
  if (!name) return full_scenario();
  for (const Scenario& s : scenarios())
    if (s.name == *name) return s.build();
  const std::string line = "scene inconnue : " + std::string(*name) + ", scenario complet\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  return full_scenario();
}

ui::Task<Message> tick() {
  // The script's pace, which sets nothing going by itself.
  return ui::pacing(tasks::to_task(tasks::delay_task(std::chrono::milliseconds(tick_ms), Message{msg::CaptureTick{}})));
}

}  // namespace capture
