#pragma once
// The named scenarios, one list per area of the program, so that each area's
// scenarios live beside each other and apart from the others'.
#include <string_view>
#include <vector>

#include "capture/step.h"

namespace capture {

using Builder = Script (*)();
struct Scenario {
  std::string_view name;
  Builder build;
};

std::vector<Scenario> window_scenarios();     // settings, account, About, contact
std::vector<Scenario> library_scenarios();    // library and its overlays
std::vector<Scenario> product_scenarios();    // catalog and product page
std::vector<Scenario> reading_scenarios();    // news and articles
std::vector<Scenario> checklist_scenarios();  // checklists and the compact window
std::vector<Scenario> workshop_scenarios();   // companion apps and self-update
std::vector<Scenario> jigsaw_scenarios();
std::vector<Scenario> tower_scenarios();

}  // namespace capture
